#pragma once

#include <cstddef>
#include <new>

namespace vorkel::imaging {

// Memory for large pixel buffers: buffers of several megabytes are aligned to 2 MiB and marked
// for transparent huge pages, so filling a decoded photo or a screen-sized bitmap does not fault
// in every 4 KiB page on its own. Smaller buffers come from the ordinary heap.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory) noexcept;

template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocatePixelMemory(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept { FreePixelMemory(memory); }

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

}  // namespace vorkel::imaging
