#include "platform/PrintScreenView.h"

#include "app/EffectLayer.h"
#include "app/ScreenManager.h"
#include "app/UiLayer.h"
#include "fx/EffectManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "platform/GrownUpGateView.h"
#include "platform/PrintScreenManager.h"
#include "platform/SDKManager.h"

void PrintScreenView::onRun() {
    EffectManager::getInstance()->addPrintScreen();
    EffectLayer::getInstance()->runAction(Sequence::create(DelayTime::create(0.2f), Hide::create()));
    SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");

    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* dim = Sprite::create("printscreen/printscreen_alpha_bg.png")) {
        dim->setPosition(win.width / 2, win.height / 2);
        dim->setScale(ScreenManager::getInstance()->getScreenBigScale680_1024());
        addChild(dim);
    }
    Node* ui = ReaderManager::getNodeFromStudio680_1024("printscreen/printscreen.csb", ALIGNTYPE(2), SCALETYPE(4));
    if (!ui) return;
    setUINode(ui);
    addChild(ui);

    // Built before it joins the UI layer, so the panel is not in its own photo.
    RenderTexture* canvas = PrintScreenManager::getInstance()->printScreen();
    Node* png = ui->getChildByName("png");
    Node* core = ui->getChildByName("core");
    if (canvas && png) {
        if (canvas->getParent()) canvas->removeFromParentAndCleanup(false);
        canvas->setPosition(png->getContentSize().width / 2, png->getContentSize().height / 2);
        if (core)
            canvas->setScale(core->getContentSize().width * core->getScaleX() / win.width,
                             core->getContentSize().height * core->getScaleY() / win.height);
        png->addChild(canvas);
    }
    // Keep the buttons round under the stretched panel.
    const float sx = ui->getScaleX(), sy = ui->getScaleY();
    for (const char* name : {"close", "email", "photo"}) {
        Node* b = ui->getChildByName(name);
        if (!b) continue;
        if (sx > sy) b->setScaleX(sy / sx);
        else b->setScaleY(sx / sy);
    }
    if (Node* mail = ui->getChildByName("email"); mail && !SDKManager::getInstance()->linksAllowed()) mail->setVisible(false);
}

void PrintScreenView::registerTouchListener() {
    if (_touchListener && _touchListener->isRegistered()) return;
    _touchListener = makeTouchListener();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(), -5);
}

void PrintScreenView::onExit() {
    EffectLayer::getInstance()->setVisible(true);
    if (_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener = RefPtr<EventListenerTouchOneByOne>();
    // The canvas outlives the panel; it is reused for the next photo.
    if (RenderTexture* canvas = PrintScreenManager::getInstance()->getCanvas())
        if (canvas->getParent() && canvas->getParent()->getParent() == getUINode()) canvas->removeFromParentAndCleanup(false);
    BaseView::onExit();
}

bool PrintScreenView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* ui = getUINode();
    if (ui) {
        for (const char* name : {"close", "email", "photo"}) {
            Node* b = ui->getChildByName(name);
            if (getIsClickNode(b, touch->getLocation())) {
                setClickNode(b);
                break;
            }
        }
    }
    // The panel is modal: it swallows every touch.
    return true;
}

void PrintScreenView::onTouchEnded(Touch*, Event*) {
    Node* b = getClickNode();
    if (!b) return;
    const std::string& name = b->getName();
    // Mail leaves the game: a grown-up first.
    if (name == "email") GrownUpGateView::ask([] { PrintScreenManager::getInstance()->sendEmailPrintScreen(); });
    else if (name == "photo") PrintScreenManager::getInstance()->savePrintScreen();
    else if (name == "close") UiLayer::getInstance()->removeHideBannerUI(this);
}
