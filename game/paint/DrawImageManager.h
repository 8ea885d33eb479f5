#pragma once
// The painter's state: the areas of the current step, the pictures painted
// on and copied from (kept by path for the whole run), and the brush.
#include <string>
#include <vector>

#include "engine/engine.h"

enum DRAWTYPE : int { DRAWTYPE_COPY = 0 };  // the pattern's pixel replaces the sprite's

// One area of a step, in the sprite's pixels (bounds inclusive). A circle
// area paints only what lies strictly inside the brush around its centre.
struct DrawRect {
    int left = 0, right = 0, bottom = 0, top = 0;
    int centreX = 0, centreY = 0;
    bool circle = false;
};

// A picture by the path it came from. The image is ours (one reference);
// a picture of the 2x set has two pixels to a point of the sprite.
struct DrawImageIcon {
    std::string path;
    engine::Image* image = nullptr;
    float scale = 1;
};

class DrawImageManager {
public:
    virtual ~DrawImageManager() = default;

    virtual engine::Image* getInitImage() { return _initImage; }
    virtual void setInitImage(engine::Image* i) { _initImage = i; }
    virtual engine::Image* getDrawImage() { return _drawImage; }
    virtual void setDrawImage(engine::Image* i) { _drawImage = i; }
    virtual bool getIsAuto() { return _auto; }
    virtual void setIsAuto(bool a) { _auto = a; }
    virtual int getRadius() { return _radius; }
    virtual void setRadius(int r) { _radius = r; }
    virtual DRAWTYPE getDrawType() { return _drawType; }
    virtual void setDrawType(DRAWTYPE t) { _drawType = t; }
    virtual int getDrawLockNum() { return _lockNum; }
    virtual void setDrawLockNum(int n) { _lockNum = n; }

protected:
    std::vector<DrawRect> _areas;
    std::vector<DrawImageIcon> _targets;  // painted on
    std::vector<DrawImageIcon> _sources;  // copied from
    bool _changed = false;
    engine::Vec2 _lastPoint;  // world space

private:
    engine::Image* _initImage = nullptr;  // held by the target cache
    engine::Image* _drawImage = nullptr;  // held by the source cache
    bool _auto = false;
    int _radius = 0;
    DRAWTYPE _drawType = DRAWTYPE_COPY;
    int _lockNum = 0;
};
