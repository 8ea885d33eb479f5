/*
 * Turns the bytes of a PNG file into 8-bit RGBA rows. The public full reads all go through
 * readChecked, which checks size, signature and chunk lengths, tries the quick reader if asked,
 * and lets libpng decode whatever that did not read. libpng pulls its input through readBytes and
 * reports errors through onError, which jumps back into readChecked. That path decodes into a
 * local buffer and sets the caller's outputs only once everything has succeeded. readSize stands
 * apart and looks at the first 33 bytes alone.
 */
#include "engine/render/PngReader.h"

#include "engine/render/PngQuickReader.h"
#include "engine/render/Premultiply.h"

#include <libdeflate.h>
#include <png.h>

#include <cstring>

namespace engine {

namespace {

// Every chunk must fit in what is left of the file. libpng takes a chunk's
// stated length at its word and allocates it before reading, so a 40-byte
// file could ask for gigabytes.
bool chunksFit(const std::string& bytes) {
    // PNG numbers are big-endian. The caller must make sure four bytes are there.
    auto be32 = [&](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    };
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // checksum, four apiece.
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        uint64_t length = be32(at);
        // Summed in 64 bits, so a huge length cannot wrap. In a 40-byte file the chunk at 8 may
        // state 20 bytes (8 + 12 + 20 = 40), but 21 is refused.
        if (length > 0x7fffffffu || at + 12 + length > bytes.size()) return false;
        if (bytes.compare(at + 4, 4, "IEND") == 0) return true;
        at += 12 + length;
    }
    return true;  // cut short: libpng reports that itself
}

}  // namespace

namespace {

// A cursor over the caller's bytes, which it does not own. at never passes the size, so the
// subtraction in readBytes cannot wrap.
struct Source {
    const std::string* bytes;
    std::size_t at;
};

// Carries the error text across the longjmp, which itself passes only an int.
struct Failure {
    std::string message;
};

// libpng expects exactly n bytes or no return at all; png_error does not return.
void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (n > src->bytes->size() - src->at) png_error(png, "cut short");
    std::memcpy(out, src->bytes->data() + src->at, n);
    src->at += n;
}

// Must not return to libpng. The text is copied before the jump, since it may sit in a stack frame
// the jump discards.
void onError(png_structp png, png_const_charp message) {
    static_cast<Failure*>(png_get_error_ptr(png))->message = message ? message : "damaged";
    png_longjmp(png, 1);
}

// Warnings do not end a read. Without a handler libpng would print them itself.
void onWarning(png_structp, png_const_charp) {}

// Out of line from the function that sets the jump point: what the
// containers do inside must not live in its frame, where a longjmp could
// leave a register-held value stale.
[[gnu::noinline]] void readRows(png_structp png, png_uint_32 w, png_uint_32 h, PixelBuffer& out,
                                std::vector<png_bytep>& rows) {
    // The caller has already limited both sides to kMaxSide, so this is at most 8192 * 8192 * 4
    // bytes, 256 MiB.
    out.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    // These pointers lead into out, which must not be resized until libpng is done.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads on through the closing chunk, so a file cut short after its pixels still fails.
    png_read_end(png, nullptr);
}

}  // namespace

bool PngReader::read(const std::string& bytes, int& width, int& height, PixelBuffer& rgba, std::string* why) {
    return readChecked(bytes, width, height, rgba, why, quickPath());
}

bool PngReader::readMultiplied(const std::string& bytes, int& width, int& height, PixelBuffer& rgba, AlphaBox& box,
                               std::string* why) {
    return readChecked(bytes, width, height, rgba, why, quickPath(), &box);
}

bool PngReader::readWithLibpng(const std::string& bytes, int& width, int& height, PixelBuffer& rgba,
                               std::string* why) {
    return readChecked(bytes, width, height, rgba, why, false);
}

bool PngReader::readSize(const std::string& head, int& width, int& height, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    auto be32 = [&](std::size_t at) {
        return (uint32_t{p[at]} << 24) | (uint32_t{p[at + 1]} << 16) | (uint32_t{p[at + 2]} << 8) | uint32_t{p[at + 3]};
    };
    // The length is tested first: the checks after it read up to byte 32.
    if (head.size() < kHeadBytes || png_sig_cmp(p, 0, 8) != 0) return refuse("not a PNG");
    if (be32(8) != 13 || head.compare(12, 4, "IHDR") != 0) return refuse("no header where a PNG has it");
    // The checksum covers type and data, 4 + 13 = 17 bytes from offset 12, and is stored right
    // after them at 29.
    if (libdeflate_crc32(0, p + 12, 17) != be32(29)) return refuse("a damaged header");
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide))
        return refuse("a picture of " + std::to_string(w) + "x" + std::to_string(h));
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool PngReader::readChecked(const std::string& bytes, int& width, int& height, PixelBuffer& rgba, std::string* why,
                            bool quick, AlphaBox* multiplied) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (bytes.size() > kMaxFileBytes) return refuse("larger than any picture of ours");
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return refuse("not a PNG");
    if (!chunksFit(bytes)) return refuse("a chunk runs past the end of the file");
    // Any other outcome is no verdict on the file: libpng starts again from the first byte and
    // decides.
    if (quick && PngQuickReader::read(bytes, width, height, rgba, multiplied) == PngQuickReader::Outcome::Read)
        return true;
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    if (!png) return refuse("out of memory");
    png_infop info = png_create_info_struct(png);
    Source src{&bytes, 0};
    // Declared before the jump point, so that a longjmp leaves nothing behind.
    PixelBuffer out;
    std::vector<png_bytep> rows;
    // setjmp gives 0 at first; a later png_error lands here again with 1. png and info do not
    // change between the two, so they can still be destroyed. A missing info leaves no message,
    // hence the fallback text.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return refuse(failure.message.empty() ? "out of memory" : failure.message);
    }
    // The chunks' own checksums still catch a damaged file; zlib's second
    // one over every decoded byte adds nothing to that.
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_read_fn(png, &src, readBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // An ordinary return, not a jump, so it has to destroy the structs itself.
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(kMaxSide) || h > static_cast<png_uint_32>(kMaxSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return refuse("a picture of " + std::to_string(w) + "x" + std::to_string(h));
    }
    // Whatever the file holds comes out as 8-bit RGBA.
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    // A transparent key colour or palette alpha becomes a real alpha channel, which is why the
    // filler below is skipped for such files.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Keeps the high byte of each sample: 0x80ff becomes 0x80.
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Brings info up to date with the conversions set above, so the row size checked next is that
    // of the output.
    png_read_update_info(png, info);
    // readRows spaces its rows w * 4 bytes apart; longer ones would overrun the buffer. The error
    // jumps back to the setjmp.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4) png_error(png, "not turned into RGBA");
    readRows(png, w, h, out, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (multiplied) {
        const std::size_t stride = static_cast<std::size_t>(w) * 4;
        *multiplied = AlphaBox{};
        premultiplyRows(out.data(), stride, out.data(), stride, static_cast<int>(w), static_cast<int>(h), true,
                        *multiplied);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgba = std::move(out);
    return true;
}

}  // namespace engine
