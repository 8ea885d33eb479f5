/*
 * Steps the Box2D world and copies each body's pose to the view it carries. update also gives the
 * newest plank its body at the right moment, drops planks that have scrolled away and reports a
 * bottle off the screen. BeginContact sorts landings: the newest plank starts the wait for a
 * point, an older one ends the game. A subclass calls addWorld before it adds bodies, sets _pingzi
 * before addPingZiBody, and supplies onGameSuccess and onGameOver.
 */
#include "minigames/rongpingzi/RongPingZiWorldView.h"

#include <cmath>
#include <numbers>

#include "fx/SoundManager.h"
#include "minigames/rongpingzi/PingZiView.h"
#include "minigames/rongpingzi/QiaoView.h"
#include "minigames/rongpingzi/RongPingZiData.h"

namespace {
constexpr const char* kStep = "world_step";
Node* viewOf(b2Body* body) { return reinterpret_cast<Node*>(body->GetUserData().pointer); }
}  // namespace

RongPingZiWorldView::~RongPingZiWorldView() = default;

void RongPingZiWorldView::addWorld() {
    const float h = Director::getInstance()->getWinSize().height;
    // Gravity grows with the screen height: 768 points give -30, 1536 give -60.
    _world = std::make_unique<b2World>(b2Vec2(0, -30.0f * h / 768.0f));
    _world->SetAllowSleeping(true);
    _world->SetContinuousPhysics(true);
    _world->SetContactListener(this);
}

void RongPingZiWorldView::onEnter() {
    BaseView::onEnter();
    schedule([this](float dt) { update(dt); }, 0.02f, kStep);
}

void RongPingZiWorldView::onExit() {
    unschedule(kStep);
    BaseView::onExit();
}

// The views here are anchored at their middle, so a body's centre is the view's position. The
// angle changes sign as well as unit: pi/2 becomes -90 degrees. placeBody is the exact reverse.
void RongPingZiWorldView::placeView(Node* view, const b2Body* body) {
    view->setPosition(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
    view->setRotation(-body->GetAngle() * 180.0f / std::numbers::pi_v<float>);
}

void RongPingZiWorldView::placeBody(b2Body* body, const Node* view) {
    body->SetTransform(b2Vec2(view->getPositionX() / kPtm, view->getPositionY() / kPtm),
                       -view->getRotation() * std::numbers::pi_v<float> / 180.0f);
}

b2Body* RongPingZiWorldView::addBoxBody(Node* view, b2BodyType type) {
    if (!_world || !view) return nullptr;
    b2BodyDef def;
    def.type = type;
    def.position.Set(view->getPositionX() / kPtm, view->getPositionY() / kPtm);
    def.angle = 0;
    def.allowSleep = true;
    def.awake = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(view);
    b2Body* body = _world->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half sizes, hence the 0.5: a view 136 points wide on screen becomes a box 2 m
    // wide, passed as 1.
    box.SetAsBox(view->getContentSize().width * view->getScaleX() * 0.5f / kPtm,
                 view->getContentSize().height * view->getScaleY() * 0.5f / kPtm);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1;
    fixture.friction = 1;
    fixture.restitution = 0;
    body->CreateFixture(&fixture);
    return body;
}

void RongPingZiWorldView::addPingZiBody() { _pingziBody = addBoxBody(_pingzi, b2_dynamicBody); }

void RongPingZiWorldView::addQiaoBody() {
    if (QiaoView* plank = RongPingZiData::getInstance()->newPlank()) addBoxBody(plank, b2_staticBody);
}

b2Body* RongPingZiWorldView::bodyOf(Node* view) const {
    if (!_world) return nullptr;
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
        if (viewOf(b) == view) return b;
    return nullptr;
}

void RongPingZiWorldView::update(float dt) {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (!_world || data->getIsEnd() || data->getIsPause()) return;
    _world->Step(dt, 8, 8);
    const float winW = Director::getInstance()->getWinSize().width;
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) {
        Node* view = viewOf(b);
        if (!view) continue;
        QiaoView* newPlank = data->newPlank();
        if (view == _pingzi && !data->getIsFall() && newPlank) {
            // The view still shows the pose before this step, so a view higher than its body means
            // the bottle is falling. This has to be worked out before placeView below makes the
            // two agree.
            const bool coming = view->getPositionY() > b->GetPosition().y * kPtm;
            const float bottom = view->getPositionY() - view->getContentSize().height * 0.5f * view->getScaleY();
            const float top = newPlank->getPositionY() + newPlank->getContentSize().height * 0.5f * newPlank->getScaleY();
            // The plank turns solid only when the bottle's lower edge is at or above its top. A
            // throw that never gets that high falls back past it to the old plank.
            if (coming && bottom >= top) {
                data->setIsFall(true);
                addQiaoBody();
            }
        }
        placeView(view, b);
        if (auto* plank = dynamic_cast<QiaoView*>(view);
            plank && plank->getPositionY() <= -(plank->getContentSize().height * 0.5f * plank->getScaleY())) {
            std::erase(data->planks(), plank);
            plank->removeFromParent();
            _world->DestroyBody(b);
            // The body just destroyed was the loop's place in the list, so its GetNext can't be
            // read. The remaining views are placed on the next step.
            return;
        }
        // The top edge is left out on purpose of play: a high throw may leave there and fall back
        // in.
        if (view == _pingzi && (view->getPositionX() <= 0 || view->getPositionX() >= winW || view->getPositionY() <= 0)) {
            onGameOver();
            return;
        }
    }
}

void RongPingZiWorldView::BeginContact(b2Contact* contact) {
    RongPingZiData* data = RongPingZiData::getInstance();
    // Contacts before the flick, such as the bottle resting on its plank, don't count.
    if (!data->getIsStart() || data->getIsEnd()) return;
    for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        auto* plank = dynamic_cast<QiaoView*>(viewOf(f->GetBody()));
        if (!plank) continue;
        SoundManager::getInstance()->playEffect("minigame/rongpingzi/luodi.mp3");
        if (plank == data->newPlank()) {
            // This runs inside Step, when Box2D allows no body to be made or destroyed, so the
            // landing only starts an action.
            onDecodeHit(plank);
            return;
        }
    }
    onGameOver();  // the bottle is back on the plank it left
}

void RongPingZiWorldView::onDecodeHit(Node* plank) {
    // A bounce starts the wait anew: touches at 0 s and 0.5 s score at 2.5 s. If the bottle slides
    // off and leaves the screen first, addGameOver stops this action.
    plank->stopAllActions();
    plank->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { onGameSuccess(); })));
}
