// The parents' settings: files, system default under the user's, options
// over both, and broken files that warn and change nothing.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/ParentSettings.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a folder of its own, named from the process id and the test's name, so test
// programs running side by side do not read each other's files.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("menagerie-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder under the same name. Clearing it
        // first keeps old files out; a folder that is not there is no error for remove_all.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The name may hold subfolders, as in "etc/menagerie/settings.json"; they are made first,
    // because ofstream creates no folders. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the path is returned.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(Settings, EachSettingFromAFile) {
    ParentSettings s;
    std::vector<std::string> warnings;
    s.readFile(write("a.json", R"({"fullscreen": true, "mute": true, "music_volume": 40,
                                   "effects_volume": 0, "links": false, "kiosk": true})"),
               warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_FALSE(s.links);
    EXPECT_TRUE(s.kiosk);
    // The volume of 40 is kept as read, yet the scale is 0 and not 0.4: mute acts when the scale
    // is worked out and leaves musicVolume alone.
    EXPECT_EQ(s.musicScale(), 0.0f) << "mute wins over any volume";
}

TEST_F(Settings, TheUsersFileGoesOverTheSystemDefault) {
    write("etc/menagerie/settings.json", R"({"kiosk": true, "links": false, "music_volume": 20})");
    write("home/menagerie/settings.json", R"({"music_volume": 70})");
    ::setenv("XDG_CONFIG_DIRS", (dir / "etc").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "home").c_str(), 1);
    ParentSettings s;
    std::vector<std::string> warnings;
    // The order of files() decides who wins: the system file is read first and the user's last. A
    // file changes just the settings it names, so the volume goes from 20 to 70 while kiosk and
    // links stay as the system file set them. The list is built once, before the loop, while both
    // variables are still set.
    for (const auto& f : ParentSettings::files()) s.readFile(f, warnings);
    ::unsetenv("XDG_CONFIG_DIRS");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(s.kiosk);
    EXPECT_FALSE(s.links);
    EXPECT_EQ(s.musicVolume, 70);
    EXPECT_FLOAT_EQ(s.musicScale(), 0.7f);
}

TEST_F(Settings, WithoutXdgVariablesTheUsualPlaces) {
    ::unsetenv("XDG_CONFIG_DIRS");
    ::unsetenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    auto files = ParentSettings::files();
    // A fatal check, because front() and back() on an empty list are undefined.
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front(), fs::path("/etc/xdg/menagerie/settings.json"));
    // The user's place is checked just when HOME is an absolute path; without one there is nothing
    // to compare with, and the system place alone is tested.
    if (!home.empty() && home.front() == '/') {
        EXPECT_EQ(files.back(), fs::path(home) / ".config/menagerie/settings.json");
    }
}

// The name also becomes part of the test's name, so it must be unique and hold letters and digits
// only. The warning is a piece to look for, not the full message.
struct Broken {
    const char* name;
    const char* text;  // null: a folder where the file should be
    const char* warning;
    friend void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }
};

// Settings already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class BrokenSettings : public Settings, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenSettings, WarnAndChangeNothingElse) {
    const Broken& b = GetParam();
    fs::path file = dir / "settings.json";
    if (b.text) write("settings.json", b.text);
    else fs::create_directories(file);
    ParentSettings s;
    // 55 is not the default of 100, so a reader that fell back to the defaults would be caught as
    // well as one that stored the bad value. With 300 in the file the result stays 55; it is not
    // cut down to 100.
    s.musicVolume = 55;  // what came before, from the system file
    std::vector<std::string> warnings;
    s.readFile(file, warnings);
    // Fatal, since the next lines index warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << "names the file: " << warnings[0];
    EXPECT_NE(warnings[0].find(b.warning), std::string::npos) << warnings[0];
    EXPECT_EQ(s.musicVolume, 55);
    EXPECT_FALSE(s.mute);
    EXPECT_TRUE(s.links);
    EXPECT_FALSE(s.kiosk);
}

// The first four rows spoil the whole file, the rest a single setting. A misspelt key must warn
// too: "kisok" leaves kiosk false, and without the warning a parent would not learn why.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettings,
    ::testing::Values(Broken{"NotJson", "{ \"mute\": tru", "not a JSON object; using the defaults"},
                      Broken{"NotAnObject", "[1, 2]", "not a JSON object"},
                      Broken{"Empty", "", "not a JSON object"},
                      Broken{"Unreadable", nullptr, "cannot be read"},
                      Broken{"FlagNotABool", R"({"mute": "yes"})", "\"mute\" must be true or false"},
                      Broken{"VolumeTooLoud", R"({"music_volume": 300})", "\"music_volume\" must be a whole number"},
                      Broken{"VolumeNotANumber", R"({"music_volume": "loud"})", "\"music_volume\" must be"},
                      Broken{"VolumeFraction", R"({"music_volume": 0.5})", "\"music_volume\" must be"},
                      Broken{"Typo", R"({"kisok": true})", "unknown setting \"kisok\""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Settings, OneBadValueSpoilsNoOther) {
    ParentSettings s;
    std::vector<std::string> warnings;
    // The good values stand between and after the bad ones, so reading must go on past a fault.
    // The number 1 does not count as true, and -5 is refused, not raised to 0, which leaves the
    // default of 100.
    s.readFile(write("a.json", R"({"mute": 1, "kiosk": true, "effects_volume": -5, "music_volume": 30})"), warnings);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_FALSE(s.mute);
    EXPECT_TRUE(s.kiosk);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(s.musicVolume, 30);
}

TEST_F(Settings, AMissingFileIsNoFault) {
    ParentSettings s;
    std::vector<std::string> warnings;
    // A path with nothing there gives no warning, unlike the folder in the Unreadable row, which
    // exists and cannot be read.
    s.readFile(dir / "nothing-here.json", warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(s.musicVolume, 100);
}

TEST_F(Settings, OptionsGoOverTheFilesAndLeaveTheRest) {
    ParentSettings s;
    s.kiosk = false;
    std::vector<std::string> args = {"--mute", "--window", "800x600", "--music-volume", "30", "--effects-volume",
                                     "0", "--no-links", "--kiosk", "--windowed", "--headless"};
    std::string reason;
    ASSERT_TRUE(s.takeOptions(args, reason)) << reason;
    // Options that are understood are taken out together with their values, and the rest keep
    // their order. Names match in full: --windowed is taken while --window and its 800x600 stay
    // for someone else.
    EXPECT_EQ(args, (std::vector<std::string>{"--window", "800x600", "--headless"}));
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.musicVolume, 30);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_FALSE(s.links);
    EXPECT_TRUE(s.kiosk);
    EXPECT_TRUE(s.windowed);
}

TEST_F(Settings, BadVolumeOptionsSayWhy) {
    // The rows are a value missing at the end, one step beyond each end of the range, and a word.
    // The loop copies each list, because takeOptions edits the list it is given.
    for (std::vector<std::string> args : {std::vector<std::string>{"--music-volume"},
                                          std::vector<std::string>{"--music-volume", "101"},
                                          std::vector<std::string>{"--effects-volume", "-1"},
                                          std::vector<std::string>{"--effects-volume", "half"}}) {
        ParentSettings s;
        std::string reason;
        EXPECT_FALSE(s.takeOptions(args, reason)) << args.back();
        EXPECT_NE(reason.find("0 to 100"), std::string::npos) << reason;
    }
}

}  // namespace

#include "engine/audio/RecordingAudio.h"
#include "host/ScaledAudio.h"

namespace {

struct Volumes {
    const char* name;
    float music, effects;
    friend void PrintTo(const Volumes& v, std::ostream* os) { *os << v.name; }
};

class ParentVolumes : public ::testing::TestWithParam<Volumes> {};

TEST_P(ParentVolumes, ScaleWhatTheGameAsksFor) {
    auto recorder = std::make_unique<engine::RecordingAudio>();
    // The recorder moves into audio on the next line, so this plain pointer is the test's way to
    // see what arrived. It is valid only as long as audio lives.
    engine::RecordingAudio* inner = recorder.get();
    ScaledAudio audio(std::move(recorder), GetParam().music, GetParam().effects);
    audio.setBackgroundMusicVolume(1.0f);  // the game's music switch: on
    EXPECT_FLOAT_EQ(inner->getBackgroundMusicVolume(), GetParam().music);
    // The Muted row makes this strict: the inner volume is 0 there, so the value the game set must
    // be remembered and cannot be won back by dividing by the scale.
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f) << "the game reads back what it set";
    audio.setBackgroundMusicVolume(0.0f);  // off stays off
    EXPECT_FLOAT_EQ(inner->getBackgroundMusicVolume(), 0.0f);
    audio.setEffectsVolume(0.5f);
    // In the Quieter row 0.5 times 0.6 gives 0.3: effects use their own scale, not the music's
    // 0.3.
    EXPECT_FLOAT_EQ(inner->getEffectsVolume(), 0.5f * GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(Settings, ParentVolumes,
                         ::testing::Values(Volumes{"Full", 1, 1}, Volumes{"Quieter", 0.3f, 0.6f},
                                           Volumes{"Muted", 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
