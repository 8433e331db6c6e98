#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace vorkel::ini::internal {

// The loaded file: allocated without being cleared, since the read fills it.
// Large buffers are mapped on their own and asked for huge pages, which the read then fills
// with a few page faults instead of one for every 4 KiB.
class FileBuffer {
  public:
    FileBuffer() = default;
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    ~FileBuffer() { Release(); }

    void Allocate(std::size_t n) {
        Release();
        size = n;
        if (n >= kMapThreshold) {
            const std::size_t length = n + kHugePage;
            void* base =
                mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (base != MAP_FAILED) {
                mapBase_ = base;
                mapLength_ = length;
                const auto address = reinterpret_cast<std::uintptr_t>(base);
                bytes_ = reinterpret_cast<char*>((address + kHugePage - 1) & ~(kHugePage - 1));
#if defined(MADV_HUGEPAGE)
                madvise(bytes_, n, MADV_HUGEPAGE);
#endif
                return;
            }
        }
        bytes_ = new char[n == 0 ? 1 : n];
    }
    const char* data() const {
        return bytes_;
    }
    char* data() {
        return bytes_;
    }
    std::size_t size = 0;

  private:
    static constexpr std::size_t kMapThreshold = 1u << 20;
    static constexpr std::size_t kHugePage = 2u << 20;
    void Release() {
        if (mapBase_ != nullptr) {
            munmap(mapBase_, mapLength_);
        } else {
            delete[] bytes_;
        }
        bytes_ = nullptr;
        mapBase_ = nullptr;
        mapLength_ = 0;
    }
    char* bytes_ = nullptr;
    void* mapBase_ = nullptr;
    std::size_t mapLength_ = 0;
};

}  // namespace vorkel::ini::internal
