/*
 * Checks what outlives a run and what is heard. SavedState reads and writes the saved game through
 * the managers, with restart playing a new run on the same directory, and looks at the file itself
 * to tell whether a write took place. Sounds works on SoundManager against a recording audio
 * engine, whose log tells what was played, looped or stopped. SoundAcrossScenes launches the game
 * and follows music and effects through a change of scene.
 */
#include <fstream>

#include "GameFixture.h"
#include "state/LocalManager.h"

using namespace gametest;
using Op = RecordingAudio::Op;

namespace {

class SavedState : public GameFixture {
protected:
    bool launch() const override { return false; }
    // A new run of the program on the same saved game.
    void restart() {
        // The managers are singletons and keep their values through this pretend restart. They are
        // set to defaults first and readLocal comes last, so a value seen afterwards came from the
        // store and not from memory.
        KeyValueStore::getInstance().setDirectory(storeDir);
        SoundManager::getInstance()->reset();
        CoinManager::getInstance()->setCoinNum(0);
        MapManager::getInstance()->reset();
        LocalManager::getInstance()->readLocal();
    }
};

TEST_F(SavedState, FirstRunOnACleanStoreHasNoCoinsSoundOnAndEveryHallOpen) {
    EXPECT_FALSE(MapManager::getInstance()->getMap(3).open) << "closed until read";
    LocalManager::getInstance()->readLocal();
    EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), 0);
    EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
    ASSERT_EQ(MapManager::getInstance()->entries().size(), 8u);
    for (int id = 1; id <= 8; ++id) EXPECT_TRUE(MapManager::getInstance()->getMap(id).open) << id;
    EXPECT_FALSE(MapManager::getInstance()->getMap(9).open);
    // An unknown id gives a closed entry that carries the id asked for.
    EXPECT_EQ(MapManager::getInstance()->getMap(9).id, 9);
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 1);
    EXPECT_FALSE(std::filesystem::exists(storeDir / "store.json")) << "reading writes nothing";
}

TEST_F(SavedState, MusicOffAndCoinsSurviveARestart) {
    LocalManager::getInstance()->readLocal();
    SoundManager::getInstance()->stopSound();
    CoinManager::getInstance()->setCoinNum(37);
    // Coins reach the store by this call, while stopSound has saved the switch by itself.
    LocalManager::getInstance()->writeLocal_Coin();
    restart();
    EXPECT_FALSE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), 37);
    // The track still starts, silently, so switching on resumes it at once.
    SoundManager::getInstance()->playBgSound("sound/bg.mp3");
    EXPECT_EQ(audio->backgroundMusicPath(), "sound/bg.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    SoundManager::getInstance()->playSound();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    // The second restart shows that switching on is saved as well.
    restart();
    EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
}

// The HUD sets the music switch as it is built: the same state again must not
// touch the saved game, or a store read as defaults would be overwritten.
TEST_F(SavedState, SettingTheMusicSwitchToWhatItIsWritesNothing) {
    LocalManager::getInstance()->readLocal();
    SoundManager::getInstance()->playSound();
    EXPECT_FALSE(std::filesystem::exists(storeDir / "store.json"));
    SoundManager::getInstance()->stopSound();
    ASSERT_TRUE(std::filesystem::exists(storeDir / "store.json"));
    // With the file gone, a second stopSound that wrote anything would bring it back.
    std::filesystem::remove(storeDir / "store.json");
    SoundManager::getInstance()->stopSound();
    EXPECT_FALSE(std::filesystem::exists(storeDir / "store.json"));
    SoundManager::getInstance()->playSound();
    restart();
    EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_TRUE(std::filesystem::exists(storeDir / "store.json"));
}

// An unreadable saved game starts the game from defaults and stays as it was,
// set aside, until something really changes.
TEST_F(SavedState, AnUnreadableStoreIsKeptAsideAndTheStartWritesNothing) {
    std::filesystem::create_directories(storeDir);
    { std::ofstream(storeDir / "store.json") << "{\"coinNum\": 12, "; }
    // Has to start before the restart, as the message is printed while the store is read.
    testing::internal::CaptureStderr();
    restart();  // reads the store, as the start does
    SoundManager::getInstance()->playSound();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unreadable"), std::string::npos);
    EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), 0);
    EXPECT_FALSE(std::filesystem::exists(storeDir / "store.json"));
    std::ifstream broken(storeDir / "store.json.broken");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(broken), {}), "{\"coinNum\": 12, ");
}

class Sounds : public GameFixture {
protected:
    bool launch() const override { return false; }
    // An empty scene takes the place of the launch, so the sounds in the log are the test's own.
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
    }
    SoundManager* sound() { return SoundManager::getInstance(); }
};

TEST_F(Sounds, EffectsPlayOnlyWithSoundOn) {
    EXPECT_NE(sound()->playEffect("click_btn.mp3"), 0u);
    sound()->stopSound();
    // 0 is the id of no effect: nothing was started.
    EXPECT_EQ(sound()->playEffect("click_btn.mp3"), 0u);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"click_btn.mp3"}));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Sounds, WithSoundOffALoopIsNotListedAndStoppingItDoesNothing) {
    sound()->stopSound();
    // Turning the sound off may log entries of its own, so the log is emptied first.
    audio->clearLog();
    sound()->playLoopEffect("shua.mp3");
    EXPECT_TRUE(sound()->getLoopList().empty());
    sound()->stopLoopEffect("shua.mp3");
    EXPECT_TRUE(audio->log().empty());
}

TEST_F(Sounds, TwoLoopsOfOneNameStopOldestFirst) {
    sound()->playLoopEffect("shua.mp3");
    sound()->playLoopEffect("pentou.mp3");
    sound()->playLoopEffect("shua.mp3");
    ASSERT_EQ(sound()->getLoopList().size(), 3u);
    // The ids are taken before the stop, since removing the first entry moves the others down: the
    // newer loop goes from index 2 to 1.
    unsigned older = sound()->getLoopList()[0].id, newer = sound()->getLoopList()[2].id;
    sound()->stopLoopEffect("shua.mp3");
    ASSERT_EQ(sound()->getLoopList().size(), 2u);
    EXPECT_EQ(sound()->getLoopList()[0].name, "pentou.mp3");
    EXPECT_EQ(sound()->getLoopList()[1].id, newer);
    EXPECT_FALSE(audio->isEffectPlaying(older));
    EXPECT_TRUE(audio->isEffectPlaying(newer));
    for (const auto& e : audioOps(Op::PlayEffect)) EXPECT_TRUE(e.loop);
}

TEST_F(Sounds, ThrottledEffectPlaysOncePerWindow) {
    sound()->playTimeEffect("shua.mp3", 0.5f);
    seconds(0.1);
    // Falls 0.1 s into the window opened by the other effect, so one window serves both names. The
    // call is dropped and does not lengthen the wait: the same request goes through at 0.5 s, not
    // 0.6 s.
    sound()->playTimeEffect("pentou.mp3", 0.5f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"shua.mp3"}));
    seconds(0.4);
    sound()->playTimeEffect("pentou.mp3", 0.5f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"shua.mp3", "pentou.mp3"}));
}

// Three tools lighting up in one frame ask for their sparkle's sound three
// times: it is heard once, and again on a later frame or after a stop.
TEST_F(Sounds, OneEffectAskedForTwiceInAFramePlaysOnce) {
    const unsigned first = sound()->playEffect("lingling.mp3");
    // A repeat within the frame gets the id of the one already playing, while another name is not
    // held back.
    EXPECT_EQ(sound()->playEffect("lingling.mp3"), first);
    sound()->playEffect("click_btn.mp3");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"lingling.mp3", "click_btn.mp3"}));
    frames(1);
    EXPECT_NE(sound()->playEffect("lingling.mp3"), first);
    sound()->stopAllEffect();
    sound()->playEffect("lingling.mp3");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"lingling.mp3", "click_btn.mp3", "lingling.mp3", "lingling.mp3"}));
}

TEST_F(Sounds, SoundOffStopsARubLoopAndSoundOnDoesNotRestartIt) {
    sound()->playLoopEffect("shua.mp3");
    unsigned id = sound()->getLoopList().front().id;
    sound()->stopSound();
    EXPECT_FALSE(audio->isEffectPlaying(id));
    // Switching off forgets the loop, so switching on has nothing left to restart; the single
    // PlayEffect counted at the end is the first start.
    EXPECT_TRUE(sound()->getLoopList().empty());
    sound()->playSound();
    EXPECT_TRUE(audio->playingEffects().empty());
    EXPECT_EQ(audioOps(Op::PlayEffect).size(), 1u);
}

TEST_F(Sounds, ShortcutsPlayTheirFiles) {
    sound()->playClickTool();
    sound()->playClickToolDouDou();
    sound()->playAddTool();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"click_btn.mp3", "doudou.mp3", "daojuchuxian.mp3"}));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

class SoundAcrossScenes : public GameFixture {};

TEST_F(SoundAcrossScenes, SwitchStopsEveryEffectAndRestartsTheMusic) {
    // Half a second of logo and 3.0 s of cover fit into 4 s, so the change below starts from a
    // settled home.
    seconds(4.0);  // logo, then home
    SoundManager::getInstance()->playLoopEffect("chuifengji.mp3");
    SoundManager::getInstance()->playEffect("click_btn.mp3");
    audio->clearLog();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, true);
    // The old view goes at 0.3 s and its sounds with it. The new one comes at 1.3 s and the music
    // starts then, which is why none is logged in between.
    seconds(0.3);
    EXPECT_TRUE(audio->playingEffects().empty());
    EXPECT_TRUE(SoundManager::getInstance()->getLoopList().empty());
    EXPECT_TRUE(audioOps(Op::PlayMusic).empty());
    seconds(1.0);
    auto music = audioOps(Op::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "sound/bg.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_EQ(audioOps(Op::StopMusic).size(), 1u) << "restarted from its beginning";
}

}  // namespace
