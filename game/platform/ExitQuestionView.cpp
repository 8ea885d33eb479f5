/*
 * Shows a question with two picture buttons over the stilled game and turns a completed tap into a
 * single answer. A touch remembers the button it began on, and lifting the finger counts only over
 * that same button. Taps and the back key meet in one closing step, which a flag lets through once
 * and which runs the stored callback only for leaving.
 */
#include "platform/ExitQuestionView.h"

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"

using engine::tr;

namespace {
const Color4B kInk{75, 46, 57, 255};

Label* caption(const std::string& s, float size) {
    Label* l = Label::create(s, size);
    if (!l) return nullptr;
    l->setTextColor({255, 255, 255, 255});
    l->enableOutline(kInk, 4);
    return l;
}
}  // namespace

ExitQuestionView* ExitQuestionView::ask(std::function<void()> onLeave) {
    // Null is also the answer when no scene is running, since show() refuses then.
    if (current()) return nullptr;
    ExitQuestionView* view = create();
    view->_onLeave = std::move(onLeave);
    return view->show() ? view : nullptr;
}

void ExitQuestionView::onRun() {
    addDim();
    const Size win = Director::getInstance()->getWinSize();
    // Everything is laid out on a 1024x768 stage fitted into the frame.
    Node* stage = Node::create();
    stage->setName("stage");
    stage->setContentSize(Size(1024, 768));
    stage->setAnchorPoint(Vec2(0.5f, 0.5f));
    stage->setPosition(win.width / 2, win.height / 2);
    stage->setScale(fitScale());
    addChild(stage);
    // buttonAt() looks for the buttons under this node, so without it no tap would find one.
    setUINode(stage);

    if (Sprite* card = Sprite::create("exit/kuang.png")) {
        card->setName("card");
        card->setPosition(512, 384);
        stage->addChild(card);
    }
    // The keeper stands on the card's grass, the bubble at his head.
    if (Sprite* keeper = Sprite::create("common/ren.png")) {
        keeper->setName("keeper");
        keeper->setPosition(250, 330);
        stage->addChild(keeper);
    }
    if (Sprite* bubble = Sprite::create("duihua/qipao_da.png")) {
        bubble->setName("bubble");
        bubble->setScale(0.86f);
        bubble->setPosition(620, 520);
        stage->addChild(bubble);
        // The bubble's text area is (64..488, 28..216) from its top left.
        if (Label* words = Label::create(tr("Leave the zoo?"), 44)) {
            words->setName("question");
            words->setTextColor(kInk);
            words->setDimensions(420, 0);
            words->setHorizontalAlignment(TextHAlignment::CENTER);
            // The middle of that area is (276, 122) from the top left; 300 - 122 turns the height
            // into one counted from the bottom.
            words->setPosition(276, 300 - 122);
            bubble->addChild(words);
        }
    }
    struct Choice {
        const char* name;
        const char* picture;
        std::string words;
        float x;
    };
    // The names are more than labels: buttonAt() looks the buttons up by them and onTouchEnded()
    // compares with "leave", so they must change together.
    for (const Choice& c : {Choice{"stay", "exit/btn_liuxia.png", tr("Keep playing"), 510},
                            Choice{"leave", "exit/btn_likai.png", tr("Leave"), 760}}) {
        Sprite* b = Sprite::create(c.picture);
        if (!b) continue;
        b->setName(c.name);
        b->setScale(0.9f);
        b->setPosition(c.x, 290);
        stage->addChild(b);
        if (Label* l = caption(c.words, 30)) {
            l->setName(std::string(c.name) + "_words");
            l->setPosition(c.x, 170);
            stage->addChild(l);
        }
    }
}

Node* ExitQuestionView::buttonAt(const Vec2& location) {
    Node* stage = getUINode();
    if (!stage) return nullptr;
    for (const char* name : {"stay", "leave"})
        if (Node* b = stage->getChildByName(name); getIsClickNode(b, location)) return b;
    return nullptr;
}

bool ExitQuestionView::onTouchBegan(Touch* touch, Event*) {
    if (!_done && !getClickNode()) setClickNode(buttonAt(touch->getLocation()));
    return true;  // modal
}

void ExitQuestionView::onTouchEnded(Touch* touch, Event*) {
    Node* pressed = getClickNode();
    // Cleared before the checks, so a tap that comes to nothing leaves the next touch free to
    // choose a button.
    setClickNode(nullptr);
    if (_done) return;
    // A finger that slid off the button changed its mind.
    if (!pressed || buttonAt(touch->getLocation()) != pressed) return;
    finish(pressed->getName() == "leave");
}

void ExitQuestionView::finish(bool leave) {
    if (_done) return;
    _done = true;
    // close() takes the view out of its parent, which may drop the last other reference; this one
    // keeps it alive until the function ends.
    RefPtr<ExitQuestionView> keep(this);
    std::function<void()> then = leave ? std::move(_onLeave) : nullptr;
    close();
    // Runs after close(), so the callback finds the game resumed and the panel gone.
    if (then) then();
}
