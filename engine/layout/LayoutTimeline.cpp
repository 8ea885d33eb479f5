/*
 * Turns the timeline part of a layout document into tracks of key frames and works out what a
 * track holds at a given, possibly fractional, frame. A track stores a path instead of a node
 * pointer. apply() takes the tracks in turn: resolve() walks the path from the given root,
 * valueAt() blends the two keys around the frame, and applyValue() writes the result to the node.
 * These three are static, so a caller can resolve nodes once and repeat only the last two.
 */
#include "engine/layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Easing.h"
#include "engine/base/Node.h"
#include "engine/layout/LayoutKinds.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Frames come from elapsed seconds times 60; 18 frames may arrive as
// 17.9999999. A key frame counts as reached within this much of it.
constexpr double kFrameSlack = 1e-4;

LayoutTimeline::Property propertyFromName(const std::string& s) {
    using P = LayoutTimeline::Property;
    if (s == "scale") return P::Scale;
    if (s == "rotation") return P::Rotation;
    if (s == "opacity") return P::Opacity;
    if (s == "visible") return P::Visible;
    if (s == "picture") return P::Picture;
    // Covers "position" and also every name not matched above.
    return P::Position;
}

LayoutTimeline::Ease easeFromName(const std::string& s) {
    using E = LayoutTimeline::Ease;
    if (s == "sineIn") return E::SineIn;
    if (s == "sineOut") return E::SineOut;
    if (s == "sineInOut") return E::SineInOut;
    if (s == "backIn") return E::BackIn;
    if (s == "backOut") return E::BackOut;
    return E::Linear;
}

float curve(LayoutTimeline::Ease e, float t) {
    using E = LayoutTimeline::Ease;
    switch (e) {
    case E::Linear: return t;
    case E::SineIn: return easing::sineIn(t);
    case E::SineOut: return easing::sineOut(t);
    case E::SineInOut: return easing::sineInOut(t);
    case E::BackIn: return easing::backIn(t);
    case E::BackOut: return easing::backOut(t);
    }
    return t;
}

// The property decides which JSON shape is read and which fields are filled; the rest keep their
// defaults.
LayoutTimeline::Value valueFromJson(LayoutTimeline::Property p, const json& v) {
    using P = LayoutTimeline::Property;
    LayoutTimeline::Value out;
    switch (p) {
    case P::Position:
        out.x = v[0].get<float>();
        out.y = v[1].get<float>();
        break;
    case P::Scale:
        // A single number scales both axes alike: 1.5 gives x = y = 1.5, while [2, 1] sets them
        // apart.
        if (v.is_number()) {
            out.x = out.y = v.get<float>();
        } else {
            out.x = v[0].get<float>();
            out.y = v[1].get<float>();
        }
        break;
    case P::Rotation:
    case P::Opacity: out.x = v.get<float>(); break;
    case P::Visible: out.flag = v.get<bool>(); break;
    case P::Picture: out.text = v.get<std::string>(); break;
    }
    return out;
}

bool isDiscrete(LayoutTimeline::Property p) {
    return p == LayoutTimeline::Property::Visible || p == LayoutTimeline::Property::Picture;
}

}  // namespace

LayoutTimeline* LayoutTimeline::createFromDocument(const json& doc) {
    auto* tl = new LayoutTimeline();
    // Handed to the autorelease pool before parsing, so each return below gives an object the
    // caller must retain to keep.
    tl->autorelease();
    auto it = doc.find("timeline");
    if (it == doc.end()) return tl;
    const json& t = *it;
    tl->_length = t["length"].get<int>();
    if (auto a = t.find("animations"); a != t.end())
        for (auto r = a->begin(); r != a->end(); ++r) tl->_animations[r.key()] = {(*r)[0].get<int>(), (*r)[1].get<int>()};
    auto tracks = t.find("tracks");
    if (tracks == t.end()) return tl;
    std::map<std::string, LayoutPath> ids = LayoutSchema::collectIds(doc);
    for (const json& tj : *tracks) {
        Track track;
        track.property = propertyFromName(tj["property"].get<std::string>());
        if (tj.contains("id"))
            track.path = ids[tj["id"].get<std::string>()];
        else
            track.path = LayoutSchema::parsePath(tj["node"].get<std::string>());
        for (const json& kj : tj["keys"]) {
            Key k;
            k.frame = kj["frame"].get<int>();
            k.value = valueFromJson(track.property, kj["value"]);
            if (kj.contains("ease")) k.ease = easeFromName(kj["ease"].get<std::string>());
            // Keys stay in document order; valueAt() does a binary search on them, so their frames
            // must ascend.
            track.keys.push_back(std::move(k));
        }
        tl->_tracks.push_back(std::move(track));
    }
    return tl;
}

const LayoutTimeline::Range* LayoutTimeline::findAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : &it->second;
}

std::vector<std::string> LayoutTimeline::getAnimationNames() const {
    std::vector<std::string> out;
    for (const auto& [name, range] : _animations) out.push_back(name);
    return out;
}

LayoutTimeline::Value LayoutTimeline::valueAt(const Track& track, double frame) {
    const std::vector<Key>& keys = track.keys;
    if (keys.empty()) return {};
    double f = frame + kFrameSlack;
    // This return and the next leave only frames inside the track, so the search below finds a key
    // on both sides and neither next - 1 nor next falls outside the vector.
    if (f <= keys.front().frame || keys.size() == 1) return keys.front().value;
    if (f >= keys.back().frame) return keys.back().value;
    // The last key at or before the frame.
    auto next = std::upper_bound(keys.begin(), keys.end(), f, [](double x, const Key& k) { return x < k.frame; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    // These values cannot be blended: with keys at 10 and 20, frame 19.5 still gives the value of
    // key 10.
    if (isDiscrete(track.property)) return a.value;
    // The slack can pick a key slightly ahead of the frame. With keys at 18 and 36, frame
    // 17.9999999 selects 18 and gives a tiny negative fraction, which the clamp makes 0; frame 27
    // gives 0.5. upper_bound puts b after a, so the divisor is not zero.
    float u = static_cast<float>(std::clamp((frame - a.frame) / (b.frame - a.frame), 0.0, 1.0));
    float e = curve(a.ease, u);
    Value v;
    v.x = a.value.x + (b.value.x - a.value.x) * e;
    v.y = a.value.y + (b.value.y - a.value.y) * e;
    return v;
}

void LayoutTimeline::applyValue(Node* node, Property property, const Value& v) {
    switch (property) {
    case Property::Position: node->setPosition(v.x, v.y); break;
    case Property::Scale: node->setScale(v.x, v.y); break;
    case Property::Rotation: node->setRotation(v.x); break;
    // Rounded and held to 0..255, since a value outside that range would not fit the byte.
    case Property::Opacity: node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v.x, 0.0f, 255.0f)))); break;
    case Property::Visible: node->setVisible(v.flag); break;
    case Property::Picture: LayoutKinds::setPicture(node, v.text); break;
    }
}

// A step's index counts only the children sharing its name: index 1 with "coin" is the second
// "coin" added. An empty path gives root itself.
Node* LayoutTimeline::resolve(Node* root, const LayoutPath& path) {
    Node* cur = root;
    std::vector<Node*> named;
    for (const LayoutPathStep& step : path) {
        if (!cur) return nullptr;
        named.clear();
        for (Node* c : cur->getChildren())
            if (c->getName() == step.name) named.push_back(c);
        if (step.index >= static_cast<int>(named.size())) return nullptr;
        // Children are kept in draw order; the file counts them as added.
        std::nth_element(named.begin(), named.begin() + step.index, named.end(),
                         [](const Node* a, const Node* b) { return a->getOrderOfArrival() < b->getOrderOfArrival(); });
        cur = named[step.index];
    }
    return cur;
}

// Looks the paths up again on each call and skips tracks whose node is not found.
void LayoutTimeline::apply(Node* root, double frame) const {
    for (const Track& t : _tracks)
        if (Node* n = resolve(root, t.path)) applyValue(n, t.property, valueAt(t, frame));
}

}  // namespace engine
