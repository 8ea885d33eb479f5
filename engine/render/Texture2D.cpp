#include "engine/render/Texture2D.h"

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image* image) { return createAutoreleased<Texture2D>(image); }

Texture2D::~Texture2D() {
    releaseBackend();
    if (_image) _image->release();
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    updateWithImage(image);
    return true;
}

void Texture2D::updateWithImage(Image* image) {
    if (!image) return;
    image->retain();
    if (_image) _image->release();
    _image = image;
    _width = image->getWidth();
    _height = image->getHeight();
    ++_version;
}

void Texture2D::releaseBackend() {
    void* h = _handle;
    void (*destroy)(void*) = _destroy;
    _handle = nullptr;
    _destroy = nullptr;
    _uploaded = 0;
    if (h && destroy) destroy(h);
}

// --- cache ---------------------------------------------------------------------

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = [] {
        auto* c = new TextureCache();
        Director::getInstance()->addPurgeHook([c] { c->removeUnusedTextures(); });
        return c;
    }();
    return *cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (!path.empty()) {
        auto it = _textures.find(path);
        if (it != _textures.end()) return it->second;
    }
    // Image records the miss or the unreadable file.
    Image* img = Image::createWithFile(path.empty() ? name : path);
    if (!img) return nullptr;
    auto* tex = new Texture2D();
    tex->initWithImage(img);
    tex->setPath(path);
    _textures[path] = tex;  // the cache keeps the first reference
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    auto it = _textures.find(path.empty() ? name : path);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [path, tex] : _textures) tex->release();
    _textures.clear();
}

}  // namespace engine
