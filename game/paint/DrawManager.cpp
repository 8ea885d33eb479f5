#include "paint/DrawManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace engine;

namespace {

// The pixel a point lies in.
int pixel(float v) {
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i));
}

// The file's pixels as read once for its texture (null when unreadable),
// and its pixels per point.
Image* filePixels(const std::string& path, float* scale = nullptr) {
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    if (scale) *scale = tex ? tex->getScale() : 1;
    return tex ? tex->getImage() : nullptr;
}

// An unreadable file gives an empty picture, every pixel of which is skipped.
Image* copyOf(Image* file) {
    auto* img = new Image();
    if (file) {
        img->initWithSize(file->getWidth(), file->getHeight());
        std::memcpy(img->getData(), file->getData(), file->getDataLen());
    }
    return img;
}

}  // namespace

DrawManager* DrawManager::getInstance() {
    static DrawManager* instance = new DrawManager();
    return instance;
}

Image* DrawManager::getInitImageIcon(const std::string& path) {
    return targetIcon(path).image;
}

DrawImageIcon& DrawManager::targetIcon(const std::string& path) {
    for (DrawImageIcon& icon : _targets)
        if (icon.path == path) return icon;
    // Ours to paint on: a copy, so the file's own texture stays as drawn.
    float scale = 1;
    Image* file = filePixels(path, &scale);
    _targets.push_back({path, copyOf(file), scale});
    return _targets.back();
}

Image* DrawManager::getDrawImageIcon(const std::string& path) {
    for (const DrawImageIcon& icon : _sources)
        if (icon.path == path) return icon.image;
    // Only read: the file's pixels as the texture cache holds them, kept.
    Image* file = filePixels(path);
    if (file) {
        file->retain();
    } else {
        file = new Image();
    }
    _sources.push_back({path, file});
    return file;
}

void DrawManager::onDrawBegan(Vec2 worldPoint) { _lastPoint = worldPoint; }

void DrawManager::drawImage(Sprite* sprite, Vec2 worldPoint, const std::string& target, const std::string& source,
                            DRAWTYPE type, int radius, bool interpolate) {
    if (!sprite) return;
    setIsAuto(interpolate);
    setRadius(radius);
    setDrawType(type);
    const DrawImageIcon& icon = targetIcon(target);
    setInitImage(icon.image);
    setDrawImage(getDrawImageIcon(source));
    // Points of the sprite to pixels of its picture (two to one for the 2x set).
    _pixelsPerPoint = icon.scale;
    // What is still unseen on another sprite or picture shows there first.
    if (_pending && (_pending.get() != sprite || _pendingImage != getInitImage())) refresh();

    _areas.clear();
    addAreas(sprite->convertToNodeSpace(_lastPoint) * _pixelsPerPoint,
             sprite->convertToNodeSpace(worldPoint) * _pixelsPerPoint);
    _lastPoint = worldPoint;
    if (getDrawType() == DRAWTYPE_COPY) copyPixels();
    _areas.clear();

    if (_changed) {
        _pending = RefPtr<Sprite>(sprite);
        _pendingImage = getInitImage();
        _pendingScale = _pixelsPerPoint;
    }
    setDrawLockNum(getDrawLockNum() + 1);
    if (_changed && getDrawLockNum() > 2) {
        setDrawLockNum(0);
        refresh();
    }
}

void DrawManager::onDrawEnd() {
    // The last steps of a stroke are seen when the finger lifts, not at the
    // next stroke.
    if (_pending) refresh();
}

int DrawManager::pixelRadius() { return static_cast<int>(std::lround(getRadius() * _pixelsPerPoint)); }

void DrawManager::addAreas(Vec2 from, Vec2 to) {
    const int r = pixelRadius();
    const int cx = pixel(to.x), cy = pixel(to.y);
    _areas.push_back({cx - r, cx + r, cy - r, cy + r, cx, cy, true});
    if (!getIsAuto()) return;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const int nx = std::abs(static_cast<int>(dx)), ny = std::abs(static_cast<int>(dy));
    const int b = static_cast<int>(std::lround(bandHalf(getDrawType()) * _pixelsPerPoint));
    if (ny < nx) {
        // Mostly sideways: upright bands, one a column. dx is at least 1 here.
        const float slope = dy / dx;
        for (int i = 0; i <= nx; ++i) {
            const float s = dx > 0 ? static_cast<float>(i) : -static_cast<float>(i);
            const int px = pixel(from.x + s), py = pixel(from.y + slope * s);
            _areas.push_back({px - b, px + b, py - r, py + r, px, py, false});
        }
    } else {
        // Mostly up or down (a move straight up has no sideways part at all,
        // and a move of under a pixel is the one band at the start).
        for (int i = 0; i <= ny; ++i) {
            const float s = dy > 0 ? static_cast<float>(i) : -static_cast<float>(i);
            const float x = i == 0 ? from.x : from.x + s * dx / dy;
            const int px = pixel(x), py = pixel(from.y + s);
            _areas.push_back({px - r, px + r, py - b, py + b, px, py, false});
        }
    }
}

void DrawManager::copyPixels() {
    _changed = false;
    Image* to = getInitImage();
    Image* from = getDrawImage();
    if (!to || !from) return;
    const DrawBox box = _pass.copy(_areas, pixelRadius(), to, from);
    _changed = !box.empty();
    _unseen.add(box);
}

void DrawManager::refresh() {
    RefPtr<Sprite> sprite = _pending;
    Image* img = _pendingImage;
    _pending = RefPtr<Sprite>();
    _pendingImage = nullptr;
    if (!sprite || !img || img->getWidth() <= 0) return;
    Texture2D* tex = sprite->getTexture();
    if (tex && tex->getImage() == img) {
        tex->updateRegion(_unseen.x0, _unseen.y0, _unseen.x1, _unseen.y1);
    } else if (Texture2D* fresh = Texture2D::createWithImage(img)) {
        fresh->setScale(_pendingScale);  // the sprite keeps its size in points
        sprite->setTexture(fresh);
    }
    _unseen = DrawBox();
}

void DrawManager::clearDrawImage(const std::string& path) {
    for (DrawImageIcon& icon : _targets) {
        if (icon.path != path) continue;
        // A new picture: a sprite still showing the old painting keeps it
        // whole until it is given the file again or painted on afresh.
        if (_pendingImage == icon.image) {
            _pending = RefPtr<Sprite>();
            _pendingImage = nullptr;
            _unseen = DrawBox();
        }
        if (getInitImage() == icon.image) setInitImage(nullptr);
        icon.image->release();
        icon.image = copyOf(filePixels(path, &icon.scale));
    }
}

void DrawManager::reset() {
    for (auto* cache : {&_targets, &_sources})
        for (DrawImageIcon& icon : *cache) icon.image->release();
    _targets.clear();
    _sources.clear();
    _areas.clear();
    _pending = RefPtr<Sprite>();
    _pendingImage = nullptr;
    _pendingScale = _pixelsPerPoint = 1;
    _unseen = DrawBox();
    _changed = false;
    _lastPoint = Vec2();
    setInitImage(nullptr);
    setDrawImage(nullptr);
    setIsAuto(false);
    setRadius(0);
    setDrawType(DRAWTYPE_COPY);
    setDrawLockNum(0);
}
