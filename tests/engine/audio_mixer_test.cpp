// The SDL mixer on SDL's "dummy" audio driver, which mixes on its own thread
// at the device's pace but needs no sound card.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "AudioFiles.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/base/Director.h"

using namespace engine;

namespace {

// Each test runs on its own sound tree and its own open mixer. SDL reads the driver variable when
// audio is initialised, so SetUp has to set it before open().
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        sounds = std::make_unique<enginetest::SoundTree>();
        std::string why;
        player = SdlMixerAudio::open(&why);
        ASSERT_NE(player, nullptr) << why;
    }
    // The player is closed first, while the files it loads from are still there. It must not
    // outlive the test either: open() returns null while another mixer is alive, and the next
    // SetUp would fail.
    void TearDown() override {
        player.reset();
        sounds.reset();
    }
    // Volume of the one channel now playing, or -1.
    static int playingChannelVolume(const SdlMixerAudio& p) {
        int found = -1;
        // Passing -1 to Mix_Volume reads the volume without changing it. If several channels were
        // playing, the highest-numbered one would win, so callers keep a single effect going.
        for (int ch = 0; ch < p.channelCount(); ++ch)
            if (Mix_Playing(ch)) found = Mix_Volume(ch, -1);
        return found;
    }
    std::unique_ptr<enginetest::SoundTree> sounds;
    std::unique_ptr<SdlMixerAudio> player;
};

TEST_F(Mixer, PlaysAndStopsAGeneratedWav) {
    unsigned id = player->playEffect("long.wav");
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(player->isEffectPlaying(id));
    // With -1, Mix_Playing counts the busy channels of the whole mixer, which checks the player's
    // own answer against SDL's.
    EXPECT_EQ(Mix_Playing(-1), 1);
    player->stopEffect(id);
    EXPECT_FALSE(player->isEffectPlaying(id));
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Stopping it again, or an id never handed out, is a no-op.
    unsigned other = player->playEffect("long.wav", true);
    // The second sound may sit on the very channel the first one gave up, so a stale id must not
    // be taken for whatever plays there now.
    player->stopEffect(id);
    player->stopEffect(12345);
    EXPECT_TRUE(player->isEffectPlaying(other));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Mixer, DecodesTheMp3AsEffectAndTrack) {
    // Preloading decodes the file without starting it, so a missing decoder shows up here and not
    // as a puzzling playback failure below.
    player->preloadEffect("chirp.mp3");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << "MP3 decoding is missing from SDL_mixer";
    EXPECT_EQ(player->cachedEffectCount(), 1u);
    unsigned id = player->playEffect("chirp.mp3", true);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(player->isEffectPlaying(id));

    // SDL_mixer plays music on a stream of its own, apart from the effect channels, so the looping
    // effect and the track can use the same file at once.
    player->playBackgroundMusic("chirp.mp3", true);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    player->pauseBackgroundMusic();
    // A paused track counts as not playing, unlike a paused effect. Mix_PlayingMusic alone would
    // not tell, as it stays true during a pause.
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->resumeBackgroundMusic();
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    // Starting the same track again restarts it rather than stacking it.
    player->playBackgroundMusic("chirp.mp3", true);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    player->stopBackgroundMusic();
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Mixer, FinishedOneShotIdIsForgotten) {
    enginetest::writeWav(sounds->root / "sound" / "tick.wav", 0.01);
    unsigned id = player->playEffect("tick.wav");
    ASSERT_NE(id, 0u);
    // The mixer thread plays the 10 ms out; the bound only guards against a hang.
    for (int i = 0; i < 500 && player->isEffectPlaying(id); ++i) SDL_Delay(10);
    // The loop above waits at most 500 x 10 ms, or 5 seconds. If the sound were still going by
    // then, this check fails instead of the test hanging.
    EXPECT_FALSE(player->isEffectPlaying(id));
    player->stopEffect(id);  // harmless once forgotten
    unsigned next = player->playEffect("tick.wav");
    EXPECT_NE(next, id) << "ids are not reused even when the channel is";
}

TEST_F(Mixer, LoopsUntilStopAllAndPauseKeepsThemAlive) {
    unsigned a = player->playEffect("short.wav", true);
    unsigned b = player->playEffect("chirp.mp3", true);
    player->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 2);
    // A paused loop keeps its id and its channel. Only a stop ends it, so resuming needs no new
    // playEffect call.
    EXPECT_TRUE(player->isEffectPlaying(a));
    player->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    player->stopAllEffects();
    EXPECT_FALSE(player->isEffectPlaying(a));
    EXPECT_FALSE(player->isEffectPlaying(b));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Mixer, GainAndVolumesReachTheMixer) {
    player->setEffectsVolume(0.5f);
    player->playEffect("long.wav", true, 1.0f, 0.3f, 0.5f);
    // The sound's own gain and the effects volume multiply: 0.5 x 0.5 = 0.25, and a quarter of
    // MIX_MAX_VOLUME (128) is 32.
    EXPECT_EQ(playingChannelVolume(*player), MIX_MAX_VOLUME / 4);
    // The gain of 0.5 has to be remembered per sound. Working from the channel's current 32 would
    // lose it, while 0.5 x 1.0 gives the expected 64.
    player->setEffectsVolume(1.0f);
    EXPECT_EQ(playingChannelVolume(*player), MIX_MAX_VOLUME / 2) << "a volume change reaches sounds already going";
    player->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    player->playBackgroundMusic("long.wav");
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "a new track keeps the volume";
    // Values above 1 are clamped, both in what the getter reports and in what reaches SDL.
    player->setBackgroundMusicVolume(3.0f);
    EXPECT_EQ(player->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(Mixer, MoreSoundsThanChannelsGrowTheMixer) {
    std::set<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.insert(player->playEffect("short.wav", true));
    // A failed start returns 0, and repeated ids collapse in the set, so 40 entries without a 0
    // mean that every start succeeded with an id of its own.
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_GE(player->channelCount(), 40);
    EXPECT_EQ(Mix_Playing(-1), 40);
    EXPECT_EQ(player->cachedEffectCount(), 1u) << "one decoded copy serves every channel";
    player->stopAllEffects();
}

TEST_F(Mixer, MissingAndBrokenFilesAreCountedOnce) {
    EXPECT_EQ(player->playEffect("missing.mp3"), 0u);
    EXPECT_EQ(player->playEffect("missing.mp3"), 0u);
    player->playBackgroundMusic("missing.mp3");
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(player->playEffect("broken.mp3"), 0u);
    player->preloadEffect("broken.mp3");
    // Five requests name only two bad files. Effects, preloads and music share the count, so each
    // file adds one however it was asked for.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 2u);
    EXPECT_EQ(player->cachedEffectCount(), 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Mixer, PurgeDropsOnlyIdleSoundsAndUnloadStopsItsOwn) {
    player->preloadEffect("short.wav");
    player->preloadEffect("chirp.mp3");
    unsigned loop = player->playEffect("long.wav", true);
    EXPECT_EQ(player->cachedEffectCount(), 3u);
    Director::getInstance()->purgeCachedData();
    // The two idle sounds go. The third stays because a channel is still reading its decoded
    // samples.
    EXPECT_EQ(player->cachedEffectCount(), 1u);
    EXPECT_TRUE(player->isEffectPlaying(loop));
    player->unloadEffect("long.wav");
    EXPECT_FALSE(player->isEffectPlaying(loop));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(player->cachedEffectCount(), 0u);
    // Still usable afterwards: the sound is decoded again on demand.
    EXPECT_NE(player->playEffect("long.wav"), 0u);
}

TEST_F(Mixer, OnlyOneMixerAtATime) {
    std::string why;
    // The fixture's own player already holds the device, so a second open must fail and give a
    // reason.
    EXPECT_EQ(SdlMixerAudio::open(&why), nullptr);
    EXPECT_FALSE(why.empty());
    player.reset();
    EXPECT_NE(SdlMixerAudio::open(), nullptr) << "closing frees the device for the next one";
}

TEST(AudioDefault, PicksTheMixerWhenSoundOpensAndFallsBackWhenNot) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The engine is a temporary that dies at the end of the statement, so this mixer is closed
    // before the next createDefault call.
    EXPECT_NE(dynamic_cast<SdlMixerAudio*>(AudioEngine::createDefault(false).get()), nullptr);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(AudioEngine::createDefault(false).get()), nullptr);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Here the dummy driver would open, so it is the argument alone that selects the silent
    // player.
    EXPECT_NE(dynamic_cast<RecordingAudio*>(AudioEngine::createDefault(true).get()), nullptr);
}

}  // namespace
