#pragma once
// One step space for the rare-animal hall and its three care views: each
// view keeps to its own range, so a dialogue's hand-back can never land a
// view in another's step.
enum ZHENXI_STEP : int {
    ZHENXI_STEP_NEW = 1,  // every view starts here
    ZHENXI_STEP_CHOOSE = 1,
    ZHENXI_STEP_PANDA = 2,
    ZHENXI_STEP_LEMUR = 3,
    ZHENXI_STEP_CHAMELEON = 4,

    // The panda's meal and its four food panels.
    XIONGMAO_STEP_INTRO = 5,
    XIONGMAO_STEP_ZHUZI_TAP = 6,
    ZHUZI_STEP_KNIFE = 7,
    ZHUZI_STEP_SHOOTS = 8,
    ZHUZI_STEP_DONE = 9,
    XIONGMAO_STEP_ZHUZI_EAT = 10,
    XIONGMAO_STEP_QISHUI_TAP = 11,
    QISHUI_STEP_CUP = 12,
    QISHUI_STEP_TAP = 13,
    QISHUI_STEP_POUR = 14,
    QISHUI_STEP_DONE = 15,
    XIONGMAO_STEP_DRINK = 16,
    XIONGMAO_STEP_DUZI = 17,
    XIONGMAO_STEP_BURP = 18,
    XIONGMAO_STEP_BUBBLES = 19,
    XIONGMAO_STEP_DANGAO_TAP = 20,
    DANGAO_STEP_DECORATE = 21,
    XIONGMAO_STEP_DANGAO_EAT = 22,
    XIONGMAO_STEP_SNACK_TAP = 23,
    SNACK_STEP_BOWL = 24,
    SNACK_STEP_POUR = 25,
    SNACK_STEP_SWITCH = 26,
    SNACK_STEP_COOK = 27,
    SNACK_STEP_DONE = 28,
    XIONGMAO_STEP_SNACK_EAT = 29,
    XIONGMAO_STEP_DONE = 30,
    XIONGMAO_STEP_BACK = 31,

    // The lemur's first aid, one tool a step.
    HUHOU_STEP_INTRO = 32,
    HUHOU_STEP_NIEZI = 33,
    HUHOU_STEP_CHUANGKETIE = 34,
    HUHOU_STEP_BINGDAI = 35,
    HUHOU_STEP_YAOGAO = 36,
    HUHOU_STEP_YANYAOSHUI = 37,
    HUHOU_STEP_DONE = 38,
    HUHOU_STEP_BACK = 39,

    // The chameleon's hunt.
    BIANSELONG_STEP_INTRO = 40,
    BIANSELONG_STEP_COUNTDOWN = 41,
    BIANSELONG_STEP_PLAY = 42,
    BIANSELONG_STEP_WON = 43,
    BIANSELONG_STEP_TIME_UP = 44,
    BIANSELONG_STEP_BACK = 45,
};
