/*
 * Plays nothing aloud, but keeps the state a real player would have and logs commands through
 * record. Whether a sound has ended is worked out from its length and the director's clock. No
 * timer removes ended sounds: dropFinished does it when a query or a new effect needs the current
 * state. Effect lengths are cached by full path; the music's length is read at each start and
 * stays out of that cache.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/audio/SoundDuration.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"

namespace engine {

namespace {
double now() { return Director::getInstance()->getClock().now(); }
}  // namespace

// Loops and sounds of unknown length never finish by themselves. For the rest, time spent paused
// is left out: a 2 s sound started at 10, paused at 11.5 and resumed at 20 has 1.5 s in
// playedBefore and finishes at 20.5.
bool RecordingAudio::Voice::finished(double t) const {
    if (loop || !length) return false;
    double heard = playedBefore + (paused ? 0 : t - resumedAt);
    return heard >= *length;
}

void RecordingAudio::Voice::pause(double t) {
    // A second pause would add the same stretch to playedBefore again.
    if (paused) return;
    playedBefore += t - resumedAt;
    paused = true;
}

void RecordingAudio::Voice::resume(double t) {
    // Without this, resuming a running sound would move resumedAt and lose the time played since.
    if (!paused) return;
    resumedAt = t;
    paused = false;
}

// An unknown length is stored too, so the file is not read again until unload or purge removes the
// entry.
std::optional<double> RecordingAudio::lengthOf(const std::string& file) {
    auto it = _lengths.find(file);
    if (it == _lengths.end())
        it = _lengths.emplace(file, soundDurationSeconds(FileUtils::getInstance().getContents(file))).first;
    return it->second;
}

void RecordingAudio::dropFinished() {
    double t = now();
    std::erase_if(_effects, [t](const auto& e) { return e.second.finished(t); });
    if (_hasMusic && _music.finished(t)) _hasMusic = false;
}

// --- Background track ---

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    std::string file = resolveSound(path);
    // A missing file leaves the current track playing and logs no command.
    if (file.empty()) return;
    // Tracks stream from disk in the mixer; nothing of them is cached here either.
    _music = Voice{path, file, loop, soundDurationSeconds(FileUtils::getInstance().getContents(file)), 0, now(), false};
    _hasMusic = true;
    record(Op::PlayMusic, path, 0, loop, _musicVolume);
}

void RecordingAudio::stopBackgroundMusic() {
    _hasMusic = false;
    _music = Voice{};
    record(Op::StopMusic);
}

void RecordingAudio::pauseBackgroundMusic() {
    if (_hasMusic) _music.pause(now());
    record(Op::PauseMusic);
}

void RecordingAudio::resumeBackgroundMusic() {
    if (_hasMusic) _music.resume(now());
    record(Op::ResumeMusic);
}

bool RecordingAudio::isBackgroundMusicPlaying() {
    dropFinished();
    return _hasMusic && !_music.paused;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampUnit(volume);
    record(Op::MusicVolume, {}, 0, false, _musicVolume);
}

// --- Effects ---

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    std::string file = resolveSound(path);
    if (file.empty()) return 0;
    dropFinished();
    unsigned id = _nextId++;
    if (_nextId == 0) _nextId = 1;
    _effects[id] = Voice{path, file, loop, lengthOf(file), 0, now(), false};
    record(Op::PlayEffect, path, id, loop, clampUnit(gain), pan);
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    dropFinished();
    auto it = _effects.find(id);
    if (it == _effects.end()) {
        record(Op::StopEffect, {}, id);
        return;
    }
    // Logged before the erase, since the name comes from the entry.
    record(Op::StopEffect, it->second.name, id, it->second.loop);
    _effects.erase(it);
}

void RecordingAudio::stopAllEffects() {
    _effects.clear();
    record(Op::StopAllEffects);
}

void RecordingAudio::pauseAllEffects() {
    double t = now();
    for (auto& [id, v] : _effects) v.pause(t);
    record(Op::PauseAllEffects);
}

void RecordingAudio::resumeAllEffects() {
    double t = now();
    for (auto& [id, v] : _effects) v.resume(t);
    record(Op::ResumeAllEffects);
}

bool RecordingAudio::isEffectPlaying(unsigned id) {
    dropFinished();
    return _effects.count(id) != 0;
}

std::vector<unsigned> RecordingAudio::playingEffects() {
    dropFinished();
    std::vector<unsigned> ids;
    for (const auto& e : _effects) ids.push_back(e.first);
    return ids;
}

void RecordingAudio::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume);
    record(Op::EffectsVolume, {}, 0, false, _effectsVolume);
}

// --- Cache ---

void RecordingAudio::preloadEffect(const std::string& path) {
    std::string file = resolveSound(path);
    if (file.empty()) return;
    lengthOf(file);
    record(Op::Preload, path);
}

void RecordingAudio::unloadEffect(const std::string& path) {
    // Asks FileUtils directly rather than resolveSound, so unloading a missing sound does not
    // count as a failure in AssetLog.
    std::string file = FileUtils::getInstance().fullPathForFilename(path);
    if (file.empty()) return;
    std::erase_if(_effects, [&](const auto& e) { return e.second.file == file; });
    _lengths.erase(file);
    record(Op::Unload, path);
}

void RecordingAudio::purgeUnusedEffects() {
    dropFinished();
    // A paused effect still keeps its length; music does not matter here, as its length never
    // enters _lengths.
    std::erase_if(_lengths, [&](const auto& l) {
        for (const auto& e : _effects)
            if (e.second.file == l.first) return false;
        return true;
    });
}

}  // namespace engine
