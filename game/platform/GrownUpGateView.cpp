/*
 * Builds a card with four shuffled animals, a sentence naming one of them and a row of paw prints,
 * then measures how long the named animal is held. A touch on it starts the hold, a scheduled tick
 * adds up the time and lights the paws, and sliding off or letting go puts everything back to
 * zero. A full hold, a wrong animal, the close button and the back key all end in one closing
 * step, which answers once and runs one of the two callbacks.
 */
#include "platform/GrownUpGateView.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"
#include "fx/SoundManager.h"

using engine::tr;

namespace {

constexpr float kCardW = 720, kCardH = 500;
constexpr int kPaws = 10;
// Each name serves as picture file name, node name and key in promptFor(), whose last line takes
// anything unknown for the giraffe. A new animal needs its picture and its own sentence there.
constexpr const char* kAnimals[] = {"lion", "penguin", "panda", "giraffe"};
const Color4B kInk{75, 46, 57, 255};

// A new order and a new animal every time, in every run: nothing a child
// could learn by watching.
std::mt19937& shuffler() {
    // Seeded once, at first use. The shuffle and the choice of target draw from this same
    // generator, so reseeding it fixes both.
    static std::mt19937 random{std::random_device{}()};
    return random;
}

}  // namespace

// The monkeys replay a run from its seed, the gate's animals too.
void GrownUpGateView::replayable(unsigned seed) { shuffler().seed(seed); }

namespace {

// Whole sentences, so that every language can order its words its own way.
std::string promptFor(const std::string& animal) {
    if (animal == "lion") return tr("Press and hold the lion for three seconds.");
    if (animal == "penguin") return tr("Press and hold the penguin for three seconds.");
    if (animal == "panda") return tr("Press and hold the panda for three seconds.");
    return tr("Press and hold the giraffe for three seconds.");
}

Label* text(const std::string& s, float size, const Color4B& colour) {
    Label* l = Label::create(s, size);
    if (!l) return nullptr;
    l->setTextColor(colour);
    l->setDimensions(kCardW - 40, 0);
    l->setHorizontalAlignment(TextHAlignment::CENTER);
    return l;
}

}  // namespace

GrownUpGateView* GrownUpGateView::ask(std::function<void()> onPass, std::function<void()> onCancel) {
    if (current()) return nullptr;
    GrownUpGateView* gate = create();
    gate->_onPass = std::move(onPass);
    gate->_onCancel = std::move(onCancel);
    return gate->show() ? gate : nullptr;
}

void GrownUpGateView::onRun() {
    addDim();
    const Size win = Director::getInstance()->getWinSize();
    Sprite* card = Sprite::create("gate/kuang.png");
    // Without the card nothing more is built and no tick is scheduled; _card stays null, which the
    // methods using it check for.
    if (!card) return;
    card->setName("card");
    card->setPosition(win.width / 2, win.height / 2);
    card->setScale(fitScale());
    addChild(card);
    setUINode(card);
    _card = card;

    if (Label* title = text(tr("For grown-ups"), 34, {255, 255, 255, 255})) {
        title->enableOutline(kInk, 4);
        title->setName("title");
        title->setPosition(kCardW / 2, kCardH - 52);
        card->addChild(title);
    }

    // The animals in a new order every time, so no place is the right one.
    std::vector<std::string> order(std::begin(kAnimals), std::end(kAnimals));
    std::shuffle(order.begin(), order.end(), shuffler());
    // The distribution includes both ends, hence size - 1: with four animals it draws 0 to 3.
    _target = order[std::uniform_int_distribution<std::size_t>(0, order.size() - 1)(shuffler())];
    const float step = kCardW / static_cast<float>(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        Sprite* a = Sprite::create("demo/" + order[i] + ".png");
        if (!a) continue;
        a->setName(order[i]);
        a->setScale(0.56f);
        // Each animal stands in the middle of an equal share of the card: 720 / 4 is 180, so the
        // centres are at 90, 270, 450 and 630.
        a->setPosition(step * (static_cast<float>(i) + 0.5f), 232);
        card->addChild(a);
    }
    setPrompt();

    // Ten paw prints light up one by one while the right animal is held.
    Node* paws = Node::create();
    paws->setName("paws");
    card->addChild(paws);
    _fill = paws;
    for (int i = 0; i < kPaws; ++i) {
        Sprite* p = Sprite::create("gate/jiaoyin_hui.png");
        if (!p) continue;
        // The row is centred on the card: the offsets run from -4.5 to 4.5 steps of 56, so the
        // paws stand from x 108 to 612.
        p->setPosition(kCardW / 2 + (static_cast<float>(i) - (kPaws - 1) / 2.0f) * 56, 70);
        // tick() compares this tag with the number of lit paws, so it must count up from 0 without
        // regard to any picture that failed to load.
        p->setTag(i);
        paws->addChild(p);
    }

    if (Sprite* close = Sprite::create("printscreen/btn_guanbi.png")) {
        close->setName("close");
        close->setScale(0.8f);
        close->setPosition(kCardW - 30, kCardH - 30);
        card->addChild(close);
    }
    schedule([this](float dt) { tick(dt); }, "gate_hold");
}

void GrownUpGateView::setPrompt() {
    if (!_card) return;
    // The old sentence goes first, so calling this again replaces it and does not stack a second
    // one on top.
    _card->removeChildByName("prompt");
    if (Label* prompt = text(promptFor(_target), 27, kInk)) {
        prompt->setName("prompt");
        prompt->setPosition(kCardW / 2, kCardH - 140);
        _card->addChild(prompt);
    }
}

Node* GrownUpGateView::animalAt(const Vec2& location) {
    if (!_card) return nullptr;
    for (const char* name : kAnimals)
        if (Node* a = _card->getChildByName(name); getIsClickNode(a, location)) return a;
    return nullptr;
}

bool GrownUpGateView::onTouchBegan(Touch* touch, Event*) {
    // Modal: every touch stops here, whatever it hits. One finger at a time.
    if (_done || getClickNode()) return true;
    // Tested before the animals, so a touch that hits both counts as the close button.
    if (Node* close = _card ? _card->getChildByName("close") : nullptr; getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
        return true;
    }
    Node* animal = animalAt(touch->getLocation());
    if (!animal) return true;
    // Wrong animals are remembered too, because onTouchEnded() needs to know what was pressed to
    // send the player back.
    setClickNode(animal);
    // A wrong answer is an answer: back to the game once the finger is up.
    if (animal->getName() != _target) return true;
    _holding = true;
    _held = 0;
    animal->setScale(0.62f);
    return true;
}

void GrownUpGateView::onTouchMoved(Touch* touch, Event*) {
    // Sliding off ends the hold for good: the pressed node is forgotten, so sliding back does not
    // resume it and lifting the finger does nothing.
    if (_holding && animalAt(touch->getLocation()) != getClickNode()) stopHolding();
}

void GrownUpGateView::onTouchEnded(Touch* touch, Event*) {
    Node* pressed = getClickNode();
    if (!pressed || _done) return;
    if (pressed->getName() == "close") {
        setClickNode(nullptr);
        // The close button counts only if the finger also lifts on it, whereas a wrong animal
        // below counts wherever the finger ends up.
        if (getIsClickNode(pressed, touch->getLocation())) finish(false);
        return;
    }
    if (pressed->getName() != _target) {
        finish(false);
        return;
    }
    // Let go too early: nothing happens, the paws go out.
    stopHolding();
}

void GrownUpGateView::stopHolding() {
    // Must come before the pressed node is cleared, as that is the only record of which animal was
    // enlarged.
    if (Node* a = getClickNode(); a && a->getName() == _target) a->setScale(0.56f);
    setClickNode(nullptr);
    _holding = false;
    _held = 0;
    // Puts the paws out at once and not on the next frame; with the hold at zero this call cannot
    // pass the gate.
    tick(0);
}

void GrownUpGateView::tick(float dt) {
    if (_done) return;
    // Capped at the full time, so progress never exceeds 1 and no more than ten paws are counted.
    if (_holding) _held = std::min(kHoldSeconds, _held + dt);
    // Half the time gives 0.5 * 10, so five paws. The small addition keeps a product just under a
    // whole number from losing a paw to truncation.
    const int lit = static_cast<int>(getProgress() * kPaws + 1e-4f);
    // Pictures are changed only when the count does. _lit starts at -1, so the first tick always
    // sets them.
    if (_fill && lit != _lit)
        for (Node* p : _fill->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(p)) s->setTexture(p->getTag() < lit ? "gate/jiaoyin.png" : "gate/jiaoyin_hui.png");
    _lit = lit;
    if (_holding && _held >= kHoldSeconds) finish(true);
}

void GrownUpGateView::finish(bool passed) {
    if (_done) return;
    _done = true;
    // close() may drop the last other reference to the gate while its own tick or touch handler is
    // still running.
    RefPtr<GrownUpGateView> keep(this);
    // Moved into a local so that it can run after close(), with the game resumed. Without an
    // onCancel it is empty and the test below skips it.
    std::function<void()> then = passed ? std::move(_onPass) : std::move(_onCancel);
    if (passed) SoundManager::getInstance()->playEffect("doudou.mp3");
    close();
    if (then) then();
}
