#include <fstream>
#include <sstream>

#include "AudioFiles.h"
#include "engine/audio/SoundDuration.h"

using engine::soundDurationSeconds;

namespace {

// One MPEG audio frame: header, then silence up to the frame's full length.
// version: 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5; layer: 1 = III, 2 = II, 3 = I.
std::string mpegFrame(unsigned version, unsigned layer, unsigned rateIndex, unsigned freqIndex, std::size_t length,
                      bool mono = false) {
    std::uint32_t h = 0xFFE00000u | version << 19 | layer << 17 | 1u << 16 | rateIndex << 12 | freqIndex << 10 |
                      (mono ? 3u : 0u) << 6;
    std::string f(length, '\0');
    for (int i = 0; i < 4; ++i) f[i] = char(h >> (24 - 8 * i));
    return f;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct FrameCase {
    const char* name;
    unsigned version, layer, rateIndex, freqIndex;
    std::size_t frameLength;  // bytes, from the format's tables
    double frameSeconds;      // samples per frame / sample rate
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class Mp3Frames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Mp3Frames, LengthIsTheSumOfItsFrames) {
    const FrameCase& c = GetParam();
    std::string file = repeat(mpegFrame(c.version, c.layer, c.rateIndex, c.freqIndex, c.frameLength), 40);
    auto d = soundDurationSeconds(file);
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(*d, 40 * c.frameSeconds, 1e-9);
    // A frame cut short at the end of the file is not counted.
    file.resize(file.size() - c.frameLength / 2);
    EXPECT_NEAR(*soundDurationSeconds(file), 39 * c.frameSeconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Mp3Frames,
    ::testing::Values(FrameCase{"Mpeg1Layer3_128k_44100", 3, 1, 9, 0, 417, 1152.0 / 44100},
                      FrameCase{"Mpeg1Layer3_320k_48000", 3, 1, 14, 1, 960, 1152.0 / 48000},
                      FrameCase{"Mpeg2Layer3_64k_22050", 2, 1, 8, 0, 208, 576.0 / 22050},
                      FrameCase{"Mpeg25Layer3_32k_11025", 0, 1, 4, 0, 208, 576.0 / 11025},
                      FrameCase{"Mpeg1Layer2_192k_48000", 3, 2, 10, 1, 576, 1152.0 / 48000},
                      FrameCase{"Mpeg1Layer1_256k_32000", 3, 3, 8, 2, 384, 384.0 / 32000}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Mp3Length, XingFrameCountWins) {
    // Variable-rate files say how many frames they hold in the first one.
    std::string first = mpegFrame(3, 1, 9, 0, 417);
    first.replace(4 + 32, 12, std::string("Xing\0\0\0\x01\0\0\x03\xE8", 12));  // 1000 frames
    std::string file = first + repeat(mpegFrame(3, 1, 9, 0, 417), 3);
    EXPECT_NEAR(*soundDurationSeconds(file), 1000 * 1152.0 / 44100, 1e-9);
    // The same tag in a mono MPEG-2 frame sits closer to the header.
    std::string mono = mpegFrame(2, 1, 8, 0, 208, true);
    mono.replace(4 + 9, 12, std::string("Info\0\0\0\x01\0\0\0\x64", 12));  // 100 frames
    EXPECT_NEAR(*soundDurationSeconds(mono), 100 * 576.0 / 22050, 1e-9);
}

TEST(Mp3Length, SkipsAnId3TagWithFalseSyncBytesInside) {
    std::string tag = "ID3\x03";
    tag += std::string("\0\0\0\0\x01\x00", 6);  // size 128 in 7-bit bytes
    std::string body(128, '\xFF');               // looks like sync everywhere
    std::string frames = repeat(mpegFrame(3, 1, 9, 0, 417), 10);
    EXPECT_NEAR(*soundDurationSeconds(tag + body + frames), 10 * 1152.0 / 44100, 1e-9);
    // Junk before the first frame that the tag does not cover is skipped too.
    EXPECT_NEAR(*soundDurationSeconds("\xFF\xFB junk" + frames), 10 * 1152.0 / 44100, 1e-9);
}

TEST(SoundLength, WavFromItsDataChunk) {
    EXPECT_NEAR(*soundDurationSeconds(enginetest::wavBytes(0.5)), 0.5, 1e-6);
    EXPECT_NEAR(*soundDurationSeconds(enginetest::wavBytes(2.0, 44100, 2)), 2.0, 1e-6);
    // An odd-sized chunk before the data is padded to even length.
    std::string w = enginetest::wavBytes(1.0, 8000, 1);
    std::string extra = std::string("LIST\x03\0\0\0abc\0", 12);
    w.insert(36, extra);
    EXPECT_NEAR(*soundDurationSeconds(w), 1.0, 1e-6);
    // A file cut short plays only what is there.
    w.resize(w.size() - 8000);
    EXPECT_NEAR(*soundDurationSeconds(w), 0.5, 1e-6);
}

TEST(SoundLength, NotASound) {
    for (std::string bytes : {std::string(), std::string("RIFF"), std::string("RIFF\0\0\0\0WAVEdata", 16),
                              std::string("plain text, no frames"), std::string(4096, '\0'), std::string(3, '\xFF')})
        EXPECT_FALSE(soundDurationSeconds(bytes).has_value()) << bytes.size() << " bytes";
}

TEST(SoundLength, TheCommittedMp3) {
    std::ifstream in(enginetest::testData("chirp.mp3"), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    auto d = soundDurationSeconds(buf.str());
    ASSERT_TRUE(d.has_value());
    // A quarter second of tone, plus the encoder's padding of under two frames.
    EXPECT_GT(*d, 0.25);
    EXPECT_LT(*d, 0.25 + 2 * 1152.0 / 44100);
}

}  // namespace
