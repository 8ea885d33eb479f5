/*
 * Checks the audio player that makes no sound: it logs the requests it gets and works out from a
 * clock what would still be playing. The tests start effects or a track from files in a sound
 * tree, move the fixture's clock by hand, and then ask the player or read its log. Since no real
 * time has to pass, they can check just before and just after a sound's end. The last two tests
 * leave the fixture aside and look at which player AudioEngine hands out.
 */
#include <memory>

#include "AudioFiles.h"
#include "EngineFixture.h"
#include "engine/audio/RecordingAudio.h"

using namespace engine;
using Op = RecordingAudio::Op;
using Entry = RecordingAudio::Entry;

namespace {

// The base fixture supplies the clock that the player's timing depends on, so it is set up first
// and torn down last.
class SilentPlayer : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sounds = std::make_unique<enginetest::SoundTree>();
        player = std::make_unique<RecordingAudio>();
    }
    void TearDown() override {
        player.reset();
        sounds.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<enginetest::SoundTree> sounds;
    std::unique_ptr<RecordingAudio> player;
};

TEST_F(SilentPlayer, LogsStartsAndStopsInOrder) {
    player->playBackgroundMusic("long.wav", true);
    unsigned rub = player->playEffect("short.wav", true);
    unsigned click = player->playEffect("chirp.mp3", false, 1.0f, -0.5f, 0.25f);
    player->stopEffect(rub);
    player->setBackgroundMusicVolume(0);
    player->stopAllEffects();
    player->stopBackgroundMusic();

    // The last two values of an effect entry come in the reverse of the call's order: playEffect
    // got -0.5 then 0.25, the log holds 0.25 then -0.5. StopEffect repeats the details of the
    // sound it ended. StopAllEffects is one entry with defaults, even though the chirp was still
    // playing.
    std::vector<Entry> expected = {
        {Op::PlayMusic, "long.wav", 0, true, 1.0f, 0},
        {Op::PlayEffect, "short.wav", rub, true, 1.0f, 0},
        {Op::PlayEffect, "chirp.mp3", click, false, 0.25f, -0.5f},
        {Op::StopEffect, "short.wav", rub, true, 1.0f, 0},
        {Op::MusicVolume, "", 0, false, 0.0f, 0},
        {Op::StopAllEffects, "", 0, false, 1.0f, 0},
        {Op::StopMusic, "", 0, false, 1.0f, 0},
    };
    EXPECT_EQ(player->log(), expected);
    player->clearLog();
    EXPECT_TRUE(player->log().empty());
}

TEST_F(SilentPlayer, IdsAreNonZeroAndNeverReused) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 5; ++i) {
        unsigned id = player->playEffect("short.wav");
        ASSERT_NE(id, 0u);
        // Each sound is stopped before the next one starts, which is when a player that recycled
        // ids would hand out an old one.
        for (unsigned earlier : ids) EXPECT_NE(id, earlier);
        ids.push_back(id);
        player->stopEffect(id);
    }
    EXPECT_TRUE(player->playingEffects().empty());
}

TEST_F(SilentPlayer, StopEffectEndsOnlyItsOwnSound) {
    unsigned a = player->playEffect("short.wav", true);
    unsigned b = player->playEffect("short.wav", true);
    unsigned c = player->playEffect("chirp.mp3", true);
    player->stopEffect(b);
    // The ids are listed in the order the sounds were started, and taking out the middle one
    // leaves the others in place. The vector comparison depends on that order.
    EXPECT_EQ(player->playingEffects(), (std::vector<unsigned>{a, c}));
    // Stopping it again, or an id never given out, changes nothing.
    player->stopEffect(b);
    player->stopEffect(9999);
    player->stopEffect(0);
    EXPECT_EQ(player->playingEffects(), (std::vector<unsigned>{a, c}));
    // ... but the request is still written down, without a file.
    ASSERT_GE(player->log().size(), 3u);
    // This entry comes from stopEffect(0). With no sound behind the id there is no path to log,
    // and the other fields keep their defaults.
    EXPECT_EQ(player->log().back(), (Entry{Op::StopEffect, "", 0, false, 1.0f, 0}));
    player->stopAllEffects();
    EXPECT_TRUE(player->playingEffects().empty());
    EXPECT_FALSE(player->isEffectPlaying(a));
}

TEST_F(SilentPlayer, OneShotEndsWhenItsLengthHasPassed) {
    unsigned shortOne = player->playEffect("short.wav");  // 0.5 s
    unsigned mp3 = player->playEffect("chirp.mp3");       // about 0.26 s
    unsigned loop = player->playEffect("short.wav", true);
    // The clock reads 0.2, 0.3, 0.49 and 0.51 s at the checks below. That brackets the chirp's end
    // near 0.26 s and the end of the 0.5 s sound, with margin for rounding.
    clock->advance(0.2);
    EXPECT_TRUE(player->isEffectPlaying(mp3));
    clock->advance(0.1);
    EXPECT_FALSE(player->isEffectPlaying(mp3));
    EXPECT_TRUE(player->isEffectPlaying(shortOne));
    clock->advance(0.19);
    EXPECT_TRUE(player->isEffectPlaying(shortOne));
    clock->advance(0.02);
    EXPECT_FALSE(player->isEffectPlaying(shortOne));
    // A loop has no end time, so a whole minute later it is the only id left.
    clock->advance(60);
    EXPECT_EQ(player->playingEffects(), std::vector<unsigned>{loop});
    // A finished id is forgotten: stopping it is a no-op.
    player->stopEffect(shortOne);
    EXPECT_EQ(player->log().back().path, "");
}

TEST_F(SilentPlayer, PausedEffectsDoNotUseUpTheirLength) {
    unsigned id = player->playEffect("short.wav");
    // Only time spent unpaused counts: 0.4 s before the pause and 0.09 s after it make 0.49 s of
    // 0.5 s, and another 0.02 s ends the sound. The 10 s in between must not count.
    clock->advance(0.4);
    player->pauseAllEffects();
    clock->advance(10);
    EXPECT_TRUE(player->isEffectPlaying(id));
    player->resumeAllEffects();
    clock->advance(0.09);
    EXPECT_TRUE(player->isEffectPlaying(id));
    clock->advance(0.02);
    EXPECT_FALSE(player->isEffectPlaying(id));
}

TEST_F(SilentPlayer, UnreadableLengthPlaysUntilStopped) {
    // A file whose length cannot be read stays "playing" until stopped.
    std::ofstream(sounds->root / "sound" / "odd.ogg") << "OggS and then nothing readable";
    unsigned id = player->playEffect("odd.ogg");
    // The file exists, so the start succeeds. Only its length is unknown, and treating that as
    // zero would end the sound at once.
    ASSERT_NE(id, 0u);
    clock->advance(3600);
    EXPECT_TRUE(player->isEffectPlaying(id));
    player->stopEffect(id);
    EXPECT_FALSE(player->isEffectPlaying(id));
}

TEST_F(SilentPlayer, BackgroundTrackStates) {
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->playBackgroundMusic("short.wav", true);
    EXPECT_EQ(player->backgroundMusicPath(), "short.wav");
    // Ten times the length of the 0.5 s file.
    clock->advance(5);
    EXPECT_TRUE(player->isBackgroundMusicPlaying()) << "a looping track never ends";
    player->pauseBackgroundMusic();
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->resumeBackgroundMusic();
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    player->stopBackgroundMusic();
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    // Stopping also forgets the path, so an empty path means that no track is set.
    EXPECT_EQ(player->backgroundMusicPath(), "");

    player->playBackgroundMusic("short.wav", false);
    // The track has played 0.3 s at the pause and 0.3 + 0.15 = 0.45 s at the first check, so it is
    // still on. At 0.55 s it has passed its 0.5 s. The paused second is left out, as for effects.
    clock->advance(0.3);
    player->pauseBackgroundMusic();
    clock->advance(1);
    player->resumeBackgroundMusic();
    clock->advance(0.15);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    clock->advance(0.1);
    EXPECT_FALSE(player->isBackgroundMusicPlaying()) << "a one-time track ends after its length";
}

TEST_F(SilentPlayer, VolumesAreClampedAndKept) {
    struct Case {
        float set, expect;
    };
    for (Case c : {Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{-2.0f, 0.0f}, Case{7.0f, 1.0f}}) {
        player->setBackgroundMusicVolume(c.set);
        player->setEffectsVolume(c.set);
        EXPECT_EQ(player->getBackgroundMusicVolume(), c.expect) << c.set;
        EXPECT_EQ(player->getEffectsVolume(), c.expect) << c.set;
        // The log holds the clamped value and not the requested one: setting 7 is written down as
        // 1. Effects volume is set last in the loop, so its entry is at the back.
        EXPECT_EQ(player->log().back(), (Entry{Op::EffectsVolume, "", 0, false, c.expect, 0}));
    }
    // Muting the track does not stop it: turning sound back on resumes at once.
    player->playBackgroundMusic("long.wav");
    player->setBackgroundMusicVolume(0);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
}

TEST_F(SilentPlayer, MissingFileIsCountedOnceAndNothingStarts) {
    EXPECT_EQ(player->playEffect("nope.mp3"), 0u);
    EXPECT_EQ(player->playEffect("nope.mp3", true), 0u);
    player->preloadEffect("nope.mp3");
    player->playBackgroundMusic("nope.mp3");
    // Four requests through three different calls name the same missing file, and together they
    // count as one failure.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 1u);
    EXPECT_EQ(AssetLog::getInstance().failures().front(), "sound: nope.mp3");
    // Only starts that succeed are logged, so a missing file leaves its trace in AssetLog and not
    // here.
    EXPECT_TRUE(player->log().empty());
    EXPECT_TRUE(player->playingEffects().empty());
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(player->playEffect("other-missing.mp3"), 0u);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 2u);
}

TEST_F(SilentPlayer, CacheKeepsOneEntryPerFileAndPurgeKeepsWhatPlays) {
    player->preloadEffect("short.wav");
    player->preloadEffect("sound/short.wav");  // the same file by another name
    player->playEffect("chirp.mp3");
    unsigned loop = player->playEffect("long.wav", true);
    // Three entries for four requests, because both names of short.wav lead to the same file and
    // share one.
    EXPECT_EQ(player->cachedEffectCount(), 3u);
    clock->advance(1);  // the chirp is over
    // The purge goes through the director, not the player, so this also checks that the player is
    // reached from there. Only the looping sound is in use by now.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(player->cachedEffectCount(), 1u);
    EXPECT_TRUE(player->isEffectPlaying(loop));
    player->unloadEffect("long.wav");
    EXPECT_FALSE(player->isEffectPlaying(loop)) << "unloading stops what plays the sound";
    EXPECT_EQ(player->cachedEffectCount(), 0u);
}

TEST(AudioSingleton, StandInAndReplacement) {
    AudioEngine::setInstance(nullptr);
    // With no instance set, getInstance() makes a silent player and keeps it, so the second call
    // below returns the same pointer.
    AudioEngine* standIn = AudioEngine::getInstance();
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(standIn), nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), standIn);

    auto mine = std::make_unique<RecordingAudio>();
    RecordingAudio* raw = mine.get();
    // Ownership moves to the engine here. From now on raw is used only to compare addresses.
    AudioEngine::setInstance(std::move(mine));
    EXPECT_EQ(AudioEngine::getInstance(), raw);
    // The replaced player is gone; the director's purge must not reach it.
    Director::getInstance()->purgeCachedData();
    AudioEngine::setInstance(nullptr);
    // Purging must also work when no player is set at all.
    Director::getInstance()->purgeCachedData();
    EXPECT_NE(AudioEngine::getInstance(), nullptr);
    // Leaves no instance behind, so later tests do not inherit this one.
    AudioEngine::setInstance(nullptr);
}

TEST(AudioSingleton, HeadlessDefaultIsTheSilentPlayer) {
    auto p = AudioEngine::createDefault(true);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(p.get()), nullptr);
}

}  // namespace
