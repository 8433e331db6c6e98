/*
 * Hands out pixel memory. Requests of 4 MiB or more come from aligned_alloc at 2 MiB alignment
 * with huge-page advice; smaller ones come from malloc. Failure throws std::bad_alloc, and both
 * kinds are released with free.
 */
#include "core/imaging/pixel_allocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace vorkel::imaging {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeThreshold = 2 * kHugePage;

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    void* memory = nullptr;
    if (bytes >= kHugeThreshold) {
        // aligned_alloc is given a multiple of the alignment: a request of 5 MiB rounds up to 6
        // MiB.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
        if (memory != nullptr) {
            // Only advice: without huge pages the buffer works the same.
            madvise(memory, rounded, MADV_HUGEPAGE);
        }
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void FreePixelMemory(void* memory) noexcept {
    std::free(memory);
}

}  // namespace vorkel::imaging
