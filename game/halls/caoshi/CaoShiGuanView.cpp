/*
 * Lets the player choose one of three animals, brings it forward for its care and then returns to
 * the choice. The step number drives everything: a touch or a finished movement changes it, the
 * table runs this view's part, and both tool views are told the same number. The alpaca and the
 * giraffe move to the middle, talk, are treated and go back through CAOSHI_STEP_FUWEI. The monkey
 * is cared for in a view of its own and returns straight to the choice.
 */
#include "halls/caoshi/CaoShiGuanView.h"

#include "app/ButtonLayer.h"
#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "halls/caoshi/CaoShiHouZiView.h"
#include "halls/caoshi/CaoShiListView.h"
#include "halls/caoshi/CaoShiLuToolView.h"
#include "halls/caoshi/CaoShiLuYaoView.h"
#include "halls/caoshi/CaoShiYangToolView.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

namespace {
// Speaker 1 opens the alpaca's care, speaker 2 the giraffe's; the well-done
// panel sends everyone back to their places.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 1, CAOSHI_STEP_YANG_LATHER},
    {Closer::Keeper, 2, CAOSHI_STEP_LU_MEDICINE},
    {Closer::Success, 1, CAOSHI_STEP_FUWEI},
};

// Tapped in this order: the monkey stands in front.
constexpr const char* kAnimals[] = {"houzi", "lu", "yang"};

// Slides a node sideways at its own height. With out set it is also hidden on arrival, which is
// why addFuWei has to show the animals again.
void moveX(Node* n, float x, bool out) {
    if (!n) return;
    ActionInterval* move = MoveTo::create(0.5f, Vec2(x, n->getPositionY()));
    if (out) n->runAction(Sequence::create(EaseBackIn::create(move), Hide::create()));
    else n->runAction(EaseBackOut::create(move));
}
}  // namespace

std::span<const HandBackRow> CaoShiGuanView::getHandBack() const { return kHandBack; }

// CAOSHI_STEP_YANG_CUT has no row: this view has no method for it, and the number goes on to the
// tool views.
const StepEntry<CaoShiGuanView> CaoShiGuanView::kSteps[] = {
    {CAOSHI_STEP_CHOOSE, &CaoShiGuanView::showNext},
    {CAOSHI_STEP_LU, &CaoShiGuanView::hideNextAndCentre},
    {CAOSHI_STEP_YANG, &CaoShiGuanView::hideNextAndCentre},
    {CAOSHI_STEP_HOUZI, &CaoShiGuanView::hideNextAndCentre},
    {CAOSHI_STEP_FUWEI, &CaoShiGuanView::addFuWei},
    {CAOSHI_STEP_YANG_HELLO, &CaoShiGuanView::addYangHello},
    {CAOSHI_STEP_YANG_LATHER, &CaoShiGuanView::showYangTool},
    {CAOSHI_STEP_YANG_STYLE, &CaoShiGuanView::addXuanZe},
    {CAOSHI_STEP_YANG_DONE, &CaoShiGuanView::addYangDone},
    {CAOSHI_STEP_LU_HELLO, &CaoShiGuanView::addLuHello},
    {CAOSHI_STEP_LU_MEDICINE, &CaoShiGuanView::showLuTool},
    {CAOSHI_STEP_LU_PANEL, &CaoShiGuanView::addLuYao},
    {CAOSHI_STEP_LU_DONE, &CaoShiGuanView::addLuDone},
    {CAOSHI_STEP_HOUZI_DONE, &CaoShiGuanView::addHouZiDone},
};

// This view goes first, so a tool is already visible when it hears of the step that needs it. Both
// tools hear every step, not just those of their own animal.
void CaoShiGuanView::enterStep(int step) {
    enterFromTable(this, kSteps, step);
    if (_yangTool) _yangTool->changeStep(step);
    if (_luTool) _luTool->changeStep(step);
}

// Builds the hall in its untreated state: tools and list hidden, happy faces, hairstyles and style
// choices switched off, and the pieces of the care groups set to NODE_HIDDEN. The first step comes
// last, because enterStep passes it to the tools created here.
void CaoShiGuanView::onRun() {
    loadLayouts({.file = "1_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "1.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .timeline = true, .loop = true});
    _yangTool = CaoShiYangToolView::create();
    _luTool = CaoShiLuToolView::create();
    _list = CaoShiListView::create();
    for (Node* n : std::initializer_list<Node*>{_yangTool, _luTool, _list}) {
        if (!n) continue;
        addChild(n);
        // Hidden until needed: showYangTool and showLuTool bring out the tools.
        n->setVisible(false);
    }
    for (const char* lid : {"yang/yanpi", "lu/yanpi", "houzi/tou/yanpi"})
        EffectManager::getInstance()->addZhaYan(ui(lid));
    for (const char* hidden : {"yang/kaixin", "yang/zaoxing1", "yang/zaoxing2", "lu/kaixin", "houzi/tou/kaixin"})
        if (Node* n = ui(hidden)) n->setVisible(false);
    if (Node* choices = ui("yang/xuanze"))
        for (Node* c : choices->getChildren()) c->setVisible(false);
    for (const char* group : {"yang/paopao", "yang/shui", "lu/yao", "lu/mao"})
        if (Node* g = ui(group))
            for (Node* c : g->getChildren()) setNodeState(c, NODE_HIDDEN);
    // Zero means no clothes, so the giraffe starts without any.
    addLuYiFu(0);
    changeStep(CAOSHI_STEP_CHOOSE);
}

void CaoShiGuanView::showNext() { ButtonLayer::getInstance()->setNextVisible(true); }

// Shared by the three animal steps; addJuZhong tells them apart by the current step. The next
// button belongs to the choice alone and comes back with showNext.
void CaoShiGuanView::hideNextAndCentre() {
    ButtonLayer::getInstance()->setNextVisible(false);
    addJuZhong();
}

bool CaoShiGuanView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the node of an earlier touch, so a miss cannot act on it in onTouchEnded.
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    if (getStep() == CAOSHI_STEP_CHOOSE) {
        for (const char* name : kAnimals) {
            Node* animal = ui(name);
            // An animal's state is read from its opacity. One that is not NODE_ACTIVE is passed
            // over, and the touch may then reach an animal behind it.
            if (!animal || animal->getOpacity() != NODE_ACTIVE) continue;
            for (Node* part : animal->getChildren()) {
                if (!getIsClickNode(part, at)) continue;
                // Marked as soon as the finger goes down; the step itself changes when it is
                // lifted.
                setNodeState(animal, NODE_CHOSEN);
                setClickNode(animal);
                return true;
            }
        }
        return false;
    }
    if (getStep() == CAOSHI_STEP_YANG_STYLE) {
        if (Node* choices = ui("yang/xuanze"))
            for (Node* c : choices->getChildren())
                if (getIsClickNode(c, at)) {
                    setClickNode(c);
                    return true;
                }
    }
    return false;
}

// Acts on the node remembered by onTouchBegan, wherever the finger is lifted, and clears it first
// so that one touch is used once.
void CaoShiGuanView::onTouchEnded(Touch*, Event*) {
    Node* c = getClickNode();
    setClickNode(nullptr);
    if (!c) return;
    const std::string& name = c->getName();
    if (name == "houzi") changeStep(CAOSHI_STEP_HOUZI);
    else if (name == "lu") changeStep(CAOSHI_STEP_LU);
    else if (name == "yang") changeStep(CAOSHI_STEP_YANG);
    else if (name == "xuanze" && getStep() == CAOSHI_STEP_YANG_STYLE) onXuanZe(c);
}

// Clears the stage for the chosen animal. It grows to 1.2 and moves to x 512, the middle of the
// 1024-wide layout, and its greeting step starts only when the half-second move is done.
void CaoShiGuanView::addJuZhong() {
    Node* yang = ui("yang");
    Node* lu = ui("lu");
    Node* houzi = ui("houzi");
    auto toMiddle = [this](Node* n, int next) {
        if (!n) return;
        n->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.5f, 1.2f), EaseBackOut::create(MoveTo::create(0.5f, Vec2(512, n->getPositionY())))),
            CallFunc::create([this, next] { changeStep(next); })));
    };
    switch (getStep()) {
        case CAOSHI_STEP_YANG:
            toMiddle(yang, CAOSHI_STEP_YANG_HELLO);
            moveX(houzi, -200, true);
            moveX(lu, -200, true);
            break;
        case CAOSHI_STEP_LU:
            toMiddle(lu, CAOSHI_STEP_LU_HELLO);
            // The giraffe's care sends the alpaca off to the right, as 1300 is beyond the layout's
            // width of 1024; the monkey leaves to the left.
            moveX(yang, 1300, true);
            moveX(houzi, -200, true);
            break;
        case CAOSHI_STEP_HOUZI:
            EffectManager::getInstance()->addZhuanChang();
            // The animals stay where they are in this case, since the monkey's care is a separate
            // view added a second later.
            after(1.0f, [this] {
                if (CaoShiHouZiView* game = CaoShiHouZiView::create()) addChild(game);
            });
            break;
        default:
            break;
    }
}

// Brings all three animals back whichever was treated, so it need not know who had left.
void CaoShiGuanView::addFuWei() {
    const struct {
        const char* name;
        float x;
        bool rescale;
    } places[] = {{"yang", kYangX, true}, {"lu", kLuX, true}, {"houzi", kHouZiX, false}};
    for (const auto& p : places) {
        Node* n = ui(p.name);
        if (!n) continue;
        n->setVisible(true);
        ActionInterval* move = EaseBackOut::create(MoveTo::create(0.5f, Vec2(p.x, n->getPositionY())));
        if (p.rescale) n->runAction(Spawn::create(move, ScaleTo::create(0.5f, 1)));
        else n->runAction(move);
    }
    // Matches the half second of the moves, so choosing opens when the animals are in place.
    changeStepAfter(0.5f, CAOSHI_STEP_CHOOSE);
}

// Numbers below 1 hide the clothes and add no particles. From 1 on the number picks the picture: 2
// loads ert_yifu2.png.
void CaoShiGuanView::addLuYiFu(int n) {
    auto* yifu = dynamic_cast<Sprite*>(ui("lu/yifu"));
    if (!yifu) return;
    if (n < 1) {
        yifu->setVisible(false);
        return;
    }
    yifu->setVisible(true);
    yifu->setTexture("ert_1/ert_changjinglu/ert_st/ert_yifu" + std::to_string(n) + ".png");
    ParManager::getInstance()->addHuanZhuangParticle(yifu, true);
}

void CaoShiGuanView::addList(CAOSHI_LIST kind) {
    if (_list) _list->addList(kind);
}

void CaoShiGuanView::addYangHello() {
    if (CaoShiDuiHuaView* d = CaoShiDuiHuaView::create()) {
        // Speaker 1 ties this talk to the first row of kHandBack, which opens the lathering step.
        d->addRen(1);
        addChild(d);
    }
}

void CaoShiGuanView::showYangTool() {
    if (_yangTool) _yangTool->setVisible(true);
}

// Shrinks the alpaca to its normal size while the choices are offered; onXuanZe enlarges it again.
void CaoShiGuanView::addXuanZe() {
    if (Node* yang = ui("yang")) yang->runAction(ScaleTo::create(0.5f, 1));
    Node* choices = ui("yang/xuanze");
    if (!choices) return;
    for (Node* c : choices->getChildren()) {
        c->setVisible(true);
        // The choices were switched off in onRun, so they are shown at size 0 and grow from there.
        c->setScale(0);
        c->runAction(Sequence::create(
            EaseBackOut::create(ScaleTo::create(0.5f, 1)),
            RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 0.9f)))));
    }
}

// Uses the tapped choice's tag as the style number, closes the choices and prepares the hairstyle
// before the cutting step begins.
void CaoShiGuanView::onXuanZe(Node* choice) {
    const int style = choice->getTag();
    if (Node* yang = ui("yang")) yang->runAction(ScaleTo::create(0.5f, 1.2f));
    if (Node* choices = ui("yang/xuanze"))
        for (Node* c : choices->getChildren()) {
            // An opening movement still running would go on setting the scale against the
            // shrinking one.
            c->stopAllActions();
            c->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0)));
        }
    if (auto* first = dynamic_cast<Sprite*>(ui("yang/zaoxing1"))) {
        setNodeState(first, NODE_HIDDEN);
        // Undoes the setVisible(false) from onRun, which is separate from the NODE_HIDDEN state
        // given just before.
        first->setVisible(true);
        first->setTexture("ert_1/ert_yangtuo/st/ert_zaoxing" + std::to_string(style) + ".png");
    }
    // Style 4 is made of two nodes: it loads ert_zaoxing4.png into the first and also prepares the
    // second.
    if (style == 4)
        if (Node* second = ui("yang/zaoxing2")) {
            setNodeState(second, NODE_HIDDEN);
            second->setVisible(true);
        }
    changeStep(CAOSHI_STEP_YANG_CUT);
}

// Leaves the alpaca enlarged in the middle; it goes back only when the well-done panel is closed
// and CAOSHI_STEP_FUWEI begins.
void CaoShiGuanView::addYangDone() {
    if (Node* n = ui("yang/kaixin")) n->setVisible(true);
    if (Node* n = ui("yang/tongku")) n->setVisible(false);
    if (_yangTool) _yangTool->setVisible(false);
    addDone();
}

void CaoShiGuanView::addLuHello() {
    if (CaoShiDuiHuaView* d = CaoShiDuiHuaView::create()) {
        // Speaker 2 selects the second row of kHandBack, so closing this talk leads to the
        // medicine step, not to the alpaca's lathering.
        d->addRen(2);
        addChild(d);
    }
}

void CaoShiGuanView::showLuTool() {
    if (_luTool) _luTool->setVisible(true);
}

void CaoShiGuanView::addLuYao() { addSUINode(CaoShiLuYaoView::create(), ADD_UI_TYPE_SCALE); }

void CaoShiGuanView::addLuDone() {
    if (Node* n = ui("lu/kaixin")) n->setVisible(true);
    if (Node* n = ui("lu/tongku")) n->setVisible(false);
    if (_luTool) _luTool->setVisible(false);
    // The list is put away as well as the tool, so neither stays on screen once the animals return
    // to their places.
    if (_list) _list->setVisible(false);
    addDone();
}

// Needs no return step, because no animal was moved for the monkey's care. It shows no well-done
// panel here either; the choice opens again after half a second.
void CaoShiGuanView::addHouZiDone() {
    if (Node* n = ui("houzi/tou/kaixin")) n->setVisible(true);
    if (Node* n = ui("houzi/tou/tongku")) n->setVisible(false);
    changeStepAfter(0.5f, CAOSHI_STEP_CHOOSE);
}

// Shared ending of the alpaca's and the giraffe's care. It changes no step itself: the hall waits
// for the panel to be closed.
void CaoShiGuanView::addDone() {
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
}
