/*
 * Picks a random picture and drops it at a random speed from above the screen to below it. The end
 * of the fall calls onDied, which takes the view out of its parent game's list.
 */
#include "minigames/jieshuiguo/ShuiGuoView.h"

#include <cstdlib>
#include <string>

#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "views/ScreenScale.h"

void ShuiGuoView::onRun() {
    // k runs from 1 to 10: 1 to 8 pick the fruit picture of that number, while 9 and 10 both give
    // the bomb, so one drop in five is a bomb.
    const int k = static_cast<int>(lrand48() % 10) + 1;
    _isZhaDan = k > 8;
    const std::string picture =
        _isZhaDan ? std::string("minigame/jieshuiguo/node9.png") : "minigame/jieshuiguo/node" + std::to_string(k) + ".png";
    Sprite* s = Sprite::create(picture);
    if (!s) s = Sprite::create();
    s->setName("shuiguo");
    setContentSize(s->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(s);
    setScale(screen::smallScale());

    const Size win = Director::getInstance()->getWinSize();
    const float w = getContentSize().width * getScaleX(), h = getContentSize().height * getScaleY();
    // At least 1, as the modulo below would divide by zero for a picture as wide as the screen.
    const long span = std::max(1L, static_cast<long>(win.width - w));
    const float x = static_cast<float>(lrand48() % span) + w * 0.5f;
    setPosition(x, win.height + h * 0.5f);
    const float d = 3.0f + static_cast<float>(lrand48() % 4);
    runAction(Sequence::create(MoveTo::create(d, Vec2(x, -h * 0.5f)), CallFunc::create([this] { onDied(); })));
}

void ShuiGuoView::onDied() {
    if (auto* game = dynamic_cast<JieShuiGuoView*>(getParent())) game->removeShuiGuo(this);
    removeAllChildren();
}
