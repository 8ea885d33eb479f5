// The exhibition hall played from launch by touches alone: six stickers
// dragged out of the list, moved, turned round, resized and re-layered, a
// backdrop, the camera zoomed, the photo taken and kept; the picture in the
// pictures folder shows those stickers, and neither the camera's controls nor
// the stage's camera button.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "ExhibitionFixture.h"
#include "host/DesktopHost.h"
#include "platform/PrintScreenView.h"

using namespace gametest;
namespace fs = std::filesystem;

namespace {

class ExhibitionPlay : public Exhibition {
protected:
    void SetUp() override {
        started = std::chrono::steady_clock::now();
        // The desktop host keeps photos in the grown-up's pictures folder:
        // here, one of the test's own.
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) savedXdg = old;
        pictures = fs::temp_directory_path() / ("menagerie-exhibition-" + std::to_string(::getpid()));
        fs::remove_all(pictures);
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        Exhibition::SetUp();
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(pictures);
        if (savedXdg) ::setenv("XDG_PICTURES_DIR", savedXdg->c_str(), 1);
        else ::unsetenv("XDG_PICTURES_DIR");
        Exhibition::TearDown();
    }
    void enterHall() override {
        DesktopHostOptions options;
        options.interactive = false;
        host = std::make_unique<DesktopHost>(options);
        host->install();
        MapView* map = walkToTheMap();
        ASSERT_NE(map, nullptr);
        Node* show = building(map, 6);
        ASSERT_NE(show, nullptr) << "the map has the exhibition building";
        tap(centreOf(show));
        hall = waitFor<ZhanShiView>(5);
        ASSERT_NE(hall, nullptr) << "the exhibition building leads to the stage";
        seconds(0.5);
    }
    std::vector<fs::path> photos() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pictures / "Menagerie", ec)) out.push_back(e.path());
        return out;
    }
    // Opens the frame on a sticker by touching a point of it that no other
    // sticker covers; false when there is none.
    bool openFrameOn(Node* s) {
        const Rect box = NodePath::worldBoundingBox(s);
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (float fx : {0.5f, 0.3f, 0.7f}) {
                const Vec2 p(box.getMinX() + box.size.width * fx, box.getMinY() + box.size.height * fy);
                if (onAFrameButton(p)) continue;  // that would press it
                tap(p);
                if (frame() && frame()->getZhuangShi() == s) return true;
            }
        return false;
    }
    bool onAFrameButton(const Vec2& p) {
        if (!frame()) return false;
        for (Node* b : frame()->getUINode()->getChildren())
            if (NodePath::worldBoundingBox(b).containsPoint(p)) return true;
        return false;
    }
    Image* render() { return frameImage(); }
    static int diff(const Image* a, const Image* b, int x, int y) {
        const uint8_t* p = a->getData() + (static_cast<std::size_t>(y) * a->getWidth() + x) * 4;
        const uint8_t* q = b->getData() + (static_cast<std::size_t>(y) * b->getWidth() + x) * 4;
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - q[c]));
        return d;
    }
    // Of the pixels where `with` and `without` differ clearly, the share at
    // which the photo looks like `with`.
    static double showing(const Image* photo, const Image* with, const Image* without, const Rect& area) {
        int mask = 0, like = 0;
        for (int y = std::max(0, static_cast<int>(area.getMinY())); y < std::min(768, static_cast<int>(area.getMaxY())); ++y)
            for (int x = std::max(0, static_cast<int>(area.getMinX())); x < std::min(1024, static_cast<int>(area.getMaxX())); ++x) {
                if (diff(with, without, x, y) <= 60) continue;
                ++mask;
                like += diff(photo, with, x, y) < diff(photo, without, x, y);
            }
        return mask ? static_cast<double>(like) / mask : 0;
    }
    // Screen boxes (world, y up) as image rows (y down).
    static Rect rows(const Rect& world) {
        return Rect(world.getMinX(), 768 - world.getMaxY(), world.size.width, world.size.height);
    }

    fs::path pictures;
    std::optional<std::string> savedXdg;
    std::unique_ptr<DesktopHost> host;
    std::chrono::steady_clock::time_point started;
};

TEST_F(ExhibitionPlay, FromLaunchStickersBackdropZoomAndThePhotoInThePicturesFolder) {
    // Six animals out of the list, each where the finger lets go.
    const std::vector<std::pair<int, Vec2>> placing = {
        {1, {480, 470}}, {7, {650, 470}}, {9, {740, 270}}, {12, {560, 250}}, {5, {430, 580}}, {14, {730, 610}}};
    for (const auto& [n, at] : placing) {
        ASSERT_NO_FATAL_FAILURE(dragOut(n, at));
        ASSERT_FALSE(stickers().empty());
        EXPECT_EQ(stickers().back()->getTag(), n);
        EXPECT_EQ(stickers().back()->getPosition(), stage()->convertToNodeSpace(at));
    }
    ASSERT_EQ(stickers().size(), placing.size());
    const auto played = effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "hecai.mp3"), played.end()) << "the show opened with applause";
    shot("exhibition-play-placed");
    auto byTag = [&](int n) { return stage()->getChildByTag(n); };

    // The lion goes a little left and down; the frame goes with it.
    Node* lion = byTag(7);
    const Vec2 lionWas = lion->getPosition();
    ASSERT_TRUE(openFrameOn(lion));
    const Vec2 grip = centreOf(lion);
    drag(grip, grip + Vec2(-30, -40));
    EXPECT_EQ(lion->getPosition(), lionWas + Vec2(-30, -40));
    EXPECT_EQ(frame()->getZhuangShi(), lion);
    pressButton("fangda");
    pressButton("fangda");
    EXPECT_FLOAT_EQ(lion->getScaleX(), 1.2f);
    // The panda looks the other way; the penguin gets smaller.
    ASSERT_TRUE(openFrameOn(byTag(9)));
    pressButton("fanzhuan");
    EXPECT_FLOAT_EQ(byTag(9)->getScaleX(), -1);
    ASSERT_TRUE(openFrameOn(byTag(12)));
    pressButton("suoxiao");
    EXPECT_FLOAT_EQ(byTag(12)->getScaleY(), 0.9f);
    // The giraffe, placed first, goes over everything; the peacock under it all.
    ASSERT_TRUE(openFrameOn(byTag(1)));
    pressButton("dingceng");
    ASSERT_TRUE(openFrameOn(byTag(5)));
    pressButton("diceng");
    EXPECT_EQ(drawOrder(), (std::vector<int>{5, 7, 9, 12, 14, 1}));
    // The girl turns round to face the animals.
    tap(centreOf(hall->getUINode()->getChildByName("girl")));
    EXPECT_LT(hall->getUINode()->getChildByName("girl")->getScaleX(), 0);

    // Twinkling stars behind it all.
    tap(centreOf(trayTool("lizi", 2)));
    seconds(2);
    ASSERT_EQ(backdrops().size(), 1u);

    // The camera, zoomed a little.
    tap(centreOf(trayTool("zhaoxiang")));
    seconds(0.3);
    ASSERT_NE(camera(), nullptr);
    EXPECT_EQ(frame(), nullptr) << "the camera closed the frame";
    Node* knob = cameraNode("dian");
    drag(centreOf(knob), camera()->getUINode()->convertToWorldSpace(Vec2(380, 70)));
    const float z = (380 - 233) / 560.0f * 0.4f;
    EXPECT_NEAR(hall->getUINode()->getScale(), 1 + z, 1e-5);
    shot("exhibition-play-camera");

    // What the photo must show: each sticker's own pixels, found by drawing
    // the stage with and without it; and what it must not: the camera's
    // controls and the stage's camera button that opens them.
    Node* cameraButton = hall->getUINode()->getChildByName("zhaoxiang");
    ASSERT_NE(cameraButton, nullptr);
    ASSERT_TRUE(cameraButton->isVisible()) << "the stage's camera button shows under the open camera";
    camera()->setVisible(false);
    RefPtr<Image> withButton(render());
    cameraButton->setVisible(false);
    RefPtr<Image> with(render());
    std::map<int, RefPtr<Image>> without;
    for (Node* s : stickers()) {
        s->setVisible(false);
        without[s->getTag()] = render();
        s->setVisible(true);
    }
    cameraButton->setVisible(true);
    camera()->setVisible(true);
    RefPtr<Image> withCamera(render());
    std::map<int, Rect> boxes;
    for (Node* s : stickers()) boxes[s->getTag()] = rows(NodePath::worldBoundingBox(s));
    const Rect shutterBox = rows(NodePath::worldBoundingBox(cameraNode("save")));
    const Rect buttonBox = rows(NodePath::worldBoundingBox(cameraButton));

    tap(centreOf(cameraNode("save")));
    PrintScreenView* panel = childView<PrintScreenView>(UiLayer::getInstance());
    ASSERT_NE(panel, nullptr) << "the shutter opens the photo panel";
    EXPECT_TRUE(camera()->isVisible()) << "the camera is back after the shot";
    EXPECT_TRUE(cameraButton->isVisible()) << "and so is the stage's camera button";
    seconds(0.6);
    shot("exhibition-play-panel");
    tap(centreOf(panel->getUINode()->getChildByName("photo")));
    seconds(0.6);
    const std::vector<fs::path> kept = photos();
    ASSERT_EQ(kept.size(), 1u) << "one photo in " << (pictures / "Menagerie");
    EXPECT_EQ(kept[0].extension(), ".png");
    RefPtr<Image> photo(Image::createWithFile(kept[0].string()));
    ASSERT_NE(photo.get(), nullptr);
    ASSERT_EQ(photo->getWidth(), 1024);
    ASSERT_EQ(photo->getHeight(), 768);
    for (const auto& [tag, box] : boxes)
        EXPECT_GT(showing(photo.get(), with.get(), without[tag].get(), box), 0.9) << "sticker " << tag;
    EXPECT_LT(showing(photo.get(), withCamera.get(), withButton.get(), shutterBox), 0.1) << "the shutter is in the photo";
    EXPECT_LT(showing(photo.get(), withButton.get(), with.get(), buttonBox), 0.1) << "the camera button is in the photo";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();

    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("virtual_seconds", std::to_string(clock->now()));
    RecordProperty("real_seconds", std::to_string(real));
    std::cout << "[ timing ] " << testName() << ": " << clock->now() << " s of game time in " << real << " s\n";
    if (const char* dir = std::getenv("MENAGERIE_SHOTS")) fs::copy_file(kept[0], fs::path(dir) / "exhibition-photo.png",
                                                                          fs::copy_options::overwrite_existing);
}

}  // namespace
