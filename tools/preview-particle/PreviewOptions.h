#pragma once
// Command line of preview-particle: which effect, when to look, on what.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct PreviewOptions {
    std::string plist;   // name inside the asset tree, e.g. particle/demo/stars.plist
    std::vector<std::string> with;  // more effects started at the same spot
    std::string out;     // OUT.png; several times give OUT-0.3.png, OUT-1.png ...
    std::vector<double> times;   // seconds after the emitter starts
    engine::Color4B background{0xFF, 0xFF, 0xFF, 255};
    int width = 1024, height = 768;
    float scale = 1;
    std::string assets;
    std::string picture;         // drawn at the centre behind the effect, e.g. demo/giraffe.png
    std::vector<float> rings;    // guide circles round the centre, diameters in px
    // The emitter starts on the first of these offsets from the centre
    // (design px) and walks through the rest, like the game moves trail
    // emitters; loop repeats the walk for ever.
    std::vector<engine::Vec2> path;
    double pathTime = 2;
    bool loop = false;
    bool spline = true;          // a smooth path through the points, else straight legs
    std::optional<unsigned> seed;

    // Empty on success, otherwise what is wrong with the arguments.
    std::string parse(int argc, char** argv);
    // The file written for times[i].
    std::string outputFor(std::size_t i) const;
    static const char* usage();
};
