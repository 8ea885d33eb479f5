/*
 * Breaks text into measured lines, draws them into coverage buffers and turns the blend into one
 * texture. Setters that can move or resize text call relayout, which measures at once, while a
 * pure colour change only marks the texture stale. The drawing waits for getTexture, so several
 * setters in a row cost one rasterisation. Layout leaves its result in _lines, _lineWidths and the
 * image size, and rasterise relies on these matching the text, box and _fitted, so a change to
 * them has to go through relayout.
 */
#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/WidgetUtil.h"

namespace engine {

namespace {

// Length in bytes of the UTF-8 sequence starting with byte c.
std::size_t utf8Length(unsigned char c) {
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so "é" (0xC3 0xA9) takes two
    // bytes.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte: step over it alone
}

// Empty pieces are kept: "a\n\nb" gives "a", "" and "b", so blank lines survive, and an empty
// string still gives one piece.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// Room is negative when the text is wider than its box; RIGHT then lets it stick out on the left,
// CENTER on both sides.
int alignOffset(int room, TextHAlignment a) {
    if (a == TextHAlignment::CENTER) return room / 2;
    if (a == TextHAlignment::RIGHT) return room;
    return 0;
}

// Node space has y pointing up, so BOTTOM is 0 and TOP takes all the room. Text 60 high in a box
// of 40 gets -20 for TOP: its upper edge stays at the box's and the excess hangs out below.
float alignOffset(float room, TextVAlignment a) {
    if (a == TextVAlignment::CENTER) return std::floor(room / 2);
    if (a == TextVAlignment::TOP) return room;
    return 0;
}

// Copies the alpha of a rendered line into a coverage buffer at (x, y),
// keeping the larger value where lines touch.
void stamp(TTF_Font* font, const std::string& line, std::vector<uint8_t>& cover, int width, int height, int x,
           int y) {
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return;
    // RGBA32 fixes the byte order on every platform, which is what lets the loop read alpha as the
    // fourth byte.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return;
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int row = 0; row < s->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height) continue;
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
        const uint8_t* src = px + row * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= width) continue;
            uint8_t& dst = cover[static_cast<std::size_t>(ty) * width + tx];
            dst = std::max(dst, src[col * 4 + 3]);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

Label* Label::create(const std::string& text, float fontSize, const std::string& fontPath) {
    return createAutoreleased<Label>(text, fontSize, fontPath);
}

// Defined here, where Texture2D is a complete type; the header only forward-declares it for the
// RefPtr member.
Label::~Label() = default;

// NaN and the infinities become 24; finite sizes are held to 1..512. The test comes first because
// std::clamp would let NaN through.
float Label::saneFontSize(float size) {
    return std::isfinite(size) ? std::clamp(size, 1.0f, kMaxFontSize) : kDefaultFontSize;
}

bool Label::init(const std::string& text, float fontSize, const std::string& fontPath) {
    _text = text;
    _fontSize = saneFontSize(fontSize);
    _fontPath = fontPath.empty() ? kDefaultFont : fontPath;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setFontSize(float size) {
    size = saneFontSize(size);
    if (size == _fontSize) return;
    _fontSize = size;
    relayout();
}

void Label::setFontPath(const std::string& path) {
    if (path == _fontPath) return;
    _fontPath = path;
    relayout();
}

void Label::setTextColor(const Color4B& c) {
    if (c == _textColor) return;
    _textColor = c;
    // Colour leaves every line where it was, so the layout stands and only the pixels are redone.
    _textureDirty = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    width = std::max(0, width);
    if (color == _outlineColor && width == _outlineWidth) return;
    // The ring's width counts in both the wrap width and the image size, so changing it needs a
    // new layout.
    bool sizeChanges = width != _outlineWidth;
    _outlineColor = color;
    _outlineWidth = width;
    if (sizeChanges) relayout();
    else _textureDirty = true;
}

void Label::setDimensions(float width, float height) {
    // Past this the box cannot be drawn anyway; NaN reads as no box.
    width = std::min(std::max(0.0f, width), kMaxBox);
    // Zero has to be the first argument of std::max: a comparison with NaN is false, and then the
    // first one is returned.
    height = std::min(std::max(0.0f, height), kMaxBox);
    if (width == _boxWidth && height == _boxHeight) return;
    _boxWidth = width;
    _boxHeight = height;
    relayout();
}

void Label::setShrinkToFit(bool on) {
    if (on == _shrink) return;
    _shrink = on;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == _hAlign) return;
    _hAlign = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == _vAlign) return;
    _vAlign = a;
    relayout();
}

// Width in pixels at the current _fitted size, without the outline, which callers allow for
// themselves. Empty text, a missing font or a failed measurement count as 0.
int Label::measure(const std::string& s) const {
    TTF_Font* font = FontCache::getInstance().get(_fontPath, static_cast<int>(std::lround(_fitted)));
    int w = 0, h = 0;
    if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Fills each line greedily with words. A paragraph that fits comes back whole, and INT_MAX stands
// for no box, so nothing is measured then.
std::vector<std::string> Label::wrapParagraph(const std::string& para, int maxWidth) const {
    std::vector<std::string> out;
    if (maxWidth == INT_MAX || measure(para) <= maxWidth) return {para};
    std::string line;
    for (const std::string& word : split(para, ' ')) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        // The word starts a new line. One that fits there passes through the letter loop uncut;
        // otherwise its last piece stays in line and the next word may join it.
        if (!line.empty()) out.push_back(line);
        line.clear();
        // A word wider than the box breaks between letters; at least one
        // letter goes on each line so the text always ends.
        for (std::size_t i = 0; i < word.size();) {
            // The cap keeps a sequence cut short at the end of the word from reading past it.
            std::size_t n = std::min(utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
            std::string next = line + word.substr(i, n);
            if (!line.empty() && measure(next) > maxWidth) {
                out.push_back(line);
                line = word.substr(i, n);
            } else {
                line = std::move(next);
            }
            i += n;
        }
    }
    out.push_back(line);
    return out;
}

void Label::layLines() {
    _lines.clear();
    _lineWidths.clear();
    _imageWidth = _imageHeight = 0;
    const int px = static_cast<int>(std::lround(_fitted));
    TTF_Font* font = FontCache::getInstance().get(_fontPath, px);
    const int o = _outlineWidth;
    // Leaves the image size at 0, which rasterise takes as nothing to draw.
    if (!font || _text.empty()) return;
    int maxInner = INT_MAX;
    // An outline as wide as the box would leave no room or less than none; at least 1 keeps the
    // wrap width positive. A box of 200 with an outline of 3 leaves 194.
    if (_boxWidth > 0) maxInner = std::max(1, static_cast<int>(_boxWidth) - 2 * o);
    for (const std::string& para : split(_text, '\n'))
        for (std::string& line : wrapParagraph(para, maxInner)) _lines.push_back(std::move(line));
    int widest = 0;
    for (const std::string& line : _lines) {
        // Kept in step with _lines, because rasterise reads both by the same index.
        _lineWidths.push_back(measure(line));
        widest = std::max(widest, _lineWidths.back());
    }
    int n = static_cast<int>(_lines.size());
    _imageWidth = widest + 2 * o;
    // Skips lie between lines and the last one counts its full height: three lines with skip 30,
    // height 28 and outline 2 give 2 * 30 + 28 + 4 = 92.
    _imageHeight = (n - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font) + 2 * o;
}

// Judges the latest layLines, so that must have run at the current _fitted. Lines are already
// wrapped to the width, which leaves the height and single words to check.
bool Label::fits() const {
    if (_imageHeight > _boxHeight) return false;
    const float room = _boxWidth - 2.0f * _outlineWidth;
    for (const std::string& para : split(_text, '\n'))
        for (const std::string& word : split(para, ' '))
            if (measure(word) > room) return false;  // it would break between letters
    return true;
}

void Label::relayout() {
    _textureDirty = true;
    // Starting again from the full size lets shrunken text grow back once it is shorter or its box
    // larger.
    _fitted = _fontSize;
    layLines();
    // Long words in some languages: smaller letters before broken words.
    if (_shrink && _boxWidth > 0 && _boxHeight > 0)
        while (_fitted > 8 && !fits()) {
            // Stops at 8 or just below even if the text still does not fit: 10.5 goes through 9.5
            // and 8.5 to 7.5.
            _fitted -= 1;
            layLines();
        }

    Size content(static_cast<float>(_imageWidth), static_cast<float>(_imageHeight));
    // Each side of the box that is set replaces the text's own size; a side of 0 keeps it.
    if (_boxWidth > 0) content.width = _boxWidth;
    if (_boxHeight > 0) content.height = _boxHeight;
    float x = static_cast<float>(alignOffset(static_cast<int>(content.width) - _imageWidth, _hAlign));
    float y = _boxHeight > 0 ? alignOffset(content.height - static_cast<float>(_imageHeight), _vAlign) : 0.0f;
    _textRect = Rect(x, y, static_cast<float>(_imageWidth), static_cast<float>(_imageHeight));
    setContentSize(content);
}

void Label::rasterise() {
    // Cleared before anything can fail, so a missing font is not tried again on each draw, only
    // after the next change.
    _textureDirty = false;
    _texture = nullptr;
    if (_imageWidth <= 0 || _imageHeight <= 0) return;
    // On a 2x frame the letters are drawn at twice the size into the same
    // rectangle, so they stay as sharp as the 2x pictures around them.
    const int k = TextureCache::getInstance().getPictureScale();
    const int px = static_cast<int>(std::lround(_fitted * k));
    FontCache& fonts = FontCache::getInstance();
    TTF_Font* fill = fonts.get(_fontPath, px);
    const int o = _outlineWidth * k;
    // Without this second font the letters are still drawn, just with no ring.
    TTF_Font* ring = o > 0 ? fonts.get(_fontPath, px, o) : nullptr;
    if (!fill) return;

    const int w = _imageWidth * k, h = _imageHeight * k;
    const std::size_t count = static_cast<std::size_t>(w) * h;
    std::vector<uint8_t> fillCover(count, 0), ringCover(ring ? count : 0, 0);
    const int inner = w - 2 * o;
    const int skip = TTF_FontLineSkip(fill);
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (_lines[i].empty()) continue;
        int lineWidth = _lineWidths[i] * k;
        // Hinted glyphs at twice the size need not be exactly twice as wide, so the line is
        // measured again to align it properly.
        if (k != 1) TTF_SizeUTF8(fill, _lines[i].c_str(), &lineWidth, nullptr);
        int x = o + alignOffset(inner - lineWidth, _hAlign);
        int y = o + static_cast<int>(i) * skip;
        stamp(fill, _lines[i], fillCover, w, h, x, y);
        // The outlined glyphs come out larger by the outline on every side.
        if (ring) stamp(ring, _lines[i], ringCover, w, h, x - o, y - o);
    }

    Image* img = Image::create(w, h);
    if (!img) return;
    uint8_t* out = img->getData();
    const float ta = _textColor.a / 255.0f, oa = _outlineColor.a / 255.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // The ring shows only through what the letter leaves open. Fill coverage 128 over a full
        // ring, both colours opaque, gives f = 0.502, g = 0.498 and a = 1; red 255 over 75 becomes
        // 165.
        float f = fillCover[i] / 255.0f * ta;
        float g = ring ? ringCover[i] / 255.0f * oa * (1 - f) : 0.0f;
        float a = f + g;
        uint8_t* p = out + i * 4;
        // An uncovered pixel has no colour to work out, and the divisions below would be by zero.
        if (a <= 0) continue;
        // Letters over their ring, colours kept straight (not premultiplied).
        p[0] = static_cast<uint8_t>(std::lround((_textColor.r * f + _outlineColor.r * g) / a));
        p[1] = static_cast<uint8_t>(std::lround((_textColor.g * f + _outlineColor.g * g) / a));
        p[2] = static_cast<uint8_t>(std::lround((_textColor.b * f + _outlineColor.b * g) / a));
        p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    _texture = Texture2D::createWithImage(img);
}

Texture2D* Label::getTexture() {
    if (_textureDirty) rasterise();
    return _texture.get();
}

void Label::draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    Texture2D* tex = getTexture();
    if (!tex) return;
    // The whole texture is stretched over _textRect, which stays in node units whatever scale it
    // was drawn at.
    ui::drawTexturedRect(r, tex, world, _textRect, 0, 0, 1, 1, ui::vertexColor(color, opacity));
}

}  // namespace engine
