#pragma once
// The layers are made once, on first use, and kept for the whole run: the
// extra reference outlives any scene they are added to. Null if building fails.
#include "engine/base/Ref.h"

template <class T>
T* layerSingleton() {
    static T* layer = [] {
        T* l = engine::createAutoreleased<T>();
        if (l) l->retain();
        return l;
    }();
    return layer;
}
