#pragma once
// The bird hall's steps and lists. The eagle's game runs steps of its own
// (28 on) while it covers the hall.
enum FEIQIN_STEP : int {
    FEIQIN_STEP_CHOOSE = 1,      // the three birds wait to be tapped
    FEIQIN_STEP_OWL = 2,         // owl chosen: its house to the middle
    FEIQIN_STEP_PEACOCK = 3,     // peacock chosen: to the middle
    FEIQIN_STEP_EAGLE = 4,       // eagle chosen: its game covers the hall
    FEIQIN_STEP_FUWEI = 5,       // everyone back in place
    FEIQIN_STEP_OWL_HELLO = 6,   // the keeper explains the house
    FEIQIN_STEP_DIJI = 7,        // choose the foundation
    FEIQIN_STEP_DIJI_BUILD = 8,  // the owl hammers it on
    FEIQIN_STEP_ZHUTI = 9,       // the walls
    FEIQIN_STEP_ZHUTI_BUILD = 10,
    FEIQIN_STEP_WUDING = 11,     // the roof
    FEIQIN_STEP_WUDING_BUILD = 12,
    FEIQIN_STEP_ZHUANGSHI = 13,  // the decoration
    FEIQIN_STEP_ZHUANGSHI_BUILD = 14,
    FEIQIN_STEP_MEN = 15,        // the door
    FEIQIN_STEP_MEN_BUILD = 16,
    FEIQIN_STEP_OWL_FLIES = 17,  // the owl flies into its new house
    FEIQIN_STEP_OWL_DONE = 18,
    FEIQIN_STEP_PEACOCK_HELLO = 19,
    FEIQIN_STEP_YUMAO1 = 20,     // choose the big fan
    FEIQIN_STEP_YUMAO1_ON = 21,  // it opens with a sparkle
    FEIQIN_STEP_YUMAO2 = 22,
    FEIQIN_STEP_YUMAO2_ON = 23,
    FEIQIN_STEP_YUMAO3 = 24,
    FEIQIN_STEP_YUMAO3_ON = 25,
    FEIQIN_STEP_SHIAI = 26,      // the peahen comes, hearts rise
    FEIQIN_STEP_PEACOCK_DONE = 27,
};

// What a list offers; the house's five parts, then the peacock's three fans.
enum FEIQIN_LIST : int {
    FEIQIN_LIST_NONE = 1,
    FEIQIN_LIST_DIJI = 2,
    FEIQIN_LIST_ZHUTI = 3,
    FEIQIN_LIST_WUDING = 4,
    FEIQIN_LIST_ZHUANGSHI = 5,
    FEIQIN_LIST_MEN = 6,
    FEIQIN_LIST_YUMAO1 = 7,
    FEIQIN_LIST_YUMAO2 = 8,
    FEIQIN_LIST_YUMAO3 = 9,
};
