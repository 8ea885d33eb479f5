/*
 * Builds a plank of random shape in the theme that RongPingZiData holds for this game, so the
 * theme must be set before a plank is created.
 */
#include "minigames/rongpingzi/QiaoView.h"

#include <cstdlib>

#include "minigames/rongpingzi/RongPingZiData.h"
#include "views/ScreenScale.h"

namespace {
// By theme, then by shape.
const char* const kPlanks[4][3] = {
    {"minigame/rongpingzi/tiaoban1_1.png", "minigame/rongpingzi/tiaoban2_1.png", "minigame/rongpingzi/tiaoban3_1.png"},
    {"minigame/rongpingzi/tiaoban1_2.png", "minigame/rongpingzi/tiaoban2_2.png", "minigame/rongpingzi/tiaoban3_2.png"},
    {"minigame/rongpingzi/tiaoban1_3.png", "minigame/rongpingzi/tiaoban2_3.png", "minigame/rongpingzi/tiaoban3_3.png"},
    {"minigame/rongpingzi/tiaoban1_4.png", "minigame/rongpingzi/tiaoban2_4.png", "minigame/rongpingzi/tiaoban3_4.png"},
};
}  // namespace

const char* QiaoView::picture(int shape, int style) {
    // Both numbers count from 1 and the table from 0: shape 2 in style 3 reads kPlanks[2][1],
    // tiaoban2_3.png. A number out of range gives the first picture.
    if (shape < 1 || shape > 3 || style < 1 || style > 4) return kPlanks[0][0];
    return kPlanks[style - 1][shape - 1];
}

void QiaoView::onRun() {
    // From here on newPlank() returns this plank. RongPingZiView::addQiao relies on it being
    // listed already when it counts the planks.
    RongPingZiData::getInstance()->planks().push_back(this);
    const int shape = static_cast<int>(lrand48() % 3) + 1;
    Sprite* s = Sprite::create(picture(shape, RongPingZiData::getInstance()->getUiStyle()));
    if (!s) s = Sprite::create();
    s->setName("tiaoban");
    setContentSize(s->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(s);
    setScale(screen::smallScale680_1024());
}
