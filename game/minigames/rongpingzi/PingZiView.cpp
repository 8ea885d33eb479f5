/*
 * Builds a bottle from one of eight random pictures and takes on the picture's size, from which
 * addBoxBody later measures the physics box.
 */
#include "minigames/rongpingzi/PingZiView.h"

#include <cstdlib>
#include <string>

#include "views/ScreenScale.h"

void PingZiView::onRun() {
    const std::string picture = "minigame/rongpingzi/pingzi" + std::to_string(lrand48() % 8 + 1) + ".png";
    Sprite* s = Sprite::create(picture);
    // An unreadable picture leaves an empty sprite, so the calls below still have a node.
    if (!s) s = Sprite::create();
    s->setName("pingzi");
    setContentSize(s->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(s);
    setScale(screen::smallScale680_1024());
}
