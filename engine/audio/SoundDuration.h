#pragma once
// How long a sound file plays, read from its headers without decoding it:
// MP3 (frame headers, or the frame count of a Xing/Info header) and WAV.
// Lets the silent player end one-shot effects when the real one would.
#include <optional>
#include <string_view>

namespace engine {

// Seconds, or nothing when the bytes are not a sound this can read.
std::optional<double> soundDurationSeconds(std::string_view bytes);

}  // namespace engine
