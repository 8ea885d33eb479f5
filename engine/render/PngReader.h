#pragma once
// Reads PNG pictures, and only PNG: straight into 8-bit RGBA rows from the
// top. Any error libpng reports ends the read, and a picture of no size or of
// a size no screen needs is refused before anything is allocated for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Bytes that are not set to zero when the buffer grows: a picture's pixels
// are all written by its decoder anyway.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<A&&>(args)...);
    }
};
using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

class PngReader {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // False, with why set, when the bytes are not a whole, sane PNG.
    static bool read(const std::string& bytes, int& width, int& height, PixelBuffer& rgba, std::string* why);
};

}  // namespace engine
