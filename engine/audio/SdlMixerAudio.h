#pragma once
// The player with a sound device, on SDL2_mixer: 44.1 kHz stereo, the track
// streamed from its file, effects decoded whole into memory on first use and
// kept by full path until unloaded or purged.
//
// Each effect gets a mixer channel of its own; when all are busy the mixer
// grows a few more rather than cut a sound short. An id stays valid while its
// channel plays; once a one-shot ends the id is forgotten.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioEngine {
public:
    // Opens the sound device; null (with the reason in *why) when SDL audio
    // or the mixer will not open, or when another mixer player is open.
    static std::unique_ptr<SdlMixerAudio> open(std::string* why = nullptr);
    ~SdlMixerAudio() override;

    void playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    std::size_t cachedEffectCount() const override { return _chunks.size(); }
    void purgeUnusedEffects() override;

    // Mixer channels allocated now.
    int channelCount() const { return _channels; }

private:
    SdlMixerAudio() = default;
    struct Voice {
        int channel;
        Mix_Chunk* chunk;
        float gain;
    };
    // The decoded sound, loading it on first use; null when it will not load.
    Mix_Chunk* chunkFor(const std::string& path);
    // A channel with nothing on it, growing the mixer when all are busy; -1
    // when even the largest mixer is full.
    int freeChannel();
    // Forgets ids whose channel has gone quiet.
    void dropFinished();
    void applyVolume(const Voice& v) const;

    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // by full path
    std::unordered_set<std::string> _undecodable;         // full paths that failed once
    std::map<unsigned, Voice> _voices;                    // by id
    _Mix_Music* _music = nullptr;
    std::string _musicFile;
    float _musicVolume = 1, _effectsVolume = 1;
    int _channels = 0;
    unsigned _nextId = 1;
};

}  // namespace engine
