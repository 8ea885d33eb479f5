// The quick PNG path must read every picture exactly as libpng does, and
// leave to libpng whatever it cannot be sure of, damaged files included.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PngQuickReader.h"
#include "engine/render/PngReader.h"
#include "engine/render/Premultiply.h"

using namespace engine;

namespace {

// PNG keeps its numbers big-endian, so the highest byte goes first whatever the machine's own
// order: 45455 becomes 00 00 B1 8F.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers type and data together. A chunk with
// no data, such as IEND, is therefore still 12 bytes: length 0, the type and the checksum.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(static_cast<uint32_t>(data.size())) + body +
           be32(libdeflate_crc32(0, body.data(), body.size()));
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// The 13 bytes of an IHDR. The two zero bytes are the compression and filter methods, for which
// PNG defines only 0. The sum starts from a string, so each char is appended to it and not added
// as a number.
std::string header(uint32_t w, uint32_t h, int colour, int depth = 8, int interlace = 0) {
    return be32(w) + be32(h) + static_cast<char>(depth) + static_cast<char>(colour) + '\0' + '\0' +
           static_cast<char>(interlace);
}

// Compresses into a buffer of the worst-case size, then cuts it to the length really written. The
// result carries the zlib wrapper that IDAT needs, whose last four bytes are the Adler-32 that
// withAdler replaces.
std::string deflate(const std::string& raw) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    std::string z(libdeflate_zlib_compress_bound(c, raw.size()), '\0');
    z.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), z.data(), z.size()));
    libdeflate_free_compressor(c);
    return z;
}

// Rows of random filtered bytes: any bytes are a valid filtered row, and
// random ones reach every branch of every filter. Filter 5 means a random
// filter for each row.
std::string rows(uint32_t w, uint32_t h, int channels, int filter, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) {
        // Each row starts with its filter byte, so it takes 1 + w * channels bytes: a picture 5
        // wide and 4 high in RGBA is 4 rows of 21, 84 bytes in all.
        raw += static_cast<char>(filter == 5 ? rng() % 5 : static_cast<unsigned>(filter));
        for (uint32_t i = 0; i < w * static_cast<uint32_t>(channels); ++i) raw += static_cast<char>(rng());
    }
    return raw;
}

// The stream split over IDAT chunks of at most `split` bytes, as libpng writes it.
std::string picture(const std::string& ihdr, const std::string& z, std::size_t split = 1u << 30,
                    const std::string& beforePixels = "") {
    std::string out = kSignature + chunk("IHDR", ihdr) + beforePixels;
    // The last piece is whatever remains, since substr stops at the end of the string. The default
    // split is far above any stream made here and so gives a single IDAT. It must not be 0, or the
    // loop would never move on.
    for (std::size_t at = 0; at < z.size(); at += split) out += chunk("IDAT", z.substr(at, split));
    return out + chunk("IEND", "");
}

// What one way of reading gave, so that two ways can be compared whole. The pixels are four bytes
// each, RGB pictures included.
struct Decoded {
    bool ok = false;
    int w = 0, h = 0;
    PixelBuffer rgba;
};

Decoded withLibpng(const std::string& bytes) {
    Decoded d;
    d.ok = PngReader::readWithLibpng(bytes, d.w, d.h, d.rgba, nullptr);
    return d;
}

// Goes in by PngReader's general entry, so files that the quick path declines are compared as
// well.
Decoded withReader(const std::string& bytes) {
    Decoded d;
    d.ok = PngReader::read(bytes, d.w, d.h, d.rgba, nullptr);
    return d;
}

// Where they differ: the first byte, for a readable failure.
::testing::AssertionResult samePixels(const Decoded& a, const Decoded& b) {
    if (a.ok != b.ok) return ::testing::AssertionFailure() << "read " << a.ok << " against " << b.ok;
    // Checked even when both reads failed, so two failures count as the same only if they also
    // leave the same size and buffer behind.
    if (a.w != b.w || a.h != b.h)
        return ::testing::AssertionFailure() << a.w << "x" << a.h << " against " << b.w << "x" << b.h;
    if (a.rgba.size() != b.rgba.size()) return ::testing::AssertionFailure() << "buffer sizes differ";
    if (a.rgba.empty() || std::memcmp(a.rgba.data(), b.rgba.data(), a.rgba.size()) == 0)
        return ::testing::AssertionSuccess();
    // Gone through only once memcmp has found a difference. Four bytes make a pixel, so byte 10 is
    // reported as pixel 2, channel 2, its blue.
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (a.rgba[i] != b.rgba[i])
            return ::testing::AssertionFailure() << "pixel " << i / 4 << " channel " << i % 4 << ": "
                                                 << int{a.rgba[i]} << " against " << int{b.rgba[i]};
    return ::testing::AssertionSuccess();
}

// libpng's pixels multiplied afterwards, the whole picture in one pass: what
// reading multiplied must give, pixels and box.
Decoded multipliedAfterwards(Decoded d, AlphaBox& box) {
    // Reset first, so that after a failed read the caller compares against an untouched box. The
    // picture came in by value, so multiplying it in place leaves the caller's reference as it
    // was.
    box = AlphaBox{};
    if (d.ok) premultiplyRows(d.rgba.data(), d.w * 4u, d.rgba.data(), d.w * 4u, d.w, d.h, true, box);
    return d;
}

::testing::AssertionResult sameBox(const AlphaBox& a, const AlphaBox& b) {
    if (a.opaque == b.opaque && a.firstX == b.firstX && a.firstY == b.firstY && a.lastX == b.lastX &&
        a.lastY == b.lastY)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "opaque " << a.opaque << " box " << a.firstX << "," << a.firstY << "-"
                                         << a.lastX << "," << a.lastY << " against opaque " << b.opaque << " box "
                                         << b.firstX << "," << b.firstY << "-" << b.lastX << "," << b.lastY;
}

// One picture to generate. The name becomes part of the test's name, so it must be unique in the
// suite and hold only characters GoogleTest accepts there.
struct Form {
    const char* name;
    uint32_t w, h;
    int colour;  // 2 RGB, 6 RGBA
    int filter;  // 0-4, or 5 for a mix
};

class QuickForms : public ::testing::TestWithParam<Form> {};

TEST_P(QuickForms, ReadExactlyAsLibpngDoes) {
    const Form& f = GetParam();
    const int channels = f.colour == 6 ? 4 : 3;
    // The seed depends on the size alone: 33 by 17 gives 33 * 31 + 17 = 1040. Forms of one size,
    // colour and fixed filter number thus share the same random bytes and differ only in the
    // filter undoing them. Pieces of 100 bytes make the larger streams run across several IDAT
    // chunks.
    const std::string bytes =
        picture(header(f.w, f.h, f.colour), deflate(rows(f.w, f.h, channels, f.filter, f.w * 31 + f.h)), 100);
    Decoded quick;
    // The outcome is asserted because the quick path may decline a file. These forms are ones it
    // must read itself, with no help from libpng.
    ASSERT_EQ(PngQuickReader::read(bytes, quick.w, quick.h, quick.rgba), PngQuickReader::Outcome::Read);
    quick.ok = true;
    const Decoded reference = withLibpng(bytes);
    ASSERT_TRUE(reference.ok);
    EXPECT_TRUE(samePixels(quick, reference));
    // Multiplied as the rows are undone, each once the row below no longer needs it.
    Decoded multiplied;
    AlphaBox box, wantBox;
    // The same file again, this time with a box passed in, which asks for colour multiplied by
    // alpha.
    ASSERT_EQ(PngQuickReader::read(bytes, multiplied.w, multiplied.h, multiplied.rgba, &box),
              PngQuickReader::Outcome::Read);
    multiplied.ok = true;
    EXPECT_TRUE(samePixels(multiplied, multipliedAfterwards(reference, wantBox)));
    // Has to come after the pixel comparison above, because multipliedAfterwards is what fills
    // wantBox.
    EXPECT_TRUE(sameBox(box, wantBox));
}

// The small sizes reach the edges of the filters: a single row has none above it and a single
// column has no pixel to its left, where PNG counts the missing neighbours as 0. Widths such as
// 33, 61 and 1031 are no multiple of 4, so code working on groups of pixels is left with a
// remainder.
INSTANTIATE_TEST_SUITE_P(
    Pictures, QuickForms,
    ::testing::Values(Form{"RgbaNone", 33, 17, 6, 0}, Form{"RgbaLeft", 33, 17, 6, 1}, Form{"RgbaUp", 33, 17, 6, 2},
                      Form{"RgbaAverage", 33, 17, 6, 3}, Form{"RgbaPaeth", 33, 17, 6, 4},
                      Form{"RgbaMixed", 61, 40, 6, 5}, Form{"RgbNone", 33, 17, 2, 0}, Form{"RgbLeft", 33, 17, 2, 1},
                      Form{"RgbUp", 33, 17, 2, 2}, Form{"RgbAverage", 33, 17, 2, 3}, Form{"RgbPaeth", 33, 17, 2, 4},
                      Form{"RgbMixed", 61, 40, 2, 5}, Form{"OnePixelRgba", 1, 1, 6, 5},
                      Form{"OnePixelRgb", 1, 1, 2, 4}, Form{"OneColumnRgb", 1, 9, 2, 5},
                      Form{"OneRowRgba", 70, 1, 6, 5}, Form{"WideMixedRgba", 1031, 6, 6, 5}),
    [](const auto& p) { return std::string(p.param.name); });

// Files the quick path must hand on, or must judge as libpng does.
struct Odd {
    const char* name;
    std::string bytes;
    bool quick;  // whether the quick path reads it itself
};

class OddFiles : public ::testing::TestWithParam<Odd> {};

TEST_P(OddFiles, ReadAsLibpngReadsThem) {
    const Odd& o = GetParam();
    int w = 0, h = 0;
    PixelBuffer rgba;
    // Holds in both directions: a file the quick path starts to accept fails here just as one it
    // stops accepting does. When a table entry changes, its flag must be changed with it.
    EXPECT_EQ(PngQuickReader::read(o.bytes, w, h, rgba) == PngQuickReader::Outcome::Read, o.quick);
    EXPECT_TRUE(samePixels(withReader(o.bytes), withLibpng(o.bytes)));
    // Read multiplied, whichever path takes it.
    Decoded multiplied;
    AlphaBox box, wantBox;
    multiplied.ok = PngReader::readMultiplied(o.bytes, multiplied.w, multiplied.h, multiplied.rgba, box, nullptr);
    EXPECT_TRUE(samePixels(multiplied, multipliedAfterwards(withLibpng(o.bytes), wantBox)));
    // For a file that cannot be read, wantBox is a default one, so readMultiplied must leave its
    // box in that state too.
    EXPECT_TRUE(sameBox(box, wantBox));
}

const std::string kRgba = rows(5, 4, 4, 5, 7);
// Must stay below kRgba: globals in one file are initialised in the order they are declared, and
// this one compresses the other.
const std::string kRgbaZ = deflate(kRgba);

// Puts another checksum in place of the stream's last four bytes, leaving the compressed data
// itself intact.
std::string withAdler(std::string z, uint32_t adler) { return z.substr(0, z.size() - 4) + be32(adler); }

// Works only for rows of 5 RGBA pixels, 21 bytes with the filter byte: row 2 has its filter at
// offset 42.
std::string filterByteAt(std::string raw, std::size_t row, char filter) {
    raw[row * (1 + 5 * 4)] = filter;
    return raw;
}

// Sizes here follow from the 21-byte rows: ARowShort keeps 63 of the 84 bytes, ARowTooMany has
// 105. ANoteWithAWrongChecksum keeps the first 9 bytes of its chunk, which are length, type and
// one letter, and then adds a checksum of its own. The huge picture would need 3000 rows of 12001
// bytes, about 36 million, from a stream that unpacks to 64.
INSTANTIATE_TEST_SUITE_P(
    Files, OddFiles,
    ::testing::Values(
        Odd{"Plain", picture(header(5, 4, 6), kRgbaZ), true},
        Odd{"AGammaNoteBeforeThePixels", picture(header(5, 4, 6), kRgbaZ, 7, chunk("gAMA", be32(45455))), true},
        Odd{"ATextNoteAfterThePixels",
            kSignature + chunk("IHDR", header(5, 4, 6)) + chunk("IDAT", kRgbaZ) + chunk("tEXt", std::string("a\0b", 3)) +
                chunk("IEND", ""),
            true},
        // libpng does not check zlib's own checksum here; neither may the quick path refuse it.
        Odd{"StreamChecksumWrong", picture(header(5, 4, 6), withAdler(kRgbaZ, 12345)), false},
        Odd{"AnUnknownFilter", picture(header(5, 4, 6), deflate(filterByteAt(kRgba, 2, 5))), false},
        Odd{"ARowShort", picture(header(5, 4, 6), deflate(kRgba.substr(0, kRgba.size() - 21))), false},
        Odd{"ARowTooMany", picture(header(5, 4, 6), deflate(kRgba + kRgba.substr(0, 21))), false},
        Odd{"BytesAfterTheStream", picture(header(5, 4, 6), kRgbaZ + "junk"), true},
        Odd{"PixelsSplitByANote",
            kSignature + chunk("IHDR", header(5, 4, 6)) + chunk("IDAT", kRgbaZ.substr(0, 9)) + chunk("tEXt", "a") +
                chunk("IDAT", kRgbaZ.substr(9)) + chunk("IEND", ""),
            false},
        Odd{"ANoteWithAWrongChecksum",
            kSignature + chunk("IHDR", header(5, 4, 6)) + chunk("IDAT", kRgbaZ) + chunk("tEXt", "a").substr(0, 9) +
                be32(1) + chunk("IEND", ""),
            false},
        Odd{"NoEnd", kSignature + chunk("IHDR", header(5, 4, 6)) + chunk("IDAT", kRgbaZ), false},
        Odd{"TransparencyAsAChunk",
            picture(header(5, 4, 2), deflate(rows(5, 4, 3, 5, 3)), 1u << 30, chunk("tRNS", std::string(6, '\0'))),
            false},
        Odd{"Grey", picture(header(5, 4, 0), deflate(rows(5, 4, 1, 5, 3))), false},
        Odd{"GreyWithAlpha", picture(header(5, 4, 4), deflate(rows(5, 4, 2, 5, 3))), false},
        Odd{"SixteenBitRgba", picture(header(5, 4, 6, 16), deflate(rows(5, 4, 8, 5, 3))), false},
        Odd{"APalette",
            picture(header(5, 4, 3), deflate(std::string(4 * 6, '\0')), 1u << 30, chunk("PLTE", "\x10\x20\x30")),
            false},
        Odd{"AnUnknownCriticalChunk", picture(header(5, 4, 6), kRgbaZ, 1u << 30, chunk("QUUX", "")), false},
        Odd{"AChunkNameNotLetters", picture(header(5, 4, 6), kRgbaZ, 1u << 30, chunk("t1Xt", "")), false},
        // Found by reasoning about deflate's limit: a short stream cannot fill a large picture.
        Odd{"AHugePictureFromAFewBytes", picture(header(3000, 3000, 6), deflate(std::string(64, '\0'))), false}),
    [](const auto& p) { return std::string(p.param.name); });

// A tenth of the pictures the build installs, both sizes, read both ways
// (bench/engine_png_decode compares every one before it times them).
TEST(QuickAssets, InstalledPicturesReadAsLibpngReadsThem) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MENAGERIE_TEST_ASSETS))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Directories are listed in no set order; sorting makes every tenth file the same choice on
    // each run over the same assets.
    std::sort(files.begin(), files.end());
    // Without this, a wrong or empty asset folder would leave the loop nothing to do and the test
    // would pass.
    ASSERT_GE(files.size(), 10u) << "no pictures under " << MENAGERIE_TEST_ASSETS;
    for (std::size_t i = 0; i < files.size(); i += 10) {
        std::ifstream in(files[i], std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        Decoded quick;
        // Asks for more than equal pixels: each sampled picture must be of a kind the quick path
        // reads itself, so a grey or palette PNG among them fails here.
        ASSERT_EQ(PngQuickReader::read(bytes.str(), quick.w, quick.h, quick.rgba), PngQuickReader::Outcome::Read)
            << files[i];
        quick.ok = true;
        ASSERT_TRUE(samePixels(quick, withLibpng(bytes.str()))) << files[i];
    }
}

}  // namespace
