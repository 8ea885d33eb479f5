#pragma once
// One mole, or one bomb, popping out of a hole for 1.6 s.
#include "views/BaseView.h"

class DiShuView : public BaseView {
public:
    static DiShuView* create() { return createAutoreleased<DiShuView>(); }
    const char* getClassName() const override { return "DiShuView"; }
    void onRun() override;

    virtual int getDiShuPos() { return _pos; }
    virtual void setDiShuPos(int hole) { _pos = hole; }
    virtual Node* getGameView() { return _game; }
    virtual void setGameView(Node* game) { _game = game; }
    virtual bool getIsZhaDan() { return _isZhaDan; }
    virtual void setIsZhaDan(bool bomb) { _isZhaDan = bomb; }
    virtual bool getIsDied() { return _isDied; }
    virtual void setIsDied(bool died) { _isDied = died; }
    // Hit by the hammer, or back down its hole unhit.
    void onDied(bool hit);
    Node* picture() { return getChildByName("dishu"); }

private:
    void leave();
    int _pos = 0;
    Node* _game = nullptr;
    bool _isZhaDan = false;
    bool _isDied = false;
};
