#pragma once
// The sound player of a windowed start: the device opens only when
// AudioEngine::openDeferredDevice() is called (after the first frame is
// shown), as opening it takes a good part of a start. Until then the silent
// recording player stands in; then the music that should be playing starts
// on the device, at the volumes set, and so do effects still looping. Ids
// are this player's own, so those handed out before the switch stay valid.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class DeferredAudio : public AudioEngine {
public:
    // opener makes the real player (the mixer, or the silent one when no
    // device opens).
    explicit DeferredAudio(std::function<std::unique_ptr<AudioEngine>()> opener);
    ~DeferredAudio() override;
    // Opens the device now; later calls do nothing.
    void openDevice();
    bool isDeviceOpen() const { return _opened; }
    AudioEngine& current() { return *_inner; }

    void playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return _inner->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) override { _inner->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return _inner->getBackgroundMusicVolume(); }

    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override { _inner->pauseAllEffects(); }
    void resumeAllEffects() override { _inner->resumeAllEffects(); }
    bool isEffectPlaying(unsigned id) override;
    void setEffectsVolume(float volume) override { _inner->setEffectsVolume(volume); }
    float getEffectsVolume() const override { return _inner->getEffectsVolume(); }

    void preloadEffect(const std::string& path) override { _inner->preloadEffect(path); }
    void unloadEffect(const std::string& path) override { _inner->unloadEffect(path); }
    std::size_t cachedEffectCount() const override { return _inner->cachedEffectCount(); }
    void purgeUnusedEffects() override { _inner->purgeUnusedEffects(); }

private:
    struct Voice {
        unsigned inner;
        std::string path;
        bool loop;
        float pan, gain;
    };
    std::function<std::unique_ptr<AudioEngine>()> _opener;
    std::unique_ptr<AudioEngine> _inner;
    bool _opened = false;
    std::string _music;  // the track last started and not stopped
    bool _musicLoops = true, _musicPaused = false;
    std::map<unsigned, Voice> _voices;
    unsigned _nextId = 1;
};

}  // namespace engine
