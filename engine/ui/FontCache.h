#pragma once
// Open TrueType fonts, one per (file, pixel size, outline width). Fonts stay
// open for the life of the game: there are only a handful of sizes in use.
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static FontCache& getInstance();
    // Resolves the name through FileUtils. Null when the file is missing or
    // unreadable; that is recorded in AssetLog once and not retried.
    TTF_Font* get(const std::string& name, int pixelSize, int outline = 0);
    std::size_t size() const { return _fonts.size(); }
    void closeAll();

private:
    FontCache() = default;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
    bool _ttfReady = false;
};

}  // namespace engine
