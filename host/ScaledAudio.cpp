/*
 * Multiplies the volumes asked for by factors fixed at construction, and keeps the unscaled
 * requests for the getters.
 */
#include "host/ScaledAudio.h"

ScaledAudio::ScaledAudio(std::unique_ptr<engine::AudioEngine> inner, float music, float effects)
    : _inner(std::move(inner)), _music(clampUnit(music)), _effects(clampUnit(effects)) {
    // Sends the inner player's current volumes back through the setters; without this the factors
    // would not apply until the game first set a volume.
    setBackgroundMusicVolume(_inner->getBackgroundMusicVolume());
    setEffectsVolume(_inner->getEffectsVolume());
}

void ScaledAudio::setBackgroundMusicVolume(float volume) {
    _musicAsked = clampUnit(volume);
    _inner->setBackgroundMusicVolume(_musicAsked * _music);
}

void ScaledAudio::setEffectsVolume(float volume) {
    _effectsAsked = clampUnit(volume);
    _inner->setEffectsVolume(_effectsAsked * _effects);
}

unsigned ScaledAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Still started when muted: the game may wait for an effect to end.
    return _inner->playEffect(path, loop, pitch, pan, gain);
}
