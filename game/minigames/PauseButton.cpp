/*
 * Builds a one-item menu whose callback pauses the game; when the item cannot be made it adds
 * nothing and returns null.
 */
#include "minigames/PauseButton.h"

#include "views/ScreenScale.h"

using namespace engine;

Menu* addPauseButton(Node* game, const char* picture, int z, std::function<void()> onPause) {
    MenuItemImage* item =
        MenuItemImage::create(picture, picture, picture, [onPause = std::move(onPause)](Ref*) { onPause(); });
    if (!item) return nullptr;
    item->setName("pause");
    item->setScale(screen::smallScale());
    const Size win = Director::getInstance()->getWinSize();
    // The item's right edge meets the window's: 100 wide at scale 0.8, its centre lies 40 from the
    // edge.
    item->setPosition(win.width - item->getContentSize().width * 0.5f * item->getScaleX(),
                      win.height - 160 * screen::bigScale());
    Menu* menu = Menu::create(item);
    menu->setName("pause_menu");
    menu->setPosition(0, 0);
    game->addChild(menu, z);
    return menu;
}
