/*
 * Follows a picture's pixels between file, memory and renderer. A file picture starts with only
 * its size; pixelsForUpload decodes it when needed, and setUploadedVersion then frees the decoded
 * copy if nobody else holds it. Asking for the pixels with getImage, or changing them, ends that
 * cycle and the copy stays. Changes bump a version and gather into one rectangle until the next
 * upload. TextureCache shares textures by resolved path and holds one reference to each, so a
 * count of 1 means unused.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PixelPool.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image* image) { return createAutoreleased<Texture2D>(image); }

Texture2D* Texture2D::createTarget(int width, int height) { return createAutoreleased<Texture2D>(width, height); }

Texture2D::~Texture2D() {
    releaseBackend();
    if (_image) _image->release();
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    updateWithImage(image);
    return true;
}

// New pixels all over: the whole picture uploads again.
void Texture2D::resize(int width, int height) {
    _width = width;
    _height = height;
    _changedAll = true;
    ++_version;
}

bool Texture2D::initAsTarget(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    resize(width, height);
    _renderTarget = true;
    _premultiplied = true;
    return true;
}

// Stores the size and path without decoding. _reloadable marks the file as a full substitute for
// the pixels, which is what lets them go after an upload.
bool Texture2D::initFromFile(const std::string& path, int width, int height) {
    if (path.empty() || width <= 0 || height <= 0) return false;
    resize(width, height);
    _path = path;
    _reloadable = true;
    return true;
}

Image* Texture2D::getImage() const {
    // Whoever asks may change them (painting does): they stay from now on.
    const_cast<Texture2D*>(this)->_reloadable = false;
    // Pixels read for upload are multiplied already: hand out straight ones.
    if (_image && _image->isPremultiplied()) {
        _image->release();
        _image = nullptr;
    }
    // A target from initAsTarget has no path, so reload returns false and the next line makes it
    // an image of its own. The retain there pairs with the release in the destructor.
    if (!_image) reload(false);
    if (!_image && _renderTarget && (_image = Image::create(_width, _height))) _image->retain();
    return _image;
}

bool Texture2D::dropsPixelsAfterUpload() const {
    // A count of 1 is the texture's own reference; anyone else who retained the image raises it,
    // and the pixels then stay.
    return _reloadable && _image && _image->getReferenceCount() == 1;
}

Image* Texture2D::pixelsForUpload() const {
    if (!_image) reload(true);
    return _image;
}

bool Texture2D::reload(bool forUpload) const {
    if (_path.empty()) return false;
    // Not autoreleased: held only here, so it can go right after the upload.
    auto* img = new Image();
    // A decoded size other than _width x _height counts as a failure, because the content size and
    // the changed region are reckoned from those two.
    if (!(forUpload ? img->initWithFileMultiplied(_path) : img->initWithFile(_path)) || img->getWidth() != _width || img->getHeight() != _height) {
        img->release();
        return false;
    }
    _image = img;
    return true;
}

void Texture2D::updateWithImage(Image* image) {
    if (!image) return;
    _reloadable = false;
    // Retain comes first because the image may be the one already held, as in
    // updateWithImage(getImage()); releasing first could free it.
    image->retain();
    if (_image) _image->release();
    _image = image;
    resize(image->getWidth(), image->getHeight());
}

void Texture2D::updateRegion(int x0, int y0, int x1, int y1) {
    _reloadable = false;
    // After clipping, a region wholly outside the picture is empty and does not bump the version.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, _width), y1 = std::min(y1, _height);
    if (x0 >= x1 || y0 >= y1) return;
    // _cx0 >= _cx1 means nothing is pending. Otherwise both regions merge into the smallest
    // rectangle around them: columns 2 to 5 and 8 to 10 become 2 to 10, so the gap is uploaded
    // too.
    if (_cx0 >= _cx1) {
        _cx0 = x0, _cy0 = y0, _cx1 = x1, _cy1 = y1;
    } else {
        _cx0 = std::min(_cx0, x0), _cy0 = std::min(_cy0, y0);
        _cx1 = std::max(_cx1, x1), _cy1 = std::max(_cy1, y1);
    }
    ++_version;
}

bool Texture2D::getChangedRegion(int& x0, int& y0, int& x1, int& y1) const {
    // Never uploaded to this backend: it needs everything.
    if (_changedAll || _uploaded == 0) return false;
    x0 = _cx0, y0 = _cy0, x1 = _cx1, y1 = _cy1;
    return true;
}

void Texture2D::setUploadedVersion(unsigned v) {
    _uploaded = v;
    _changedAll = false;
    _cx0 = _cy0 = _cx1 = _cy1 = 0;
    // The renderer has them now; the file has them too. Pixels someone else
    // still holds are theirs to keep.
    if (dropsPixelsAfterUpload()) {
        PixelPool::give(_image->takeData());
        _image->release();
        _image = nullptr;
    }
}

void Texture2D::releaseBackend() {
    // The fields are cleared before destroy runs, so whatever it calls finds a texture without a
    // renderer copy. _uploaded at 0 and _changedAll make the next upload a full one.
    void* h = _handle;
    void (*destroy)(void*) = _destroy;
    _handle = nullptr;
    _destroy = nullptr;
    _uploaded = 0;
    _changedAll = true;
    if (h && destroy) destroy(h);
}

// --- cache ---------------------------------------------------------------------

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = [] {
        auto* c = new TextureCache();
        // The cache is never deleted, so the pointer kept by the hook stays valid.
        Director::getInstance()->addPurgeHook([c] { c->removeUnusedTextures(); });
        return c;
    }();
    return *cache;
}

int TextureCache::pictureScaleForFrame(float w, float h) {
    // Layouts are fitted by the smaller ratio; that is how big a point gets.
    const float fit = std::min(w / 1024.0f, h / 768.0f);
    // A 1920x1080 frame has ratios 1.875 and about 1.41; the smaller is over 1.25, so it gets the
    // 2x set. 1280x960 gives exactly 1.25 and stays at 1.
    return fit > 1.25f ? 2 : 1;
}

std::string TextureCache::resolve(const std::string& name, float* scale) const {
    FileUtils& files = FileUtils::getInstance();
    *scale = 1;
    if (_pictureScale == 2) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && name.find('/', dot) == std::string::npos) {
            std::string twice = files.fullPathForFilename(name.substr(0, dot) + "@2x" + name.substr(dot));
            if (!twice.empty()) {
                *scale = 2;
                return twice;
            }
        }
    }
    return files.fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    float scale = 1;
    std::string path = resolve(name, &scale);
    if (!path.empty()) {
        // The key is the resolved path, so the 1x and 2x files of one name are separate entries.
        // The caller gets no reference of its own and must retain the texture to keep it past a
        // purge.
        auto it = _textures.find(path);
        if (it != _textures.end()) return it->second;
    }
    // Image records the miss or the unreadable file. A scene loads pictures
    // it shows only later, or never (the tools of steps not reached): each
    // is decoded at its first draw.
    int w = 0, h = 0;
    if (!Image::readSize(path.empty() ? name : path, w, h)) return nullptr;
    auto* tex = new Texture2D();
    tex->initFromFile(path, w, h);
    tex->setScale(scale);
    _textures[path] = tex;  // the cache keeps the first reference
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    float scale = 1;
    std::string path = resolve(name, &scale);
    auto it = _textures.find(path.empty() ? name : path);
    return it == _textures.end() ? nullptr : it->second;
}

std::size_t TextureCache::pixelBytes() const {
    std::size_t total = 0;
    for (const auto& [path, tex] : _textures)
        if (tex->getBackendHandle())
            total += static_cast<std::size_t>(tex->getPixelsWide()) * static_cast<std::size_t>(tex->getPixelsHigh()) * 4;
    return total;
}

std::size_t TextureCache::heldPixelBytes() const {
    std::size_t total = 0;
    for (const auto& [path, tex] : _textures)
        if (tex->holdsPixels())
            total += static_cast<std::size_t>(tex->getPixelsWide()) * static_cast<std::size_t>(tex->getPixelsHigh()) * 4;
    return total;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Only the cache's own reference is left. erase returns the next entry, as the old
        // iterator is no longer valid.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureIfUnused(const std::string& name) {
    float scale = 1;
    auto it = _textures.find(resolve(name, &scale));
    if (it == _textures.end() || it->second->getReferenceCount() != 1) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeAllTextures() {
    // Textures held elsewhere live on, but a later addImage of the same name makes a second one.
    for (auto& [path, tex] : _textures) tex->release();
    _textures.clear();
}

}  // namespace engine
