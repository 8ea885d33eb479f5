#pragma once
// Reads PNG pictures, and only PNG: straight into 8-bit RGBA rows from the
// top. The forms our build writes take a quick path of our own; every other
// form is libpng's, and any error libpng reports ends the read. A picture of
// no size or of a size no screen needs is refused before anything is
// allocated for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AlphaBox;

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
    // The same with each colour times its alpha, as the renderer uploads
    // pictures, and what that pass found out about the alpha.
    static bool readMultiplied(const std::string& bytes, int& width, int& height, PixelBuffer& rgba, AlphaBox& box,
                               std::string* why);
    // The same as read(), every form through libpng: what the quick path must match.
    static bool readWithLibpng(const std::string& bytes, int& width, int& height, PixelBuffer& rgba,
                               std::string* why);

    // The picture's size from the start of its file (the signature and the
    // header chunk, kHeadBytes of it), without reading the rest. False, with
    // why set, when that is not a PNG or not of a size read() would take.
    static constexpr std::size_t kHeadBytes = 33;
    static bool readSize(const std::string& head, int& width, int& height, std::string* why);

    // Off, read() takes libpng for every picture: for timing the two side by side.
    static void setQuickPath(bool on) { quickPath() = on; }

private:
    static bool& quickPath() {
        static bool on = true;
        return on;
    }
    static bool readChecked(const std::string& bytes, int& width, int& height, PixelBuffer& rgba, std::string* why,
                            bool quick, AlphaBox* multiplied = nullptr);
};

}  // namespace engine
