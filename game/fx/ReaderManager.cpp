/*
 * Loads layout files, fits them to the window and, for the action variants, starts their timeline
 * on the root node. The loaders all go through loadPlaced and differ in the design size they
 * assume and in whether a timeline runs. A layout that fails to load comes back as null, with no
 * fitting and no timeline.
 */
#include "game/fx/ReaderManager.h"

#include <algorithm>

#include "engine/layout/LayoutReader.h"

using namespace engine;

namespace {

// The sizes the layouts are taken to be drawn at; scaling and placement are reckoned from these.
constexpr float kLandscapeW = 1024, kLandscapeH = 768;
constexpr float kPortraitW = 680, kPortraitH = 1024;

Node* loadPlaced(const std::string& file, ALIGNTYPE align, SCALETYPE scale, bool portrait) {
    Node* n = LayoutReader::load(file);
    if (n) ReaderManager::fit(n, align, scale, portrait);
    return n;
}

Node* withTimeline(Node* n, const std::string& file, bool loop) {
    if (!n) return nullptr;
    n->runAction(LayoutReader::createTimelineAction(file, loop));
    return n;
}

}  // namespace

// On a 2048 by 1152 window a landscape layout has the ratios 2 and 1.5: fill takes 2 and overflows
// in height, fit takes 1.5 and leaves room at the sides, stretch uses both. Scaling comes first
// because placement needs the scaled size.
void ReaderManager::fit(Node* n, ALIGNTYPE align, SCALETYPE scale, bool portrait) {
    const float dw = portrait ? kPortraitW : kLandscapeW, dh = portrait ? kPortraitH : kLandscapeH;
    const Size& win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    switch (scale) {
    case SCALE_FILL: n->setScale(std::max(W / dw, H / dh)); break;
    case SCALE_FIT: n->setScale(std::min(W / dw, H / dh)); break;
    case SCALE_STRETCH: n->setScale(W / dw, H / dh); break;
    case SCALE_FIT_WIDTH: n->setScale(W / dw); break;
    default: break;
    }
    // Also the final place for an alignment the switch does not handle.
    n->setPosition(0, 0);
    // Placement goes by the scaled design size, whatever the root's own size.
    const float w = n->getScaleX() * dw, h = n->getScaleY() * dh;
    // Landscape layouts centre on their anchor; portrait ones keep the
    // editor's lower-left anchor and move by their corner.
    switch (align) {
    case ALIGN_CENTER:
        if (!portrait) {
            n->setAnchorPoint({0.5f, 0.5f});
            n->setPosition(W / 2, H / 2);
        } else {
            // With a 1360 by 1024 window and fit, the scale is 1 and the layout 680 wide, so its
            // corner goes to x = 340, y = 0.
            n->setPosition((W - w) / 2, (H - h) / 2);
        }
        break;
    case ALIGN_BOTTOM_LEFT: n->setPosition(0, 0); break;
    case ALIGN_TOP_CENTER: n->setPosition((W - w) / 2, H - h); break;
    case ALIGN_BOTTOM_RIGHT: n->setPosition(W - w, 0); break;
    case ALIGN_MIDDLE_RIGHT: n->setPosition(W - w, (H - h) / 2); break;
    case ALIGN_BOTTOM_CENTER:
        if (!portrait) {
            n->setAnchorPoint({0.5f, 0});
            n->setPosition(W / 2, 0);
        } else {
            n->setPosition((W - w) / 2, 0);
        }
        break;
    default: break;
    }
}

Node* ReaderManager::getNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale) {
    return loadPlaced(file, align, scale, false);
}

Node* ReaderManager::getNodeFromStudio680_1024(std::string file, ALIGNTYPE align, SCALETYPE scale) {
    return loadPlaced(file, align, scale, true);
}

Node* ReaderManager::getActionNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale, bool loop) {
    return withTimeline(getNodeFromStudio(file, align, scale), file, loop);
}

Node* ReaderManager::getActionNodeFromStudio680_1024(std::string file, ALIGNTYPE align, SCALETYPE scale, bool loop) {
    return withTimeline(getNodeFromStudio680_1024(file, align, scale), file, loop);
}

// Only creates the action; the caller has to run it on a node.
Action* ReaderManager::getActionFromStudio(std::string file, bool loop) {
    return LayoutReader::createTimelineAction(file, loop);
}

// Finds the timeline by its fixed tag, so it works only while that action is still on the root.
// After stopAllActions there, or for a layout loaded without a timeline, the result is null.
TimelineAction* ReaderManager::getTimeline(Node* layout) {
    if (!layout) return nullptr;
    return dynamic_cast<TimelineAction*>(layout->getActionByTag(TimelineAction::kTag));
}
