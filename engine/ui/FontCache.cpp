#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>

#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache* c = new FontCache();
    return *c;
}

TTF_Font* FontCache::get(const std::string& name, int pixelSize, int outline) {
    if (pixelSize <= 0) return nullptr;
    // Keyed by the resolved file, so a changed asset root finds the new one.
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        AssetLog::getInstance().recordFailure("font", name);
        return nullptr;
    }
    auto key = std::make_tuple(path, pixelSize, outline);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;

    if (!_ttfReady) {
        if (TTF_Init() != 0) {
            AssetLog::getInstance().recordFailure("font", name + " (" + TTF_GetError() + ")");
            return nullptr;
        }
        _ttfReady = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        AssetLog::getInstance().recordFailure("font", name);
    } else {
        // Light hinting keeps the round shapes round at small sizes.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    // A file that would not open is not retried either.
    return _fonts[key] = font;
}

void FontCache::closeAll() {
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
}

}  // namespace engine
