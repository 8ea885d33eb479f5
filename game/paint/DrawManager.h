#pragma once
// Paints on a sprite's own pixels: wherever the brush passes, the pixels of a
// pattern picture are copied into the picture the sprite shows. Between two
// finger positions the brush is carried along in bands so fast strokes leave
// no gaps. The painted pictures stay, by path, until clearDrawImage().
#include <string>
#include <vector>

#include "paint/DrawImageManager.h"
#include "paint/DrawPass.h"

class DrawManager : public DrawImageManager {
public:
    static DrawManager* getInstance();

    void onDrawBegan(engine::Vec2 worldPoint);
    // One step of a stroke, from the last point to this one (world space).
    void drawImage(engine::Sprite* sprite, engine::Vec2 worldPoint, const std::string& target,
                   const std::string& source, DRAWTYPE type, int radius, bool interpolate);
    // Shows what the last steps painted.
    void onDrawEnd();
    // Every painted picture of the path starts again from the file.
    void clearDrawImage(const std::string& path);

    engine::Image* getInitImageIcon(const std::string& path);
    engine::Image* getDrawImageIcon(const std::string& path);
    // Forgets every picture and the brush: a new run (tests).
    void reset();

    // The band half-thickness for a type, in points: copying overlaps its
    // bands a little.
    static int bandHalf(DRAWTYPE type) { return type == DRAWTYPE_COPY ? 5 : 0; }

private:
    DrawManager() = default;
    DrawImageIcon& targetIcon(const std::string& path);
    int pixelRadius();
    void addAreas(engine::Vec2 from, engine::Vec2 to);
    void copyPixels();
    // Gives the pending sprite what it has not shown yet.
    void refresh();

    DrawPass _pass;
    // What changed since the sprite last got its picture, and the sprite.
    DrawBox _unseen;
    engine::RefPtr<engine::Sprite> _pending;
    engine::Image* _pendingImage = nullptr;
    float _pendingScale = 1, _pixelsPerPoint = 1;
};
