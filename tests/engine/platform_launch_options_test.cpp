/*
 * Checks how a command line becomes LaunchOptions: parse either fills the fields or returns false
 * with a reason, and isHeadless, usesVirtualTime and hasPlayer answer from the flags in
 * combination. Lines that should be accepted go through the helper parsed, while refused ones call
 * parse directly to look at the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"

using engine::LaunchOptions;

namespace {

// The arguments come without the program's name. A refusal is recorded as a failure, but the
// options are returned all the same and the test goes on.
LaunchOptions parsed(const std::vector<std::string>& args) {
    LaunchOptions o;
    std::string reason;
    EXPECT_TRUE(LaunchOptions::parse(args, o, reason)) << reason;
    return o;
}

TEST(LaunchOptions, DefaultsToAWindowedFrameOf1024x768) {
    LaunchOptions o = parsed({});
    EXPECT_EQ(o.frameWidth, 1024);
    EXPECT_EQ(o.frameHeight, 768);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.isHeadless());
    EXPECT_FALSE(o.usesVirtualTime());
    EXPECT_TRUE(o.assets.empty());
}

TEST(LaunchOptions, ReadsEveryOption) {
    // Values are given both as a separate argument and after an equals sign, since both spellings
    // must work.
    LaunchOptions o = parsed({"--window", "1280x720", "--fullscreen", "--assets", "/a", "--data-dir=/d",
                              "--render-every-frame", "--headless", "--lang", "pt_BR"});
    EXPECT_EQ(o.frameWidth, 1280);
    EXPECT_EQ(o.frameHeight, 720);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.renderEveryFrame);
    EXPECT_TRUE(o.isHeadless());
    EXPECT_EQ(o.lang, "pt_BR");
}

// A script always means virtual time and no player. It also means no window, unless
// --window-visible is given. A player needs both a visible window and no script.
TEST(LaunchOptions, ScriptsRunHeadlessUnlessTheWindowIsAskedFor) {
    LaunchOptions plain = parsed({"--script", "play.txt"});
    EXPECT_EQ(plain.script, "play.txt");
    EXPECT_TRUE(plain.isHeadless());
    EXPECT_TRUE(plain.usesVirtualTime());

    // A lone dash is taken as a value, not as another option.
    LaunchOptions shown = parsed({"--script=-", "--window-visible"});
    EXPECT_EQ(shown.script, "-");
    EXPECT_FALSE(shown.isHeadless());
    EXPECT_TRUE(shown.usesVirtualTime());
    EXPECT_FALSE(shown.hasPlayer()) << "a visible script has nobody to answer the exit prompt";
    EXPECT_FALSE(plain.hasPlayer());

    LaunchOptions visibleOnly = parsed({"--window-visible"});
    EXPECT_FALSE(visibleOnly.isHeadless());
    EXPECT_FALSE(visibleOnly.usesVirtualTime());
    EXPECT_TRUE(visibleOnly.hasPlayer());
    EXPECT_FALSE(parsed({"--headless"}).hasPlayer());
}

TEST(LaunchOptions, RefusesBadInput) {
    struct Case {
        std::vector<std::string> args;
        const char* reasonPart;
    };
    // A size must be used up to its last character, so "1024x768x2" fails despite its good
    // beginning, and zero is no width. An empty value after the equals sign counts as a missing
    // one.
    for (const Case& c : {Case{{"--window", "big"}, "WIDTHxHEIGHT"},
                          Case{{"--window", "1024x"}, "WIDTHxHEIGHT"},
                          Case{{"--window", "0x768"}, "WIDTHxHEIGHT"},
                          Case{{"--window", "1024x768x2"}, "WIDTHxHEIGHT"},
                          Case{{"--window"}, "needs a value"},
                          Case{{"--script"}, "needs a value"},
                          Case{{"--assets="}, "needs a value"},
                          Case{{"--headless=yes"}, "takes no value"},
                          Case{{"--frobnicate"}, "unknown option '--frobnicate'"},
                          Case{{"--lang", "../../etc"}, "language code"},
                          Case{{"--lang"}, "needs a value"},
                          Case{{"stray"}, "unknown option 'stray'"}}) {
        LaunchOptions o;
        std::string reason;
        EXPECT_FALSE(LaunchOptions::parse(c.args, o, reason)) << c.args[0];
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.args[0] << " gave: " << reason;
    }
}

TEST(LaunchOptions, UsageNamesEveryOption) {
    std::string text = LaunchOptions::usage("menagerie");
    // The list is kept by hand: a new option is checked only once it is added here.
    for (const char* opt : {"--window", "--fullscreen", "--assets", "--data-dir", "--headless", "--render-every-frame",
                            "--script", "--window-visible", "--lang"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
}

}  // namespace
