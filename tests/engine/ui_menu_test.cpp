/*
 * Drives a menu with simulated touches and checks which button, if any, reacts. The fixture puts
 * two image buttons on a menu in a scene; press, move and lift feed one finger to the input, and
 * the buttons' callbacks record their name and sender. A test plays a touch sequence, then reads
 * those records, the pressed state and the shown picture. An optional listener behind the menu
 * counts the touches that the menu did not claim. Other cases cover alignment, missing pictures,
 * and items or menus removed during or between touches.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;
using enginetest::UiFixture;

namespace {

// Two 100x50 buttons on a menu: "play" centred at (200, 200), "shop" at (400, 200).
class MenuTouch : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        play = makeItem("play");
        shop = makeItem("shop");
        play->setPosition(200, 200);
        shop->setPosition(400, 200);
        // The order matters: "shop" comes after "play", so it is drawn above it when the two
        // overlap at equal z-order.
        menu = Menu::create(play, shop);
        scene->addChild(menu);
    }
    MenuItemImage* makeItem(const std::string& name) {
        auto* normal = Sprite::createWithTexture(solidTexture(100, 50, {255, 107, 99, 255}));
        auto* pressed = Sprite::createWithTexture(solidTexture(100, 50, {224, 78, 78, 255}));
        auto* disabled = Sprite::createWithTexture(solidTexture(100, 50, {156, 140, 146, 255}));
        // The name is captured by value because the callback runs long after makeItem has returned
        // and its reference parameter is gone.
        return MenuItemImage::createWithNodes(normal, pressed, disabled, [this, name](Ref* sender) {
            calls.push_back(name);
            senders.push_back(sender);
        });
    }
    // A listener under everything, to see which touches get through.
    void listenBelow() {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++reachedBelow;
            return true;
        };
        // Priority 1 places this listener behind the menu, so its counter stays at 0 for a touch
        // the menu claims.
        input()->addEventListenerWithFixedPriority(l, 1);
    }
    // press, move and lift share finger id 0, so a sequence of them is one continuous touch.
    void press(Vec2 p) { input()->touchBegan(0, p); }
    void move(Vec2 p) { input()->touchMoved(0, p); }
    void lift(Vec2 p) { input()->touchEnded(0, p); }

    MenuItemImage* play = nullptr;
    MenuItemImage* shop = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> calls;
    std::vector<Ref*> senders;
    int reachedBelow = 0;
};

TEST_F(MenuTouch, PressAndReleaseOverTheItemCallsBackOnceWithTheItem) {
    listenBelow();
    press({210, 190});
    EXPECT_EQ(reachedBelow, 0) << "the menu swallows what it claims";
    EXPECT_TRUE(play->isSelected());
    EXPECT_EQ(play->getShownImage(), play->getSelectedImage());
    EXPECT_TRUE(calls.empty()) << "nothing happens before the finger lifts";
    move({215, 195});
    lift({215, 195});
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], play);
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(play->getShownImage(), play->getNormalImage());
    EXPECT_FALSE(shop->isSelected());
}

TEST_F(MenuTouch, ReleaseElsewhereDoesNotCallBack) {
    struct Case {
        const char* name;
        Vec2 liftAt;
    };
    // "play" spans x 150..250, so 251 is the first whole coordinate outside its right edge.
    for (const Case& c : {Case{"empty space", {300, 400}}, Case{"another item", {400, 200}},
                          Case{"just past the edge", {251, 200}}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        press({200, 200});
        move(c.liftAt);
        lift(c.liftAt);
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(play->isSelected());
        EXPECT_FALSE(shop->isSelected());
    }
}

// Pressing at one corner and lifting at the opposite one covers all four bounds, 200 ± 50 across
// and 200 ± 25 up, as inclusive.
TEST_F(MenuTouch, TheEdgeOfAnItemStillCounts) {
    press({250, 225});  // top-right corner of "play"
    lift({150, 175});   // bottom-left corner
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(MenuTouch, MovingOffUnpressesAndMovingBackPressesAgain) {
    press({200, 200});
    EXPECT_TRUE(play->isSelected());
    // Y 300 is above the item's top edge at 225, while the touch itself stays down.
    move({200, 300});
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(play->getShownImage(), play->getNormalImage());
    move({400, 200});
    EXPECT_FALSE(shop->isSelected()) << "only the item the touch began on takes part";
    move({190, 210});
    EXPECT_TRUE(play->isSelected());
    EXPECT_EQ(play->getShownImage(), play->getSelectedImage());
    lift({190, 210});
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(MenuTouch, DisabledItemDoesNotClaimAndShowsItsDisabledPicture) {
    listenBelow();
    play->setEnabled(false);
    EXPECT_EQ(play->getShownImage(), play->getDisabledImage());
    press({200, 200});
    EXPECT_EQ(reachedBelow, 1) << "the touch goes on to whatever is below";
    EXPECT_FALSE(play->isSelected());
    lift({200, 200});
    EXPECT_TRUE(calls.empty());
    play->setEnabled(true);
    EXPECT_EQ(play->getShownImage(), play->getNormalImage());
}

TEST_F(MenuTouch, ItemDisabledWhilePressedDoesNotCallBack) {
    press({200, 200});
    // The touch was claimed while the item was still enabled, so this checks that the enabled
    // state also counts at release.
    play->setEnabled(false);
    lift({200, 200});
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuTouch, NothingHiddenClaims) {
    listenBelow();
    Node* holder = Node::create();
    scene->addChild(holder);
    // The extra reference keeps the menu alive between leaving the scene and joining the holder;
    // the release below balances it once the holder has taken the menu.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    menu->release();

    struct Case {
        const char* name;
        Node* hidden;
    };
    // One case for each level of the chain item, menu, parent: a touch must be refused whichever
    // of them is hidden. Each pass restores visibility, so the next one tests a single hidden
    // node.
    for (const Case& c : {Case{"the item", play}, Case{"the menu", menu}, Case{"an ancestor", holder}}) {
        SCOPED_TRACE(c.name);
        reachedBelow = 0;
        c.hidden->setVisible(false);
        press({200, 200});
        lift({200, 200});
        EXPECT_EQ(reachedBelow, 1);
        EXPECT_TRUE(calls.empty());
        c.hidden->setVisible(true);
    }
    press({200, 200});
    lift({200, 200});
    EXPECT_EQ(calls, std::vector<std::string>{"play"}) << "shown again, it works again";
}

TEST_F(MenuTouch, CancelledTouchUnpressesWithoutCallingBack) {
    press({200, 200});
    input()->touchCancelled(0, {200, 200});
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuTouch, ASecondFingerIsLeftAlone) {
    press({200, 200});
    // Finger 1 lands on "shop" while finger 0 still holds "play". It must neither press "shop" nor
    // disturb the first touch, which still ends in a callback.
    input()->touchBegan(1, {400, 200});
    EXPECT_FALSE(shop->isSelected());
    input()->touchEnded(1, {400, 200});
    lift({200, 200});
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(MenuTouch, TheItemDrawnOnTopWins) {
    // "shop" now spans x 170..270 and "play" 150..250, so x 230 lies in both and only the drawing
    // order decides.
    shop->setPosition(220, 200);  // overlapping "play", added later so drawn above
    press({230, 200});
    lift({230, 200});
    EXPECT_EQ(calls, std::vector<std::string>{"shop"});
    calls.clear();
    play->setLocalZOrder(5);
    press({230, 200});
    lift({230, 200});
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(MenuTouch, HitsAreTestedInTheMenusOwnSpace) {
    menu->setPosition(100, 0);
    menu->setScale(2);  // "play" now spans x 400..600, y 350..450
    // In menu space this point is ((200 - 100) / 2, 200 / 2) = (50, 100), outside "play", though
    // it would hit if the menu's transform were ignored. The later point (590, 440) maps to (245,
    // 220), just inside the corner at (250, 225).
    press({200, 200});
    lift({200, 200});
    EXPECT_TRUE(calls.empty());
    press({590, 440});
    lift({590, 440});
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(MenuTouch, ACallBackMayTakeTheMenuAway) {
    // Removes the menu from inside its own touch handling, so the menu must survive until the
    // handler has finished. The listener count is read one frame later and must be back to zero.
    play->setCallback([this](Ref*) {
        calls.push_back("gone");
        menu->removeFromParent();
    });
    press({200, 200});
    lift({200, 200});
    frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"gone"});
    EXPECT_EQ(input()->listenerCount(), 0u);
}

TEST_F(MenuTouch, AnItemTakenAwayWhilePressedIsForgotten) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all items" : "one item");
        press({200, 200});
        ASSERT_EQ(menu->getPressedItem(), play);
        // These references keep both items alive after the menu drops them, so they can be
        // inspected and added again for the next pass.
        RefPtr<MenuItem> keepPlay(play), keepShop(shop);
        if (all) menu->removeAllChildren();
        else menu->removeChild(play);
        EXPECT_EQ(menu->getPressedItem(), nullptr);
        EXPECT_FALSE(play->isSelected());
        // The finger is still down from the removed item's point of view; lifting it must find no
        // remembered item to call.
        lift({200, 200});
        EXPECT_TRUE(calls.empty());
        menu->addChild(play);
        if (all) menu->addChild(shop);
    }
}

TEST_F(MenuTouch, AMenuPutBackOnScreenAnswersAgain) {
    menu->retain();
    menu->removeFromParent();  // with cleanup
    // While the menu is off the scene, a full press and release on its old place must do nothing.
    press({200, 200});
    lift({200, 200});
    EXPECT_TRUE(calls.empty());
    scene->addChild(menu);
    menu->release();
    press({200, 200});
    lift({200, 200});
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(MenuTouch, WithoutAPressedPictureTheButtonShrinksWhilePressed) {
    auto* plain = MenuItemImage::createWithNodes(Sprite::createWithTexture(solidTexture(80, 40, {255, 211, 64, 255})),
                                                 nullptr, nullptr, [this](Ref*) { calls.push_back("plain"); });
    plain->setPosition(600, 500);
    menu->addChild(plain);
    press({600, 500});
    // With no pressed picture the normal image stays in use, and the press is shown by its scale
    // alone.
    Node* shown = plain->getShownImage();
    EXPECT_EQ(shown, plain->getNormalImage());
    EXPECT_LT(shown->getScale(), 1.0f);
    // Shrunk about the button's centre.
    Rect box = shown->getBoundingBox();
    // The picture is 80 x 40, so its centre in the button's own space is (40, 20), and shrinking
    // must leave it there.
    EXPECT_FLOAT_EQ(box.getMidX(), 40);
    EXPECT_FLOAT_EQ(box.getMidY(), 20);
    lift({600, 500});
    EXPECT_EQ(shown->getScale(), 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"plain"});
}

TEST_F(MenuTouch, AlignsItemsInARowAroundTheOrigin) {
    // The row is 220 wide and starts at -110, so the centres fall at -110 + 50 = -60 and -60 + 50
    // + 20 + 50 = 60.
    menu->alignItemsHorizontallyWithPadding(20);
    // 100 + 20 + 100 wide, centred on 0.
    EXPECT_EQ(play->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(shop->getPosition(), Vec2(60, 0));
    // The column is 50 + 10 + 50 = 110 high with its top at 55, so the first item is centred at 55
    // - 25 = 30 and the second at -30.
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(play->getPosition(), Vec2(0, 30));
    EXPECT_EQ(shop->getPosition(), Vec2(0, -30));
}

TEST_F(MenuTouch, MissingPicturesAreLoggedAndTheItemTakesNoTouch) {
    auto* broken = MenuItemImage::create("no/such/button.png", "no/such/button_down.png",
                                         [this](Ref*) { calls.push_back("broken"); });
    ASSERT_NE(broken, nullptr);
    // At least one failure is expected, which leaves open whether the two missing paths are logged
    // separately.
    EXPECT_GE(AssetLog::getInstance().failureCount(), 1u);
    broken->setPosition(700, 600);
    menu->addChild(broken);
    press({700, 600});
    lift({700, 600});
    EXPECT_TRUE(calls.empty());
}

}  // namespace
