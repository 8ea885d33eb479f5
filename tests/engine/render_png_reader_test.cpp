// Pictures from files: PNG only, every libpng error ends the read, and sizes
// no screen needs are refused before anything is allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../support/AssetDir.h"
#include "engine/base/AssetLog.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/PngReader.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using enginetest::AssetDir;

namespace {

// Builds small PNG files in memory, byte by byte, and checks how the reader, the image loader and
// the texture cache treat good and damaged ones. png() joins the signature, a header, an optional
// middle chunk, the pixel data and the end chunk, while chunk() adds the length and checksum
// around each. The pixel data is a 2x2 picture whatever the header says, so other sizes suit only
// refusals and header reads. One table of bad files runs through two tests, which both expect a
// single logged failure per file.
uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        // When the low bit is set, 0u - 1u is all ones and lets the polynomial through; otherwise
        // the mask is zero and only the shift remains.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// One chunk; a wrong CRC on request.
std::string chunk(const std::string& type, const std::string& data, bool badCrc = false) {
    // The checksum covers the type and data but not the length. Flipping its lowest bit is sure to
    // make it wrong.
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data) ^ (badCrc ? 1u : 0u));
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Both sizes, then 8 bits a channel, colour type 6 (RGBA) and three zero bytes: 13 in all. The
// explicit 5 keeps those zeros, which would otherwise end the string.
std::string header(uint32_t w, uint32_t h) { return be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5); }

// A 2x2 picture: four opaque red pixels, stored (zlib, no compression).
std::string pixels() {
    std::string raw;
    // Each row is a zero filter byte and two RGBA pixels, 9 bytes, so raw comes to 18.
    for (int row = 0; row < 2; ++row) raw += std::string("\0\xff\0\0\xff\xff\0\0\xff", 9);
    std::string z("\x78\x01", 2);
    z += '\x01';
    // A stored block gives its length low byte first, then the complement: 12 00 ed ff in hex for
    // 18 bytes. The high bytes are fixed, so raw must stay under 256 bytes.
    z += static_cast<char>(raw.size());
    z += '\0';
    z += static_cast<char>(~raw.size());
    z += '\xff';
    z += raw;
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    return z + be32((b << 16) | a);
}

std::string png(const std::string& ihdr, const std::string& middle = "") {
    return kSignature + chunk("IHDR", ihdr) + middle + chunk("IDAT", pixels()) + chunk("IEND", "");
}

TEST(PngReader, ReadsAWholePictureIntoRgbaRows) {
    int w = 0, h = 0;
    PixelBuffer rgba;
    std::string why;
    ASSERT_TRUE(PngReader::read(png(header(2, 2)), w, h, rgba, &why)) << why;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[3], 255);
    // A damaged note beside the picture costs the note, not the picture.
    ASSERT_TRUE(PngReader::read(png(header(2, 2), chunk("tEXt", std::string("a\0b", 3), true)), w, h, rgba, &why))
        << why;
}

struct BadPicture {
    const char* name;
    std::string bytes;
};

class BadPictures : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BadPictures, AreCountedAndSkipped) {
    AssetDir assets;
    // Drains the pool on every way out, a failed ASSERT included. Being declared after assets, it
    // is destroyed first.
    struct Drain {
        ~Drain() { AutoreleasePool::getInstance().drain(); }
    } drain;
    assets.write("bad.png", GetParam().bytes);
    EXPECT_EQ(Image::createWithFile("bad.png"), nullptr);
    ASSERT_EQ(AssetLog::getInstance().failureCount(), 1u);
    EXPECT_NE(AssetLog::getInstance().failures()[0].find("bad.png"), std::string::npos);
    // The picture after it still loads.
    assets.writePicture("good.png", 3, 2);
    Image* good = Image::createWithFile("good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getWidth(), 3);
}

// A picture the cache takes in is read at its first draw: a bad one is
// refused then, or by its header at once, and logged either way, once.
TEST_P(BadPictures, AreRefusedByTheirHeaderOrWhenFirstRead) {
    AssetDir assets;
    assets.write("bad.png", GetParam().bytes);
    Texture2D* tex = TextureCache::getInstance().addImage("bad.png");
    if (tex) {
        EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
        // Asking for the image forces the read, which must move the failure count from 0 to 1.
        EXPECT_EQ(tex->getImage(), nullptr);
    }
    ASSERT_EQ(AssetLog::getInstance().failureCount(), 1u);
    EXPECT_NE(AssetLog::getInstance().failures()[0].find("bad.png"), std::string::npos);
}

// Uses kSignature, so it must stay below it: globals in one file are initialised from top to
// bottom.
const std::string kGood = png(header(2, 2));

// Names become test names, so they must be unique and alphanumeric. Cutting 20 bytes from kGood
// removes the end chunk (12), the pixel chunk's checksum (4) and the zlib checksum (4).
INSTANTIATE_TEST_SUITE_P(
    Files, BadPictures,
    ::testing::Values(
        BadPicture{"Empty", ""}, BadPicture{"SignatureOnly", kSignature},
        BadPicture{"ABitmapCalledPng", "BM" + std::string(60, '\0')},
        BadPicture{"ATargaCalledPng", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x20\0", 18) + std::string(16, '\xff')},
        BadPicture{"TruncatedInThePixels", kGood.substr(0, kGood.size() - 20)},
        BadPicture{"HeaderCrcWrong", kSignature + chunk("IHDR", header(2, 2), true) + chunk("IDAT", pixels()) +
                                         chunk("IEND", "")},
        BadPicture{"PixelCrcWrong", kSignature + chunk("IHDR", header(2, 2)) + chunk("IDAT", pixels(), true) +
                                        chunk("IEND", "")},
        BadPicture{"EveryCrcWrong", kSignature + chunk("IHDR", header(2, 2), true) +
                                        chunk("IDAT", pixels().substr(0, 9), true) + chunk("IDAT", "xx", true)},
        BadPicture{"ZeroSize", png(header(0, 0))}, BadPicture{"ZeroHigh", png(header(4, 0))},
        BadPicture{"AMillionSquare", png(header(1000000, 1000000))},
        BadPicture{"OnePastTheWidestSide", png(header(PngReader::kMaxSide + 1, 1))},
        // Found by the fuzzer: libpng allocated the note's stated 1.6 GB.
        BadPicture{"ANoteLongerThanTheFile",
                   kSignature + chunk("IHDR", header(48, 48)) + be32(0x60000004) + "zTXtT"},
        BadPicture{"APixelChunkLongerThanTheFile",
                   kSignature + chunk("IHDR", header(2, 2)) + be32(0x7ffffff0) + "IDAT" + std::string(20, 'x')}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PngReader, ReadsTheSizeFromTheHeaderAlone) {
    int w = 0, h = 0;
    std::string why;
    const std::string whole = png(header(300, 520));
    ASSERT_TRUE(PngReader::readSize(whole.substr(0, PngReader::kHeadBytes), w, h, &why)) << why;
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 520);
    EXPECT_FALSE(PngReader::readSize(whole.substr(0, PngReader::kHeadBytes - 1), w, h, &why)) << "cut short";
    std::string damaged = whole;
    // Width fills bytes 16 to 19, so this turns 300 (0x012c) into 44, a plausible size that only
    // the checksum gives away.
    damaged[18] ^= 1;  // the width, under the header's checksum
    EXPECT_FALSE(PngReader::readSize(damaged, w, h, &why));
    EXPECT_EQ(why, "a damaged header");
}

TEST(PngReader, ASideAtTheLimitIsAllowed) {
    // Rows of a wide, one-pixel-high picture: a filter byte and the pixels, stored.
    std::string raw(1 + 4 * PngReader::kMaxSide, '\0');
    std::string z("\x78\x01\x01", 3);
    // One stored block holds at most 65535 bytes, so this layout works only while kMaxSide is at
    // most 16383.
    z += static_cast<char>(raw.size() & 0xff);
    z += static_cast<char>(raw.size() >> 8);
    z += static_cast<char>(~raw.size() & 0xff);
    z += static_cast<char>((~raw.size() >> 8) & 0xff);
    z += raw;
    z += be32(static_cast<uint32_t>(raw.size() % 65521 * 65536 + 1));  // adler of zeros: a = 1, b = n
    std::string bytes = kSignature + chunk("IHDR", header(PngReader::kMaxSide, 1)) + chunk("IDAT", z) + chunk("IEND", "");
    int w = 0, h = 0;
    PixelBuffer rgba;
    std::string why;
    ASSERT_TRUE(PngReader::read(bytes, w, h, rgba, &why)) << why;
    EXPECT_EQ(w, PngReader::kMaxSide);
}

}  // namespace
