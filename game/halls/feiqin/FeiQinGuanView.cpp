/*
 * Runs the bird hall, where a tapped bird starts its own chain of steps and the chain ends back at
 * the choice. kSteps maps each step to a method, and methods shared by several steps read
 * getStep() to find their row in kParts or kFans. The chosen variant is not passed along but read
 * from DataManager, first for a faint preview and then for the fade that completes the piece.
 * Dialogues and the well-done panel return control through kHandBack. Most other moves come from
 * delayed calls or from callbacks at the end of an animation.
 */
#include "halls/feiqin/FeiQinGuanView.h"

#include "app/ButtonLayer.h"
#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "halls/feiqin/FeiQinListView.h"
#include "halls/feiqin/FeiQinYingView.h"
#include "platform/SDKManager.h"
#include "state/DataManager.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

namespace {
// Speaker 1 opens the owl's house, speaker 2 the peacock's fans; the
// well-done panel sends everyone back to their places.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 1, FEIQIN_STEP_DIJI},
    {Closer::Keeper, 2, FEIQIN_STEP_YUMAO1},
    {Closer::Success, 1, FEIQIN_STEP_FUWEI},
};

// Tapped in this order.
constexpr struct {
    // Serves both as the path given to ui() and as the name compared on release, so it must be a
    // top-level node whose name equals its path.
    const char* node;
    int step;
} kBirds[] = {{"maotouying", FEIQIN_STEP_OWL}, {"kongque", FEIQIN_STEP_PEACOCK}, {"ying", FEIQIN_STEP_EAGLE}};

// The house part of a choosing or building step, the list it is chosen
// from, and the step after it is built.
constexpr struct {
    // The choosing step shows the list and the faint preview; the building step hammers and fades
    // the same part in.
    int choose, build;
    // A full path for ui(), including the house itself.
    const char* part;     // in "fangzi"
    const char* picture;  // + variant + ".png"
    FEIQIN_LIST list;
    // Links the rows into a chain: base, body, roof, decoration, door, then the owl's flight.
    int after;
    float hammerX, hammerY;  // the hammering owl moved so that it knocks on this part
} kParts[] = {
    {FEIQIN_STEP_DIJI, FEIQIN_STEP_DIJI_BUILD, "fangzi/diji", "ert_2/ert_maotouying/ert_fangzi/ert_diji",
     FEIQIN_LIST_DIJI, FEIQIN_STEP_ZHUTI, 83, -145},
    {FEIQIN_STEP_ZHUTI, FEIQIN_STEP_ZHUTI_BUILD, "fangzi/zhuti", "ert_2/ert_maotouying/ert_fangzi/ert_zhuti",
     FEIQIN_LIST_ZHUTI, FEIQIN_STEP_WUDING, 53, -15},
    {FEIQIN_STEP_WUDING, FEIQIN_STEP_WUDING_BUILD, "fangzi/wuding", "ert_2/ert_maotouying/ert_fangzi/ert_wuding",
     FEIQIN_LIST_WUDING, FEIQIN_STEP_ZHUANGSHI, 83, 125},
    {FEIQIN_STEP_ZHUANGSHI, FEIQIN_STEP_ZHUANGSHI_BUILD, "fangzi/zhuangshi",
     "ert_2/ert_maotouying/ert_fangzi/ert_zhuangshi", FEIQIN_LIST_ZHUANGSHI, FEIQIN_STEP_MEN, 53, 75},
    {FEIQIN_STEP_MEN, FEIQIN_STEP_MEN_BUILD, "fangzi/men", "ert_2/ert_maotouying/ert_fangzi/ert_men", FEIQIN_LIST_MEN,
     FEIQIN_STEP_OWL_FLIES, 3, -65},
};

// The peacock's fans, the same way.
constexpr struct {
    // The two steps work as in kParts, with particles in place of the hammering owl. The third fan
    // leads on to FEIQIN_STEP_SHIAI.
    int choose, apply;
    const char* layer;    // in "kongque"
    const char* picture;  // + variant + ".png"
    FEIQIN_LIST list;
    int after;
} kFans[] = {
    {FEIQIN_STEP_YUMAO1, FEIQIN_STEP_YUMAO1_ON, "kongque/yumao1", "ert_2/ert_kongque/ert_gong/ert_yumao1_",
     FEIQIN_LIST_YUMAO1, FEIQIN_STEP_YUMAO2},
    {FEIQIN_STEP_YUMAO2, FEIQIN_STEP_YUMAO2_ON, "kongque/yumao2", "ert_2/ert_kongque/ert_gong/ert_yumao2_",
     FEIQIN_LIST_YUMAO2, FEIQIN_STEP_YUMAO3},
    {FEIQIN_STEP_YUMAO3, FEIQIN_STEP_YUMAO3_ON, "kongque/yumao3", "ert_2/ert_kongque/ert_gong/ert_yumao3_",
     FEIQIN_LIST_YUMAO3, FEIQIN_STEP_SHIAI},
};

// The prefix must carry any separator itself: a prefix ending in "yumao1_" with variant 2 ends in
// "yumao1_2.png", while "ert_diji" gives "ert_diji2.png".
std::string numbered(const char* prefix, int variant) { return prefix + std::to_string(variant) + ".png"; }

// Out of 255, so a piece being considered shows at roughly two fifths strength.
constexpr uint8_t kPreviewOpacity = 100;
// Also the length of the hammering in addChuiZiAction, whose delays are written out separately;
// change both together.
constexpr float kBuildSeconds = 2.0f;

void setX(Node* n, float x) {
    if (n) n->setPositionX(x);
}
// Accepts null, so a node absent from the layout is simply passed over.
void show(Node* n, bool on) {
    if (n) n->setVisible(on);
}
}  // namespace

std::span<const HandBackRow> FeiQinGuanView::getHandBack() const { return kHandBack; }

// The five house parts share their methods, and so do the three fans, so a new part or fan needs
// its rows here as well as in kParts or kFans.
const StepEntry<FeiQinGuanView> FeiQinGuanView::kSteps[] = {
    {FEIQIN_STEP_CHOOSE, &FeiQinGuanView::showNext},
    {FEIQIN_STEP_OWL, &FeiQinGuanView::hideNextAndCentre},
    {FEIQIN_STEP_PEACOCK, &FeiQinGuanView::hideNextAndCentre},
    {FEIQIN_STEP_EAGLE, &FeiQinGuanView::hideNextAndCentre},
    {FEIQIN_STEP_FUWEI, &FeiQinGuanView::addFuWei},
    {FEIQIN_STEP_OWL_HELLO, &FeiQinGuanView::addOwlHello},
    {FEIQIN_STEP_DIJI, &FeiQinGuanView::showList},
    {FEIQIN_STEP_ZHUTI, &FeiQinGuanView::showList},
    {FEIQIN_STEP_WUDING, &FeiQinGuanView::showList},
    {FEIQIN_STEP_ZHUANGSHI, &FeiQinGuanView::showList},
    {FEIQIN_STEP_MEN, &FeiQinGuanView::showList},
    {FEIQIN_STEP_DIJI_BUILD, &FeiQinGuanView::hideListAndBuild},
    {FEIQIN_STEP_ZHUTI_BUILD, &FeiQinGuanView::hideListAndBuild},
    {FEIQIN_STEP_WUDING_BUILD, &FeiQinGuanView::hideListAndBuild},
    {FEIQIN_STEP_ZHUANGSHI_BUILD, &FeiQinGuanView::hideListAndBuild},
    {FEIQIN_STEP_MEN_BUILD, &FeiQinGuanView::hideListAndBuild},
    {FEIQIN_STEP_OWL_FLIES, &FeiQinGuanView::addOwlFlight},
    {FEIQIN_STEP_OWL_DONE, &FeiQinGuanView::addDone},
    {FEIQIN_STEP_PEACOCK_HELLO, &FeiQinGuanView::addPeacockHello},
    {FEIQIN_STEP_YUMAO1, &FeiQinGuanView::showList},
    {FEIQIN_STEP_YUMAO2, &FeiQinGuanView::showList},
    {FEIQIN_STEP_YUMAO3, &FeiQinGuanView::showList},
    {FEIQIN_STEP_YUMAO1_ON, &FeiQinGuanView::hideListAndDress},
    {FEIQIN_STEP_YUMAO2_ON, &FeiQinGuanView::hideListAndDress},
    {FEIQIN_STEP_YUMAO3_ON, &FeiQinGuanView::hideListAndDress},
    {FEIQIN_STEP_SHIAI, &FeiQinGuanView::addShiAi},
    {FEIQIN_STEP_PEACOCK_DONE, &FeiQinGuanView::addDone},
};

void FeiQinGuanView::enterStep(int step) { enterFromTable(this, kSteps, step); }

// True for the five house choices and the three fan choices, false for the steps that build or
// apply them.
bool FeiQinGuanView::isChoosing(int step) {
    for (const auto& p : kParts)
        if (p.choose == step) return true;
    for (const auto& f : kFans)
        if (f.choose == step) return true;
    return false;
}

void FeiQinGuanView::onRun() {
    loadLayouts({.file = "2_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "2.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .timeline = true, .loop = true});
    // Created once and kept hidden; the choosing steps fill it through addList. Creation may fail,
    // so its users check for null.
    _list = FeiQinListView::create();
    if (_list) {
        addChild(_list);
        _list->setVisible(false);
    }
    EffectManager* fx = EffectManager::getInstance();
    for (const char* lid : {"maotouying/yanpi", "kongque/yanpi", "ying/yanpi"}) fx->addZhaYan(ui(lid));
    // The house starts empty: its parts appear one by one as they are previewed and built, and
    // "dongkou" waits for the owl's flight.
    if (Node* house = ui("fangzi"))
        for (Node* c : house->getChildren()) c->setVisible(false);
    for (const char* hidden : {"kongque/yumao1", "kongque/yumao2", "kongque/yumao3", "kongque/kongque_mu"})
        show(ui(hidden), false);
    // Comes last, because entering a step works on the nodes and the list prepared above.
    changeStep(FEIQIN_STEP_CHOOSE);
}

void FeiQinGuanView::showNext() { ButtonLayer::getInstance()->setNextVisible(true); }

// The next button belongs to the choosing step: it goes away when a bird is chosen and showNext
// brings it back.
void FeiQinGuanView::hideNextAndCentre() {
    ButtonLayer::getInstance()->setNextVisible(false);
    addJuZhong();
}

bool FeiQinGuanView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    // Returning false leaves the touch unclaimed, so in other steps it is not followed here.
    if (getStep() != FEIQIN_STEP_CHOOSE) return false;
    for (const auto& b : kBirds) {
        Node* bird = ui(b.node);
        if (!bird) continue;
        // The hit is tested on the bird's parts, and touching one of them picks the whole bird.
        // Where birds overlap, the earlier row in kBirds wins.
        for (Node* area : bird->getChildren())
            if (getIsClickNode(area, touch->getLocation())) {
                setClickNode(bird);
                return true;
            }
    }
    return false;
}

void FeiQinGuanView::onTouchEnded(Touch*, Event*) {
    // The remembered bird is taken and cleared at once, so no later release can act on it.
    Node* bird = getClickNode();
    setClickNode(nullptr);
    // Where the finger ends does not matter; a bird cared for is not chosen again.
    if (!bird || getStep() != FEIQIN_STEP_CHOOSE || !isActive(bird)) return;
    for (const auto& b : kBirds)
        if (bird->getName() == b.node) {
            // Marked before the step changes, so that on returning to the choice the isActive test
            // above turns this bird down.
            setNodeState(bird, NODE_CHOSEN);
            changeStep(b.step);
            return;
        }
}

void FeiQinGuanView::addList(FEIQIN_LIST list) {
    if (_list) _list->addList(list);
}

// Plays the transition, rearranges the picture one second in, and moves on after two. The next
// step therefore starts with the chosen bird's scene already set.
void FeiQinGuanView::addJuZhong() {
    EffectManager::getInstance()->addZhuanChang();
    // Captures nothing, so the advertisement call does not depend on the hall.
    after(0.5f, [] { SDKManager::getInstance()->showAmobInterstial(); });
    switch (getStep()) {
        case FEIQIN_STEP_OWL:
            after(1.0f, [this] {
                // The gone state outlasts the visit: addFuWei makes the node visible again but
                // leaves its state alone. The peacock and eagle are merely hidden, so they do
                // return.
                setNodeState(ui("maotouying"), NODE_GONE);  // the owl leaves the picture
                if (Node* house = ui("fangzi")) {
                    // Enlarged and moved for the building steps; addFuWei restores scale and x.
                    house->setScale(1.2f);
                    house->setPositionX(512);
                }
                // Like the owl, this node keeps its gone state when addFuWei shows it again.
                setNodeState(ui("fangzi_huai"), NODE_GONE);
                show(ui("kongque"), false);
                show(ui("ying"), false);
            });
            changeStepAfter(2.0f, FEIQIN_STEP_OWL_HELLO);
            break;
        case FEIQIN_STEP_PEACOCK:
            after(1.0f, [this] {
                if (Node* peacock = ui("kongque")) {
                    peacock->setScale(1.2f);
                    peacock->setPositionX(512);
                }
                // Hides the rest of the hall, owl and house included, whether or not the house has
                // been built; addFuWei shows these nodes again.
                for (const char* n : {"fangzi", "fangzi_huai", "maotouying", "ying"}) show(ui(n), false);
            });
            changeStepAfter(2.0f, FEIQIN_STEP_PEACOCK_HELLO);
            break;
        case FEIQIN_STEP_EAGLE:
            after(1.0f, [this] {
                // The game reports back through this callback and goes straight to the choice. It
                // needs no addFuWei, since this branch neither moves nor hides a bird.
                if (FeiQinYingView* game = FeiQinYingView::create([this] { changeStep(FEIQIN_STEP_CHOOSE); }))
                    addChild(game);
            });
            break;
        default:
            break;
    }
}

// Undoes the changes of both the owl's and the peacock's scenes without asking which one was
// played, so a new change in addJuZhong needs its reverse here.
void FeiQinGuanView::addFuWei() {
    EffectManager::getInstance()->addZhuanChang();
    after(1.0f, [this] {
        // Opacity stays as it is: a finished owl lives in its house now.
        show(ui("maotouying"), true);
        if (Node* house = ui("fangzi")) {
            house->setScale(1);
            house->setVisible(true);
            house->setPositionX(kFangZiX);
        }
        show(ui("fangzi_huai"), true);
        if (Node* peacock = ui("kongque")) {
            peacock->setVisible(true);
            peacock->setScale(1);
            // Also brings the peacock back from x 700, where addShiAi leaves it.
            peacock->setPositionX(kKongQueX);
        }
        show(ui("ying"), true);
        setX(ui("ying"), kYingX);
    });
    // One second after the nodes are restored, so the choice opens on the finished picture.
    changeStepAfter(2.0f, FEIQIN_STEP_CHOOSE);
}

void FeiQinGuanView::addOwlHello() {
    if (FeiQinDuiHuaView* d = FeiQinDuiHuaView::create()) {
        // Speaker 1 matches the first row of kHandBack, so closing this dialogue starts the house
        // at its base.
        d->addRen(1);
        addChild(d);
    }
}

void FeiQinGuanView::addPeacockHello() {
    if (FeiQinDuiHuaView* d = FeiQinDuiHuaView::create()) {
        // Speaker 2 leads through kHandBack to the first fan.
        d->addRen(2);
        addChild(d);
    }
}

// The current step matches one row at most across both tables, so a single list opens.
void FeiQinGuanView::showList() {
    for (const auto& p : kParts)
        if (p.choose == getStep()) addList(p.list);
    for (const auto& f : kFans)
        if (f.choose == getStep()) addList(f.list);
}

// The list goes first to clear the view; the step then moves on from the fade that addChuiZiAction
// starts at its end.
void FeiQinGuanView::hideListAndBuild() {
    if (_list) _list->setListVisible(false);
    addChuiZiAction();
}

void FeiQinGuanView::hideListAndDress() {
    if (_list) _list->setListVisible(false);
    addChiBangYuLan();
}

// Serves both steps of a part. While choosing, it shows the stored variant at preview strength and
// stays; while building, it fades the part from 0 to full and enters the next step.
void FeiQinGuanView::addFangZiYuLan() {
    const int step = getStep();
    for (const auto& p : kParts) {
        if (step != p.choose && step != p.build) continue;
        auto* part = dynamic_cast<Sprite*>(ui(p.part));
        if (!part) return;
        // Ends an earlier fade along with its callback, which could otherwise change the step a
        // second time.
        part->stopAllActions();
        // The choice has to be stored before this call. Variant 3 of the roof, for example, loads
        // the picture ending in "ert_wuding3.png".
        part->setTexture(numbered(p.picture, DataManager::getInstance()->getMaoTouYingFangZi()));
        part->setVisible(true);
        part->setOpacity(0);
        if (step == p.choose) {
            part->setOpacity(kPreviewOpacity);
            return;
        }
        // Copied out so the callback holds the plain step number; after the base, this is
        // FEIQIN_STEP_ZHUTI.
        const int next = p.after;
        part->runAction(Sequence::create(FadeTo::create(kBuildSeconds, 255),
                                         CallFunc::create([this, next] { changeStep(next); })));
        return;
    }
}

void FeiQinGuanView::addChiBangYuLan() {
    const int step = getStep();
    for (const auto& f : kFans) {
        if (step != f.choose && step != f.apply) continue;
        auto* fan = dynamic_cast<Sprite*>(ui(f.layer));
        if (!fan) return;
        fan->stopAllActions();
        // One stored number serves all three fans in turn. Fans already put on keep the texture
        // they were given, so a later choice does not alter them.
        fan->setTexture(numbered(f.picture, DataManager::getInstance()->getKongQueYuMao()));
        fan->setVisible(true);
        fan->setOpacity(0);
        if (step == f.choose) {
            fan->setOpacity(kPreviewOpacity);
            return;
        }
        // Reached in the applying step alone, so trying out fans in the list sets off no
        // particles.
        ParManager::getInstance()->addWanChengXiaoParticle(fan, true);
        const int next = f.after;
        fan->runAction(Sequence::create(FadeTo::create(kBuildSeconds, 255),
                                        CallFunc::create([this, next] { changeStep(next); })));
        return;
    }
}

void FeiQinGuanView::addChuiZiAction() {
    // This local hides the ui() method for the rest of the function.
    Node* ui = getUINode();
    if (Node* owl = ReaderManager::getActionNodeFromStudio("2_maotouying_chui_animate.csb", ALIGN_NONE, SCALE_NONE, true);
        owl && ui) {
        owl->setPosition(0, 0);
        for (const auto& p : kParts)
            if (p.build == getStep()) owl->setPosition(p.hammerX, p.hammerY);
        ui->addChild(owl);
        auto knock = [] { SoundManager::getInstance()->playEffect("ert_2/chuizi.mp3"); };
        // Knocks fall at 0.4, 0.9, 1.4 and 1.9 seconds and the owl goes at 2.0, just as the part's
        // fade ends.
        owl->runAction(Sequence::create(
            {DelayTime::create(0.4f), CallFunc::create(knock), DelayTime::create(0.5f), CallFunc::create(knock),
             DelayTime::create(0.5f), CallFunc::create(knock), DelayTime::create(0.5f), CallFunc::create(knock),
             DelayTime::create(0.1f), RemoveSelf::create()}));
    }
    // Outside the condition on purpose: this fade is what changes the step, so the house goes on
    // even when the owl's animation cannot be shown.
    addFangZiYuLan();
}

void FeiQinGuanView::addOwlFlight() {
    Node* ui = getUINode();
    Node* owl = ReaderManager::getActionNodeFromStudio("2_maotouyin_fei_animate.csb", ALIGN_NONE, SCALE_NONE, false);
    if (!owl || !ui) return;
    ui->addChild(owl);
    // The opening in the house appears 3.7 seconds into the flight and the step ends a second
    // later, at 4.7. The method is reached through this because the local named ui hides it.
    owl->runAction(Sequence::create(DelayTime::create(3.7f), CallFunc::create([this] { show(this->ui("fangzi/dongkou"), true); }),
                                    DelayTime::create(1.0f),
                                    CallFunc::create([this] { changeStep(FEIQIN_STEP_OWL_DONE); })));
}

void FeiQinGuanView::addShiAi() {
    // The slide keeps the peacock's height, so addFuWei has only x and scale to put back.
    if (Node* peacock = ui("kongque"))
        peacock->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2(700, peacock->getPositionY()))));
    if (Node* hen = ui("kongque/kongque_mu")) {
        hen->setVisible(true);
        // The layout position is read before the hen is moved out to -900, as it is where her
        // slide must end. She is a child of the peacock, so she also travels with his own slide.
        const Vec2 home = hen->getPosition();
        hen->setPositionX(-900);
        hen->runAction(EaseBackOut::create(MoveTo::create(1.0f, home)));
    }
    // Waits for both one-second slides to finish before the particles start.
    after(1.0f, [this] { ParManager::getInstance()->addNodeParticle("ert_2/particle_xin.plist", ui("kongque/par"), 0.5f, 0.5f); });
    changeStepAfter(2.0f, FEIQIN_STEP_PEACOCK_DONE);
}

// Shared end of the owl's and the peacock's chains. The success panel's row in kHandBack leads to
// addFuWei, which returns the hall to the choice.
void FeiQinGuanView::addDone() {
    if (_list) _list->setListVisible(false);
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
}
