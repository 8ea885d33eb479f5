// Lines a child understands without reading, in the family's language, and
// pictures sharp on big frames.
#include <functional>

#include "GameFixture.h"
#include "app/DuiBaiView.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/SceneDump.h"
#include "engine/text/Language.h"
#include "views/DuiHuaView.h"

using namespace gametest;

namespace {

const std::string kLocaleDir = std::string(MENAGERIE_ASSET_DIR) + "/locale";

// Every picture under a node but the bubble shapes themselves.
void collectPictures(Node* n, std::vector<Sprite*>& out) {
    // The node itself is not taken, which keeps a bubble's own shape out of the list. A hidden
    // sprite is left out, but its children are still visited.
    for (Node* c : n->getChildren()) {
        if (auto* s = dynamic_cast<Sprite*>(c); s && s->getTexture() && s->isVisible()) out.push_back(s);
        collectPictures(c, out);
    }
}

// rfind from position 0 can match at the start alone, so this is a prefix test:
// "duihua/qipao_da.png" passes.
bool isBubbleShape(const std::string& picture) { return picture.rfind("duihua/qipao_", 0) == 0; }

Rect worldBox(Node* n) {
    return n->getNodeToWorldTransform().apply(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
}

// ---------------------------------------------------------------- the bubbles

class BubbleLayouts : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    bool launch() const override { return false; }
    void TearDown() override {
        // The language is set for the whole process and would otherwise carry over into the next
        // test.
        Language::use("", kLocaleDir);
        GameFixture::TearDown();
    }
};

TEST_P(BubbleLayouts, EveryBubbleShowsItsLineInPicturesWithTheWordsSmallerBelowInEveryLanguage) {
    for (const char* lang : {"en", "de", "fr", "es", "it", "pt", "nl", "pl"}) {
        // The tree is loaded anew for each language, after it has been chosen, so that its labels
        // come up in that language.
        Language::use(lang, kLocaleDir);
        // The tree is put in no scene, so this reference is what keeps it alive through the
        // checks.
        RefPtr<Node> tree(LayoutReader::load(GetParam()));
        ASSERT_NE(tree.get(), nullptr);
        int bubbles = 0;
        for (Node* bubble : tree->getChildren()) {
            if (bubble->getName() != "duihua") continue;
            ++bubbles;
            SCOPED_TRACE(std::string(lang) + " bubble " + std::to_string(bubble->getTag()));
            auto* words = dynamic_cast<Label*>(bubble->getChildByName("wenzi"));
            ASSERT_NE(words, nullptr) << "the words, for a grown-up to read aloud";
            const std::string shape = dynamic_cast<Sprite*>(bubble)->getPicturePath();
            std::vector<Sprite*> pictures;
            collectPictures(bubble, pictures);
            if (isBubbleShape(shape)) {
                // A speech bubble: pictures in it, the words under them.
                ASSERT_FALSE(pictures.empty()) << "a bubble that only has words";
                // y grows upward, so the middle of each picture has to lie above the top edge of
                // the words.
                for (Sprite* p : pictures) EXPECT_GT(worldBox(p).getMidY(), worldBox(words).getMaxY()) << p->getPicturePath();
                EXPECT_LE(words->getFontSize(), 24);
            } else {
                // A panel: the card is the picture (the star, the puzzled penguin).
                EXPECT_FALSE(shape.empty());
            }
            // Translations fit: wrapped into the box, shrunk if need be, no word broken.
            const Size box = words->getDimensions();
            ASSERT_GT(box.width, 0);
            ASSERT_GT(box.height, 0) << "a height to shrink into";
            EXPECT_LE(words->getTextRect().size.height, box.height);
            EXPECT_LE(words->getTextRect().size.width, box.width);
            // Shrinking is accepted down to seven tenths: words set at 24 may go to 16.8 and no
            // smaller.
            EXPECT_GE(words->getFittedFontSize(), 0.7f * words->getFontSize()) << words->getString();
            // The line's own words sit inside the bubble picture.
            const Rect b = worldBox(bubble), t = worldBox(words);
            // Both boxes are upright rectangles, so two opposite corners inside mean the whole
            // text is inside.
            EXPECT_TRUE(b.containsPoint({t.getMinX(), t.getMinY()}) && b.containsPoint({t.getMaxX(), t.getMaxY()}));
        }
        // Without this a layout holding no "duihua" child would pass with nothing checked.
        EXPECT_GT(bubbles, 0);
    }
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

INSTANTIATE_TEST_SUITE_P(Dialogues, BubbleLayouts,
                         ::testing::Values("duibai.csb", "1_duihua.csb", "2_duihua.csb", "3_duihua.csb",
                                           "4_duihua.csb", "5_duihua.csb", "6_duihua.csb", "success.csb",
                                           "fail.csb"),
                         [](const auto& p) {
                             // gtest takes only letters, digits and underscores in a case name, so
                             // the ending is cut at the dot: "1_duihua.csb" becomes "L1_duihua".
                             std::string n = p.param;
                             return "L" + n.substr(0, n.find('.'));
                         });

// ---------------------------------------------------------------- the babble

struct BabbleCase {
    const char* name;
    std::function<DuiHuaView*()> open;  // adds the view and pops its bubble
    const char* sound;
};

class Babble : public GameFixture, public ::testing::WithParamInterface<BabbleCase> {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        stage({MainLayer::getInstance()});
        parent = BaseView::create();
        MainLayer::getInstance()->addUINode(parent);
    }
    // Other effects may play while the view opens, so just the "shuohua_" files are kept.
    std::vector<std::string> babbles() const {
        std::vector<std::string> out;
        for (const std::string& e : effectsPlayed())
            if (e.find("shuohua_") != std::string::npos) out.push_back(e);
        return out;
    }

public:
    // Static and public because withKeeper and panel are free functions with no fixture at hand.
    // SetUp sets it anew for each test, before open is called, so use it only inside a running
    // test.
    static inline BaseView* parent = nullptr;
};

TEST_P(Babble, TheKeeperBabblesWhileTheBubbleGrowsAndIsSilentWithTheSoundOff) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        // Emptied for each round, so that a babble from the round with sound cannot be taken for
        // one in the silent round.
        audio->clearLog();
        if (soundOn) SoundManager::getInstance()->playSound();
        else SoundManager::getInstance()->stopSound();
        DuiHuaView* d = GetParam().open();
        ASSERT_NE(d, nullptr);
        seconds(1.0);  // the keeper walks in, the bubble grows
        if (soundOn) EXPECT_EQ(babbles(), std::vector<std::string>{GetParam().sound});
        else EXPECT_TRUE(babbles().empty());
        // The second round opens a view of its own, so the first must be gone.
        d->removeFromParent();
    }
}

// D must derive from DuiHuaView, as the pointer is returned as one. The keeper is added before the
// view joins the tree, so he is already there when the view enters it.
template <class D>
DuiHuaView* withKeeper() {
    D* d = D::create();
    d->addRen(1);
    Babble::parent->addChild(d);
    return d;
}
template <class D>
DuiHuaView* panel() {
    D* d = D::create();
    Babble::parent->addChild(d);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Babble,
    ::testing::Values(BabbleCase{"HallLineAsks", withKeeper<BeiJiDuiHuaView>, "shuohua_wen.mp3"},
                      BabbleCase{"HelloAsks", panel<DuiBaiView>, "shuohua_wen.mp3"},
                      BabbleCase{"SuccessCheers", panel<SuccessDuiHuaView>, "shuohua_zan.mp3"},
                      BabbleCase{"FailSaysTryAgain", panel<FailDuiHuaView>, "shuohua_zaishi.mp3"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- languages

class Languages : public GameFixture {
protected:
    void TearDown() override {
        Language::use("", kLocaleDir);
        GameFixture::TearDown();
    }
    // Every label's text in the running scene, from the scene dump.
    static std::string shownText() {
        std::string all;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            // A node with no "visible" entry counts as visible. A hidden node's own text is
            // skipped, yet its children are walked all the same.
            if (j.contains("text") && j.value("visible", true)) all += j["text"].get<std::string>() + "\n";
            if (j.contains("children"))
                for (const auto& c : j["children"]) walk(c);
        };
        walk(SceneDump::describeRunningScene());
        return all;
    }
    std::string hello(const std::string& lang) {
        // The language has to be set before the change of scene, so that the labels are built in
        // it; one second then lets the hello come up.
        Language::use(lang, kLocaleDir);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_DUIBAI, false);
        seconds(1.0);
        return shownText();
    }
};

TEST_F(Languages, TheHelloSpeaksGermanInAGermanRun) {
    // "de_DE" names a region as well, and the German lines are found for it all the same. Looking
    // for "Hello" too catches a line left in English.
    const std::string text = hello("de_DE");
    EXPECT_NE(text.find("Hallo, ich bin Sam, der Tierpfleger!"), std::string::npos) << text;
    EXPECT_EQ(text.find("Hello"), std::string::npos) << text;
}

TEST_F(Languages, AnUnknownOrStrangeLanguageFallsBackToEnglish) {
    // "xx" is kept as the current language though the words come out in English; the two with dots
    // and slashes are refused and leave the current language empty, with English words again.
    for (const char* lang : {"xx", "de/../de", "../locale/de"}) {
        const std::string text = hello(lang);
        EXPECT_NE(text.find("Hello, I'm Sam the zoo keeper!"), std::string::npos) << lang << ": " << text;
        EXPECT_EQ(Language::current(), lang == std::string("xx") ? "xx" : "") << lang;
    }
}

TEST_F(Languages, TheDesktopsLanguageComesFromTheFirstVariableThatIsSet) {
    struct Env {
        const char *all, *messages, *lang, *want;
    };
    // LC_ALL wins over LC_MESSAGES, and that over LANG. The encoding and what follows it are cut,
    // so "pl_PL.UTF-8@euro" gives "pl_PL". "C.UTF-8" gives an empty string, as does a run with
    // none of them set.
    for (const Env& e : {Env{nullptr, nullptr, "de_DE.UTF-8", "de_DE"}, Env{nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR"},
                         Env{"pl_PL.UTF-8@euro", "fr_FR", "de_DE", "pl_PL"}, Env{nullptr, nullptr, "C.UTF-8", ""},
                         Env{nullptr, nullptr, nullptr, ""}}) {
        // Null unsets the variable, so a value from the row before or from the real desktop cannot
        // leak in.
        auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
        set("LC_ALL", e.all);
        set("LC_MESSAGES", e.messages);
        set("LANG", e.lang);
        EXPECT_EQ(Language::fromEnvironment(), e.want) << (e.lang ? e.lang : "no LANG");
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

// ---------------------------------------------------------------- the 2x set

struct FrameCase {
    const char* name;
    Size frame;
    int set;  // the picture set the game should pick
};

class PictureSets : public GameFixture, public ::testing::WithParamInterface<FrameCase> {
protected:
    // The size is handed to the fixture, so the picture set is already chosen when the test body
    // starts.
    Size winSize() const override { return GetParam().frame; }
    void TearDown() override {
        TextureCache::getInstance().setPictureScale(1);
        GameFixture::TearDown();
    }
    // The big bubble on a white frame, k frame pixels to a point.
    Image* bubbleFrame(float k) {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Sprite* s = Sprite::create("duihua/qipao_da.png");
        s->setScale(k);
        s->setPosition(GetParam().frame.width / 2, GetParam().frame.height / 2);
        scene->addChild(s);
        frames(1);
        // Cleared to opaque white, the outside colour that softEdge starts from; the pixels are
        // read before the frame ends.
        renderer->beginFrame({255, 255, 255, 255});
        Director::getInstance()->render(renderer.get());
        Image* img = renderer->readFrame();
        renderer->endFrame();
        return img;
    }
    // Frame pixels between the white outside and the plum outline, across
    // the bubble's left edge on its middle row.
    static int softEdge(const Image* img) {
        // Slightly off the halfway row: an image 768 high gives 384 - 19 = 365.
        const int y = img->getHeight() / 2 - img->getHeight() / 40;
        int soft = 0;
        for (int x = 0; x < img->getWidth() / 2; ++x) {
            const Color4B c = img->getPixel(x, y);
            const bool white = c.r > 250 && c.g > 250 && c.b > 250;
            // Each channel may be up to 13 away, so red runs from 62 to 88. A pixel that is
            // neither white nor ink is a blend and adds one; an edge without blends gives 0.
            const bool ink = std::abs(c.r - 75) < 14 && std::abs(c.g - 46) < 14 && std::abs(c.b - 57) < 14;
            if (ink) return soft;
            if (!white) ++soft;
        }
        return -1;  // no outline found
    }
};

TEST_P(PictureSets, TheFramePicksItsSetAndSizesInPointsStayTheSame) {
    EXPECT_EQ(TextureCache::getInstance().getPictureScale(), GetParam().set);
    Texture2D* tex = TextureCache::getInstance().addImage("duihua/qipao_da.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getScale(), GetParam().set);
    // On the big frame this is 520 x 2 = 1040 pixels, and 1040 / 2 = 520 points, so positions and
    // sizes in a layout hold for either set.
    EXPECT_EQ(tex->getPixelsWide(), 520 * GetParam().set);
    EXPECT_EQ(tex->getContentSize(), Size(520, 300)) << "points, whichever set";
    // The whole arctic hall loads from the chosen set, every picture found.
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_BEIJI, false);
    seconds(0.5);
    auto* hall = dynamic_cast<BaseView*>(mainView());
    ASSERT_NE(hall, nullptr);
    auto* body = dynamic_cast<Sprite*>(hall->getUINode()->getChildByName("qie")->getChildByName("shenti"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getTexture()->getScale(), GetParam().set);
    EXPECT_EQ(body->getContentSize(), Size(260, 294)) << "points, whichever set";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// The frames a whole number of pixels to a point, where edges can stay crisp.
class Sharpness : public PictureSets {};

TEST_P(Sharpness, OutlinesAreNoSofterOnTheFrameThanOnTheDesignFrame) {
    // As the layouts scale it: frame pixels to a point.
    const float k = std::min(GetParam().frame.width / 1024, GetParam().frame.height / 768);
    // k is the smaller of the two ratios, so the whole design fits: 2048 / 1024 and 1536 / 768
    // both give 2.
    const int chosen = softEdge(bubbleFrame(k));
    // The design frame's look: the 1x set, one texel to a pixel.
    TextureCache::getInstance().removeAllTextures();
    // The cached textures had to go first, or the bubble might be drawn from the set already
    // loaded.
    TextureCache::getInstance().setPictureScale(1);
    const int design = softEdge(bubbleFrame(1));
    // softEdge gives -1 when it meets no outline, and without these checks a missing bubble would
    // pass the comparison below as the crispest of all.
    ASSERT_GE(chosen, 0);
    ASSERT_GE(design, 0);
    EXPECT_LE(chosen, design);
    if (GetParam().set == 2) {
        // What the 2x set is for: the 1x set stretched twice blurs the edge.
        const int stretched = softEdge(bubbleFrame(k));
        EXPECT_GT(stretched, design);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PictureSets,
                         ::testing::Values(FrameCase{"Design1024x768", {1024, 768}, 1},
                                           FrameCase{"Big2048x1536", {2048, 1536}, 2},
                                           FrameCase{"Wide1280x720", {1280, 720}, 1}),
                         [](const auto& p) { return std::string(p.param.name); });
// The wide frame is not in this list: 1280 by 720 comes to 0.9375 pixels a point, which is no
// whole number.
INSTANTIATE_TEST_SUITE_P(Frames, Sharpness,
                         ::testing::Values(FrameCase{"Design1024x768", {1024, 768}, 1},
                                           FrameCase{"Big2048x1536", {2048, 1536}, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
