// Runs the build's layout checker on small asset trees.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/AssetDir.h"

using enginetest::AssetDir;
using enginetest::layoutText;
namespace fs = std::filesystem;

namespace {

// Outcome of one run of the checker program: its exit code and everything it printed.
struct CheckRun {
    // The tests expect 0 for a good tree, 1 for faulty layouts and 2 for wrong usage. The value -1
    // marks a run that did not start or did not exit normally, so it matches none of them.
    int status;
    std::string output;
};

// Runs the program through the shell, so one args string can carry several arguments. Error output
// is merged into standard output because popen gives back only the latter.
CheckRun checkLayouts(const std::string& args) {
    std::string cmd = std::string(MENAGERIE_CHECK_LAYOUTS) + " " + args + " 2>&1";
    CheckRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // Lines longer than the buffer arrive in pieces and are joined again by appending.
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    // Waits for the program to end, after its output has been read to the end. The result is a
    // packed wait status, and the exit code in it has meaning only when WIFEXITED holds.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class LayoutChecker : public ::testing::Test {
protected:
    // Writes a small tree that passes the check. The contents are mere placeholders, so these
    // tests rely on the files being present and not on their being real pictures.
    void SetUp() override {
        src.write("demo/penguin.svg", "<svg/>");
        src.write("common/button.png", "png");
        src.write("particle/snow.plist", "plist");
        // Names button.png without its common folder, so the checker has to look there too. This
        // layout is part of the tree in every test of the fixture that checks src.
        src.write("parts/badge.csb", layoutText(R"({"name": "star", "kind": "sprite", "picture": "button.png"})"));
    }
    CheckRun check(const std::string& extra = "") { return checkLayouts(src.root().string() + " " + extra); }

    AssetDir src;
    // Install target, kept apart from src so that a file found here must have been copied by the
    // checker.
    AssetDir out;
};

TEST_F(LayoutChecker, AcceptsAGoodTreeAndInstallsEveryLayout) {
    // The tree holds demo/penguin.svg but no penguin.png, so an svg has to count for the png of
    // the same name. The track path badge/star reaches into the referenced layout.
    src.write("1.csb", layoutText(R"(
        {"kind": "sprite", "name": "penguin", "picture": "demo/penguin.png"},
        {"kind": "sprite", "picture": "button.png"},
        {"kind": "particle", "file": "snow.plist"},
        {"kind": "layout", "file": "parts/badge.csb", "name": "badge"}
    )", R"({"length": 10, "tracks": [
        {"node": "badge/star", "property": "picture", "keys": [{"frame": 0, "value": "demo/penguin.png"}]}]})"));
    CheckRun r = check("--install " + out.root().string());
    EXPECT_EQ(r.status, 0) << r.output;
    // The two are 1.csb and the fixture's parts/badge.csb.
    EXPECT_NE(r.output.find("2 layouts OK"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_regular_file(out.root() / "1.csb"));
    EXPECT_TRUE(fs::is_regular_file(out.root() / "parts" / "badge.csb"));
}

struct Broken {
    const char* what;
    std::string text;
    // A fragment that must occur somewhere in the output, not the whole message.
    const char* says;
};

TEST_F(LayoutChecker, FailsOnEveryBrokenLayoutWithTheFileAndTheReason) {
    const Broken cases[] = {
        {"missing picture", layoutText(R"({"kind": "sprite", "name": "p", "picture": "demo/pengiun.png"})"),
         "root/p: picture \"demo/pengiun.png\" is not in the asset tree"},
        {"svg named as svg is not a picture the game can load",
         layoutText(R"({"kind": "sprite", "picture": "demo/penguin.jpg"})"), "is not in the asset tree"},
        {"missing particle file", layoutText(R"({"kind": "particle", "file": "rain.plist"})"),
         "particle file \"rain.plist\""},
        {"missing layout", layoutText(R"({"kind": "layout", "file": "nope.csb"})"), "layout \"nope.csb\""},
        {"missing font", layoutText(R"({"kind": "label", "text": "hi", "font": "none.ttf"})"), "font \"none.ttf\""},
        {"missing picture in a track",
         layoutText(R"({"kind": "sprite", "name": "p", "picture": "button.png"})",
                    R"({"length": 5, "tracks": [{"node": "p", "property": "picture",
                        "keys": [{"frame": 0, "value": "gone.png"}]}]})"),
         "picture \"gone.png\""},
        {"structure", layoutText(R"({"name": "p", "opacity": 999})"), "root/p: \"opacity\" must be"},
        {"not JSON", "{\"layout\": 1,\n  \"root\": }", "line 2"},
    };
    for (const Broken& c : cases) {
        // A new tree for each case leaves bad.csb as the sole layout, so neither the fixture's
        // files nor an earlier case can affect the result.
        AssetDir fresh;
        fresh.write("demo/penguin.svg", "<svg/>");
        fresh.write("common/button.png", "png");
        fresh.write("bad.csb", c.text);
        AssetDir dest;
        CheckRun r = checkLayouts(fresh.root().string() + " --install " + dest.root().string());
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.output;
        // The message has to start its report with the full path of the file, followed by a colon.
        EXPECT_NE(r.output.find((fresh.root() / "bad.csb").string() + ": "), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_FALSE(fs::exists(dest.root() / "bad.csb")) << c.what;
    }
}

TEST_F(LayoutChecker, RefusesLayoutsThatIncludeThemselves) {
    src.write("a.csb", layoutText(R"({"kind": "layout", "file": "b.csb"})"));
    src.write("b.csb", layoutText(R"({"kind": "layout", "file": "a.csb"})"));
    src.write("c.csb", layoutText(R"({"kind": "layout", "file": "a.csb"})"));
    CheckRun r = check();
    EXPECT_EQ(r.status, 1);
    // Must hold before the next check means anything: if the text were absent, find and rfind
    // would both return npos and compare equal.
    EXPECT_NE(r.output.find("includes itself"), std::string::npos) << r.output;
    // One loop, one report; c.csb only leads into it.
    EXPECT_EQ(r.output.find("includes itself"), r.output.rfind("includes itself")) << r.output;
    EXPECT_EQ(r.output.find("c.csb -> "), std::string::npos) << r.output;
}

TEST_F(LayoutChecker, ChecksOnlyTheFilesNamedWhenGivenSome) {
    src.write("good.csb", layoutText(R"({"name": "x"})"));
    src.write("bad.csb", layoutText(R"({"name": "x", "bogus": 1})"));
    // Passes although bad.csb sits in the same tree, because naming a file limits the check to it.
    EXPECT_EQ(check("good.csb").status, 0);
    EXPECT_EQ(check("bad.csb").status, 1);
    // A named layout that does not exist counts as a failed check, 1, and not as a usage error, 2.
    EXPECT_EQ(check("missing.csb").status, 1);
}

TEST_F(LayoutChecker, FilesTheBuildProvidesCountAsThere) {
    src.write("hello.csb", layoutText(R"({"kind": "label", "text": "Hello!", "font": "fonts/menagerie.ttf"})"));
    EXPECT_EQ(check().status, 1);
    // The font is never written to the tree. Listing it as provided is the sole difference from
    // the failing run above.
    EXPECT_EQ(check("--provided fonts/menagerie.ttf").status, 0);
}

// Covers no folder at all, a folder that does not exist, and an unknown option after a good tree.
// A code of its own keeps these apart from broken layouts.
TEST_F(LayoutChecker, UsageErrorsAreNotMistakenForGoodTrees) {
    EXPECT_EQ(checkLayouts("").status, 2);
    EXPECT_EQ(checkLayouts("/no/such/folder").status, 2);
    EXPECT_EQ(checkLayouts(src.root().string() + " --frobnicate").status, 2);
}

}  // namespace
