#pragma once
// A line or a few lines of text in the game's round font, drawn like a
// sprite. The text is rasterised once into a texture and again only when the
// text, the font, the size, the colours or the box change.
#include <string>
#include <vector>

#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static constexpr const char* kDefaultFont = "fonts/menagerie.ttf";
    // Sizes past these are held at them: a text box or a glyph this big is
    // already beyond any screen.
    static constexpr float kMaxBox = 16384;
    static constexpr float kMaxFontSize = 512;
    static constexpr float kDefaultFontSize = 24;

    static Label* create(const std::string& text, float fontSize, const std::string& fontPath = kDefaultFont);
    ~Label() override;
    bool init(const std::string& text, float fontSize, const std::string& fontPath);
    const char* getClassName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontPath(const std::string& path);
    const std::string& getFontPath() const { return _fontPath; }

    // The colour of the letters; the node colour and opacity tint it further.
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return _textColor; }
    // A ring of `width` pixels around every letter.
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(_outlineColor, 0); }
    int getOutlineWidth() const { return _outlineWidth; }
    const Color4B& getOutlineColor() const { return _outlineColor; }

    // A box to lay the text out in: lines wrap at its width; a height of 0
    // takes the height of the text. Size::ZERO removes the box.
    void setDimensions(float width, float height);
    Size getDimensions() const { return {_boxWidth, _boxHeight}; }
    // With a box of both width and height: the letters get smaller, a point
    // at a time, until every line fits the box and no word has to break.
    void setShrinkToFit(bool on);
    bool getShrinkToFit() const { return _shrink; }
    // The size the letters are drawn at (the font size unless shrunk).
    float getFittedFontSize() const { return _fitted; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        setHorizontalAlignment(h);
        setVerticalAlignment(v);
    }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // The lines as laid out (after wrapping).
    const std::vector<std::string>& getLines() const { return _lines; }
    // Where the text picture sits in the label, node space.
    Rect getTextRect() const { return _textRect; }
    // The rasterised text; null for empty text or a missing font.
    Texture2D* getTexture();

    void draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

private:
    static float saneFontSize(float size);
    void relayout();
    void layLines();
    bool fits() const;
    void rasterise();
    std::vector<std::string> wrapParagraph(const std::string& para, int maxWidth) const;
    int measure(const std::string& s) const;

    std::string _text, _fontPath;
    float _fontSize = 0, _fitted = 0;
    bool _shrink = false;
    Color4B _textColor{255, 255, 255, 255};
    Color4B _outlineColor{75, 46, 57, 255};
    int _outlineWidth = 0;
    float _boxWidth = 0, _boxHeight = 0;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;

    std::vector<std::string> _lines;
    std::vector<int> _lineWidths;
    int _imageWidth = 0, _imageHeight = 0;
    Rect _textRect;
    RefPtr<Texture2D> _texture;
    bool _textureDirty = true;
};

}  // namespace engine
