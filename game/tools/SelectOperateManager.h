#pragma once
// Owns the one editing frame open on a placed sticker, if any.
#include "engine/engine.h"

class OperateView;

class SelectOperateManager {
public:
    static SelectOperateManager* getInstance();
    // Closes any open frame, then opens one on the decoration, on the effect
    // layer at the decoration's place on screen.
    void addOperate(engine::Node* decoration);
    void removeSelectOperate();
    // The frame is leaving the screen: forget it.
    void clearSelectOperate() { _operate = nullptr; }
    OperateView* getOperate() const { return _operate; }

private:
    OperateView* _operate = nullptr;  // on the effect layer; not owned
};
