#include "engine/audio/SoundDuration.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(b[at + i])); };
    return u(3) << 24 | u(2) << 16 | u(1) << 8 | u(0);
}

struct Mp3Frame {
    std::size_t length;     // bytes, header included
    unsigned samples;       // per channel
    unsigned sampleRate;
    std::size_t sideInfo;   // bytes between header and a Xing tag
};

// Decodes the 4-byte MPEG audio frame header at `at`.
std::optional<Mp3Frame> mp3FrameAt(std::string_view b, std::size_t at) {
    if (at + 4 > b.size()) return std::nullopt;
    std::uint32_t h = be32(b, at);
    if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
    unsigned version = (h >> 19) & 3;  // 0: 2.5, 2: 2, 3: 1
    unsigned layer = (h >> 17) & 3;    // 1: III, 2: II, 3: I
    unsigned rateIndex = (h >> 12) & 15;
    unsigned freqIndex = (h >> 10) & 3;
    unsigned padding = (h >> 9) & 1;
    bool mono = ((h >> 6) & 3) == 3;
    if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || freqIndex == 3) return std::nullopt;

    static const unsigned short kbps[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layer II, III
    };
    static const unsigned rates[3] = {44100, 48000, 32000};
    bool mpeg1 = version == 3;
    unsigned sampleRate = rates[freqIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    int row = mpeg1 ? 3 - int(layer) : (layer == 3 ? 3 : 4);
    unsigned bitrate = kbps[row][rateIndex] * 1000u;

    Mp3Frame f{};
    f.sampleRate = sampleRate;
    if (layer == 3) {
        f.samples = 384;
        f.length = (12 * bitrate / sampleRate + padding) * 4;
    } else {
        bool halfFrame = layer == 1 && !mpeg1;  // MPEG-2 layer III frames hold half the samples
        f.samples = halfFrame ? 576 : 1152;
        f.length = (halfFrame ? 72 : 144) * bitrate / sampleRate + padding;
    }
    f.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    if (!(h & 0x10000u)) f.sideInfo += 2;  // protected: a CRC follows the header
    return f;
}

std::optional<double> mp3Duration(std::string_view b) {
    std::size_t at = 0;
    // An ID3v2 tag in front: 10-byte header with a 7-bits-a-byte size.
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        auto s = [&](std::size_t i) { return std::size_t(static_cast<unsigned char>(b[6 + i]) & 0x7F); };
        at = 10 + (s(0) << 21 | s(1) << 14 | s(2) << 7 | s(3));
        if (static_cast<unsigned char>(b[5]) & 0x10) at += 10;  // footer
    }
    // Find the first frame: a header whose successor is also a header, so a
    // stray 0xFF in leftover tag bytes is not taken for one.
    std::optional<Mp3Frame> first;
    for (std::size_t limit = std::min(b.size(), at + 65536); at < limit; ++at) {
        first = mp3FrameAt(b, at);
        if (first && (at + first->length >= b.size() || mp3FrameAt(b, at + first->length))) break;
        first.reset();
    }
    if (!first) return std::nullopt;

    // Encoders writing variable bit rates put the frame count in the first frame.
    std::size_t tag = at + 4 + first->sideInfo;
    if (tag + 12 <= b.size() && (b.substr(tag, 4) == "Xing" || b.substr(tag, 4) == "Info")) {
        if (be32(b, tag + 4) & 1u) return double(be32(b, tag + 8)) * first->samples / first->sampleRate;
    }
    double seconds = 0;
    for (auto f = first; f; f = mp3FrameAt(b, at)) {
        if (at + f->length > b.size()) break;  // a cut-off last frame is not heard
        seconds += double(f->samples) / f->sampleRate;
        at += f->length;
    }
    return seconds;
}

std::optional<double> wavDuration(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        std::size_t size = le32(b, at + 4);
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= b.size()) byteRate = le32(b, at + 8 + 8);
        if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            std::size_t have = std::min(size, b.size() - at - 8);
            return double(have) / byteRate;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even length
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundDurationSeconds(std::string_view bytes) {
    if (auto wav = wavDuration(bytes)) return wav;
    return mp3Duration(bytes);
}

}  // namespace engine
