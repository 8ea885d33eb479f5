/*
 * Checks a parsed layout document against tables of allowed keys, gathering its problems and the
 * files it names into one report. Validation looks at the top-level keys first, then walks the
 * node tree from the root, then checks the timeline, whose tracks must lead to nodes in that tree.
 * One validator object carries the report, the ids seen and a cache of child lists through a
 * single run. The key tables are static, built on first use and not changed afterwards, so
 * pointers into them stay good. The small JSON helpers return a fallback for a missing or mistyped
 * value, which lets checking go on after a problem has been noted.
 */
#include "engine/layout/LayoutSchema.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/base/BoundedJson.h"

namespace engine {

using json = nlohmann::json;

namespace {

// What a value must look like; typeError() holds the rule for each. A value added here without a
// case there would accept any JSON, because the function ends by returning an empty error.
enum class Type {
    String, Int, Number, Bool, Vec2, Size, Scale, Color, Opacity, Percent, FontSize, TextBox, Outline, Align, Children
};

// Sane ranges for the numbers a layout holds: far past anything a screen
// shows, well inside what a float or an int carries without surprises.
constexpr double kMaxCoordinate = 100000;  // positions, sizes, anchors
constexpr double kMaxScale = 1000;
constexpr double kMaxRotation = 36000;     // a hundred turns
constexpr double kMaxFontSize = 512;
constexpr double kMaxTextBox = 16384;     // a label's wrap width or fit height
constexpr double kMaxOutline = 64;
constexpr int kMaxFrames = 60 * 60 * 60;   // an hour of timeline

// One accepted key and the form of its value. The tables fill it by position, so the order of the
// fields matters. The key is a bare pointer, which works because the tables pass string literals.
struct KeySpec {
    const char* key;
    Type type;
    bool required = false;
    // Set when the text names a file, which makes the node check add it to the report's
    // references.
    bool isRef = false;
    // Read only when isRef is set; on other keys the default means nothing.
    LayoutReference::Kind ref = LayoutReference::Kind::Picture;
};

using Ref = LayoutReference::Kind;

// Accepted on a node of any kind. "kind" and "children" are listed although node() also handles
// them itself, since a key absent from the tables is reported as unknown.
const std::vector<KeySpec>& commonKeys() {
    static const std::vector<KeySpec> keys = {
        {"kind", Type::String},     {"name", Type::String},    {"id", Type::String},
        {"tag", Type::Int},         {"position", Type::Vec2},  {"anchor", Type::Vec2},
        {"size", Type::Size},       {"scale", Type::Scale},    {"rotation", Type::Number},
        {"visible", Type::Bool},    {"opacity", Type::Opacity}, {"color", Type::Color},
        {"z", Type::Int},           {"children", Type::Children},
    };
    return keys;
}

// Decides which kinds exist as well as their extra keys: node() rejects a kind without a row here,
// and kinds() lists the rows. "node" has an empty row because the common keys are all it takes.
const std::map<std::string, std::vector<KeySpec>>& kindKeys() {
    static const std::map<std::string, std::vector<KeySpec>> keys = {
        {"node", {}},
        {"sprite",
         {{"picture", Type::String, false, true, Ref::Picture}, {"flipX", Type::Bool}, {"flipY", Type::Bool}}},
        {"label",
         {{"text", Type::String, true},
          {"font", Type::String, false, true, Ref::Font},
          {"fontSize", Type::FontSize},
          {"outline", Type::Outline},
          {"align", Type::Align},
          {"wrapWidth", Type::TextBox},
          {"fitHeight", Type::TextBox}}},
        {"progress", {{"picture", Type::String, true, true, Ref::Picture}, {"percent", Type::Percent}}},
        {"particle", {{"file", Type::String, true, true, Ref::Particle}}},
        {"layout", {{"file", Type::String, true, true, Ref::Layout}}},
    };
    return keys;
}

const std::vector<std::string>& easeNames() {
    static const std::vector<std::string> names = {"linear", "sineIn", "sineOut", "sineInOut", "backIn", "backOut"};
    return names;
}

// Timeline properties and what their key frame values look like.
const std::map<std::string, Type>& trackProperties() {
    // Tracks reuse the value types of node keys, so a keyed opacity is held to the same 0 to 255
    // as a fixed one.
    static const std::map<std::string, Type> props = {
        {"position", Type::Vec2}, {"scale", Type::Scale},  {"rotation", Type::Number},
        {"opacity", Type::Opacity}, {"visible", Type::Bool}, {"picture", Type::String},
    };
    return props;
}

// The size test comes before the indexing, so an empty or one-element array is turned down without
// reading past its end.
bool isNumberPair(const json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

// Both ends are included. Limits that must exclude zero, such as a font size, add their own test
// after this one, when the value is known to be a number.
bool within(const json& v, double lo, double hi) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d >= lo && d <= hi;
}

bool pairWithin(const json& v, double lo, double hi) { return isNumberPair(v) && within(v[0], lo, hi) && within(v[1], lo, hi); }

// A limit as people write it: 100000, not 100000.000000.
std::string num(double d) {
    // to_string writes six decimals: 512 becomes "512.000000", the erase leaves "512." and the
    // last step drops the point. The point also stops the erase from eating the zeros of 100000.
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string range(double lo, double hi) { return num(lo) + " to " + num(hi); }

// Goes by value, not by how the number was written, so 3.0 passes and 3.5 does not. The size limit
// makes a later get<int>() fit, and callers rely on that by testing this first.
bool isWhole(const json& v) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483647.0;
}

// Why v does not fit t, or "" when it does.
std::string typeError(Type t, const json& v) {
    // Cases test the shape before the range, so that a value of the wrong form gets the message
    // about its form and the numeric reads happen only on numbers.
    switch (t) {
    case Type::String: return v.is_string() ? "" : "must be text";
    case Type::Int: return isWhole(v) ? "" : "must be a whole number";
    case Type::Number:
        // Uses the rotation limit because "rotation" is the only key and track property of this
        // type. Another key given this type would also be held to -36000 to 36000.
        return within(v, -kMaxRotation, kMaxRotation) ? "" : "must be a number from " + range(-kMaxRotation, kMaxRotation);
    case Type::Bool: return v.is_boolean() ? "" : "must be true or false";
    case Type::Vec2:
        if (!isNumberPair(v)) return "must be [x, y]";
        return pairWithin(v, -kMaxCoordinate, kMaxCoordinate) ? "" : "must be within " + range(-kMaxCoordinate, kMaxCoordinate);
    case Type::Size:
        if (!isNumberPair(v)) return "must be [width, height]";
        // Tested ahead of the range so that [-5, 10] is told it is negative instead of being shown
        // the limits.
        if (v[0].get<double>() < 0 || v[1].get<double>() < 0) return "must not be negative";
        return pairWithin(v, 0, kMaxCoordinate) ? "" : "must be within " + range(0, kMaxCoordinate);
    case Type::Scale:
        if (!v.is_number() && !isNumberPair(v)) return "must be a number or [x, y]";
        // A single number and a pair share the same limits, and negative factors pass.
        return (v.is_number() ? within(v, -kMaxScale, kMaxScale) : pairWithin(v, -kMaxScale, kMaxScale))
                   ? ""
                   : "must be within " + range(-kMaxScale, kMaxScale);
    case Type::Color: {
        uint8_t rgb[3];
        return LayoutSchema::parseColor(v, rgb) ? "" : "must be a colour like \"#FFD340\"";
    }
    case Type::Opacity:
        return isWhole(v) && v.get<double>() >= 0 && v.get<double>() <= 255 ? ""
                                                                              : "must be a whole number from 0 to 255";
    case Type::Percent: return within(v, 0, 100) ? "" : "must be a number from 0 to 100";
    case Type::FontSize:
        return within(v, 0, kMaxFontSize) && v.get<double>() > 0 ? "" : "must be above 0 and at most " + num(kMaxFontSize);
    case Type::TextBox:
        return within(v, 0, kMaxTextBox) && v.get<double>() > 0 ? "" : "must be above 0 and at most " + num(kMaxTextBox);
    case Type::Outline: {
        if (!v.is_object()) return "must be {\"color\": ..., \"width\": ...}";
        // The only value with keys of its own, so its unknown keys are caught here; the key tables
        // cover just a node's direct keys.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "color" && it.key() != "width") return "has an unknown key \"" + it.key() + "\"";
        if (!v.contains("color") || !typeError(Type::Color, v["color"]).empty())
            return "needs a \"color\" like \"#4B2E39\"";
        if (!v.contains("width") || !within(v["width"], 0, kMaxOutline) || v["width"].get<double>() <= 0)
            return "needs a \"width\" above 0 and at most " + num(kMaxOutline);
        return "";
    }
    case Type::Align:
        return v.is_string() && (v == "left" || v == "center" || v == "right") ? ""
                                                                              : "must be \"left\", \"center\" or \"right\"";
    case Type::Children: return v.is_array() ? "" : "must be a list of nodes";
    }
    return "";
}

// Returns a reference, either into the node or to the fallback, so the fallback must outlive the
// result. That is why callers keep theirs in statics and do not pass a literal, which would become
// a temporary. A value that is not an object has no keys to find and yields the fallback.
const std::string& textOr(const json& node, const char* key, const std::string& fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get_ref<const std::string&>() : fallback;
}

const std::string& kindOf(const json& node) {
    static const std::string plain = "node";
    return textOr(node, "kind", plain);
}

// An unnamed node, or a list entry that is no object, gets the empty name, and path steps compare
// against that like any other name.
const std::string& nameOf(const json& node) {
    static const std::string none;
    return textOr(node, "name", none);
}

// Null for both a missing and a mistyped list, so walkers skip either; the wrong type is reported
// by the key check.
const json* childrenOf(const json& node) {
    auto it = node.find("children");
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

// The index counts all siblings, not just unnamed ones: an unnamed node after two named ones is
// "[2]".
std::string stepLabel(const json& child, std::size_t index) {
    const std::string& n = nameOf(child);
    return n.empty() ? "[" + std::to_string(index) + "]" : n;
}

// Good for one run: it holds references to the document and the lookup, and run() moves the report
// out. Problems are collected, not thrown, and a check returns early only where the rest would
// have nothing sound to work on.
class Validator {
public:
    Validator(const json& doc, const LayoutSchema::DocumentLookup& lookup) : _doc(doc), _lookup(lookup) {}

    LayoutReport run() {
        if (!_doc.is_object()) {
            problem("file", "must be a JSON object");
            return std::move(_report);
        }
        for (auto it = _doc.begin(); it != _doc.end(); ++it) {
            const std::string& k = it.key();
            if (k != "layout" && k != "designSize" && k != "root" && k != "timeline")
                problem("file", "unknown key \"" + k + "\"");
        }
        // A wrong version is noted but does not stop the checks below, so the report can also hold
        // problems judged by this version's rules.
        auto ver = _doc.find("layout");
        if (ver == _doc.end())
            problem("file", "needs \"layout\": " + std::to_string(LayoutSchema::kVersion));
        else if (!isWhole(*ver) || ver->get<int>() != LayoutSchema::kVersion)
            problem("file", "\"layout\" must be " + std::to_string(LayoutSchema::kVersion));
        auto ds = _doc.find("designSize");
        if (ds == _doc.end())
            problem("file", "needs \"designSize\": [width, height]");
        else if (!pairWithin(*ds, 0, kMaxCoordinate) || (*ds)[0].get<double>() <= 0 || (*ds)[1].get<double>() <= 0)
            problem("file", "\"designSize\" must be [width, height] above 0 and within " + range(0, kMaxCoordinate));
        auto root = _doc.find("root");
        if (root == _doc.end()) {
            problem("file", "needs a \"root\" node");
        } else if (!root->is_object()) {
            problem("root", "must be a node object");
        } else {
            // These two rules apply to the root alone, so they sit here and node() stays the same
            // for every level.
            if (kindOf(*root) != "node") problem("root", "the root is a plain node");
            if (root->contains("size")) problem("root", "the root's size is the design size; leave \"size\" out");
            node(*root, "root");
        }
        // The timeline is optional. Being checked last, its problems follow those of the tree,
        // which matters to firstProblem().
        auto tl = _doc.find("timeline");
        if (tl != _doc.end()) timeline(*tl);
        return std::move(_report);
    }

private:
    void problem(const std::string& where, const std::string& reason) { _report.problems.push_back({where, reason}); }

    // Checks one node and then its children, depth first, extending the place name on the way
    // down: a child "penguin" of the root is "root/penguin". An unknown kind ends the check of
    // that node and everything below it, since its accepted keys are not known.
    void node(const json& n, const std::string& where) {
        if (!n.is_object()) {
            problem(where, "must be a node object");
            return;
        }
        // Looked at before kindOf(), which would quietly treat a kind that is not text as a plain
        // node.
        auto kindIt = n.find("kind");
        if (kindIt != n.end() && !kindIt->is_string()) {
            problem(where, "\"kind\" must be text");
            return;
        }
        const std::string& kind = kindOf(n);
        auto kk = kindKeys().find(kind);
        if (kk == kindKeys().end()) {
            problem(where, "unknown kind \"" + kind + "\"");
            return;
        }
        for (auto it = n.begin(); it != n.end(); ++it) {
            const KeySpec* desc = findKey(kind, it.key());
            if (!desc) {
                problem(where, "unknown key \"" + it.key() + "\" for a " + kind);
                continue;
            }
            std::string err = typeError(desc->type, *it);
            if (!err.empty()) {
                problem(where, "\"" + it.key() + "\" " + err);
                continue;
            }
            // Reached only when the value passed as text, so reading it as a string cannot throw.
            // The reference is recorded even if the node has other problems.
            if (desc->isRef) {
                if (it->get<std::string>().empty())
                    problem(where, "\"" + it.key() + "\" is empty");
                else
                    _report.references.push_back({desc->ref, it->get<std::string>(), where});
            }
        }
        // Tests presence only; a required key with a bad value was already reported in the loop
        // above.
        for (const KeySpec& s : kk->second)
            if (s.required && !n.contains(s.key)) problem(where, "a " + kind + " needs \"" + s.key + "\"");
        auto id = n.find("id");
        if (id != n.end() && id->is_string()) {
            // The set covers the whole file, so ids must be unique across branches and not just
            // among siblings. The second use is the one reported.
            std::string v = id->get<std::string>();
            if (v.empty())
                problem(where, "\"id\" is empty");
            else if (!_ids.insert(v).second)
                problem(where, "id \"" + v + "\" is used twice");
        }
        if (const json* kids = childrenOf(n)) {
            for (std::size_t i = 0; i < kids->size(); ++i) node((*kids)[i], where + "/" + stepLabel((*kids)[i], i));
        }
    }

    // Every key a kind accepts, common ones included, by name.
    static const KeySpec* findKey(const std::string& kind, const std::string& key) {
        // Built once from both tables and keyed by kind, then by key name. A kind's own entry is
        // written after the common ones, so it would win if the names matched. The stored pointers
        // lead into the static tables, which must therefore stay unmodified.
        static const auto index = [] {
            std::map<std::string, std::map<std::string, const KeySpec*, std::less<>>, std::less<>> out;
            for (const auto& [k, own] : kindKeys()) {
                for (const KeySpec& s : commonKeys()) out[k][s.key] = &s;
                for (const KeySpec& s : own) out[k][s.key] = &s;
            }
            return out;
        }();
        // at() throws for an unknown kind, so the caller has to check the kind against kindKeys()
        // first, as node() does.
        const auto& keys = index.at(kind);
        auto it = keys.find(key);
        return it == keys.end() ? nullptr : it->second;
    }

    void timeline(const json& tl) {
        if (!tl.is_object()) {
            problem("timeline", "must be an object");
            return;
        }
        for (auto it = tl.begin(); it != tl.end(); ++it) {
            const std::string& k = it.key();
            if (k != "length" && k != "animations" && k != "tracks") problem("timeline", "unknown key \"" + k + "\"");
        }
        // Animations and tracks are both measured against the length, so without a usable one the
        // rest of the timeline goes unchecked. Zero is allowed.
        auto len = tl.find("length");
        if (len == tl.end() || !isWhole(*len) || len->get<double>() < 0 || len->get<double>() > kMaxFrames) {
            problem("timeline", "needs \"length\", a whole number of frames (60 a second), at most " +
                                    std::to_string(kMaxFrames));
            return;
        }
        int length = len->get<int>();
        auto anims = tl.find("animations");
        if (anims != tl.end()) {
            if (!anims->is_object()) {
                problem("timeline/animations", "must map names to [startFrame, endFrame]");
            } else {
                for (auto it = anims->begin(); it != anims->end(); ++it) {
                    std::string where = "timeline/animations/" + it.key();
                    if (it.key().empty()) problem("timeline/animations", "an animation has an empty name");
                    const json& r = *it;
                    if (!r.is_array() || r.size() != 2 || !isWhole(r[0]) || !isWhole(r[1])) {
                        problem(where, "must be [startFrame, endFrame]");
                        continue;
                    }
                    int a = r[0].get<int>(), b = r[1].get<int>();
                    // Both ends count as inside, and a start equal to the end passes. With a
                    // length of 120, [0, 120] and [30, 30] are accepted, while [60, 30] and [100,
                    // 121] are not.
                    if (a < 0 || b > length || a > b)
                        problem(where, "range [" + std::to_string(a) + ", " + std::to_string(b) +
                                           "] is not within 0.." + std::to_string(length) + " in order");
                }
            }
        }
        auto tracks = tl.find("tracks");
        if (tracks == tl.end()) return;
        if (!tracks->is_array()) {
            problem("timeline/tracks", "must be a list");
            return;
        }
        // Gathered once for all tracks, and only from this file's own tree: an id inside a
        // referenced layout cannot be used to address a track.
        std::map<std::string, LayoutPath> ids = LayoutSchema::collectIds(_doc);
        std::set<std::pair<std::string, std::string>> seen;
        for (std::size_t i = 0; i < tracks->size(); ++i) track((*tracks)[i], i, length, ids, seen);
    }

    // Checks one track in steps that depend on each other: its address, its property, the node it
    // leads to, then its key frames. A bad address or property ends it, as the value type or the
    // target would be unknown. A node that is not found does not, so its key frames are still
    // checked.
    void track(const json& t, std::size_t i, int length, const std::map<std::string, LayoutPath>& ids,
               std::set<std::pair<std::string, std::string>>& seen) {
        // Grows as more is known, so later messages say more: "timeline/tracks[1]" becomes
        // "timeline/tracks[1] (penguin/eye) position", and a key frame adds " key 0".
        std::string where = "timeline/tracks[" + std::to_string(i) + "]";
        if (!t.is_object()) {
            problem(where, "must be an object");
            return;
        }
        for (auto it = t.begin(); it != t.end(); ++it) {
            const std::string& k = it.key();
            if (k != "node" && k != "id" && k != "property" && k != "keys") problem(where, "unknown key \"" + k + "\"");
        }
        bool byPath = t.contains("node"), byId = t.contains("id");
        // Equal flags mean that both are given or neither is; this also makes the indexing below
        // valid, since a const JSON object must not be indexed by an absent key.
        if (byPath == byId) {
            problem(where, "give exactly one of \"node\" (a path of names) or \"id\"");
            return;
        }
        const json& addr = byPath ? t["node"] : t["id"];
        if (!addr.is_string()) {
            problem(where, byPath ? "\"node\" must be a path like \"penguin/eye\"" : "\"id\" must be text");
            return;
        }
        LayoutPath path;
        if (byId) {
            auto it = ids.find(addr.get<std::string>());
            if (it == ids.end()) {
                problem(where, "no node has id \"" + addr.get<std::string>() + "\"");
                return;
            }
            path = it->second;
        } else {
            path = LayoutSchema::parsePath(addr.get<std::string>());
        }
        where += " (" + addr.get<std::string>() + ")";
        // Passing this test is what lets the at() further down find the value type without
        // throwing. The message spells the names out by hand, so a property added to
        // trackProperties() has to be added here as well.
        auto prop = t.find("property");
        if (prop == t.end() || !prop->is_string() || !trackProperties().count(prop->get<std::string>())) {
            problem(where, "\"property\" must be one of position, scale, rotation, opacity, visible, picture");
            return;
        }
        std::string property = prop->get<std::string>();
        where += " " + property;
        std::string kind;
        bool found = resolve(path, &kind);
        if (!found && _unresolvable) {
            _unresolvable = false;  // reaches into a layout we cannot see; the file check reports that
        } else if (!found) {
            problem(where, "no node at that path");
        } else {
            // A "progress" node has a "picture" key too, but its picture cannot be keyed.
            if (property == "picture" && kind != "sprite") problem(where, "only a sprite has a picture to key");
            // An empty path is the root, whether it was written as "", as "." or as the root's id.
            // Its rotation, opacity and visibility may still be keyed.
            if (path.empty() && (property == "position" || property == "scale"))
                problem(where, "the root is placed and scaled by the loader; key a child instead");
        }
        // The prefix keeps the two ways of addressing apart, so id "eye" and path "eye" are not
        // taken for the same target.
        std::string key = byId ? "#" + addr.get<std::string>() : addr.get<std::string>();
        if (!seen.insert({key, property}).second) problem(where, "the same node and property are keyed twice");

        auto keys = t.find("keys");
        if (keys == t.end() || !keys->is_array() || keys->empty()) {
            problem(where, "needs \"keys\", a list of key frames");
            return;
        }
        Type valueType = trackProperties().at(property);
        // Starts below zero so that a first key at frame 0 counts as going up.
        int last = -1;
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const json& kf = (*keys)[k];
            // Named only when needed: most files have many keys and no faults.
            auto kw = [&] { return where + " key " + std::to_string(k); };
            if (!kf.is_object()) {
                problem(kw(), "must be {\"frame\": ..., \"value\": ...}");
                continue;
            }
            for (auto it = kf.begin(); it != kf.end(); ++it)
                if (it.key() != "frame" && it.key() != "value" && it.key() != "ease")
                    problem(kw(), "unknown key \"" + it.key() + "\"");
            auto fr = kf.find("frame");
            if (fr == kf.end() || !isWhole(*fr)) {
                problem(kw(), "needs a whole \"frame\"");
                continue;
            }
            int frame = fr->get<int>();
            if (frame < 0 || frame > length)
                problem(kw(), "frame " + std::to_string(frame) + " is outside 0.." + std::to_string(length));
            if (frame <= last) problem(kw(), "frames must go up");
            // Moves on even after a fault, so one misplaced key is reported once: for 0, 30, 20,
            // 25 only 20 is reported, because 25 is compared with 20.
            last = frame;
            auto val = kf.find("value");
            if (val == kf.end()) {
                problem(kw(), "needs a \"value\"");
            } else {
                std::string err = typeError(valueType, *val);
                if (!err.empty()) problem(kw(), "value " + err);
                // Keyed pictures are files the layout needs as much as a sprite's own, so they
                // join the same list of references.
                if (err.empty() && property == "picture") {
                    if (val->get<std::string>().empty())
                        problem(kw(), "picture is empty");
                    else
                        _report.references.push_back({Ref::Picture, val->get<std::string>(), kw()});
                }
            }
            // Optional. Its message lists the names by hand and has to be kept in step with
            // easeNames().
            auto ease = kf.find("ease");
            if (ease != kf.end() && (!ease->is_string() || !LayoutSchema::isKnownEase(ease->get<std::string>())))
                problem(kw(), "\"ease\" must be one of linear, sineIn, sineOut, sineInOut, backIn, backOut");
        }
    }

    // Walks the path through the file's tree (and into referenced layouts
    // when they can be looked up). Sets _unresolvable when a referenced
    // layout is missing.
    bool resolve(const LayoutPath& path, std::string* kind) {
        // Each step opens just one node's child list, so layouts that refer to each other cannot
        // make this loop. The last node reached is not opened, which means a track on a layout
        // node itself resolves without a lookup. On failure the kind is left untouched.
        auto root = _doc.find("root");
        if (root == _doc.end() || !root->is_object()) return false;
        const json* cur = &*root;
        for (const LayoutPathStep& step : path) {
            const std::vector<NamedChild>* kids = effectiveChildren(*cur);
            if (!kids) {
                // Tells the caller that the answer is unknown, not that the node is absent.
                // track() clears it again, otherwise the next wrong path would go unreported.
                _unresolvable = true;
                return false;
            }
            int seenCount = 0;
            const json* next = nullptr;
            for (const NamedChild& c : *kids) {
                if (*c.name != step.name) continue;
                // Counts only children with the right name: for index 1 among eye, mouth, eye, the
                // first eye is number 0 and the third child is number 1. Paths written as text
                // carry index 0 and so take the first match.
                if (seenCount++ == step.index) {
                    next = c.node;
                    break;
                }
            }
            if (!next) return false;
            cur = next;
        }
        *kind = kindOf(*cur);
        if (*kind == "layout") *kind = "node";
        return true;
    }

    // Points into the documents and copies nothing, so this document and those returned by the
    // lookup must stay alive and in place until the run ends.
    struct NamedChild {
        const std::string* name;
        const json* node;
    };

    // A referenced layout brings its root's children in first, then the
    // reference node's own. Kept per node, since many tracks walk the same
    // parents; null when a referenced layout cannot be had.
    const std::vector<NamedChild>* effectiveChildren(const json& n) {
        // An entry without a value records a failed lookup, so a layout that cannot be had is
        // asked for only once per node that refers to it.
        auto known = _children.find(&n);
        if (known != _children.end()) return known->second.has_value() ? &*known->second : nullptr;
        // Returned pointers stay valid while more nodes are cached, because an unordered_map does
        // not move its elements when it grows.
        std::optional<std::vector<NamedChild>>& out = _children[&n];
        out.emplace();
        auto add = [&](const json* kids) {
            if (kids)
                for (const json& c : *kids) out->push_back({&nameOf(c), &c});
        };
        if (n.is_object() && kindOf(n) == "layout") {
            auto f = n.find("file");
            const json* other = nullptr;
            // With no lookup supplied this stays null, so tracks reaching into another layout
            // count as unresolvable and get no complaint about their path.
            if (f != n.end() && f->is_string() && _lookup) other = _lookup(f->get<std::string>());
            auto otherRoot = other && other->is_object() ? other->find("root") : json::const_iterator();
            if (!other || !other->is_object() || otherRoot == other->end()) {
                out.reset();
                return nullptr;
            }
            add(childrenOf(*otherRoot));
        }
        if (n.is_object()) add(childrenOf(n));
        return &*out;
    }

    const json& _doc;
    const LayoutSchema::DocumentLookup& _lookup;
    LayoutReport _report;
    std::set<std::string> _ids;
    std::unordered_map<const json*, std::optional<std::vector<NamedChild>>> _children;
    bool _unresolvable = false;
};

// Walks depth first with one shared path: a step is pushed before each child and popped after it,
// so the path is unchanged on return. Of two nodes with the same id the first one met is kept.
void gatherIds(const json& n, LayoutPath& at, std::map<std::string, LayoutPath>& out) {
    if (!n.is_object()) return;
    auto id = n.find("id");
    if (id != n.end() && id->is_string() && !out.count(id->get<std::string>())) out[id->get<std::string>()] = at;
    const json* kids = childrenOf(n);
    if (!kids) return;
    // Numbers children per name, starting afresh for each parent: eye, eye, mouth become eye 0,
    // eye 1 and mouth 0.
    std::map<std::string, int> counts;
    for (const json& c : *kids) {
        std::string name = nameOf(c);
        at.push_back({name, counts[name]++});
        gatherIds(c, at, out);
        at.pop_back();
    }
}

}  // namespace

// First in the order of checking: top-level keys come before the tree, and the tree before the
// timeline.
std::string LayoutReport::firstProblem() const {
    if (problems.empty()) return {};
    return problems.front().where + ": " + problems.front().reason;
}

// The report holds its own copies of all text, so it can outlive the document. The lookup is
// optional and used only for track paths.
LayoutReport LayoutSchema::validate(const json& doc, const DocumentLookup& lookup) {
    return Validator(doc, lookup).run();
}

json LayoutSchema::parse(const std::string& text, std::string* error) {
    return parseBoundedJson(text, {kMaxBytes, kMaxDepth, /*comments=*/true}, error);
}

// Splits at each slash and drops no empty parts: "a/b" gives two steps, and "a/" also gives two,
// the second with an empty name. The loop runs while start is at most the size, which is what
// yields that last empty part.
LayoutPath LayoutSchema::parsePath(const std::string& path) {
    LayoutPath out;
    if (path.empty() || path == ".") return out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        out.push_back({path.substr(start, slash - start), 0});
        start = slash + 1;
    }
    return out;
}

std::map<std::string, LayoutPath> LayoutSchema::collectIds(const json& doc) {
    std::map<std::string, LayoutPath> out;
    if (!doc.is_object() || !doc.contains("root")) return out;
    LayoutPath at;
    gatherIds(doc["root"], at, out);
    return out;
}

// Taken from the kindKeys() map, so the names come in alphabetical order and follow that table
// without a second list to maintain.
const std::vector<std::string>& LayoutSchema::kinds() {
    static const std::vector<std::string> k = [] {
        std::vector<std::string> v;
        for (const auto& [name, keys] : kindKeys()) v.push_back(name);
        return v;
    }();
    return k;
}

bool LayoutSchema::isKnownEase(const std::string& name) {
    const auto& e = easeNames();
    return std::find(e.begin(), e.end(), name) != e.end();
}

// Takes exactly a hash sign and six hex digits in either case. "#FFD340" gives 255, 211 and 64,
// the middle one as 13 * 16 + 3. The channels are written as they are read, so after a false
// result the array may be partly filled and should not be used.
bool LayoutSchema::parseColor(const json& v, uint8_t rgb[3]) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (int j = 0; j < 2; ++j) {
            char c = s[1 + i * 2 + j];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return false;
            value = value * 16 + d;
        }
        rgb[i] = static_cast<uint8_t>(value);
    }
    return true;
}

const char* LayoutSchema::referenceKindName(LayoutReference::Kind k) {
    switch (k) {
    case Ref::Picture: return "picture";
    case Ref::Particle: return "particle file";
    case Ref::Layout: return "layout";
    case Ref::Font: return "font";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "file";
}

}  // namespace engine
