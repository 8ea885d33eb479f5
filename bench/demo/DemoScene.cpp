/*
 * Builds a small scene that animates itself and answers taps. init measures the window once and
 * keeps two scales, one that fits the 1024x768 layout and one that fills the frame, which the
 * building steps then read. Each animal is a chain of holder, hopper and body, so walking, hopping
 * and swaying run on separate nodes and add up. A tap goes through animalAt to hop, which refuses
 * an animal already hopping and otherwise calls cheer for stars and sound. Z-order layers the
 * scene: backdrop 0, animals 1, snow 2, hint 3, stars 4.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Label.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kHopTag = 7;
constexpr float kLayoutW = 1024, kLayoutH = 768;

// Outline colour of the house style, for the stand-in pictures.
constexpr Color4B kOutline{0x4B, 0x2E, 0x39, 255};

}  // namespace

DemoScene* DemoScene::create() { return createAutoreleased<DemoScene>(); }

// The disc is drawn both when the file is absent and when it exists but yields no sprite.
Sprite* DemoScene::picture(const std::string& name, const Color4B& standIn, int size) {
    if (FileUtils::getInstance().isFileExist(name)) {
        if (Sprite* s = Sprite::create(name)) return s;
    }
    // A disc with the house outline, soft at the edge.
    Image* img = Image::create(size, size);
    // The radius stops 2 pixels short of the picture's edge. At size 256, r is 126 and the outline
    // 6.4 wide; at size 24, r is 10 and the minimum of 3 applies.
    const float r = size * 0.5f - 2, line = std::max(3.0f, size / 40.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
            if (d > r + 0.5f) continue;
            float edge = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            Color4B c = d > r - line ? kOutline : standIn;
            c.a = static_cast<uint8_t>(c.a * edge);
            img->setPixel(x, y, c);
        }
    return Sprite::createWithTexture(Texture2D::createWithImage(img));
}

// Scales the offset from the layout's centre, not from its corner. In a 2048x768 frame _fit is 1,
// so x 215 lands at 1024 + (215 - 512) = 727 and y is unchanged.
Vec2 DemoScene::place(float x, float y) const {
    const Size& win = Director::getInstance()->getWinSize();
    return {win.width * 0.5f + (x - kLayoutW * 0.5f) * _fit, win.height * 0.5f + (y - kLayoutH * 0.5f) * _fit};
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    setName("demo");
    const Size& win = Director::getInstance()->getWinSize();
    // Set both before building anything, as sizes, positions and stride lengths are worked out
    // from them once. A 2048x768 frame gives 2 across and 1 down, so _fit is 1 and _fill is 2.
    _fit = std::min(win.width / kLayoutW, win.height / kLayoutH);
    _fill = std::max(win.width / kLayoutW, win.height / kLayoutH);

    addBackdrop();
    _animals = Node::create();
    _animals->setName("animals");
    addChild(_animals, 1);

    Node* bear = addAnimal("bear", "demo/polarbear.png", {0xFB, 0xFD, 0xFF, 255}, {215, 92}, 1.15f);
    Node* penguin = addAnimal("penguin", "demo/penguin.png", {0x4A, 0x4F, 0x66, 255}, {430, 52}, 0.95f);
    Node* fox = addAnimal("fox", "demo/fox.png", {0xFF, 0xF2, 0xD9, 255}, {835, 95}, 1.0f);

    // The bear breathes slowly.
    Node* bearBody = bodyOf(bear);
    // The body already carries the animal's scale times _fit, so the breath is worked out around
    // that value. Ending on exactly bs keeps the size from drifting over the cycles.
    float bs = bearBody->getScaleX();
    bearBody->runAction(RepeatForever::create(Sequence::create(
        EaseSineInOut::create(ScaleTo::create(1.6f, bs * 1.03f, bs * 0.97f)),
        EaseSineInOut::create(ScaleTo::create(1.6f, bs, bs)))));

    startWaddling(penguin);

    // The fox bounces on the spot every few seconds.
    bodyOf(fox)->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(2.2f), JumpBy::create(0.7f, Vec2::ZERO, 26 * _fit, 2))));

    letItSnow();
    addHint();

    auto* touch = EventListenerTouchOneByOne::create();
    // Returns true only when an animal was hit, even if hop then ignores the tap because that
    // animal is still hopping.
    touch->onTouchBegan = [this](Touch* t, Event*) {
        Node* animal = animalAt(t->getLocation());
        if (animal) hop(animal);
        return animal != nullptr;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

void DemoScene::addBackdrop() {
    const Size& win = Director::getInstance()->getWinSize();
    Sprite* bg = nullptr;
    if (FileUtils::getInstance().isFileExist("demo/bg_snow.png")) bg = Sprite::create("demo/bg_snow.png");
    if (!bg) {
        // Sky over a snow field, drawn in code.
        Image* img = Image::create(static_cast<int>(kLayoutW), static_cast<int>(kLayoutH));
        img->fill({0x8F, 0xD8, 0xF8, 255});
        img->fillRect(0, 520, static_cast<int>(kLayoutW), 248, {0xFB, 0xFD, 0xFF, 255});
        bg = Sprite::createWithTexture(Texture2D::createWithImage(img));
    }
    bg->setName("backdrop");
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Fill the frame; the edges may be cut, never left bare.
    bg->setScale(_fill * kLayoutW / bg->getContentSize().width, _fill * kLayoutH / bg->getContentSize().height);
    addChild(bg, 0);
}

Node* DemoScene::addAnimal(const std::string& name, const std::string& pic, const Color4B& standIn, const Vec2& feet,
                           float scale) {
    // The holder walks, the hopper inside jumps when tapped and the body
    // breathes or sways: three nodes, so no motion undoes another.
    Node* holder = Node::create();
    holder->setName(name);
    // Across, the animals keep to the fitted layout; up and down they follow
    // the backdrop's snow, which fills the frame and so may sit lower or higher.
    const Size& win = Director::getInstance()->getWinSize();
    // On a frame much wider than 4:3 the filled snow slides out below, so a floor keeps the feet
    // in view. At 2048x768 the bear's 92 becomes 384 + (92 - 384) * 2 = -200, and 92 * 0.4 = 36.8
    // is used instead. At 1024x768 it simply stays 92.
    float onSnow = win.height * 0.5f + (feet.y - kLayoutH * 0.5f) * _fill;
    holder->setPosition(place(feet.x, feet.y).x, std::max(onSnow, feet.y * _fit * 0.4f));
    Node* hopper = Node::create();
    hopper->setName("hopper");
    holder->addChild(hopper);
    Sprite* body = picture(pic, standIn, 256);
    body->setName("body");
    body->setAnchorPoint({0.5f, 0.0f});
    body->setScale(scale * _fit);
    hopper->addChild(body);
    _animals->addChild(holder);
    return holder;
}

void DemoScene::startWaddling(Node* penguin) {
    // The cast holds because addAnimal makes each body from picture(), which returns a Sprite.
    auto* body = static_cast<Sprite*>(bodyOf(penguin));
    // Eyelids over the eyes, shut for a moment every few seconds.
    if (FileUtils::getInstance().isFileExist("demo/penguin_yanpi.png")) {
        if (Sprite* lids = Sprite::create("demo/penguin_yanpi.png")) {
            lids->setName("eyelids");
            lids->setAnchorPoint({0, 0});
            lids->setVisible(false);
            body->addChild(lids);
            lids->runAction(RepeatForever::create(Sequence::create(DelayTime::create(2.8f), Show::create(),
                                                                   DelayTime::create(0.15f), Hide::create())));
        }
    }
    // The holder walks from 430 to 670 in layout units and back, 8 seconds a round, with equal and
    // opposite moves so it ends where it began. The turn flips only the body, and the sway also
    // runs there, leaving the holder's path straight.
    const float stride = 240 * _fit;
    penguin->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(4.0f, {stride, 0}), CallFunc::create([body] { body->setFlippedX(true); }),
        MoveBy::create(4.0f, {-stride, 0}), CallFunc::create([body] { body->setFlippedX(false); }))));
    body->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(RotateTo::create(0.3f, 6)),
                         EaseSineInOut::create(RotateTo::create(0.3f, -6)))));
}

void DemoScene::letItSnow() {
    const Size& win = Director::getInstance()->getWinSize();
    Node* snow = Node::create();
    snow->setName("snow");
    addChild(snow, 2);
    // A fixed seed: every run, and every screenshot of it, snows the same.
    std::minstd_rand rng(1024);
    // All draws share one generator, so adding, removing or reordering a call changes every value
    // drawn after it.
    auto between = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 18; ++i) {
        Sprite* flake = picture("particle/tex/snow.png", {255, 255, 255, 230}, 24);
        flake->setName("flake");
        flake->setScale(between(0.35f, 0.8f) * _fit);
        flake->setOpacity(static_cast<uint8_t>(between(170, 255)));
        float x = between(0, win.width);
        // From 20 scaled units above the frame to 20 below it, so a flake is out of sight when it
        // jumps back to the top.
        float fall = win.height + 40 * _fit;
        float seconds = between(7, 12);
        float drift = between(-60, 60) * _fit;
        Vec2 top(x, win.height + 20 * _fit);
        // Start part-way down so the sky is never empty.
        float already = between(0, 1);
        // The first fall covers only what is left, at the usual speed. In a 768-high frame with
        // _fit 1 a full fall is 808; with already at 0.25 and 8 seconds, the flake starts at 788 -
        // 202 = 586 and drops 606 in 6 seconds. The callback then starts the endless full falls,
        // kept apart because their distance and time differ from the first.
        flake->setPosition(top + Vec2(drift * already, -fall * already));
        snow->addChild(flake);
        flake->runAction(Sequence::create(
            MoveBy::create(seconds * (1 - already), {drift * (1 - already), -fall * (1 - already)}), Place::create(top),
            CallFunc::create([flake, seconds, drift, fall, top] {
                flake->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(seconds, {drift, -fall}), Place::create(top))));
            })));
    }
}

Node* DemoScene::animalAt(const Vec2& world) const {
    const auto& all = _animals->getChildren();
    // Walks the children backwards, so where animals overlap the one added last wins.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Node* body = bodyOf(*it);
        const Size& s = body->getContentSize();
        // Hit the picture's middle, not its transparent corners.
        Vec2 p = body->convertToNodeSpace(world);
        if (p.x >= s.width * 0.12f && p.x <= s.width * 0.88f && p.y >= 0 && p.y <= s.height * 0.92f) return *it;
    }
    return nullptr;
}

// Takes only a holder built by addAnimal, which sets both names; change them there and here
// together.
Node* DemoScene::bodyOf(Node* animal) { return animal->getChildByName("hopper")->getChildByName("body"); }

void DemoScene::addHint() {
    const Size& win = Director::getInstance()->getWinSize();
    Label* hint = Label::create("Tap an animal!", 56 * _fit);
    if (!hint) return;  // no font: the corner plays on without words
    hint->setName("hint");
    hint->setTextColor({0xFF, 0xFF, 0xFF, 255});
    // The outline never gets thinner than 2: at _fit 0.3, 5 * 0.3 truncates to 1 and is raised.
    hint->enableOutline({0x4B, 0x2E, 0x39, 255}, std::max(2, static_cast<int>(5 * _fit)));
    hint->setAnchorPoint({0.5f, 0.5f});
    hint->setPosition(win.width * 0.5f, place(0, 668).y);
    addChild(hint, 3);
    hint->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(ScaleTo::create(0.9f, 1.06f)),
                                                           EaseSineInOut::create(ScaleTo::create(0.9f, 1.0f)))));
}

// The head's position is taken in world space because the stars are added to the scene, not to the
// animal, so the burst doesn't follow the hop. The sound plays even when the particle file can't
// be loaded.
void DemoScene::cheer(Node* animal) {
    Node* body = bodyOf(animal);
    const Size& s = body->getContentSize();
    // Stars burst from just above the head.
    Vec2 top = body->convertToWorldSpace({s.width * 0.5f, s.height * 0.9f});
    if (ParticleSystem* stars = ParticleSystem::create("particle/demo/stars.plist")) {
        stars->setPosition(top);
        stars->setScale(_fit);
        addChild(stars, 4);
    }
    AudioEngine::getInstance()->playEffect("sound/click_btn.mp3");
}

void DemoScene::hop(Node* animal) {
    Node* hopper = animal->getChildByName("hopper");
    // Checked before cheer, so a tap during a hop adds neither stars nor sound.
    if (hopper->getActionByTag(kHopTag)) return;
    cheer(animal);
    // Squash, leap, land with a little squash again.
    Action* a = hopper->runAction(Sequence::create(
        ScaleTo::create(0.08f, 1.12f, 0.88f), ScaleTo::create(0.08f, 1, 1),
        JumpTo::create(0.5f, Vec2::ZERO, 70 * _fit, 1), ScaleTo::create(0.07f, 1.08f, 0.92f),
        EaseBackOut::create(ScaleTo::create(0.2f, 1, 1))));
    // The tag is what the check above finds while the sequence runs, 0.93 seconds in all. The
    // sequence ends at scale 1 and position zero, so repeated hops leave no offset.
    a->setTag(kHopTag);
}
