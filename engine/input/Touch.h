#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger (or the mouse) from press to release; locations in world space.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& p) : _id(id), _start(p), _prev(p), _point(p) {}
    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prev; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _point - _prev; }
    void moveTo(const Vec2& p) {
        _prev = _point;
        _point = p;
    }

private:
    int _id;
    Vec2 _start, _prev, _point;
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : _type(t) {}
    Type getType() const { return _type; }

private:
    Type _type;
};

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,  // escape, backspace and the platform back button
    KEY_ESCAPE = 6,
    KEY_SPACE = 32,
    KEY_ENTER = 35,
    KEY_F11 = 111,
};

}  // namespace engine
