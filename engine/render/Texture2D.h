#pragma once
// A picture ready to draw. It uploads its pixels to the renderer on first use
// and again after updateWithImage(). A picture from a file is read at its
// first draw, and lets its decoded pixels go once they are uploaded, as only
// the renderer's copy is drawn; asking for them (getImage, as painting does)
// loads them again and keeps them from then on.
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image* image);
    static Texture2D* createTarget(int width, int height);  // see initAsTarget
    ~Texture2D() override;
    bool init(Image* image) { return initWithImage(image); }
    bool init(int width, int height) { return initAsTarget(width, height); }
    bool initWithImage(Image* image);
    // A picture drawn into on the renderer's side (a render texture, the
    // frame): it starts transparent and keeps no pixels in memory, as the
    // renderer's copy is the picture.
    bool initAsTarget(int width, int height);
    // The picture in the file at `path`, `width` x `height` pixels as its
    // header says: nothing more of it is read until it is first drawn (or
    // its pixels asked for), so pictures a scene loads but does not show
    // yet cost neither decoding nor the renderer's memory.
    bool initFromFile(const std::string& path, int width, int height);
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // In points: a 2x picture has twice the pixels of its 1x twin, the same size.
    Size getContentSize() const { return {_width / _scale, _height / _scale}; }
    // Pixels per point: 1, or 2 for a picture of the 2x set.
    float getScale() const { return _scale; }
    void setScale(float s) { _scale = s > 0 ? s : 1.0f; }
    // The pixels; after changing them call updateWithImage(getImage()), or
    // updateRegion() when only a part changed. A target that keeps none
    // gets transparent ones, and keeps them.
    Image* getImage() const;
    // The pixels to upload, loaded again from the file when they were let go;
    // unlike getImage() this does not keep them.
    Image* pixelsForUpload() const;
    // Loaded from the file at getPath() and never changed: the pixels may go
    // after each upload.
    void setReloadable(bool on) { _reloadable = on; }
    bool holdsPixels() const { return _image != nullptr; }
    // Whether the pixels can be had again for a new upload: kept, or in the file.
    bool canUploadAgain() const { return _image != nullptr || (_reloadable && !_path.empty()); }
    // The pixels go once uploaded, so the upload may change them in place.
    bool dropsPixelsAfterUpload() const;
    void updateWithImage(Image* image);
    // Columns [x0, x1) and rows [y0, y1) from the top have changed: the next
    // draw uploads only the part changed since the last upload.
    void updateRegion(int x0, int y0, int x1, int y1);
    // The part to upload, false when it is the whole picture.
    bool getChangedRegion(int& x0, int& y0, int& x1, int& y1) const;
    // Path it was loaded from, "" for made-up textures.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& p) { _path = p; }

    // Render-texture pixels are drawn into on the renderer's side and hold
    // colour already multiplied by alpha; file pictures are straight and the
    // renderer multiplies them on upload.
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    void setPremultipliedAlpha(bool on) { _premultiplied = on; }
    bool isRenderTarget() const { return _renderTarget; }
    void setRenderTarget(bool on) { _renderTarget = on; }

    // Renderer side: an opaque handle and a version that bumps on each update.
    void* getBackendHandle() const { return _handle; }
    void setBackendHandle(void* h, void (*destroy)(void*)) {
        _handle = h;
        _destroy = destroy;
    }
    // Frees the renderer's copy; the next draw uploads again.
    void releaseBackend();
    unsigned getVersion() const { return _version; }
    unsigned getUploadedVersion() const { return _uploaded; }
    // What is uploaded now; the changed part starts empty again.
    void setUploadedVersion(unsigned v);

private:
    void resize(int width, int height);
    // Reads the file again: for upload, colour already times alpha.
    bool reload(bool forUpload) const;
    mutable Image* _image = nullptr;
    bool _reloadable = false;
    int _width = 0, _height = 0;
    float _scale = 1.0f;
    std::string _path;
    bool _premultiplied = false, _renderTarget = false;
    void* _handle = nullptr;
    void (*_destroy)(void*) = nullptr;
    unsigned _version = 1, _uploaded = 0;
    bool _changedAll = true;
    int _cx0 = 0, _cy0 = 0, _cx1 = 0, _cy1 = 0;
};

// Textures by resolved path. removeUnusedTextures() drops those nobody else holds.
class TextureCache {
public:
    static TextureCache& getInstance();
    // Null (and one AssetLog entry) when the file is missing or unreadable.
    // With a picture scale of 2, "X.png" loads "X@2x.png" when there is one.
    Texture2D* addImage(const std::string& name);
    // The picture set to load: 2 for frames over 1.25 times the design size.
    void setPictureScale(int scale) { _pictureScale = scale == 2 ? 2 : 1; }
    int getPictureScale() const { return _pictureScale; }
    // The set for a frame of w x h pixels, laid out for a 1024x768 design.
    static int pictureScaleForFrame(float w, float h);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeUnusedTextures();
    // Drops the one picture if nothing but the cache holds it.
    void removeTextureIfUnused(const std::string& name);
    void removeAllTextures();
    std::size_t size() const { return _textures.size(); }
    // What the cached pictures' pixels take, in bytes, as the renderer holds
    // them (a picture not drawn yet takes nothing there); and what of it is
    // also kept decoded in memory.
    std::size_t pixelBytes() const;
    std::size_t heldPixelBytes() const;

private:
    TextureCache() = default;
    // The file a name loads at the current scale, and that file's scale.
    std::string resolve(const std::string& name, float* scale) const;
    std::unordered_map<std::string, Texture2D*> _textures;
    int _pictureScale = 1;
};

}  // namespace engine
