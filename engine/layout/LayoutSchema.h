#pragma once
// What a layout file may say. The loader and the build's layout checker share
// this, so a file that passes the build loads without surprises. It needs
// nothing but the JSON library, so the checker can build it on its own.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One step of a node path: the index-th child called name, counting the
// parent's children with that name in the order they were added.
struct LayoutPathStep {
    std::string name;
    int index = 0;
    bool operator==(const LayoutPathStep&) const = default;
};
using LayoutPath = std::vector<LayoutPathStep>;

struct LayoutProblem {
    std::string where;   // e.g. "root/penguin/[2]" or "timeline/tracks[1]"
    std::string reason;
};

// A file a layout names, to be found in the asset tree.
struct LayoutReference {
    enum class Kind { Picture, Particle, Layout, Font };
    Kind kind;
    std::string path;
    std::string where;
};

struct LayoutReport {
    std::vector<LayoutProblem> problems;
    std::vector<LayoutReference> references;
    bool ok() const { return problems.empty(); }
    // "where: reason" of the first problem, "" when there is none.
    std::string firstProblem() const;
};

class LayoutSchema {
public:
    static constexpr int kVersion = 1;
    static constexpr int kFramesPerSecond = 60;
    // A file past these is unreadable, like a malformed one.
    static constexpr std::size_t kMaxBytes = 4 << 20;
    static constexpr int kMaxDepth = 64;

    // Another layout's parsed document, for track paths that reach into a
    // referenced layout; null when it cannot be had.
    using DocumentLookup = std::function<const nlohmann::json*(const std::string& name)>;

    // Checks structure and types; lists every file the layout names.
    static LayoutReport validate(const nlohmann::json& doc, const DocumentLookup& lookup = {});

    // Parses text (comments allowed) within the size and depth limits; on
    // failure returns a discarded value and sets error.
    static nlohmann::json parse(const std::string& text, std::string* error);

    // "a/b/c" -> steps with index 0; "" and "." address the root.
    static LayoutPath parsePath(const std::string& path);
    // Every "id" in the file's tree with the path that reaches it.
    static std::map<std::string, LayoutPath> collectIds(const nlohmann::json& doc);

    // Node kinds the format knows, and the default kind's name.
    static const std::vector<std::string>& kinds();
    static bool isKnownEase(const std::string& name);
    static bool parseColor(const nlohmann::json& v, uint8_t rgb[3]);
    static const char* referenceKindName(LayoutReference::Kind k);
};

}  // namespace engine
