#pragma once
// The sound player the game talks to: one background track and any number of
// short effects, each started effect named by a non-zero id.
//
// Paths are asset names, found through FileUtils; decoded sounds are cached by
// the full path they resolve to. A file that cannot be found or decoded is
// recorded once in AssetLog and then simply not heard: playEffect returns 0
// and playBackgroundMusic does nothing.
//
// Volumes and gains run from 0 to 1; pan from -1 (left) to 1 (right).
#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    // The installed player. Until the host installs one, a silent recording
    // player stands in, so game code never has to check.
    static AudioEngine* getInstance();
    // Replaces the installed player (tests put a fresh one in; null puts the
    // silent stand-in back on next use). The old one is destroyed.
    static void setInstance(std::unique_ptr<AudioEngine> player);
    // The recording player when headless or when no sound device opens (one
    // warning on standard error), otherwise the SDL mixer.
    static std::unique_ptr<AudioEngine> createDefault(bool headless);
    // The same, but the device opens only at openDeferredDevice(); the
    // silent player stands in until then (see DeferredAudio).
    static std::unique_ptr<AudioEngine> createDeferred(bool headless);
    // Opens the devices of every deferred player made so far.
    static void openDeferredDevice();

    virtual ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Background track. Starting one replaces the current one from its start.
    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // False while paused, stopped, or after a one-time track has ended.
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // Starts an effect and returns its id, or 0 when nothing could start.
    // The gain is scaled by the effects volume. Pitch is accepted for the
    // game's sake but not applied: the mixer has no resampling per voice, and
    // every call in the game passes 1.
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    // Unknown or finished ids are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // True from playEffect until the effect is stopped or a one-shot ends.
    virtual bool isEffectPlaying(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

    // Decodes a sound ahead of its first use.
    virtual void preloadEffect(const std::string& path) = 0;
    // Stops whatever plays the sound and drops it from the cache.
    virtual void unloadEffect(const std::string& path) = 0;
    // Decoded sounds now held in the cache.
    virtual std::size_t cachedEffectCount() const = 0;
    // Drops cached sounds that nothing is playing; the director's purge
    // calls it on the player that is alive.
    virtual void purgeUnusedEffects() = 0;

protected:
    AudioEngine();
    // Full path of a sound, or "" after recording the miss in AssetLog.
    static std::string resolveSound(const std::string& path);
    static float clampUnit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

private:
    // Lets the purge hook tell whether this player still exists.
    std::shared_ptr<AudioEngine*> _self;
};

}  // namespace engine
