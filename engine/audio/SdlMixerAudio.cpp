/*
 * Plays one streamed track and many overlapping effects through SDL_mixer. An effect request turns
 * a name into a full path, the path into a cached chunk, and the chunk into a free channel whose
 * number is stored under a new id. No callback reports that a sound has ended: ids are swept when
 * an effect starts, is queried, or the cache is purged. Voices hold plain chunk pointers owned by
 * the cache, so a chunk must not be freed while its voice stays listed.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"

namespace engine {

namespace {
constexpr int kStartChannels = 32;  // a busy care step rarely has ten sounds going
constexpr int kGrowChannels = 16;
constexpr int kMaxChannels = 128;
bool g_open = false;  // the mixer is one device-wide object

// Maps 0..1 to the mixer's integer scale of 0..128, so 0.5 gives 64.
int mixVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (g_open) return fail("another mixer player is open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    // Without the MP3 decoder every effect would fail to load one by one;
    // better to say so once here.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        // The message is copied before shutting down, since later SDL calls may overwrite the
        // shared error text.
        std::string reason = std::string("no MP3 decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (why) *why = reason;
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (why) *why = reason;
        return nullptr;
    }
    g_open = true;
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<SdlMixerAudio> a(new SdlMixerAudio());
    a->_channels = Mix_AllocateChannels(kStartChannels);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return a;
}

// Playback stops and sounds are freed while the device is still open; g_open clears last, so a new
// player can open only after full shutdown.
SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& c : _chunks) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// --- Background track ---

void SdlMixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
    std::string file = resolveSound(path);
    // An unresolved name leaves the current track playing.
    if (file.empty()) return;
    Mix_HaltMusic();
    // Replaying the loaded file skips the load. A failed load clears _musicFile, so the next
    // request tries again.
    if (file != _musicFile) {
        if (_music) Mix_FreeMusic(_music);
        _music = Mix_LoadMUS(file.c_str());
        _musicFile = _music ? file : std::string();
        if (!_music) {
            AssetLog::getInstance().recordFailure("sound", path);
            return;
        }
    }
    Mix_VolumeMusic(mixVolume(_musicVolume));
    // Music counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there once is 0.
    Mix_PlayMusic(_music, loop ? -1 : 1);
}

void SdlMixerAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() {
    // A paused track still counts as playing to the mixer, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampUnit(volume);
    Mix_VolumeMusic(mixVolume(_musicVolume));
}

// --- Effects ---

Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& path) {
    std::string file = resolveSound(path);
    if (file.empty() || _undecodable.count(file)) return nullptr;
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    // The 1 makes SDL close the file after reading. A file that cannot be opened also ends as a
    // null chunk.
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!c) {
        _undecodable.insert(file);
        AssetLog::getInstance().recordFailure("sound", path);
        return nullptr;
    }
    _chunks.emplace(file, c);
    return c;
}

void SdlMixerAudio::dropFinished() {
    // Paused channels still report as playing, so paused effects keep their ids.
    std::erase_if(_voices, [](const auto& v) { return Mix_Playing(v.second.channel) == 0; });
}

int SdlMixerAudio::freeChannel() {
    for (;;) {
        for (int ch = 0; ch < _channels; ++ch)
            if (Mix_Playing(ch) == 0) return ch;
        if (_channels >= kMaxChannels) return -1;
        // Grows 32, 48, 64 and so on up to 128, then scans again and finds a new channel.
        _channels = Mix_AllocateChannels(std::min(_channels + kGrowChannels, kMaxChannels));
    }
}

void SdlMixerAudio::applyVolume(const Voice& v) const {
    // Gain 0.5 at effects volume 0.5 gives 0.25, or 32 of 128.
    Mix_Volume(v.channel, mixVolume(v.gain * _effectsVolume));
}

unsigned SdlMixerAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    dropFinished();
    int ch = freeChannel();
    if (ch < 0) return 0;
    // The channel may have gone quiet just after the sweep.
    std::erase_if(_voices, [ch](const auto& e) { return e.second.channel == ch; });
    // Set up the channel before it starts, so no sample goes out at the
    // previous sound's volume or pan.
    Voice v{ch, chunk, clampUnit(gain)};
    applyVolume(v);
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto side = [](float f) { return Uint8(std::lround(255 * std::min(1.0f, f))); };
    // Only the far side is lowered: pan 0.5 gives left 128 and right 255, and pan 0 leaves both at
    // 255.
    Mix_SetPanning(ch, side(1 - pan), side(1 + pan));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
    unsigned id = _nextId++;
    // 0 means failure to callers, so the counter skips it on wrapping.
    if (_nextId == 0) _nextId = 1;
    _voices[id] = v;
    return id;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    Mix_HaltChannel(it->second.channel);
    _voices.erase(it);
}

void SdlMixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    _voices.clear();
}

void SdlMixerAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

bool SdlMixerAudio::isEffectPlaying(unsigned id) {
    dropFinished();
    return _voices.count(id) != 0;
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume);
    for (const auto& v : _voices) applyVolume(v.second);
}

// --- Cache ---

void SdlMixerAudio::preloadEffect(const std::string& path) {
    chunkFor(path);
}

void SdlMixerAudio::unloadEffect(const std::string& path) {
    std::string file = FileUtils::getInstance().fullPathForFilename(path);
    auto it = _chunks.find(file);
    if (it == _chunks.end()) return;
    // Freeing a chunk halts every channel still playing it.
    Mix_FreeChunk(it->second);
    // The freed pointer is only compared, never read.
    std::erase_if(_voices, [c = it->second](const auto& v) { return v.second.chunk == c; });
    _chunks.erase(it);
}

void SdlMixerAudio::purgeUnusedEffects() {
    // Sweeping first keeps ended sounds from holding their chunks.
    dropFinished();
    std::erase_if(_chunks, [this](const auto& c) {
        for (const auto& v : _voices)
            if (v.second.chunk == c.second) return false;
        Mix_FreeChunk(c.second);
        return true;
    });
}

}  // namespace engine
