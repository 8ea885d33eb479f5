/*
 * Puts the title screen together from two layouts and some extra views, then brings it to life in
 * stages: the opening animation after one second, the idle movements later. A touch that begins on
 * the start button closes the view to further touches when it ends, and after a short effect the
 * scene changes.
 */
#include "app/HomeView.h"

#include <cstdlib>

#include "app/ScreenManager.h"
#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "platform/MoreGamesView.h"

// Plays one of three calls every 3 seconds; the remainder 0 to 2 plus 1 picks file 1 to 3. The
// action belongs to the view passed in.
void addAnimalCalls(Node* view) {
    view->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3.0f), CallFunc::create([] {
        SoundManager::getInstance()->playEffect("ert_ditu/jiao" + std::to_string(lrand48() % 3 + 1) + ".mp3");
    }))));
}

namespace {
// Accepts a null parent, so lookups can be chained when a layout failed to load.
Node* part(Node* ui, const char* name) { return ui ? ui->getChildByName(name) : nullptr; }
}  // namespace

void HomeView::onRun() {
    if (Node* bg = ReaderManager::getActionNodeFromStudio("kaichang_bj.csb", ALIGN_CENTER, SCALE_FILL, true)) {
        setUIBgNode(bg);
        addChild(bg);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio("kaichang.csb", ALIGN_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* v = MoreGamesView::create()) addChild(v);
    if (Node* v = RateUsView::create()) addChild(v);
    if (Node* v = YinSiZhengCeHengPingView::create()) addChild(v);
    addStartAction();
    addAnimalCalls(this);
}

void HomeView::addStartAction() {
    // The opening starts at 1 s and the idle movements at 2.5 s, whether or not the opening could
    // be loaded.
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                   if (!getUINode()) return;
                                   if (Action* opening = ReaderManager::getActionFromStudio("kaichang.csb", false))
                                       getUINode()->runAction(opening);
                               }),
                               DelayTime::create(1.5f), CallFunc::create([this] { addAnimate(); })));
}

void HomeView::addAnimate() {
    Node* ui = getUINode();
    if (Node* ren = part(ui, "ren"))
        ren->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1, 0.98f), ScaleTo::create(1, 1.0f))));
    Node* ren = part(ui, "ren");
    // The hand is looked up inside ren, so it swings while following its parent's scaling.
    if (Node* hand = part(ren, "shou"))
        hand->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.5f, 12), RotateTo::create(0.5f, 0))));
    if (Node* title = part(ui, "title"))
        title->runAction(RepeatForever::create(Sequence::create(DelayTime::create(5), RotateTo::create(0.1f, -20),
                                                                RotateTo::create(0.2f, 20), RotateTo::create(0.1f, 0))));
    if (Node* start = part(ui, "start"))
        start->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.1f))));
}

bool HomeView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the previous press first, so a refused touch leaves no old node behind.
    setClickNode(nullptr);
    if (getIsClose()) return false;
    Node* start = part(getUINode(), "start");
    if (!getIsClickNode(start, touch->getLocation())) return false;
    SoundManager::getInstance()->playClickToolDouDou();
    setClickNode(start);
    return true;
}

void HomeView::onTouchEnded(Touch*, Event*) {
    // The start button counts wherever the finger is lifted.
    if (!getClickNode() || getClickNode()->getName() != "start") return;
    SoundManager::getInstance()->playClickTool();
    // Set before onStart(), so a second tap is refused while the scene change is still waiting.
    setIsClose(true);
    onStart();
}

void HomeView::onStart() {
    Node* start = part(getUINode(), "start");
    if (!start) return;
    ParManager::getInstance()->addParticle("particle/kaichang/particle_dianji.plist", start);
    EffectManager::getInstance()->playToFlatToInit(start, 1, 1);
    // The 1.25 s wait gives the particles and the squash time to be seen.
    start->runAction(Sequence::create(DelayTime::create(1.25f), CallFunc::create([] {
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_DUIBAI, true);
    })));
}
