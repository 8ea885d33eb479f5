#pragma once
// A throw-away asset tree of sounds for the audio tests: WAV tones written
// here in code, plus the small MP3 kept in tests/data.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"

namespace enginetest {

// A 16-bit PCM WAV tone: seconds of sound at the given rate and channel count.
inline std::string wavBytes(double seconds, unsigned rate = 22050, unsigned channels = 1) {
    auto frames = std::uint32_t(std::lround(seconds * rate));
    std::uint32_t dataBytes = frames * channels * 2;
    std::string out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(char(v)); out.push_back(char(v >> 8)); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(std::uint16_t(channels));
    u32(rate);
    u32(rate * channels * 2);
    u16(std::uint16_t(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (unsigned c = 0; c < channels; ++c) u16(std::uint16_t(std::int16_t(8000 * std::sin(f * 0.06))));
    return out;
}

inline void writeWav(const std::filesystem::path& file, double seconds, unsigned rate = 22050, unsigned channels = 1) {
    std::ofstream(file, std::ios::binary) << wavBytes(seconds, rate, channels);
}

inline std::string testData(const std::string& name) { return std::string(MENAGERIE_TEST_DATA) + "/" + name; }

// Sounds under <tmp>/sound, found through the "sound" search path as the
// game finds them: "short.wav" (0.5 s), "long.wav" (2 s), "chirp.mp3"
// (0.26 s) and "broken.mp3" (not a sound at all).
class SoundTree {
public:
    SoundTree() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("menagerie-audio-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sound");
        writeWav(root / "sound" / "short.wav", 0.5);
        writeWav(root / "sound" / "long.wav", 2.0, 44100, 2);
        std::filesystem::copy_file(testData("chirp.mp3"), root / "sound" / "chirp.mp3");
        std::ofstream(root / "sound" / "broken.mp3") << "these bytes are no sound";
        auto& f = engine::FileUtils::getInstance();
        f.setAssetRoot(root.string());
        f.resetSearchPaths();
        f.addSearchPath("sound");
        engine::AssetLog::getInstance().clear();
    }
    ~SoundTree() {
        auto& f = engine::FileUtils::getInstance();
        f.resetSearchPaths();
        f.setAssetRoot(".");
        engine::AssetLog::getInstance().clear();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

}  // namespace enginetest
