#pragma once
// The beast hall: a lion and a tiger. Tap one; it comes forward, the keeper
// says what it needs, and a tray of tools guides the care: the lion is cut,
// washed, searched for bugs, dried and combed; the tiger's sore teeth are
// cleaned, filled and replaced in a close-up of its open mouth.
#include "views/BaseView.h"
#include "views/HallView.h"

class MengShouShiZiToolView;
class MengShouLaoHuToolView;
class MengShouLaoHuZuiView;

enum MENGSHOU_STEP : int {
    MENGSHOU_STEP_CHOOSE = 1,
    MENGSHOU_STEP_LAOHU = 2,
    MENGSHOU_STEP_SHIZI = 3,
    MENGSHOU_STEP_FUWEI = 4,
    MENGSHOU_STEP_SHIZI_TALK = 5,
    MENGSHOU_STEP_JIANDAO = 6,
    MENGSHOU_STEP_MUYULU = 7,
    MENGSHOU_STEP_PENTOU = 8,
    MENGSHOU_STEP_FANGDAJING = 9,
    MENGSHOU_STEP_CHUIFENGJI = 10,
    MENGSHOU_STEP_SHUZI = 11,
    MENGSHOU_STEP_SHIZI_DONE = 12,
    MENGSHOU_STEP_LAOHU_TALK = 13,
    MENGSHOU_STEP_ZUI = 14,
    MENGSHOU_STEP_KOUQI = 15,
    MENGSHOU_STEP_DIANZUAN = 16,
    MENGSHOU_STEP_GOUZI = 17,
    MENGSHOU_STEP_SHIGAO = 18,
    MENGSHOU_STEP_YAXIAN = 19,
    MENGSHOU_STEP_QIANZI_1 = 20,
    MENGSHOU_STEP_YA_1 = 21,
    MENGSHOU_STEP_QIANZI_2 = 22,
    MENGSHOU_STEP_YA_2 = 23,
    MENGSHOU_STEP_XISHUI = 24,
    MENGSHOU_STEP_YASHUA = 25,
    MENGSHOU_STEP_YAGAO = 26,
    MENGSHOU_STEP_SHUAYA = 27,
    MENGSHOU_STEP_PENSHUI = 28,
    MENGSHOU_STEP_LAOHU_DONE = 29,
};

class MengShouGuanView : public HallView<BaseView> {
public:
    static MengShouGuanView* create() { return createAutoreleased<MengShouGuanView>(); }
    const char* getClassName() const override { return "MengShouGuanView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void addJuZhong();
    void addFuWei();

    MengShouShiZiToolView* getShiZiTool() const { return _shiZiTool; }
    MengShouLaoHuToolView* getLaoHuTool() const { return _laoHuTool; }
    MengShouLaoHuZuiView* getZuiView() const { return _zuiView; }

    // Where the animals stand, and how big, at rest and in the middle.
    static constexpr float kShiZiX = 240, kLaoHuX = 760, kMiddleX = 512;
    static constexpr float kShiZiScale = 1.2f, kShiZiNear = 1.6f, kLaoHuScale = 1.0f, kLaoHuNear = 1.2f;
    // Panels over the trays, the trays over the mouth close-up.
    static constexpr int kTrayZ = 2, kPanelZ = 3, kTalkZ = 5;

protected:
    void enterStep(int step) override;

private:
    void onChoose();
    void onChosen();
    void onShiZiTalk();
    void onShiZiTools();
    void onBugsGone();
    void onDone();
    void onLaoHuTalk();
    void onZui();
    void onLaoHuTools();
    void onYa();
    void onLaoHuDone();
    static const StepEntry<MengShouGuanView> kSteps[];
    MengShouShiZiToolView* _shiZiTool = nullptr;
    MengShouLaoHuToolView* _laoHuTool = nullptr;
    MengShouLaoHuZuiView* _zuiView = nullptr;
};
