/*
 * Feeds layout files, written inline as JSON text, through the parser and validator and checks
 * what comes back. Most tests build the text with layoutText, pass it to check, and read the
 * LayoutReport: its problems say where and why a file is refused, and its references list the
 * files it names. Parsing and validating fail separately: text that cannot be read gives a
 * discarded document and an error string, while readable text that breaks a rule gives problems in
 * the report. The last tests look at node paths, first how ids and path strings turn into them,
 * then how a track's path crosses into another layout through a lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/AssetDir.h"
#include "engine/layout/LayoutSchema.h"

using namespace engine;
using enginetest::layoutText;
using json = nlohmann::json;

namespace {

// Failing to parse is recorded as a non-fatal failure, so validate still runs on the discarded
// document and the test goes on. Use this for text that should at least be readable; tests of
// unreadable text call LayoutSchema::parse themselves. With the default lookup no referenced
// layout can be seen.
LayoutReport check(const std::string& text, const LayoutSchema::DocumentLookup& lookup = {}) {
    std::string error;
    json doc = LayoutSchema::parse(text, &error);
    EXPECT_FALSE(doc.is_discarded()) << error << "\n" << text;
    return LayoutSchema::validate(doc, lookup);
}

// Joins the problems as "where: reason" lines. It serves mainly as the message of a failed
// expectation, but TrackPathsReachIntoReferencedLayouts also searches the result for a reason, so
// that wording has to stay in it.
std::string allProblems(const LayoutReport& r) {
    std::string s;
    for (const LayoutProblem& p : r.problems) s += p.where + ": " + p.reason + "\n";
    return s;
}

TEST(LayoutSchema, AcceptsEveryKindWithItsOwnKeys) {
    // The first node has no "kind", which makes it a plain node, and it carries the keys the plain
    // kind takes. Between them the nodes also cover both forms of scale, a pair and a single
    // number, and hex colours in lower and upper case. A key added to the schema belongs here as
    // well, since an unknown key is refused.
    LayoutReport r = check(layoutText(R"(
        {"name": "plain", "tag": 3, "position": [1, 2], "anchor": [0.5, 0], "size": [10, 20],
         "scale": [1, 2], "rotation": 15, "visible": false, "opacity": 128, "color": "#ff8800", "z": -1},
        {"kind": "sprite", "id": "s", "picture": "demo/penguin.png", "flipX": true, "scale": 0.5,
         "children": [{"name": "inner"}]},
        {"kind": "label", "text": "Hello!", "font": "fonts/round.ttf", "fontSize": 48,
         "outline": {"color": "#4B2E39", "width": 4}, "align": "center", "wrapWidth": 200},
        {"kind": "progress", "picture": "bar.png", "percent": 40},
        {"kind": "particle", "file": "snow.plist"},
        {"kind": "layout", "file": "button.csb", "name": "ok"}
    )"));
    EXPECT_TRUE(r.ok()) << allProblems(r);
}

TEST(LayoutSchema, ListsEveryFileItNames) {
    // The last file is named by a key frame of the picture track and by no node, so the validator
    // has to walk the timeline as well as the tree to find it.
    LayoutReport r = check(layoutText(R"(
        {"kind": "sprite", "name": "a", "picture": "a.png"},
        {"kind": "particle", "file": "p.plist"},
        {"kind": "layout", "file": "b.csb"},
        {"kind": "label", "text": "x", "font": "f.ttf"}
    )", R"({"length": 10, "tracks": [
        {"node": "a", "property": "picture", "keys": [{"frame": 0, "value": "a2.png"}]}]})"));
    // Fatal, because a list of references taken from a refused file would say little about the
    // order tested below.
    ASSERT_TRUE(r.ok()) << allProblems(r);
    std::vector<std::pair<LayoutReference::Kind, std::string>> got;
    for (const LayoutReference& ref : r.references) got.emplace_back(ref.kind, ref.path);
    using K = LayoutReference::Kind;
    // Comparing whole vectors makes order and duplicates count: first the nodes' files in file
    // order, then those of the timeline. The kind is compared too, so a font listed as a picture
    // fails.
    std::vector<std::pair<LayoutReference::Kind, std::string>> want = {
        {K::Picture, "a.png"}, {K::Particle, "p.plist"}, {K::Layout, "b.csb"}, {K::Font, "f.ttf"}, {K::Picture, "a2.png"}};
    EXPECT_EQ(got, want);
}

// One refused file and what the report must say about it. Both reason and where are matched as
// substrings, so a case can name just the telling part of a message; an empty where matches any
// place.
struct BadCase {
    const char* what;
    std::string text;
    const char* reason;  // part of the reason given
    const char* where;   // part of where it is
};

// A file whose nodes sit directly under the root, with no timeline passed, so the places reported
// start with "root/".
std::string node(const std::string& body) { return layoutText(body); }
// The same, with a timeline as second argument; places inside it are reported as "timeline" or by
// track and key index.
std::string track(const std::string& children, const std::string& tl) { return layoutText(children, tl); }

TEST(LayoutSchema, RefusesBrokenFilesAndSaysWhereAndWhy) {
    // Has both a name and an id, so the track cases can address the same node either way, or both
    // ways at once, which is refused.
    const std::string penguin = R"({"kind": "sprite", "name": "penguin", "id": "p", "picture": "p.png"})";
    // Each case aims at one rule, and the values sit close to the limit where that matters: with a
    // length of 30, frame 31 is refused as outside 0..30, and percent 101 is just over 100. A node
    // with a name is shown by it, as in "root/b"; one without is shown by its zero-based place
    // among all its siblings, so the second child is "root/[1]". An id used twice is reported at
    // the later use: the second "x" is the first child of the second node, hence "root/[1]/[0]".
    const BadCase cases[] = {
        {"no version", R"({"designSize": [1024, 768], "root": {}})", "\"layout\"", "file"},
        {"wrong version", R"({"layout": 2, "designSize": [1024, 768], "root": {}})", "must be 1", "file"},
        {"no design size", R"({"layout": 1, "root": {}})", "designSize", "file"},
        {"zero design size", R"({"layout": 1, "designSize": [0, 768], "root": {}})", "above 0", "file"},
        {"no root", R"({"layout": 1, "designSize": [1024, 768]})", "root", "file"},
        {"unknown top key", R"({"layout": 1, "designSize": [1024, 768], "root": {}, "extra": 1})", "unknown key",
         "file"},
        {"root of a kind", R"({"layout": 1, "designSize": [1024, 768], "root": {"kind": "sprite"}})", "plain node",
         "root"},
        {"root with a size", R"({"layout": 1, "designSize": [1024, 768], "root": {"size": [5, 5]}})", "design size",
         "root"},
        {"unknown kind", node(R"({"kind": "button", "name": "b"})"), "unknown kind \"button\"", "root/b"},
        {"misspelt key", node(R"({"name": "b", "posiiton": [1, 2]})"), "unknown key \"posiiton\"", "root/b"},
        {"key of another kind", node(R"({"name": "b", "picture": "x.png"})"), "unknown key \"picture\"", "root/b"},
        {"position not a pair", node(R"({"name": "b", "position": [1]})"), "[x, y]", "root/b"},
        {"negative size", node(R"({"name": "b", "size": [-1, 2]})"), "negative", "root/b"},
        {"opacity too big", node(R"({"name": "b", "opacity": 300})"), "0 to 255", "root/b"},
        {"opacity not whole", node(R"({"name": "b", "opacity": 12.5})"), "0 to 255", "root/b"},
        {"tag not whole", node(R"({"name": "b", "tag": "one"})"), "whole number", "root/b"},
        {"bad colour", node(R"({"name": "b", "color": "#12345"})"), "colour", "root/b"},
        {"visible not bool", node(R"({"name": "b", "visible": 1})"), "true or false", "root/b"},
        {"children not a list", node(R"({"name": "b", "children": {}})"), "list of nodes", "root/b"},
        {"unnamed node is shown by index", node(R"({"name": "a"}, {"kind": "??"})"), "unknown kind", "root/[1]"},
        {"label without text", node(R"({"kind": "label", "name": "l"})"), "needs \"text\"", "root/l"},
        {"label outline without width", node(R"({"kind": "label", "text": "x", "outline": {"color": "#000000"}})"),
         "width", "root/[0]"},
        {"label aligned nowhere", node(R"({"kind": "label", "text": "x", "align": "middle"})"), "\"center\"", ""},
        {"progress without picture", node(R"({"kind": "progress", "name": "bar"})"), "needs \"picture\"", "root/bar"},
        {"percent over 100", node(R"({"kind": "progress", "picture": "a.png", "percent": 101})"), "0 to 100", ""},
        {"particle without file", node(R"({"kind": "particle"})"), "needs \"file\"", ""},
        {"layout without file", node(R"({"kind": "layout"})"), "needs \"file\"", ""},
        {"empty picture", node(R"({"kind": "sprite", "picture": ""})"), "empty", ""},
        {"id twice", node(R"({"id": "x"}, {"children": [{"id": "x"}]})"), "used twice", "root/[1]/[0]"},
        {"timeline without length", track(penguin, R"({"tracks": []})"), "length", "timeline"},
        {"animation past the end", track(penguin, R"({"length": 30, "animations": {"blink": [10, 31]}})"),
         "not within", "timeline/animations/blink"},
        {"animation backwards", track(penguin, R"({"length": 30, "animations": {"blink": [20, 10]}})"), "in order",
         "blink"},
        {"track with no target", track(penguin, R"({"length": 30, "tracks": [{"property": "visible", "keys": []}]})"),
         "exactly one", "tracks[0]"},
        {"track with both targets",
         track(penguin, R"({"length": 30, "tracks": [{"node": "penguin", "id": "p", "property": "visible",
                                                       "keys": [{"frame": 0, "value": true}]}]})"),
         "exactly one", "tracks[0]"},
        {"track to nowhere",
         track(penguin, R"({"length": 30, "tracks": [{"node": "penguin/eye", "property": "visible",
                                                       "keys": [{"frame": 0, "value": true}]}]})"),
         "no node at that path", "penguin/eye"},
        {"track to an unknown id",
         track(penguin, R"({"length": 30, "tracks": [{"id": "q", "property": "visible",
                                                       "keys": [{"frame": 0, "value": true}]}]})"),
         "no node has id", "tracks[0]"},
        {"unknown property",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "color",
                                                       "keys": [{"frame": 0, "value": "#000000"}]}]})"),
         "\"property\"", "tracks[0]"},
        {"frame past the end",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "rotation",
                                                       "keys": [{"frame": 31, "value": 5}]}]})"),
         "outside 0..30", "key 0"},
        {"frames out of order",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "rotation",
                                                       "keys": [{"frame": 10, "value": 5}, {"frame": 10, "value": 6}]}]})"),
         "must go up", "key 1"},
        {"value of the wrong type",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "position",
                                                       "keys": [{"frame": 0, "value": 5}]}]})"),
         "[x, y]", "key 0"},
        {"unknown ease",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "rotation",
                                                       "keys": [{"frame": 0, "value": 5, "ease": "bounce"}]}]})"),
         "\"ease\"", "key 0"},
        {"no key frames",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "rotation", "keys": []}]})"), "keys",
         "tracks[0]"},
        {"picture on a plain node",
         track(R"({"name": "box"})", R"({"length": 30, "tracks": [{"node": "box", "property": "picture",
                                                       "keys": [{"frame": 0, "value": "a.png"}]}]})"),
         "only a sprite", "box"},
        {"root moved by the timeline",
         track(penguin, R"({"length": 30, "tracks": [{"node": "", "property": "position",
                                                       "keys": [{"frame": 0, "value": [0, 0]}]}]})"),
         "placed and scaled by the loader", "tracks[0]"},
        // Numbers far outside anything a screen shows are refused, not cast.
        {"position past the range", node(R"({"name": "b", "position": [1e12, 0]})"), "within -100000 to 100000",
         "root/b"},
        {"size past the range", node(R"({"name": "b", "size": [1e7, 1]})"), "within 0 to 100000", "root/b"},
        {"scale past the range", node(R"({"name": "b", "scale": 1e9})"), "within -1000 to 1000", "root/b"},
        {"rotation past the range", node(R"({"name": "b", "rotation": -1e30})"), "from -36000 to 36000", "root/b"},
        {"tag past an int", node(R"({"name": "b", "tag": 1e12})"), "whole number", "root/b"},
        {"z past an int", node(R"({"name": "b", "z": 4294967296})"), "whole number", "root/b"},
        {"font size past the range", node(R"({"kind": "label", "name": "l", "text": "x", "fontSize": 1e6})"),
         "at most 512", "root/l"},
        {"wrap width past the range", node(R"({"kind": "label", "name": "l", "text": "x", "wrapWidth": 1e9})"),
         "at most 16384", "root/l"},
        {"outline past the range",
         node(R"({"kind": "label", "name": "l", "text": "x", "outline": {"color": "#000000", "width": 1000}})"),
         "at most 64", "root/l"},
        {"design size past the range", R"({"layout": 1, "designSize": [1e9, 768], "root": {}})", "within 0 to 100000",
         "file"},
        {"timeline past an hour", track(penguin, R"({"length": 1e9})"), "at most 216000", "timeline"},
        {"key value past the range",
         track(penguin, R"({"length": 30, "tracks": [{"id": "p", "property": "rotation",
                                                       "keys": [{"frame": 0, "value": 1e300}]}]})"),
         "from -36000 to 36000", "key 0"},
        {"same track twice",
         track(penguin, R"({"length": 30, "tracks": [
             {"node": "penguin", "property": "opacity", "keys": [{"frame": 0, "value": 5}]},
             {"node": "penguin", "property": "opacity", "keys": [{"frame": 0, "value": 9}]}]})"),
         "keyed twice", "tracks[1]"},
    };
    // A file that is wrongly accepted stops the whole table, as there is no report to search. A
    // wrong reason or place lets the later cases run.
    for (const BadCase& c : cases) {
        LayoutReport r = check(c.text);
        ASSERT_FALSE(r.ok()) << c.what;
        // One and the same problem must carry both the reason and the place; a right reason at one
        // node and a right place in another problem do not add up to a match. Further problems in
        // the report are allowed, since one mistake can break several rules. An empty where passes
        // because find of an empty string returns 0, not npos.
        bool found = false;
        for (const LayoutProblem& p : r.problems)
            found |= p.reason.find(c.reason) != std::string::npos && p.where.find(c.where) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": wanted \"" << c.reason << "\" at \"" << c.where << "\", got\n"
                           << allProblems(r);
    }
}

TEST(LayoutSchema, ParsingReportsTheLineAndAllowsComments) {
    std::string error;
    // Standard JSON has no comments, so this passes just because the parser is told to skip them,
    // both the line and the block form.
    json ok = LayoutSchema::parse("// a comment\n{\"layout\": 1 /* one */}", &error);
    EXPECT_FALSE(ok.is_discarded()) << error;
    json bad = LayoutSchema::parse("{\n\"layout\": 1,\n}", &error);
    EXPECT_TRUE(bad.is_discarded());
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// A file past the reader's limits is unreadable like a malformed one: it says
// why, and never throws or recurses without end.
TEST(LayoutSchema, NumbersPastADoubleAndDeepOrHugeFilesAreUnreadable) {
    // The text is a std::string since the deep and huge cases are built at run time; reason is
    // again a part of the message.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The nested case counts the outer object as a level: 64 brackets inside one brace make 65,
    // one past the limit. 1e400 is beyond the largest double, about 1.8e308. The huge case is
    // padded with spaces, which JSON permits after the value, so its size alone is what makes it
    // unreadable.
    const Case cases[] = {
        {"a number past a double", layoutText(R"({"name": "b", "rotation": 1e400})"), "number overflow"},
        {"nested past the limit", "{\"a\": " + std::string(LayoutSchema::kMaxDepth, '[') +
                                      std::string(LayoutSchema::kMaxDepth, ']') + "}",
         "nested deeper than 64"},
        {"nested a hundred thousand deep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
        {"larger than any layout", layoutText("") + std::string(LayoutSchema::kMaxBytes, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by the case before cannot satisfy this
        // one.
        std::string error;
        json doc = LayoutSchema::parse(c.text, &error);
        EXPECT_TRUE(doc.is_discarded()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // The other side of the limit: 63 brackets inside the object make exactly 64 levels, which
    // must still parse. Together with the case above this pins the limit to the level.
    std::string error;
    json deepEnough = LayoutSchema::parse("{\"a\": " + std::string(LayoutSchema::kMaxDepth - 1, '[') +
                                              std::string(LayoutSchema::kMaxDepth - 1, ']') + "}",
                                          &error);
    EXPECT_FALSE(deepEnough.is_discarded()) << error;
}

TEST(LayoutSchema, PathsCountSiblingsOfTheSameNameInFileOrder) {
    // The error pointer may be null when the caller has no use for the message.
    json doc = LayoutSchema::parse(layoutText(R"(
        {"name": "zhuzi"},
        {"name": "other"},
        {"name": "zhuzi", "children": [{"name": "leaf"}, {"name": "leaf", "id": "second-leaf"}]},
        {"id": "nameless"}
    )"), nullptr);
    // A path step is a name and a count of the earlier siblings with that same name, and the root
    // itself takes no step. If an id were missing, the lookup with [] would yield an empty path
    // and the comparison would fail without a crash.
    std::map<std::string, LayoutPath> ids = LayoutSchema::collectIds(doc);
    // "other" stands between the two "zhuzi" nodes but does not count, so the second one is 1, not
    // 2. Its second "leaf" is 1 in the same way.
    EXPECT_EQ(ids["second-leaf"], (LayoutPath{{"zhuzi", 1}, {"leaf", 1}}));
    // Nameless nodes share the empty name. This is the fourth child but the first without a name,
    // so its count is 0, unlike the place shown in a problem, which counts all siblings.
    EXPECT_EQ(ids["nameless"], (LayoutPath{{"", 0}}));
    // A written path has no way here to give a count, so each step gets 0 and means the first
    // sibling of that name. Reaching a later one takes an id.
    EXPECT_EQ(LayoutSchema::parsePath("a/b"), (LayoutPath{{"a", 0}, {"b", 0}}));
    // Both spellings of an empty path mean the root, which needs no steps.
    EXPECT_TRUE(LayoutSchema::parsePath("").empty());
    EXPECT_TRUE(LayoutSchema::parsePath(".").empty());
}

TEST(LayoutSchema, TrackPathsReachIntoReferencedLayouts) {
    json button = LayoutSchema::parse(layoutText(R"({"name": "face", "kind": "sprite", "picture": "f.png"})"), nullptr);
    // Hands out a pointer to the local button document, which therefore has to outlive the calls
    // to check. A null result means the layout cannot be seen.
    auto lookup = [&](const std::string& name) -> const json* { return name == "button.csb" ? &button : nullptr; };
    std::string outer = layoutText(R"({"kind": "layout", "file": "button.csb", "name": "ok"})",
                                   R"({"length": 10, "tracks": [
        {"node": "ok/face", "property": "picture", "keys": [{"frame": 0, "value": "g.png"}]}]})");
    // "ok" is a node of the outer file and "face" one of button.csb, so the path resolves just
    // when validation continues in the document from the lookup. The picture track also needs the
    // sprite kind of "face", which is likewise known from that document alone.
    EXPECT_TRUE(check(outer, lookup).ok()) << allProblems(check(outer, lookup));
    std::string wrong = layoutText(R"({"kind": "layout", "file": "button.csb", "name": "ok"})",
                                   R"({"length": 10, "tracks": [
        {"node": "ok/nose", "property": "visible", "keys": [{"frame": 0, "value": true}]}]})");
    // With the inner document at hand, a wrong step past the file boundary is reported like one
    // inside a single file.
    EXPECT_NE(allProblems(check(wrong, lookup)).find("no node at that path"), std::string::npos);
    // A referenced layout that cannot be seen is reported as a missing file, not here.
    EXPECT_TRUE(check(wrong, {}).ok());
}

}  // namespace
