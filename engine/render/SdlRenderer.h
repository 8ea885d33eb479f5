#pragma once
// The renderer over SDL2's own: textured triangles through SDL_RenderGeometry,
// batched while texture, blend and clip stay the same. Callers pass straight
// alpha; blending happens premultiplied inside. When the window is exactly
// the frame's size the game draws straight onto it; otherwise it draws into
// a frame-sized texture that endFrame() scales onto the window with
// letterboxing. Either way the frame reads back at its own size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/PngReader.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Tries OpenGL, then OpenGL ES 2, then (with a warning) SDL's software
    // renderer. Null when none works.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, int frameWidth, int frameHeight,
                                               bool vsync = false);
    // Call before SDL_CreateWindow: asks for a window of 8-bit colour with
    // no depth or stencil buffer. The game is flat, and on software GL a
    // depth buffer alone doubles the cost of every opaque pixel drawn.
    static void prepareWindowPixels();
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size getTargetSize() const override;
    void clear(const Color4B& c) override;
    void drawTriangles(Texture2D* tex, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    // Leaves out the clear margins of the picture, which would change nothing.
    void drawQuad(Texture2D* tex, const Vec2 corners[4], const Rect& uv, const Color4B& color,
                  BlendMode blend) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void pushTarget(RenderTexture* target) override;
    void popTarget() override;
    void flush() override;
    void releaseUndrawn() override;
    bool uploadNow(Texture2D* tex) override;
    Image* readPixels(RenderTexture* target) override;

    void beginFrame(const Color4B& clearColour);
    // Shows the frame on the window.
    void endFrame();
    // Waits until the driver has drawn every pixel asked for so far, as a
    // present to a real screen does. Without it, frames drawn off screen
    // queue up in a software driver, each holding its memory.
    void waitForFrame();
    // The frame drawn so far or last, at frame size (autoreleased). A frame
    // drawn straight onto the window is sure to be there only until
    // endFrame(): some windows drop their pixels once shown (off-screen ones
    // keep them), so read before endFrame() when it must not miss.
    Image* readFrame() { return readPixels(nullptr); }
    // True while frames go straight onto the window (it has the frame's size
    // and the frame started opaque), false when they go through the texture.
    bool drawsStraightToWindow() const { return _levels.front().texture == nullptr; }
    // Window position (SDL's window coordinates, y down) to a world point.
    Vec2 windowToWorld(int x, int y) const;
    Size getFrameSize() const;
    const std::string& getDriverName() const { return _driver; }
    SDL_Renderer* getSdlRenderer() const { return _sdl; }
    // How many of SDL's programs for video formats went at start.
    int getVideoProgramsDropped() const { return _videoProgramsDropped; }

    // Draws only what changed since the frame still on screen (on by
    // default; MENAGERIE_FULL_REDRAW=1 in the environment turns it off).
    // The pixels come out the same either way.
    void setDamageTracking(bool on);
    bool isDamageTracking() const { return _damageOn; }
    // The next frame is drawn in full.
    void forgetKeptFrame() { _damage.forget(); }
    // Whether the still bottom of the frame may be kept composed in a
    // texture, so that a changed box costs a copy of it plus what is above
    // (on by default; off to compare).
    void setKeepingBottom(bool on) { _keepBottom = on; }
    // The next frame is drawn in full, yet still compared with the last, so
    // the one after it is drawn only where it changed (tests compare the two).
    void drawNextFrameInFull() { _wholeNext = true; }
    // What one more batch is taken to cost, in tenths of a copied pixel,
    // when choosing whether to draw round an opaque picture in pieces: on
    // software GL about 40 us, some 9,000 pixels copied (measured on
    // llvmpipe, two cores, at 1024x768 and 1920x1080 alike). Tests on small
    // frames set 0 to have the pieces drawn.
    void setBatchCost(long long tenths) { _batchCost = tenths; }
    long long getBatchCost() const { return _batchCost; }

    struct Stats {
        unsigned batches = 0;    // SDL_RenderGeometry calls
        unsigned triangles = 0;
        unsigned unblended = 0;  // batches of opaque pixels, drawn with blending off
        unsigned exact = 0;      // batches one texel to a pixel, read without filtering
        unsigned trimmed = 0;    // quads cut down to the picture's visible part
        unsigned damageBoxes = 0;  // rectangles drawn again; 0 with the whole frame
        float redrawn = 1;       // share of the frame's pixels drawn again
        unsigned kept = 0;       // draws at the bottom taken from the kept copy of them
        float keptRedrawn = 0;   // 1 when that copy was made again this frame
        unsigned cut = 0;        // boxes where what lies under an opaque picture was left out
        unsigned late = 0;       // particles drawn once, after the boxes, instead of in each
        // Pixels a frame drawn only where it changed filled, in whole frames'
        // worth, each weighted by what it costs (a copy 1, as for the kept
        // bottom's choice): a figure the machine's load does not move.
        float work = 0;
    };
    // Since the last beginFrame().
    const Stats& getFrameStats() const { return _stats; }
    // Picture pixels sent to the driver since the renderer was made.
    unsigned long long getUploadedPixels() const { return _uploadedPixels; }

private:
    struct Level {
        Texture2D* texture;  // the frame texture, a render texture's, or null: the window
        int w, h;
        std::vector<Rect> clips;  // in target pixels, y down; intersected
    };
    struct Handle;
    SdlRenderer() = default;
    bool init(SDL_Window* window, const char* driver, int w, int h, bool vsync);
    SDL_Texture* textureFor(Texture2D* tex);
    // Uploads columns [x0, x1) and rows [y0, y1) of the texture's picture.
    void uploadPart(Handle* h, Texture2D* tex, int x0, int y0, int x1, int y1);
    // Finds the texels of a picture just uploaded whole that are all opaque.
    void noteCore(Handle* h, Texture2D* tex);
    void clearTarget(Handle* h);
    void detachTarget(Handle* h);
    void onTarget(Handle* h, bool going, const std::function<void()>& act);
    void forget(Handle* h);
    void bindTarget(Texture2D* target);
    bool windowHoldsFrame();
    void applyClip();
    float targetHeight() const;
    static void destroyHandle(void* h);
    // Frees SDL's programs for video formats, which the game never uses
    // (SdlRendererPrograms.cpp); how many went.
    int dropVideoPrograms();
    // Frames drawn only where they changed (SdlRendererDamage.cpp).
    struct Recorded {
        RefPtr<Texture2D> tex;
        int mode;
        bool exact;
        PixelBox clip;  // empty: none
        bool clipped;
        int firstVertex, firstIndex, indexCount;
        PixelBox box;
        PixelBox cover;  // pixels it surely paints over whole (an opaque, upright rectangle)
        int firstEntry, entryCount;  // its quads' boxes in _recBoxes
    };
    void record(Texture2D* tex, int mode, bool exact, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount);
    void dropRecorded();
    void resolveFrame();
    std::vector<FrameDamage::Entry> describeRecorded();
    PixelBox visibleBox(const Handle& h, int firstVertex, int firstIndex) const;
    // The pixels a quad surely paints over whole with opaque texels of its
    // picture; empty when there are none, or it is turned or see-through.
    PixelBox coreBox(const Handle& h, int firstVertex, int firstIndex) const;
    // Draws the recorded [first, last) again inside each box, over the clear
    // colour or, given one, over the same pixels of a frame-sized texture.
    void sendIndices(const Recorded& rec, int from, int to);
    void findLate(const std::vector<PixelBox>& boxes, std::size_t first, std::size_t last);
    void replay(const std::vector<PixelBox>& boxes, bool whole, std::size_t first, std::size_t last,
                SDL_Texture* under);
    // The draws under every change, kept composed in a frame-sized texture
    // (SdlRendererUnder.cpp): how many to keep there this frame, 0 for none,
    // and bringing the copy up to date.
    std::size_t chooseUnder(const std::vector<FrameDamage::Change>& changes, const std::vector<PixelBox>& boxes);
    long long pixelCost(const Recorded& r) const { return pixelCost(r, r.mode); }
    long long pixelCost(const Recorded& r, int mode) const;
    bool updateUnder(std::size_t count, const std::vector<FrameDamage::Entry>& entries);
    // Keeps nothing until a new round of frames has shown what is worth it.
    void forgetUnderChoice();
    void noteTargetChanged(Texture2D* target);
    int measureWindowAge();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::string _driver;
    int _videoProgramsDropped = 0;
    unsigned _frameNumber = 1;  // bumps at each beginFrame()
    int _frameW = 0, _frameH = 0;
    RefPtr<Texture2D> _frame;
    std::vector<Level> _levels;
    std::unordered_set<Handle*> _handles;

    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    PixelBuffer _scratch;  // a picture multiplied by its alpha, for upload
    SDL_Texture* _batchTexture = nullptr;
    Handle* _batchHandle = nullptr;
    int _batchBlend = 0;  // an SDL_BlendMode
    bool _batchExact = false;  // every draw in the batch maps texels 1:1 onto pixels
    bool _clippedAway = false;
    int _checkedW = -1, _checkedH = -1;  // window pixel size last checked
    bool _windowFits = false;  // and whether a whole frame fits on it
    Stats _stats;
    unsigned long long _uploadedPixels = 0;

    bool _damageOn = true;
    bool _recording = false;
    bool _wholeNext = false;
    bool _wasStraight = false;
    int _windowAge = 0;  // frames a present leaves in the window: 1, 2, or 0 unknown
    Color4B _clearColour{0, 0, 0, 255};
    FrameDamage _damage;
    std::vector<Recorded> _recorded;
    std::vector<SDL_Vertex> _recVertices;
    std::vector<int> _recIndices;
    std::vector<PixelBox> _recBoxes;  // each recorded quad's pixel box
    std::vector<char> _late;  // by quad: drawn once after the boxes (findLate)

    SDL_Texture* _under = nullptr;  // the kept bottom draws, composed; made when first wanted
    std::vector<uint64_t> _underKeys;  // the quads it holds, as last drawn
    std::vector<uint64_t> _underNext;  // this frame's, kept to save allocating each frame
    bool _underKnown = false;          // and whether it holds them
    Color4B _underClear{0, 0, 0, 255};
    std::size_t _underCount = 0;     // draws kept there, from the bottom of the list
    struct Tally {
        std::size_t count;  // draws kept
        long long cost;     // what the round's frames would have cost with them
        int frames;         // frames of the round counted
    };
    std::vector<Tally> _underTally;
    int _underRound = 0;             // frames into this round
    bool _keepBottom = true;
    long long _batchCost = 9000 * 10;
    bool _underRemade = false;       // the copy was made again in the last frame it was used
};

}  // namespace engine
