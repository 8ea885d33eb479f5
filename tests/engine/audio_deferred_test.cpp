// The windowed start's player: silent until the device opens, then what
// should be sounding carries over to the device, ids and all.
#include <memory>

#include "AudioFiles.h"
#include "EngineFixture.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/audio/RecordingAudio.h"

using namespace engine;
using Op = RecordingAudio::Op;

namespace {

// Each test gets a player whose device is made by a callback, so the test decides when it opens
// and can count how often.
class Deferred : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sounds = std::make_unique<enginetest::SoundTree>();
        // A recording player stands for the device, so what reaches it can be read.
        player = std::make_unique<DeferredAudio>([this] {
            ++opened;
            auto d = std::make_unique<RecordingAudio>();
            // Ownership leaves with the returned pointer; this bare copy is kept only to read the
            // device's log.
            device = d.get();
            return d;
        });
    }
    void TearDown() override {
        // The player goes first, while the sound files and the engine it was set up with still
        // exist.
        player.reset();
        sounds.reset();
        EngineFixture::TearDown();
    }
    // Counts the log entries of one kind, each match adding 1. The device must be open, as the
    // pointer is null before that.
    int countOf(Op op) const {
        int n = 0;
        for (const auto& e : device->log()) n += e.op == op;
        return n;
    }
    std::unique_ptr<enginetest::SoundTree> sounds;
    std::unique_ptr<DeferredAudio> player;
    RecordingAudio* device = nullptr;
    int opened = 0;
};

TEST_F(Deferred, NothingReachesTheDeviceBeforeItOpens) {
    player->playBackgroundMusic("long.wav", true);
    // A silent player must still hand out a usable id, and 0 would mean that no effect was
    // started.
    EXPECT_NE(player->playEffect("short.wav"), 0u);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(player->isDeviceOpen());
}

TEST_F(Deferred, MusicVolumesAndLoopsCarryOverWhenItOpens) {
    // Everything up to the opening is asked of a player without a device, so the values checked on
    // the device below can only have been carried over.
    player->setBackgroundMusicVolume(0.5f);
    player->setEffectsVolume(0.25f);
    player->playBackgroundMusic("long.wav", true);
    const unsigned loop = player->playEffect("short.wav", true, 1.0f, -0.5f, 0.75f);
    const unsigned once = player->playEffect("chirp.mp3");
    // Opens the device through the static call, without naming the player.
    AudioEngine::openDeferredDevice();
    ASSERT_EQ(opened, 1);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->backgroundMusicPath(), "long.wav");
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(device->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(device->getEffectsVolume(), 0.25f);
    // The loop goes on under its old id; the one-shot of the first frame is over.
    EXPECT_TRUE(player->isEffectPlaying(loop));
    EXPECT_FALSE(player->isEffectPlaying(once));
    // Two effects were started, but only the loop is replayed, so the device logs a single start.
    EXPECT_EQ(countOf(Op::PlayEffect), 1);
    player->stopEffect(loop);
    EXPECT_FALSE(player->isEffectPlaying(loop));
    // The id was handed out before the device existed, yet a stop under it must reach the device.
    EXPECT_EQ(countOf(Op::StopEffect), 1);
    AudioEngine::openDeferredDevice();
    EXPECT_EQ(opened, 1) << "the device opens once";
}

// Covers both sides of the switch: music stopped beforehand is not started on the device, and
// pause and resume work once it is open.
TEST_F(Deferred, StoppedOrPausedMusicStaysSo) {
    player->playBackgroundMusic("long.wav", true);
    player->stopBackgroundMusic();
    player->openDevice();
    EXPECT_EQ(countOf(Op::PlayMusic), 0);
    player->playBackgroundMusic("long.wav", false);
    player->pauseBackgroundMusic();
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->resumeBackgroundMusic();
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
}

TEST_F(Deferred, PausedMusicIsPausedOnTheDevice) {
    player->playBackgroundMusic("long.wav", true);
    player->pauseBackgroundMusic();
    player->openDevice();
    EXPECT_EQ(countOf(Op::PlayMusic), 1);
    // The device gets the start as well as the pause, so that there is music loaded for a later
    // resume.
    EXPECT_EQ(countOf(Op::PauseMusic), 1);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
}

// Ids handed out after the switch never collide with those from before.
TEST_F(Deferred, IdsStayTheirOwnAcrossTheSwitch) {
    const unsigned before = player->playEffect("short.wav", true);
    player->openDevice();
    const unsigned after = player->playEffect("short.wav", true);
    EXPECT_NE(before, after);
    player->stopEffect(after);
    // With a shared id, stopping the new loop would have ended the old one as well.
    EXPECT_TRUE(player->isEffectPlaying(before));
}

}  // namespace
