#pragma once
// The sound player with the parents' volumes laid over the game's own: the
// game still turns its music on and off (volume 1 or 0), and what it asks
// for is scaled by the music and effects volumes of the settings.
#include <memory>

#include "engine/audio/AudioEngine.h"

class ScaledAudio : public engine::AudioEngine {
public:
    ScaledAudio(std::unique_ptr<engine::AudioEngine> inner, float music, float effects);

    void playBackgroundMusic(const std::string& path, bool loop) override { _inner->playBackgroundMusic(path, loop); }
    void stopBackgroundMusic() override { _inner->stopBackgroundMusic(); }
    void pauseBackgroundMusic() override { _inner->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { _inner->resumeBackgroundMusic(); }
    bool isBackgroundMusicPlaying() override { return _inner->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicAsked; }

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override { _inner->stopEffect(id); }
    void stopAllEffects() override { _inner->stopAllEffects(); }
    void pauseAllEffects() override { _inner->pauseAllEffects(); }
    void resumeAllEffects() override { _inner->resumeAllEffects(); }
    bool isEffectPlaying(unsigned id) override { return _inner->isEffectPlaying(id); }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsAsked; }

    void preloadEffect(const std::string& path) override { _inner->preloadEffect(path); }
    void unloadEffect(const std::string& path) override { _inner->unloadEffect(path); }
    std::size_t cachedEffectCount() const override { return _inner->cachedEffectCount(); }
    void purgeUnusedEffects() override { _inner->purgeUnusedEffects(); }

    engine::AudioEngine& inner() { return *_inner; }

private:
    std::unique_ptr<engine::AudioEngine> _inner;
    float _music, _effects;
    float _musicAsked = 1, _effectsAsked = 1;
};
