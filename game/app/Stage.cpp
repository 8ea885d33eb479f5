/*
 * Forwards the stage functions to the button and effect layers, fetching the instance at each
 * call, so callers of views/Stage.h need not include either layer's header.
 */
#include "views/Stage.h"

#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"

namespace stage {

engine::Node* effectLayer() { return EffectLayer::getInstance(); }
void hudAway() { ButtonLayer::getInstance()->onDropStartAction(); }
void hudBack() { ButtonLayer::getInstance()->onDropEndAction(); }
void showNext(bool visible) { ButtonLayer::getInstance()->setNextVisible(visible); }
float hudColumnRight() { return ButtonLayer::getInstance()->getColumnRight(); }
engine::Rect hudNextReach() { return ButtonLayer::getInstance()->getNextReach(); }

}  // namespace stage
