#pragma once
// A modal dialogue: the keeper slides in, a speech bubble pops up and waits
// for a tap, then the next step is handed back to the parent view.
#include "fx/SoundManager.h"
#include "views/BaseView.h"
#include "views/HandBack.h"

class DuiHuaView : public BaseView {
public:
    static DuiHuaView* create() { return createAutoreleased<DuiHuaView>(); }
    const char* getClassName() const override { return "DuiHuaView"; }
    // Hides the layout's bubbles; subclasses load their layout first.
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;

    void addRen(int n);
    void addDuiHua(int n);
    void removeDuiHua(int n);
    void removeRen(int n);

    int getCurrentBubble() const { return _current; }
    bool getTapAnywhere() const { return _tapAnywhere; }
    void setTapAnywhere(bool on) { _tapAnywhere = on; }

protected:
    // What the keeper's babble sounds like while a bubble grows.
    virtual SoundManager::Babble babble() const { return SoundManager::Babble::Question; }
    // Loads a dialogue layout as the UI node, its timeline looping.
    void loadLayout(const char* file);
    // What happens once bubble n has shrunk away.
    virtual void onBubbleGone(int n);
    // The parent's step after the keeper has left.
    virtual void onKeeperGone(int n);
    Node* bubble(int n);
    // The parent view, when it runs steps, enters the step of its row.
    void handBackToParent(Closer closer, int line);

private:
    int _current = 1;
    bool _tapAnywhere = false;
};

// The hall dialogues: each only loads its own layout.
#define MENAGERIE_HALL_DIALOGUE(Name, file)                                  \
    class Name : public DuiHuaView {                                          \
    public:                                                                   \
        static Name* create() { return createAutoreleased<Name>(); }          \
        const char* getClassName() const override { return #Name; }           \
        void onRun() override {                                               \
            loadLayout(file);                                                 \
            DuiHuaView::onRun();                                              \
        }                                                                     \
    };
MENAGERIE_HALL_DIALOGUE(CaoShiDuiHuaView, "1_duihua.csb")
MENAGERIE_HALL_DIALOGUE(FeiQinDuiHuaView, "2_duihua.csb")
MENAGERIE_HALL_DIALOGUE(MengShouDuiHuaView, "3_duihua.csb")
MENAGERIE_HALL_DIALOGUE(ZhenXiDuiHuaView, "4_duihua.csb")
MENAGERIE_HALL_DIALOGUE(BeiJiDuiHuaView, "5_duihua.csb")
#undef MENAGERIE_HALL_DIALOGUE

// The exhibition hall's greeting: no keeper; dismissing it starts the stage.
class ZhanShiDuiHuaView : public DuiHuaView {
public:
    static ZhanShiDuiHuaView* create() { return createAutoreleased<ZhanShiDuiHuaView>(); }
    const char* getClassName() const override { return "ZhanShiDuiHuaView"; }
    void onRun() override;

protected:
    void onBubbleGone(int n) override;
};

// After a won task: a tap anywhere closes it.
class SuccessDuiHuaView : public DuiHuaView {
public:
    static SuccessDuiHuaView* create() { return createAutoreleased<SuccessDuiHuaView>(); }
    const char* getClassName() const override { return "SuccessDuiHuaView"; }
    void onRun() override;

protected:
    SoundManager::Babble babble() const override { return SoundManager::Babble::Cheer; }
    void onBubbleGone(int n) override;
};

// After a lost timed task: a tap anywhere closes it.
class FailDuiHuaView : public DuiHuaView {
public:
    static FailDuiHuaView* create() { return createAutoreleased<FailDuiHuaView>(); }
    const char* getClassName() const override { return "FailDuiHuaView"; }
    void onRun() override;

protected:
    SoundManager::Babble babble() const override { return SoundManager::Babble::TryAgain; }
    void onBubbleGone(int n) override;
};
