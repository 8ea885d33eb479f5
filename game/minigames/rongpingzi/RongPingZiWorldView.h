#pragma once
// The bottle game's physics: a Box2D world stepped every 0.02 s of game time,
// its bodies carrying the views they move, and the contacts it reports.
#include <memory>

#include <box2d/box2d.h>

#include "views/BaseView.h"

class PingZiView;
class QiaoView;

class RongPingZiWorldView : public BaseView, public b2ContactListener {
public:
    // Screen points in a metre of the world.
    static constexpr float kPtm = 68.0f;
    ~RongPingZiWorldView() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void BeginContact(b2Contact* contact) override;

    void addWorld();
    void addPingZiBody();
    void addQiaoBody();
    // A landing on the plank: the point comes 2 s after its last touch.
    void onDecodeHit(Node* plank);

    b2World* getWorld() const { return _world.get(); }
    b2Body* getPingZiBody() const { return _pingziBody; }
    PingZiView* getPingZi() const { return _pingzi; }
    // The body a view rides on, if it has one.
    b2Body* bodyOf(Node* view) const;

protected:
    virtual void onGameSuccess() = 0;
    virtual void onGameOver() = 0;
    b2Body* addBoxBody(Node* view, b2BodyType type);
    // The body's pose in the view's terms, and back.
    static void placeView(Node* view, const b2Body* body);
    static void placeBody(b2Body* body, const Node* view);

    std::unique_ptr<b2World> _world;
    PingZiView* _pingzi = nullptr;
    b2Body* _pingziBody = nullptr;
};
