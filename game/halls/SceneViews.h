#pragma once
// The one list of which view each scene builds.
#include <optional>
#include <vector>

#include "app/SceneId.h"
#include "engine/engine.h"

class SceneViews {
public:
    using Factory = engine::Node* (*)();
    struct Entry {
        CURRENTSCENE scene;
        const char* viewClass;
        Factory create;
    };
    static const std::vector<Entry>& all();
    // The scene's new view, autoreleased; null for a scene without one or a
    // view that could not be built.
    static engine::Node* create(CURRENTSCENE scene);

    // A test puts a view of its own in place of one scene's for as long as
    // this lives; nothing is left behind for the next test.
    class StandIn {
    public:
        StandIn(CURRENTSCENE scene, Factory factory);
        ~StandIn();
        StandIn(const StandIn&) = delete;
        StandIn& operator=(const StandIn&) = delete;

    private:
        CURRENTSCENE _scene;
        std::optional<Factory> _previous;  // an outer stand-in
    };
    static void clearStandIns();
};
