/*
 * Builds the map from a background that fills the window and a fitted layer of buildings, and
 * turns a tap on an open building into a change of scene. A touch goes from onTouchBegan, which
 * stores the node hit, through onTouchEnded, which checks that the finger is still on it, to
 * onSeleteScene, which records the map, plays the effects and schedules the change. The close flag
 * set on the way blocks further taps while the zoom runs.
 */
#include "app/MapView.h"

#include "app/HomeView.h"
#include "app/ScreenManager.h"
#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "state/MapManager.h"

namespace {
bool isBuilding(const Node* n) { return n->getName() == "level" || n->getName() == "step"; }
}  // namespace

// Tags 1 to 6 become scenes 5 to 10, so tag 3 gives 7. Any other tag gives 0, which onSeleteScene
// takes as no change of scene.
int MapView::sceneForBuilding(int tag) { return tag >= 1 && tag <= 6 ? tag + 4 : 0; }

void MapView::onRun() {
    if (Node* bg = ReaderManager::getNodeFromStudio("ditu_bj.csb", ALIGN_CENTER, SCALE_FILL)) {
        setUIBgNode(bg);
        addChild(bg);
    }
    if (Node* ui = ReaderManager::getActionNodeFromStudio("ditu.csb", ALIGN_CENTER, SCALE_FIT, true)) {
        setUINode(ui);
        addChild(ui);
    }
    addCurrentMap();
    addAnimalCalls(this);
}

// Flag and building are children of the same node, so the position can be copied without
// conversion. If either is missing the flag stays as it was.
void MapView::addCurrentMap() {
    Node* ui = getUINode();
    if (!ui) return;
    const int current = MapManager::getInstance()->getCurrentMap();
    Node* building = nullptr;
    for (Node* c : ui->getChildren()) {
        if (c->getName() == "level" && c->getTag() == current) {
            building = c;
            break;
        }
    }
    Node* flag = ui->getChildByName("flag");
    if (!building || !flag) return;
    // onRun and onSeleteScene both come here; without the stop, a second endless loop would fight
    // the first over the scale.
    flag->stopAllActions();
    flag->setPosition(building->getPosition());
    flag->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.1f, 1.1f, 0.7f), ScaleTo::create(0.1f, 0.9f, 1.1f),
                                                           ScaleTo::create(0.1f, 1.0f), DelayTime::create(3.0f))));
}

bool MapView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (getIsClose() || !getUINode()) return false;
    const auto& kids = getUINode()->getChildren();
    // Top-most first: where buildings overlap, the one drawn on top wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node* c = *it;
        // A building that is not open does not end the search, so an open one beneath it can still
        // take the tap.
        if (isBuilding(c) && getIsClickNode(c, touch->getLocation()) && MapManager::getInstance()->getMap(c->getTag()).open) {
            setClickNode(c);
            return true;
        }
    }
    return false;
}

void MapView::onTouchEnded(Touch* touch, Event*) {
    Node* c = getClickNode();
    if (!c || !getIsClickNode(c, touch->getLocation())) return;
    setIsClose(true);
    onSeleteScene(c);
}

void MapView::onSeleteScene(Node* node) {
    MapManager::getInstance()->setCurrentMap(node->getTag());
    addCurrentMap();
    SoundManager::getInstance()->playEffect("click_btn.mp3");
    EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
    Node* ui = getUINode();
    if (node->getName() == "level" && ui)
        for (Node* c : ui->getChildren())
            if (c->getName() == "step" && c->getTag() == node->getTag()) {
                EffectManager::getInstance()->playToFlatToInit(c, 1, 1);
                break;
            }
    // Zoom towards the building without a jump: pin each layer's anchor there.
    const Vec2 p = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    for (Node* layer : {getUINode(), getUIBgNode()}) {
        if (!layer) continue;
        const Vec2 q = layer->convertToNodeSpace(p);
        // The division takes the layer to be 1024 by 768 units: a point at (256, 384) gives the
        // anchor (0.25, 0.5).
        layer->setAnchorPoint(Vec2(q.x / 1024, q.y / 768));
        layer->setPosition(convertToNodeSpace(p));
        layer->runAction(ScaleTo::create(0.5f, layer->getScaleX() * 1.2f, layer->getScaleY() * 1.2f));
    }
    const int tag = node->getTag();
    const bool building = isBuilding(node);
    // This must start after playToFlatToInit, which stops all the node's actions. The particles
    // come at 0.5 s, as the zoom ends, and the scene changes at 1.5 s; tag and kind are copied
    // beforehand, so the last step does not read the node.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([node] {
                                         ParManager::getInstance()->addParticle("particle/guanka/particle_guanka.plist", node);
                                     }),
                                     DelayTime::create(1.0f), CallFunc::create([tag, building] {
                                         const int scene = building ? sceneForBuilding(tag) : 0;
                                         if (scene) ScreenManager::getInstance()->changeScene(static_cast<CURRENTSCENE>(scene), true);
                                     })));
}
