#pragma once
// One line of an automation script, parsed.
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Wait,       // wait S
        Down,       // down X Y [FINGER]
        Move,       // move X Y [FINGER]
        Up,         // up X Y [FINGER]
        Tap,        // tap X Y
        TapNode,    // tap-node PATH
        DragNode,   // drag-node PATH X Y S
        KeyBack,    // key back
        Shot,       // shot FILE.png
        Dump,       // dump FILE.json | dump -
        HostLog,    // host-log FILE | host-log -
        AssertNoAssetFailures,
        Quit,
    };

    Kind kind = Kind::Quit;
    int line = 0;
    Vec2 point;          // touches and the drag's end
    double seconds = 0;  // wait and drag
    std::string path;    // node path, or the file to write ("-" = standard output)
    int finger = 0;      // down, move and up; every other touch is finger 0
};

}  // namespace engine
