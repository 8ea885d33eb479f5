#pragma once
// Loads layout files (JSON text named "*.csb", see docs/layouts.md) into node
// trees and their timelines. Files are parsed and checked once and kept until
// the Director purges cached data.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"

namespace engine {

class LayoutTimeline;
class Node;
class TimelineAction;

class LayoutReader {
public:
    // What a kind's factory is told besides its own node's description.
    struct BuildContext {
        std::string file;   // the layout being built
        std::string where;  // the node's place in it, for messages
    };
    // Makes the node of one kind, autoreleased, with the kind's own keys
    // applied; the reader then sets the keys every node has and adds the
    // children. Null means it could not, and the reader puts a plain node of
    // the stated size in its place.
    using KindFactory = std::function<Node*(const nlohmann::json& desc, const BuildContext& ctx)>;

    // The tree, autoreleased; null, and one AssetLog entry, when the file is
    // missing or malformed.
    static Node* load(const std::string& name);
    // The file's timeline (empty when it has none), owned by the cache; null,
    // and one AssetLog entry, when the file is missing or malformed.
    static LayoutTimeline* loadTimeline(const std::string& name);
    // The file's design size; zero when it cannot be loaded.
    static Size getDesignSize(const std::string& name);
    // A timeline action for the file, from frame 0; null when it cannot be loaded.
    static TimelineAction* createTimelineAction(const std::string& name, bool loop);

    // Kinds other than "node" and "layout" are built by factories; an
    // empty factory takes the kind away again.
    static void registerKind(const std::string& kind, KindFactory factory);
    static bool hasKind(const std::string& kind);
    // The factory now registered for a kind (empty when none), so a caller
    // that swaps one in can put the old one back.
    static KindFactory kindFactory(const std::string& kind);

    // Drops every parsed file (also hooked into Director::purgeCachedData).
    static void purgeCache();
};

}  // namespace engine
