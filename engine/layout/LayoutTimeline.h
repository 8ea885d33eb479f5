#pragma once
// A layout's animation: key frames per node and property, at 60 frames a
// second, plus named frame ranges. It holds no nodes; apply() finds them by
// path from whatever root it is given, so one timeline serves every copy of
// its layout.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/layout/LayoutSchema.h"

namespace engine {

class Node;

class LayoutTimeline : public Ref {
public:
    enum class Property { Position, Scale, Rotation, Opacity, Visible, Picture };
    enum class Ease { Linear, SineIn, SineOut, SineInOut, BackIn, BackOut };

    struct Value {
        float x = 0, y = 0;  // position, scale x/y; rotation and opacity use x
        bool flag = false;   // visible
        std::string text;    // picture
    };
    struct Key {
        int frame = 0;
        Value value;
        Ease ease = Ease::Linear;  // the curve from this key to the next
    };
    struct Track {
        LayoutPath path;
        Property property = Property::Position;
        std::vector<Key> keys;
    };
    struct Range {
        int start = 0, end = 0;
    };

    // From a document LayoutSchema::validate() accepted; a document without a
    // timeline gives an empty one of length 0.
    static LayoutTimeline* createFromDocument(const nlohmann::json& doc);

    int getLength() const { return _length; }
    const std::vector<Track>& getTracks() const { return _tracks; }
    // Null when there is no animation of that name.
    const Range* findAnimation(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;

    // A track's value at a frame, which may fall between key frames. Before
    // the first key the first key's value holds, after the last the last's.
    static Value valueAt(const Track& track, double frame);
    static void applyValue(Node* node, Property property, const Value& v);
    // The node a path reaches from root, or null.
    static Node* resolve(Node* root, const LayoutPath& path);
    // Puts every animated node under root into its state at frame.
    void apply(Node* root, double frame) const;

private:
    int _length = 0;
    std::vector<Track> _tracks;
    std::map<std::string, Range> _animations;
};

}  // namespace engine
