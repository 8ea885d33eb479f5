#pragma once
// The herbivore hall's steps. The giraffe's medicine panel and the monkey's
// game keep their own copies of the step while they run.
enum CAOSHI_STEP : int {
    CAOSHI_STEP_CHOOSE = 1,       // the three animals wait to be tapped
    CAOSHI_STEP_LU = 2,           // giraffe chosen: to the middle
    CAOSHI_STEP_YANG = 3,         // alpaca chosen: to the middle
    CAOSHI_STEP_HOUZI = 4,        // monkey chosen: its game covers the hall
    CAOSHI_STEP_FUWEI = 5,        // everyone back in place
    CAOSHI_STEP_YANG_HELLO = 6,   // the keeper explains the wash
    CAOSHI_STEP_YANG_LATHER = 7,  // body wash
    CAOSHI_STEP_YANG_SHOWER = 8,  // shower head: lather, dirt and drops
    CAOSHI_STEP_YANG_DRY = 9,     // hair dryer
    CAOSHI_STEP_YANG_STYLE = 10,  // choose a hairstyle
    CAOSHI_STEP_YANG_CUT = 11,    // scissors
    CAOSHI_STEP_YANG_SWEEP = 12,  // broom
    CAOSHI_STEP_YANG_DONE = 13,
    CAOSHI_STEP_LU_HELLO = 14,
    CAOSHI_STEP_LU_MEDICINE = 15,
    CAOSHI_STEP_LU_PANEL = 16,
    CAOSHI_STEP_LU_OINTMENT = 23,
    CAOSHI_STEP_LU_COAT = 24,
    CAOSHI_STEP_LU_PAINT = 25,
    CAOSHI_STEP_LU_DONE = 26,
    CAOSHI_STEP_HOUZI_HELLO = 27,   // the keeper explains the jumping game
    CAOSHI_STEP_HOUZI_READY = 28,   // a fresh ladder and the countdown
    CAOSHI_STEP_HOUZI_PLAY = 29,    // taps make the monkey jump
    CAOSHI_STEP_HOUZI_WON = 30,     // ten peaches
    CAOSHI_STEP_HOUZI_FALLEN = 31,  // a broken branch gave way
    CAOSHI_STEP_HOUZI_DONE = 32,    // back to the hall
};

// The lists the giraffe chooses from.
enum CAOSHI_LIST : int {
    CAOSHI_LIST_NONE = 1,
    CAOSHI_LIST_HUABI = 2,  // spot patterns
    CAOSHI_LIST_YIFU = 3,   // clothes
};
