// Drawing only what changed must give the very frames a full redraw gives.
// Each case plays the same changes twice from a fresh tree, once drawn only
// where it changed and once in full, and compares every frame pixel for
// pixel; it also checks that the partial frames really were partial.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/fx/MotionStreak.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr int kFrames = 8;
// Long enough for the renderer to settle on keeping a copy of what stays still.
constexpr int kLongFrames = 70;

// A smooth gradient with see-through edges: blends and filters show any
// pixel drawn twice or missed.
Texture2D* softTexture(int w, int h, uint8_t tint) {
    Image* img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            img->setPixel(x, y, Color4B(static_cast<uint8_t>(x * 255 / w), tint, static_cast<uint8_t>(y * 255 / h),
                                        edge ? 90 : 230));
        }
    return Texture2D::createWithImage(img);
}

// A soft picture inside wide clear margins, as painted animals are: only
// the middle shows.
Texture2D* marginedTexture(int w, int h, int margin) {
    Image* img = Image::create(w, h);
    img->fill(Color4B(0, 0, 0, 0));
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x)
            img->setPixel(x, y, Color4B(230, static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 7), 200));
    return Texture2D::createWithImage(img);
}

// A round body, opaque inside a soft rim, as an animal is: where it is drawn
// nothing under it shows.
Texture2D* bodyTexture(int w, int h) {
    Image* img = Image::create(w, h);
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot((static_cast<float>(x) + 0.5f - cx) / cx, (static_cast<float>(y) + 0.5f - cy) / cy);
            const float a = d < 0.8f ? 1 : d < 1 ? (1 - d) / 0.2f : 0;
            img->setPixel(x, y, Color4B(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(200 - y), 140,
                                        static_cast<uint8_t>(a * 255)));
        }
    return Texture2D::createWithImage(img);
}

struct Stage {
    RefPtr<Node> root;
    Sprite* back = nullptr;
    std::vector<Node*> parts;  // named by the case: parts[0], parts[1], ...
};

// A background, three overlapping pictures and a particle fountain.
Stage buildStage() {
    Stage s;
    Node* root = Node::create();
    s.root = root;
    Image* bg = Image::create(RenderFixture::kW, RenderFixture::kH);
    for (int y = 0; y < RenderFixture::kH; ++y)
        for (int x = 0; x < RenderFixture::kW; ++x)
            bg->setPixel(x, y, Color4B(static_cast<uint8_t>(x * 2), 120, static_cast<uint8_t>(y * 2), 255));
    Sprite* back = Sprite::createWithTexture(Texture2D::createWithImage(bg));
    back->setPosition(RenderFixture::kW / 2.0f, RenderFixture::kH / 2.0f);
    root->addChild(back);
    s.back = back;
    for (int i = 0; i < 3; ++i) {
        Sprite* p = Sprite::createWithTexture(softTexture(20 + 4 * i, 16 + 2 * i, static_cast<uint8_t>(60 * i)));
        p->setPosition(30.0f + 25 * i, 30.0f + 12 * i);
        root->addChild(p, i);
        s.parts.push_back(p);
    }
    return s;
}

ParticleSystem* fountain() {
    ParticleDescription d;
    d.maxParticles = 30;
    d.emissionRate = 40;
    d.life = 0.4f;
    d.startSize = 3;
    d.speed = 60;
    d.angleVar = 40;
    d.startColor = {1, 0.8f, 0.2f, 1};
    ParticleSystem* p = ParticleSystem::createWithDescription(d);
    p->setSeed(7);
    p->setPosition(90, 20);
    return p;
}

// Its children show only inside a window of the frame, as a scrolled list's do.
class Clipped : public Node {
public:
    static Clipped* create() { return createAutoreleased<Clipped>(); }
    void visit(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) override {
        r->pushClip(Rect(20.5f, 25, 50, 30));
        Node::visit(r, world, opacity, color);
        r->popClip();
    }
};

struct Case {
    const char* name;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    // Changes frame k (from 1) makes; the window may be resized too.
    std::function<void(Stage&, int, SDL_Window*)> step;
    bool partial;  // some frame after the first redraws only a part
    int frames = kFrames;
    bool kept = false;  // some frame takes the still bottom from a kept copy
    float mostRedrawn = 1;  // no frame after the second redraws a larger share
    bool cut = false;  // some frame leaves out what lies under an opaque picture
    bool late = false;  // some frame draws particles once, after the boxes
};

// A body breathing over its shadow, seen from the frame's edge or mirrored.
void body(Stage& s, int k, bool mirrored) {
    if (k == 1) {
        Sprite* shadow = Sprite::createWithTexture(softTexture(60, 14, 30));
        shadow->setPosition(64, 70);
        s.root->addChild(shadow, 8, "shadow");
        Sprite* b = Sprite::createWithTexture(bodyTexture(72, 64));
        b->setPosition(64, 48);
        b->setFlippedX(mirrored);
        s.root->addChild(b, 9, "body");
    }
    s.root->getChildByName("body")->setScale(1.0f + 0.017f * static_cast<float>(k % 5), 1.0f + 0.011f * static_cast<float>(k % 3));
}

// The background a little enlarged, so that it is smoothed and costs more
// than a copy of it, and a soft picture over it that stays put: the bottom
// of the list worth keeping.
void stillBottom(Stage& s, int k) {
    if (k != 1) return;
    s.back->setScale(1.03f);
    s.parts[0]->setPosition(70, 50);
    s.parts[0]->setScale(2.5f);
    s.parts[0]->setLocalZOrder(-1);
}

class Damage : public RenderFixture, public ::testing::WithParamInterface<Case> {
protected:
    bool cut = false, late = false;
    std::vector<RefPtr<Image>> play(bool tracked, std::vector<float>* redrawn, bool* kept = nullptr) {
        renderer->setDamageTracking(tracked);
        // The frame is small: pieces round an opaque picture would never pay.
        const long long batchCost = renderer->getBatchCost();
        renderer->setBatchCost(0);
        SDL_SetWindowSize(window, kW, kH);
        Stage s = buildStage();
        std::vector<RefPtr<Image>> frames;
        for (int k = 0; k < GetParam().frames; ++k) {
            if (k > 0) GetParam().step(s, k, window);
            frames.emplace_back(drawFrame(s.root.get()));
            if (redrawn) redrawn->push_back(renderer->getFrameStats().redrawn);
            if (kept) *kept = *kept || renderer->getFrameStats().kept > 0;
            if (tracked) cut = cut || renderer->getFrameStats().cut > 0;
            if (tracked) late = late || renderer->getFrameStats().late > 0;
        }
        SDL_SetWindowSize(window, kW, kH);
        renderer->setBatchCost(batchCost);
        return frames;
    }
};

TEST_P(Damage, FramesMatchTheFullRedraw) {
    std::vector<float> redrawn;
    bool kept = false;
    const std::vector<RefPtr<Image>> tracked = play(true, &redrawn, &kept);
    for (int k = 2; k < GetParam().frames; ++k) EXPECT_LE(redrawn[k], GetParam().mostRedrawn) << "frame " << k;
    const std::vector<RefPtr<Image>> full = play(false, nullptr);
    const int n = GetParam().frames;
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        ASSERT_TRUE(tracked[k] && full[k]);
        int worst = 0;
        for (std::size_t i = 0; i < full[k]->getDataLen(); ++i)
            worst = std::max(worst, std::abs(int(tracked[k]->getData()[i]) - int(full[k]->getData()[i])));
        EXPECT_EQ(worst, 0);
    }
    if (GetParam().cut) {
        EXPECT_TRUE(cut);
    }
    if (GetParam().late) {
        EXPECT_TRUE(late);
    }
    bool partial = false;
    for (int k = 1; k < n; ++k) partial = partial || redrawn[k] < 1;
    EXPECT_EQ(partial, GetParam().partial);
    EXPECT_EQ(kept, GetParam().kept);
}

const Case kCases[] = {
    {"nothing_changes", [](Stage&, int, SDL_Window*) {}, true},
    {"a_drag", [](Stage& s, int k, SDL_Window*) { s.parts[1]->setPosition(40.0f + 3.5f * k, 40.0f - 2.25f * k); },
     true},
    {"opacity_and_colour",
     [](Stage& s, int k, SDL_Window*) {
         s.parts[0]->setOpacity(static_cast<uint8_t>(255 - 30 * k));
         s.parts[2]->setColor(Color3B(255, static_cast<uint8_t>(200 - 20 * k), 255));
     },
     true},
    {"removal_and_order",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 2) s.parts[0]->setLocalZOrder(5);
         if (k == 4) s.parts[1]->removeFromParent();
         if (k == 6) s.parts[2]->setVisible(false);
     },
     true},
    {"particles",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) s.root->addChild(fountain(), 9, "fountain");
         static_cast<ParticleSystem*>(s.root->getChildByName("fountain"))->update(1.0f / 30);
     },
     true},
    {"a_trail",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) s.root->addChild(MotionStreak::create(0.3f, 1, 6, Color3B(250, 250, 200), nullptr), 9, "trail");
         Node* t = s.root->getChildByName("trail");
         t->setPosition(20.0f + 9 * k, 60.0f - 4 * k);
         t->update(1.0f / 30);
     },
     true},
    {"a_picture_repainted",
     [](Stage& s, int k, SDL_Window*) {
         Texture2D* tex = static_cast<Sprite*>(s.parts[2])->getTexture();
         tex->getImage()->fillRect(k, 2, 3, 3, Color4B(255, 255, 255, 255));
         tex->updateRegion(k, 2, k + 3, 5);
     },
     true},
    {"a_clipped_list_scrolls",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) {
             Clipped* c = Clipped::create();
             s.root->addChild(c, 9, "list");
             for (int i = 0; i < 3; ++i) {
                 Sprite* row = Sprite::createWithTexture(softTexture(40, 12, 200));
                 row->setPosition(45, 30.0f + 14 * i);
                 c->addChild(row);
             }
         }
         s.root->getChildByName("list")->setPositionY(-3.0f * k);
     },
     true},
    {"the_whole_tree_zooms", [](Stage& s, int k, SDL_Window*) { s.root->setScale(1.0f + 0.1f * k); }, false},
    {"a_scene_switch",
     [](Stage& s, int k, SDL_Window*) {
         if (k != 3) return;
         Stage other = buildStage();
         other.parts[0]->setPosition(100, 70);
         s = other;
     },
     true},
    {"window_resized",
     [](Stage& s, int k, SDL_Window* w) {
         if (k == 2) SDL_SetWindowSize(w, RenderFixture::kW * 2, RenderFixture::kH * 2);
         if (k == 5) SDL_SetWindowSize(w, RenderFixture::kW, RenderFixture::kH);
         s.parts[1]->setPositionX(40.0f + 2 * k);
     },
     true},
    // Only what shows of a picture with clear margins is drawn again: the
    // margins change no pixel, turned, scaled, mirrored or cut from a sheet.
    {"pictures_with_clear_margins_breathe_and_turn",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) {
             Texture2D* tex = marginedTexture(40, 36, 13);
             Sprite* whole = Sprite::createWithTexture(tex);
             whole->setPosition(40, 50);
             s.root->addChild(whole, 9, "whole");
             Sprite* cut = Sprite::createWithTexture(tex, Rect(4, 2, 30, 30));
             cut->setPosition(95, 40);
             cut->setFlippedX(true);
             s.root->addChild(cut, 9, "cut");
         }
         s.root->getChildByName("whole")->setScale(1.4f + 0.03f * static_cast<float>(k % 3), 1.5f - 0.02f * k);
         s.root->getChildByName("cut")->setRotation(11.0f * k);
         s.root->getChildByName("cut")->setScale(1.2f + 0.05f * k);
     },
     true, kFrames, false, 0.2f},
    {"a_margined_picture_repainted_into_its_margin",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) {
             Sprite* p = Sprite::createWithTexture(marginedTexture(40, 36, 13));
             p->setPosition(60, 45);
             p->setScale(1.7f);
             s.root->addChild(p, 9, "painted");
         }
         auto* p = static_cast<Sprite*>(s.root->getChildByName("painted"));
         p->setPositionX(60.0f + 0.5f * k);
         if (k == 4) {
             // Paint now reaches a corner that was clear: that part shows too.
             p->getTexture()->getImage()->fillRect(1, 1, 4, 4, Color4B(255, 255, 255, 255));
             p->getTexture()->updateRegion(1, 1, 5, 5);
         }
     },
     true},
    // Over a bottom that stays still: the renderer keeps a copy of it.
    {"a_drag_over_a_still_bottom",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         s.parts[2]->setPosition(20.0f + 1.5f * k, 20.0f + (k % 17) * 3.0f);
     },
     true, kLongFrames, true},
    {"particles_over_a_still_bottom",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         if (k == 1) s.root->addChild(fountain(), 9, "fountain");
         static_cast<ParticleSystem*>(s.root->getChildByName("fountain"))->update(1.0f / 30);
     },
     true, kLongFrames, true},
    // Two pictures crossing: where their boxes overlap, the copy must go
    // under both once.
    {"two_pictures_crossing_over_a_still_bottom",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         s.parts[1]->setPosition(30.0f + 1.0f * (k % 23), 40.0f);
         s.parts[2]->setPosition(45.0f, 25.0f + 1.0f * (k % 19));
     },
     true, kLongFrames, true},
    {"the_kept_bottom_changes_now_and_then",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         s.parts[2]->setPositionX(20.0f + 1.5f * k);
         if (k % 20 == 0) s.parts[0]->setOpacity(static_cast<uint8_t>(255 - 2 * k));
         if (k == 45) s.parts[1]->setLocalZOrder(-2);
         if (k == 55) s.parts[1]->removeFromParent();
     },
     true, kLongFrames, true},
    {"the_kept_bottom_starts_changing_every_frame",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         s.parts[2]->setPositionX(20.0f + 1.5f * k);
         if (k >= 35) s.parts[0]->setRotation(2.0f * static_cast<float>(k - 34));
     },
     true, kLongFrames, true},
    {"whole_frames_between_kept_ones",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         s.parts[2]->setPositionX(20.0f + 1.5f * k);
         if (k >= 40 && k < 44) s.root->setScale(1.0f + 0.05f * (k - 39));
     },
     true, kLongFrames, true},
    {"a_scene_switch_under_a_kept_bottom",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         s.parts[2]->setPositionX(20.0f + 1.5f * k);
         if (k != 40) return;
         Stage other = buildStage();
         other.back->setScale(1.04f);
         other.parts[0]->setPosition(100, 70);
         s = other;
     },
     true, kLongFrames, true},
    {"the_window_resized_under_a_kept_bottom",
     [](Stage& s, int k, SDL_Window* w) {
         stillBottom(s, k);
         s.parts[2]->setPositionX(20.0f + 1.5f * k);
         if (k == 40) SDL_SetWindowSize(w, RenderFixture::kW * 2, RenderFixture::kH * 2);
         if (k == 50) SDL_SetWindowSize(w, RenderFixture::kW, RenderFixture::kH);
     },
     true, kLongFrames, true},
    // Where an opaque picture is drawn, what is under it is left out: a body
    // breathing, a part moving over it and inside it, and the same body seen
    // through, or turned, which hides nothing.
    {"a_body_breathes_under_a_moving_part",
     [](Stage& s, int k, SDL_Window*) {
         body(s, k, false);
         s.parts[1]->setLocalZOrder(10);
         s.parts[1]->setPosition(40.0f + 4.0f * k, 44.0f + 1.5f * k);
     },
     true, kFrames, false, 1, true},
    {"a_part_moves_inside_a_still_mirrored_body",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) body(s, 1, true);
         s.parts[2]->setLocalZOrder(10);
         s.parts[2]->setScale(0.5f);
         s.parts[2]->setPosition(58.0f + 1.5f * k, 46.0f + 0.5f * k);
     },
     true, kFrames, false, 1, true},
    {"a_body_seen_through_or_turned_hides_nothing",
     [](Stage& s, int k, SDL_Window*) {
         body(s, k, false);
         Node* b = s.root->getChildByName("body");
         if (k < 4) b->setOpacity(static_cast<uint8_t>(250 - k));
         else b->setRotation(3.0f * static_cast<float>(k));
         s.parts[1]->setLocalZOrder(10);
         s.parts[1]->setPosition(40.0f + 4.0f * k, 44.0f);
     },
     true},
    {"a_body_breathes_over_a_still_bottom",
     [](Stage& s, int k, SDL_Window*) {
         stillBottom(s, k);
         body(s, k, k % 2 == 0);
         s.parts[2]->setLocalZOrder(10);
         s.parts[2]->setPosition(50.0f + 0.7f * static_cast<float>(k % 30), 40.0f);
     },
     true, kLongFrames, true, 1, true},
    // Particles under a picture that moves through them, and crossing one
    // another: only those with nothing over them are drawn after the boxes.
    {"particles_under_a_moving_picture",
     [](Stage& s, int k, SDL_Window*) {
         if (k == 1) {
             s.root->addChild(fountain(), 9, "fountain");
             ParticleSystem* wide = fountain();
             wide->setPosition(40, 60);
             s.root->addChild(wide, 9, "wide");
         }
         static_cast<ParticleSystem*>(s.root->getChildByName("fountain"))->update(1.0f / 30);
         static_cast<ParticleSystem*>(s.root->getChildByName("wide"))->update(1.0f / 30);
         s.parts[2]->setLocalZOrder(10);
         s.parts[2]->setPosition(60.0f + 4.0f * static_cast<float>(k % 9), 30.0f + 2.0f * static_cast<float>(k % 7));
     },
     true, 24, false, 1, false, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, Damage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::testing
