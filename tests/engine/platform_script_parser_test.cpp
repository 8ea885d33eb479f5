/*
 * Checks how script text, one command to a line, is read into ScriptCommand values or refused with
 * a reason. Two tables of lines, accepted and rejected, go through parseLine one row per test; the
 * plain tests cover lines without a command, whole scripts with their line numbers, and the
 * turning of seconds into frames. parseLine also returns true for a blank or comment line and then
 * leaves the optional empty, so a caller has to look at both results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/ScriptParser.h"

using engine::ScriptCommand;
using engine::ScriptError;
using engine::ScriptParser;
using Kind = ScriptCommand::Kind;

namespace {

// One accepted line and what the parsed command should hold. Fields that a command does not use
// are compared too and must be zero or empty, so "wait 1.5" expects the point (0, 0). The finger
// comes last and has a default, which lets rows without one leave it out.
struct GoodLine {
    const char* text;
    Kind kind;
    float x, y;
    double seconds;
    const char* path;
    int finger = 0;
};

// GoogleTest finds this function by the parameter's type and uses it to print a row, so it must
// stay in the same namespace as the struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const GoodLine& g, std::ostream* os) { *os << '"' << g.text << '"'; }

class ScriptParserGoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptParserGoodLines, ReadsTheCommandAndItsArguments) {
    const GoodLine& g = GetParam();
    std::optional<ScriptCommand> c;
    std::string reason;
    // The 7 is an arbitrary line number that only has to come back unchanged in the command.
    ASSERT_TRUE(ScriptParser::parseLine(g.text, 7, c, reason)) << g.text << ": " << reason;
    // Stops before the optional is read, since an accepted line may still hold no command.
    ASSERT_TRUE(c.has_value()) << g.text;
    EXPECT_EQ(c->kind, g.kind) << g.text;
    EXPECT_EQ(c->line, 7);
    EXPECT_FLOAT_EQ(c->point.x, g.x) << g.text;
    EXPECT_FLOAT_EQ(c->point.y, g.y) << g.text;
    EXPECT_DOUBLE_EQ(c->seconds, g.seconds) << g.text;
    EXPECT_EQ(c->path, g.path) << g.text;
    EXPECT_EQ(c->finger, g.finger) << g.text;
}

// Besides one or more rows for each command, the table fixes the rules for reading words. Runs of
// blanks and a trailing carriage return are ignored, and numbers may have an exponent, so "1e2" is
// 100. A # opens a comment at the start of a word but is kept inside one, as in "btn#2". A finger
// left out is the same as finger 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptParserGoodLines,
    ::testing::Values(GoodLine{"wait 1.5", Kind::Wait, 0, 0, 1.5, ""},
                      GoodLine{"wait 0", Kind::Wait, 0, 0, 0, ""},
                      GoodLine{"  wait   2   # settle in", Kind::Wait, 0, 0, 2, ""},
                      GoodLine{"down 10 20", Kind::Down, 10, 20, 0, ""},
                      GoodLine{"move -5.5 700", Kind::Move, -5.5f, 700, 0, ""},
                      GoodLine{"up 1e2 3", Kind::Up, 100, 3, 0, ""},
                      GoodLine{"down 10 20 1", Kind::Down, 10, 20, 0, "", 1},
                      GoodLine{"move 30 40 9  # the last finger", Kind::Move, 30, 40, 0, "", 9},
                      GoodLine{"up 5 6 0", Kind::Up, 5, 6, 0, "", 0},
                      GoodLine{"tap 512 384", Kind::Tap, 512, 384, 0, ""},
                      GoodLine{"tap-node home/start", Kind::TapNode, 0, 0, 0, "home/start"},
                      GoodLine{"tap-node btn#2", Kind::TapNode, 0, 0, 0, "btn#2"},
                      GoodLine{"drag-node tray/soap 400 300 0.5", Kind::DragNode, 400, 300, 0.5, "tray/soap"},
                      GoodLine{"key back", Kind::KeyBack, 0, 0, 0, ""},
                      GoodLine{"shot /tmp/home.png", Kind::Shot, 0, 0, 0, "/tmp/home.png"},
                      GoodLine{"dump tree.json", Kind::Dump, 0, 0, 0, "tree.json"},
                      GoodLine{"dump -", Kind::Dump, 0, 0, 0, "-"},
                      GoodLine{"host-log calls.txt", Kind::HostLog, 0, 0, 0, "calls.txt"},
                      GoodLine{"host-log -", Kind::HostLog, 0, 0, 0, "-"},
                      GoodLine{"assert-no-asset-failures", Kind::AssertNoAssetFailures, 0, 0, 0, ""},
                      GoodLine{"quit\r", Kind::Quit, 0, 0, 0, ""}));

TEST(ScriptParser, BlankAndCommentLinesGiveNoCommand) {
    // "#wait 1" shows that the # needs no space after it to turn the rest of the line into a
    // comment.
    for (const char* text : {"", "   ", "\t", "# a comment", "   # indented comment", "#wait 1"}) {
        std::optional<ScriptCommand> c;
        std::string reason;
        EXPECT_TRUE(ScriptParser::parseLine(text, 1, c, reason)) << '"' << text << '"';
        EXPECT_FALSE(c.has_value()) << '"' << text << '"';
    }
}

// A refused line and a piece of text that its reason must contain; the wording around that piece
// is free to change.
struct BadLine {
    const char* text;
    const char* reasonPart;
};

void PrintTo(const BadLine& b, std::ostream* os) { *os << '"' << b.text << '"'; }

class ScriptParserBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserBadLines, RefusesWithAReason) {
    const BadLine& b = GetParam();
    std::optional<ScriptCommand> c;
    std::string reason;
    EXPECT_FALSE(ScriptParser::parseLine(b.text, 3, c, reason)) << b.text;
    // A refusal must leave the optional empty, so that no half-read command reaches a caller.
    EXPECT_FALSE(c.has_value()) << b.text;
    EXPECT_NE(reason.find(b.reasonPart), std::string::npos) << b.text << " gave: " << reason;
}

// The rows separate a value of the wrong form, answered with the usage text, from a number out of
// range, answered with the rule it breaks. So "wait 1e300" is over the 3600 second limit, while
// "tap 1e300 5" gets the usage text, as does -1e39: neither fits a float, which ends near 3.4e38.
// Names are case sensitive, a finger must be a whole number from 0 to 9, and surplus words are
// refused even after commands that take none.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserBadLines,
    ::testing::Values(BadLine{"jump 1 2", "unknown command 'jump'"},
                      BadLine{"Wait 1", "unknown command 'Wait'"},
                      BadLine{"wait", "expected: wait SECONDS"},
                      BadLine{"wait soon", "expected: wait SECONDS"},
                      BadLine{"wait 1 2", "expected: wait SECONDS"},
                      BadLine{"wait -1", "cannot be negative"},
                      BadLine{"wait nan", "expected: wait SECONDS"},
                      BadLine{"wait inf", "expected: wait SECONDS"},
                      BadLine{"wait 1e300", "at most 3600 seconds"},
                      BadLine{"wait 1e7", "at most 3600 seconds"},
                      BadLine{"wait 3600.5", "at most 3600 seconds"},
                      BadLine{"drag-node a 1 2 1e9", "at most 3600 seconds"},
                      BadLine{"tap 1e300 5", "expected: tap X Y"},
                      BadLine{"move 5 -1e39", "expected: move X Y"},
                      BadLine{"tap 10", "expected: tap X Y"},
                      BadLine{"tap 10 y", "expected: tap X Y"},
                      BadLine{"tap 10px 20", "expected: tap X Y"},
                      BadLine{"down 1 2 3 4", "expected: down X Y [FINGER]"},
                      BadLine{"move 1", "expected: move X Y [FINGER]"},
                      BadLine{"down 1 2 -1", "the finger is a whole number from 0 to 9: -1"},
                      BadLine{"up 1 2 10", "the finger is a whole number from 0 to 9: 10"},
                      BadLine{"move 1 2 1.5", "the finger is a whole number from 0 to 9: 1.5"},
                      BadLine{"down 1 2 two", "the finger is a whole number from 0 to 9: two"},
                      BadLine{"tap 1 2 1", "expected: tap X Y"},
                      BadLine{"tap-node", "expected: tap-node PATH"},
                      BadLine{"tap-node a b", "expected: tap-node PATH"},
                      BadLine{"tap-node //", "no names"},
                      BadLine{"drag-node a 1 2", "expected: drag-node PATH X Y SECONDS"},
                      BadLine{"drag-node a 1 2 -3", "cannot be negative"},
                      BadLine{"key home", "unknown key 'home'"},
                      BadLine{"key", "expected: key back"},
                      BadLine{"shot", "expected: shot FILE.png"},
                      BadLine{"shot frame.jpg", "must end in .png"},
                      BadLine{"dump", "expected: dump FILE.json"},
                      BadLine{"host-log a b", "expected: host-log FILE"},
                      BadLine{"quit now", "expected: quit"},
                      BadLine{"assert-no-asset-failures 1", "expected: assert-no-asset-failures"}));

TEST(ScriptParser, WholeScriptKeepsLineNumbers) {
    std::vector<ScriptCommand> cmds;
    ScriptError error;
    ASSERT_TRUE(ScriptParser::parse("# start\n\nwait 1\r\ntap 1 2\n  # note\nquit", cmds, error)) << error.reason;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].line, 4);
    EXPECT_EQ(cmds[2].line, 6);
    EXPECT_EQ(cmds[2].kind, Kind::Quit);
}

TEST(ScriptParser, WholeScriptStopsAtTheFirstBadLine) {
    std::vector<ScriptCommand> cmds;
    ScriptError error;
    EXPECT_FALSE(ScriptParser::parse("wait 1\n# fine\n\ntap 1\nfly away\n", cmds, error));
    EXPECT_EQ(error.line, 4);
    EXPECT_NE(error.reason.find("tap X Y"), std::string::npos) << error.reason;
}

TEST(ScriptParser, SecondsRoundToWholeFrames) {
    struct Case {
        double seconds;
        long frames;
    };
    // Seconds are multiplied by 60 and rounded to the nearest whole number: 0.007 gives 0.42 and
    // so no frame, 0.009 gives 0.54 and so one. The last row, 3600, is the longest time that the
    // parser accepts.
    for (Case c : {Case{0, 0}, Case{1, 60}, Case{0.5, 30}, Case{1.0 / 60, 1}, Case{0.007, 0}, Case{0.009, 1},
                   Case{600, 36000}, Case{0.1, 6}, Case{3600, 216000}})
        EXPECT_EQ(ScriptParser::framesFor(c.seconds), c.frames) << c.seconds;
}

}  // namespace
