/*
 * Stands in for a real player until its device opens: calls go to a silent inner player, while the
 * music and voices are also noted here. openDevice then swaps the inner player and replays from
 * those notes what should still sound. Voices are keyed by ids of this class, each mapped to the
 * inner player's id, which may change at the swap.
 */
#include "engine/audio/DeferredAudio.h"

#include <algorithm>
#include <vector>

#include "engine/audio/RecordingAudio.h"

namespace engine {

namespace {
// Players waiting for their device; the host opens them all at once.
std::vector<DeferredAudio*>& waiting() {
    // Never freed, so a player destroyed during static destruction can still take itself off the
    // list.
    static auto* list = new std::vector<DeferredAudio*>();
    return *list;
}
}  // namespace

void AudioEngine::openDeferredDevice() {
    // Works on a copy, because openDevice erases each player from waiting(), which would
    // invalidate the loop's iterators.
    const std::vector<DeferredAudio*> all = waiting();
    for (DeferredAudio* p : all) p->openDevice();
}

std::unique_ptr<AudioEngine> AudioEngine::createDeferred(bool headless) {
    if (headless) return std::make_unique<RecordingAudio>();
    return std::make_unique<DeferredAudio>([] { return createDefault(false); });
}

DeferredAudio::DeferredAudio(std::function<std::unique_ptr<AudioEngine>()> opener)
    : _opener(std::move(opener)), _inner(std::make_unique<RecordingAudio>()) {
    waiting().push_back(this);
}

DeferredAudio::~DeferredAudio() { std::erase(waiting(), this); }

void DeferredAudio::openDevice() {
    if (_opened) return;
    // Set before the opener runs: a failed opening is not tried again, and the silent player
    // stays.
    _opened = true;
    std::erase(waiting(), this);
    std::unique_ptr<AudioEngine> real = _opener ? _opener() : nullptr;
    if (!real) return;
    real->setBackgroundMusicVolume(_inner->getBackgroundMusicVolume());
    real->setEffectsVolume(_inner->getEffectsVolume());
    // A paused track does not count as playing, so the flag is checked as well; a one-time track
    // that has ended is not started again.
    const bool musicOn = !_music.empty() && (_musicPaused || _inner->isBackgroundMusicPlaying());
    // What was only pretended is ended before its player goes.
    _inner->stopAllEffects();
    _inner = std::move(real);
    if (musicOn) {
        _inner->playBackgroundMusic(_music, _musicLoops);
        if (_musicPaused) _inner->pauseBackgroundMusic();
    }
    // A short sound of the first frame is over by now; a loop goes on.
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        // Only the inner id changes; the key the game holds stays the same. Loops start again from
        // their beginning.
        v.inner = v.loop ? _inner->playEffect(v.path, true, 1.0f, v.pan, v.gain) : 0;
        it = v.inner ? std::next(it) : _voices.erase(it);
    }
}

void DeferredAudio::playBackgroundMusic(const std::string& path, bool loop) {
    _music = path;
    _musicLoops = loop;
    _musicPaused = false;
    _inner->playBackgroundMusic(path, loop);
}

void DeferredAudio::stopBackgroundMusic() {
    _music.clear();
    _inner->stopBackgroundMusic();
}

void DeferredAudio::pauseBackgroundMusic() {
    _musicPaused = !_music.empty();
    _inner->pauseBackgroundMusic();
}

void DeferredAudio::resumeBackgroundMusic() {
    _musicPaused = false;
    _inner->resumeBackgroundMusic();
}

unsigned DeferredAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    const unsigned inner = _inner->playEffect(path, loop, pitch, pan, gain);
    if (!inner) return 0;
    // Finished voices are dropped as new ones come, so the list stays short.
    std::erase_if(_voices, [this](const auto& e) { return !_inner->isEffectPlaying(e.second.inner); });
    const unsigned id = _nextId++;
    // 0 means that nothing started, so the counter skips it when it wraps: after 4294967295 comes
    // 1.
    if (_nextId == 0) _nextId = 1;
    _voices[id] = Voice{inner, path, loop, pan, gain};
    return id;
}

void DeferredAudio::stopEffect(unsigned id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    _inner->stopEffect(it->second.inner);
    _voices.erase(it);
}

void DeferredAudio::stopAllEffects() {
    _voices.clear();
    _inner->stopAllEffects();
}

bool DeferredAudio::isEffectPlaying(unsigned id) {
    auto it = _voices.find(id);
    return it != _voices.end() && _inner->isEffectPlaying(it->second.inner);
}

}  // namespace engine
