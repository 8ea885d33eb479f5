#pragma once
// Loads a layout, fits it to the window and pins it to a place on it. Layouts
// are drawn at 1024x768 (landscape screens) or 680x1024 (portrait panels); no
// view scales or places a layout by itself.
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/layout/TimelineAction.h"

// Where the scaled layout goes. Values the program does not name leave it at
// (0, 0), as does ALIGN_NONE.
enum ALIGNTYPE : int32_t {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_BOTTOM_LEFT = 3,
    ALIGN_TOP_CENTER = 6,
    ALIGN_BOTTOM_RIGHT = 7,
    ALIGN_MIDDLE_RIGHT = 9,
    ALIGN_BOTTOM_CENTER = 10,
};

// How the layout is scaled to the window. Other values keep the authored scale.
enum SCALETYPE : int32_t {
    SCALE_NONE = 1,
    SCALE_FILL = 2,        // uniform, covers the window
    SCALE_FIT = 3,         // uniform, fits inside the window
    SCALE_STRETCH = 4,     // x and y apart
    SCALE_FIT_WIDTH = 5,   // uniform, by the width
};

class ReaderManager {
public:
    static engine::Node* getNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale);
    static engine::Node* getNodeFromStudio680_1024(std::string file, ALIGNTYPE align, SCALETYPE scale);
    // The same, with the file's timeline running on the node from frame 0.
    static engine::Node* getActionNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale, bool loop);
    static engine::Node* getActionNodeFromStudio680_1024(std::string file, ALIGNTYPE align, SCALETYPE scale,
                                                          bool loop);
    // Only the file's timeline, from frame 0, for the caller to run on a node
    // it holds.
    static engine::Action* getActionFromStudio(std::string file, bool loop);
    // The timeline running on a layout, to play a named animation; null when
    // none runs.
    static engine::TimelineAction* getTimeline(engine::Node* layout);

    // Scales and places a loaded layout, as the 1024x768 loaders do, or the
    // 680x1024 ones when portrait.
    static void fit(engine::Node* layout, ALIGNTYPE align, SCALETYPE scale, bool portrait);
};
