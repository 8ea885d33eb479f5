#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

// What a Texture2D holds on our side.
struct SdlRenderer::Handle {
    SDL_Texture* sdl;
    SdlRenderer* owner;
    Texture2D* texture;
    int w, h;
};

namespace {

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode premultipliedAdditive() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// Everything is blended premultiplied: file pictures are multiplied on upload
// and vertex colours on the way in, so filtering never pulls in the colour of
// clear pixels (no dark rims on scaled pictures), and render-texture content,
// which is premultiplied by nature, blends the same way as any picture.
SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? premultipliedAdditive() : premultipliedBlend();
}

uint8_t times(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Target pixels hold colour times alpha; pictures hand out straight alpha.
void unpremultiply(Image* img) {
    uint8_t* p = img->getData();
    for (std::size_t i = 0; i < img->getDataLen(); i += 4) {
        unsigned a = p[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) p[i + k] = static_cast<uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
    }
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, int frameWidth, int frameHeight, bool vsync) {
    if (!window || frameWidth <= 0 || frameHeight <= 0) return nullptr;
    for (const char* driver : {"opengl", "opengles2", "software"}) {
        std::unique_ptr<SdlRenderer> r(new SdlRenderer());
        if (r->init(window, driver, frameWidth, frameHeight, vsync)) {
            if (r->_driver == "software")
                std::fprintf(stderr, "menagerie: no OpenGL renderer, drawing in software (slow, no custom blending)\n");
            return r;
        }
        std::fprintf(stderr, "menagerie: %s renderer unavailable: %s\n", driver, SDL_GetError());
    }
    return nullptr;
}

bool SdlRenderer::init(SDL_Window* window, const char* driver, int w, int h, bool vsync) {
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == driver) index = i;
    }
    if (index < 0) {
        SDL_SetError("not built into SDL");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _sdl = SDL_CreateRenderer(window, index, flags);
    if (!_sdl) return false;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(_sdl, &info);
    _driver = info.name;
    _window = window;
    _frameW = w;
    _frameH = h;
    SDL_RenderSetLogicalSize(_sdl, w, h);

    Image* img = Image::create(w, h);
    _frame = Texture2D::createWithImage(img);
    _frame->setRenderTarget(true);
    _frame->setPremultipliedAlpha(true);
    if (!textureFor(_frame.get())) return false;
    _levels.push_back({_frame.get(), {}});
    bindTarget(_frame.get());
    return true;
}

SdlRenderer::~SdlRenderer() {
    flush();
    // Textures may outlive us (the cache keeps them); they upload again to
    // whichever renderer draws them next.
    std::vector<Handle*> all(_handles.begin(), _handles.end());
    for (Handle* h : all) h->texture->releaseBackend();
    if (_sdl) SDL_DestroyRenderer(_sdl);
}

void SdlRenderer::destroyHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    h->owner->forget(h);
    SDL_DestroyTexture(h->sdl);
    delete h;
}

void SdlRenderer::forget(Handle* h) {
    if (_batchTexture == h->sdl) flush();
    _handles.erase(h);
}

SDL_Texture* SdlRenderer::textureFor(Texture2D* tex) {
    auto* h = static_cast<Handle*>(tex->getBackendHandle());
    const int w = tex->getPixelsWide(), hgt = tex->getPixelsHigh();
    if (h && (h->owner != this || h->w != w || h->h != hgt)) {
        tex->releaseBackend();
        h = nullptr;
    }
    if (!h) {
        int access = tex->isRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* s = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, access, w, hgt);
        if (!s) return nullptr;
        SDL_SetTextureScaleMode(s, SDL_ScaleModeLinear);
        h = new Handle{s, this, tex, w, hgt};
        _handles.insert(h);
        tex->setBackendHandle(h, &SdlRenderer::destroyHandle);
    }
    if (tex->getUploadedVersion() != tex->getVersion()) {
        if (_batchTexture == h->sdl) flush();
        if (Image* img = tex->getImage()) {
            const uint8_t* src = img->getData();
            if (!tex->hasPremultipliedAlpha()) {
                _scratch.resize(img->getDataLen());
                for (std::size_t i = 0; i < img->getDataLen(); i += 4) {
                    const uint8_t a = src[i + 3];
                    _scratch[i] = times(src[i], a);
                    _scratch[i + 1] = times(src[i + 1], a);
                    _scratch[i + 2] = times(src[i + 2], a);
                    _scratch[i + 3] = a;
                }
                src = _scratch.data();
            }
            SDL_UpdateTexture(h->sdl, nullptr, src, img->getWidth() * 4);
        }
        tex->setUploadedVersion(tex->getVersion());
    }
    return h->sdl;
}

Size SdlRenderer::getTargetSize() const { return _levels.back().texture->getContentSize(); }

Size SdlRenderer::getFrameSize() const { return {static_cast<float>(_frameW), static_cast<float>(_frameH)}; }

float SdlRenderer::targetHeight() const { return static_cast<float>(_levels.back().texture->getPixelsHigh()); }

void SdlRenderer::clear(const Color4B& c) {
    flush();
    // Stored premultiplied, like everything drawn into a target.
    SDL_SetRenderDrawColor(_sdl, times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), c.a);
    SDL_RenderClear(_sdl);
}

void SdlRenderer::drawTriangles(Texture2D* tex, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (_clippedAway || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* sdlTex = tex ? textureFor(tex) : nullptr;
    if (tex && !sdlTex) return;
    int mode = sdlBlend(blend);
    if (sdlTex != _batchTexture || mode != _batchBlend) {
        flush();
        _batchTexture = sdlTex;
        _batchBlend = mode;
    }
    const float h = targetHeight();
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const uint8_t a = v.color.a;
        _vertices.push_back(SDL_Vertex{
            {v.x, h - v.y}, {times(v.color.r, a), times(v.color.g, a), times(v.color.b, a), a}, {v.u, v.v}});
    }
    for (int i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
}

void SdlRenderer::flush() {
    if (_indices.empty()) return;
    auto mode = static_cast<SDL_BlendMode>(_batchBlend);
    if (_batchTexture)
        SDL_SetTextureBlendMode(_batchTexture, mode);
    else
        SDL_SetRenderDrawBlendMode(_sdl, mode);
    SDL_RenderGeometry(_sdl, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_stats.batches;
    _stats.triangles += static_cast<unsigned>(_indices.size() / 3);
    _vertices.clear();
    _indices.clear();
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    flush();
    const float h = targetHeight();
    Rect px(std::floor(worldRect.getMinX()), std::floor(h - worldRect.getMaxY()), 0, 0);
    px.size = Size(std::ceil(worldRect.getMaxX()) - px.origin.x, std::ceil(h - worldRect.getMinY()) - px.origin.y);
    auto& clips = _levels.back().clips;
    clips.push_back(clips.empty() ? intersect(px, Rect(Vec2::ZERO, getTargetSize())) : intersect(px, clips.back()));
    applyClip();
}

void SdlRenderer::popClip() {
    auto& clips = _levels.back().clips;
    if (clips.empty()) return;
    flush();
    clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    const auto& clips = _levels.back().clips;
    _clippedAway = false;
    if (clips.empty()) {
        SDL_RenderSetClipRect(_sdl, nullptr);
        return;
    }
    const Rect& c = clips.back();
    SDL_Rect r{static_cast<int>(c.origin.x), static_cast<int>(c.origin.y), static_cast<int>(c.size.width),
               static_cast<int>(c.size.height)};
    // SDL reads an empty rectangle as "no clipping"; we drop the draws instead.
    _clippedAway = r.w <= 0 || r.h <= 0;
    SDL_RenderSetClipRect(_sdl, _clippedAway ? nullptr : &r);
}

void SdlRenderer::bindTarget(Texture2D* target) {
    SDL_SetRenderTarget(_sdl, textureFor(target));
    applyClip();
}

void SdlRenderer::pushTarget(RenderTexture* target) {
    if (!target || !target->getTexture()) return;
    flush();
    _levels.push_back({target->getTexture(), {}});
    bindTarget(target->getTexture());
}

void SdlRenderer::popTarget() {
    if (_levels.size() <= 1) return;
    flush();
    _levels.pop_back();
    bindTarget(_levels.back().texture);
}

Image* SdlRenderer::readPixels(RenderTexture* target) {
    Texture2D* tex = target ? target->getTexture() : _frame.get();
    if (!tex) return nullptr;
    flush();
    SDL_Texture* sdlTex = textureFor(tex);
    if (!sdlTex) return nullptr;
    Image* img = Image::create(tex->getPixelsWide(), tex->getPixelsHigh());
    if (!img) return nullptr;
    Texture2D* bound = _levels.back().texture;
    if (bound != tex) SDL_SetRenderTarget(_sdl, sdlTex);
    SDL_RenderSetClipRect(_sdl, nullptr);
    int rc = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img->getData(), img->getWidth() * 4);
    if (bound != tex) SDL_SetRenderTarget(_sdl, textureFor(bound));
    applyClip();
    if (rc != 0) return nullptr;
    unpremultiply(img);
    return img;
}

void SdlRenderer::beginFrame(const Color4B& clearColour) {
    _stats = {};
    // A frame always starts on the window's own texture.
    flush();
    _levels.resize(1);
    _levels[0].clips.clear();
    bindTarget(_frame.get());
    clear(clearColour);
}

void SdlRenderer::endFrame() {
    flush();
    SDL_SetRenderTarget(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
    SDL_Texture* frame = textureFor(_frame.get());
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_sdl, frame, nullptr, nullptr);
    SDL_RenderPresent(_sdl);
    bindTarget(_levels.back().texture);
}

Vec2 SdlRenderer::windowToWorld(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {static_cast<float>(x), static_cast<float>(_frameH - y)};
    // Same letterbox as SDL_RenderSetLogicalSize: uniform scale, centred.
    float scale = std::min(static_cast<float>(ww) / _frameW, static_cast<float>(wh) / _frameH);
    float ox = (ww - _frameW * scale) * 0.5f, oy = (wh - _frameH * scale) * 0.5f;
    float lx = (static_cast<float>(x) - ox) / scale, ly = (static_cast<float>(y) - oy) / scale;
    return {lx, static_cast<float>(_frameH) - ly};
}

}  // namespace engine
