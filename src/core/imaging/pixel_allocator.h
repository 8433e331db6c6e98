#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace vorkel::imaging {

// Memory for large pixel buffers: buffers of several megabytes are aligned to 2 MiB and marked
// for transparent huge pages, so filling a decoded photo or a screen-sized bitmap does not fault
// in every 4 KiB page on its own. Smaller buffers come from the ordinary heap. Pixels are not
// zero-filled when a buffer is made without a value.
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

    // Pixels made without a value are left unset (a vector's resize does not fill them); with a
    // value they are set as usual.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

}  // namespace vorkel::imaging
