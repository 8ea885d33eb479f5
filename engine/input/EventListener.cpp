/*
 * Creates the two listener kinds as autoreleased objects, which a caller must register or retain
 * to keep, and answers whether a touch is claimed.
 */
#include "engine/input/EventListener.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* t) const {
    // Compares the object, not the touch id, so a new press reusing an id doesn't match an old
    // claim.
    return std::find(_claimed.begin(), _claimed.end(), t) != _claimed.end();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

}  // namespace engine
