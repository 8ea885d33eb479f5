/*
 * Shows the photo just taken on a modal panel and passes button presses on to PrintScreenManager.
 * onRun has the manager draw the canvas, then hangs that shared canvas inside the panel's "png"
 * node; onExit takes it off again so the next photo can reuse it. A touch is matched to a button
 * when it begins and acted on when it ends. The outcome of a photo or email press goes to
 * showOutcome, which puts up a short-lived sign when the picture was not kept.
 */
#include "platform/PrintScreenView.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/EffectLayer.h"
#include "app/ScreenManager.h"
#include "app/UiLayer.h"
#include "fx/EffectManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "platform/GrownUpGateView.h"
#include "platform/PrintScreenManager.h"
#include "platform/SDKManager.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"

namespace {

constexpr const char* kSignPicture = "printscreen/shibai.png";
constexpr const char* kSadSound = "printscreen/shibai.mp3";
constexpr const char* kPlatePicture = "printscreen/printscreen_alpha_bg.png";
constexpr float kSignShows = 4.0f;  // seconds, then it fades
// The not-kept sign's placement, in pixels of a 1024x768 window, where the
// photo's place ("core") is 553 high; other windows scale with the photo.
constexpr float kCoreHeight = 553;
constexpr float kSignAbove = 60;   // the sign's middle above the photo's
constexpr float kWordsBelow = 70;  // the words' top below the photo's middle
constexpr float kWordsSize = 26;
constexpr float kWordsOutline = 4;
constexpr float kWordsWide = 0.86f;  // of the photo's width
// Added on both sides of the words, so the plate is wider by 28 and higher by 16 before scaling.
constexpr float kPlateMargin = 14, kPlateMarginY = 8;

// The folder of a file, with the home folder written as "~".
std::string folderOf(const std::string& file) {
    std::string dir = std::filesystem::path(file).parent_path().string();
    const char* home = std::getenv("HOME");
    const std::string h = home ? home : "";
    // With HOME at /home/ann, /home/ann/pics becomes ~/pics, while /home/anna stays whole because
    // the next character must be a slash. The size test keeps an unset, empty or "/" home from
    // matching.
    if (h.size() > 1 && dir.rfind(h, 0) == 0 && (dir.size() == h.size() || dir[h.size()] == '/'))
        dir = std::string("~").append(dir.substr(h.size()));
    return dir;
}

// NoPlace comes with an empty path, so its sentence names no folder. In the other sentence the
// mark is replaced after translation; a translation without the mark is used as it is.
std::string notKeptWords(PrintScreenManager::Outcome outcome, const std::string& file) {
    if (outcome == PrintScreenManager::Outcome::NoPlace) return tr("There is no place to keep photos on this device.");
    std::string words = tr("The photo could not be saved in {folder}. Check that this folder can be written to, "
                           "then press the button again.");
    const std::string mark = "{folder}";
    if (auto at = words.find(mark); at != std::string::npos) words.replace(at, mark.size(), folderOf(file));
    return words;
}

}  // namespace

void PrintScreenView::onRun() {
    EffectManager::getInstance()->addPrintScreen();
    // The effects stay for 0.2 seconds and are then hidden under the panel; onExit makes the layer
    // visible again.
    EffectLayer::getInstance()->runAction(Sequence::create(DelayTime::create(0.2f), Hide::create()));
    SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");

    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* dim = Sprite::create("printscreen/printscreen_alpha_bg.png")) {
        dim->setPosition(win.width / 2, win.height / 2);
        dim->setScale(ScreenManager::getInstance()->getScreenBigScale680_1024());
        addChild(dim);
    }
    Node* ui = ReaderManager::getNodeFromStudio680_1024("printscreen/printscreen.csb", ALIGN_CENTER, SCALE_STRETCH);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);

    // Built before it joins the UI layer, so the panel is not in its own photo.
    RenderTexture* canvas = PrintScreenManager::getInstance()->printScreen();
    Node* png = ui->getChildByName("png");
    Node* core = ui->getChildByName("core");
    if (canvas && png) {
        // The canvas is shared between photos and may still hang on an earlier panel; a node can
        // have only one parent. Cleanup is off because the canvas will be used again.
        if (canvas->getParent()) canvas->removeFromParentAndCleanup(false);
        canvas->setPosition(png->getContentSize().width / 2, png->getContentSize().height / 2);
        // Shrinks the window-sized canvas to the "core" area. A core 800 wide at scale 0.5 in a
        // window 1000 wide gives 400 / 1000 = 0.4; height is worked out separately.
        if (core)
            canvas->setScale(core->getContentSize().width * core->getScaleX() / win.width,
                             core->getContentSize().height * core->getScaleY() / win.height);
        png->addChild(canvas);
    }
    // Keep the buttons round under the stretched panel.
    const float sx = ui->getScaleX(), sy = ui->getScaleY();
    // The larger stretch is cancelled on its own axis. With sx 1.5 and sy 1.0 a button gets an x
    // scale of 0.67, which ends up as 1.0 on screen, equal to y.
    for (const char* name : {"close", "email", "photo"}) {
        Node* b = ui->getChildByName(name);
        if (!b) continue;
        if (sx > sy) b->setScaleX(sy / sx);
        else b->setScaleY(sx / sy);
    }
    // Mail leads out of the game, so it obeys the same parents' switch as the link buttons.
    if (Node* mail = ui->getChildByName("email"); mail && !SDKManager::getInstance()->linksAllowed()) mail->setVisible(false);
}

void PrintScreenView::registerTouchListener() {
    // A second call while the listener is live must not add another, or each touch would be
    // handled twice.
    if (_touchListener && _touchListener->isRegistered()) return;
    _touchListener = makeTouchListener();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(), -5);
}

// The canvas is taken off only when its grandparent is this panel's UI node. If a newer panel has
// already claimed it, it stays there.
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
    // Without this, a touch on empty space would fire the button of the previous tap again when it
    // ends.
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
    if (name == "email") {
        // The call-back runs later, from the gate; the reference it carries keeps this panel alive
        // until then, even if the panel has left the scene.
        RefPtr<PrintScreenView> self(this);
        GrownUpGateView::ask([self] { self->showOutcome(PrintScreenManager::getInstance()->sendEmailPrintScreen()); });
    } else if (name == "photo") {
        showOutcome(PrintScreenManager::getInstance()->savePrintScreen());
    } else if (name == "close") {
        UiLayer::getInstance()->removeHideBannerUI(this);
    }
}

void PrintScreenView::showOutcome(PrintScreenManager::Outcome outcome) {
    // Clears the sign of an earlier press first, so signs never pile up and a press that succeeds
    // takes the old one away.
    removeChildByName(kNotKeptName);
    if (outcome == PrintScreenManager::Outcome::Handed) return;
    SoundManager::getInstance()->playEffect(kSadSound);
    Node* ui = getUINode();
    Node* core = ui ? ui->getChildByName("core") : nullptr;
    if (!core) return;
    // Over the middle of the picture, clear of the buttons below it.
    const Size& coreSize = core->getContentSize();
    // The box is in world coordinates, so it includes the panel's stretch; its middle is then
    // brought into this view's space, where the sign is added.
    const Rect box = core->getNodeToWorldTransform().apply(Rect(0, 0, coreSize.width, coreSize.height));
    const Vec2 middle = convertToNodeSpace({box.getMidX(), box.getMidY()});
    // The shorter side sets the scale: 553 gives 1, and 1106 doubles every offset and size below.
    const float k = std::min(box.size.width, box.size.height) / kCoreHeight;

    Node* holder = Node::create();
    // Lets the one fade on the holder carry the sign, the plate and the words with it.
    holder->setCascadeOpacityEnabled(true);
    holder->setPosition(middle);
    addChild(holder, 10, kNotKeptName);
    if (Sprite* sign = Sprite::create(kSignPicture)) {
        sign->setName("sign");
        sign->setPosition(0, kSignAbove * k);
        sign->setScale(k);
        holder->addChild(sign);
    }
    if (Label* words = Label::create(notKeptWords(outcome, PrintScreenManager::getInstance()->getLastPath()), kWordsSize * k)) {
        words->setName("words");
        words->setTextColor({255, 255, 255, 255});
        words->enableOutline({75, 46, 57, 255}, std::max(2, static_cast<int>(kWordsOutline * k)));
        // Width, font size and outline are set before the plate is made, because the plate is
        // scaled from the words' final size.
        words->setDimensions(box.size.width * kWordsWide, 0);
        words->setHorizontalAlignment(TextHAlignment::CENTER);
        // Anchored at the top middle, so longer text grows downwards, away from the sign.
        words->setAnchorPoint({0.5f, 1.0f});
        words->setPosition(0, -kWordsBelow * k);
        // A soft plum plate keeps the words readable over any photo.
        if (Sprite* plate = Sprite::create(kPlatePicture)) {
            const Size text = words->getContentSize(), pic = plate->getContentSize();
            plate->setName("plate");
            plate->setScale((text.width + 2 * kPlateMargin * k) / pic.width,
                            (text.height + 2 * kPlateMarginY * k) / pic.height);
            // Centres the plate on the text. With k = 1 and text 100 high, the words run from -70
            // to -170 and the plate from -62 to -178.
            plate->setPosition(0, -kWordsBelow * k - text.height / 2);
            holder->addChild(plate);
        }
        // Added after the plate so that the words are drawn on top of it.
        holder->addChild(words);
    }
    holder->setScale(0.6f);
    holder->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)));
    // Runs alongside the pop-in above: after 4 seconds the holder fades for 0.4 and removes
    // itself, so nobody has to clear it.
    holder->runAction(Sequence::create(DelayTime::create(kSignShows), FadeTo::create(0.4f, 0), RemoveSelf::create()));
}
