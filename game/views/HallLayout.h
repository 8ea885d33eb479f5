#pragma once
// How a view's layout file is loaded and placed on the window.
#include <string_view>

#include "fx/ReaderManager.h"

struct HallLayout {
    const char* file = nullptr;  // null: the view has no such layout
    ALIGNTYPE align = ALIGN_CENTER;
    SCALETYPE scale = SCALE_FIT;
    bool timeline = false;  // run the file's own timeline on it
    bool loop = false;      // ... over and over
    bool portrait = false;  // drawn at 680x1024, not 1024x768
};

// The loaded layout, scaled and placed; null when there is none.
engine::Node* loadHallLayout(const HallLayout& layout);
// The node at a path of child names below root ("xiangfa", "tool/yao/bowl");
// null when any name along the way is missing.
engine::Node* childAt(engine::Node* root, std::string_view path);
