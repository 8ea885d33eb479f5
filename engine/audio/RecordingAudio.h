#pragma once
// The silent player for runs without a sound device (headless runs, CI,
// tests). It checks every file exactly as the mixer does and writes down, in
// order, what the game asked for, so tests can read what would have sounded.
//
// Time is the director's clock: a one-shot effect (or a one-time track) counts
// as playing until its length, read from the file's headers, has passed, and
// the clock stands still for it while it is paused. A file whose length cannot
// be read plays until it is stopped.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class RecordingAudio : public AudioEngine {
public:
    enum class Op {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        EffectsVolume,
        Preload,
        Unload,
    };
    struct Entry {
        Op op;
        // As the game named it; empty where no file is involved, and for a
        // StopEffect whose id was unknown or had already finished.
        std::string path;
        unsigned id = 0;   // the effect's id (PlayEffect, StopEffect)
        bool loop = false;
        float volume = 1;  // the gain of an effect, or the volume that was set
        float pan = 0;
        bool operator==(const Entry&) const = default;
    };

    const std::vector<Entry>& log() const { return _log; }
    void clearLog() { _log.clear(); }
    // Ids of the effects playing now, oldest first.
    std::vector<unsigned> playingEffects();
    // The name of the current background track; empty when there is none.
    const std::string& backgroundMusicPath() const { return _music.name; }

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
    std::size_t cachedEffectCount() const override { return _lengths.size(); }
    void purgeUnusedEffects() override;

private:
    // Something sounding: its play time accumulates only while not paused.
    struct Voice {
        std::string name, file;
        bool loop = false;
        std::optional<double> length;
        double playedBefore = 0;  // seconds heard before the last resume
        double resumedAt = 0;
        bool paused = false;
        bool finished(double now) const;
        void pause(double now);
        void resume(double now);
    };
    // Reads and caches the length of a resolved file.
    std::optional<double> lengthOf(const std::string& file);
    void dropFinished();
    void record(Op op, const std::string& path = {}, unsigned id = 0, bool loop = false, float volume = 1,
                float pan = 0) {
        _log.push_back({op, path, id, loop, volume, pan});
    }

    std::vector<Entry> _log;
    std::unordered_map<std::string, std::optional<double>> _lengths;  // by full path
    std::map<unsigned, Voice> _effects;                               // by id, so oldest first
    Voice _music;
    bool _hasMusic = false;
    float _musicVolume = 1, _effectsVolume = 1;
    unsigned _nextId = 1;
};

}  // namespace engine
