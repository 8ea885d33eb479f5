#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/render/PixelPool.h"
#include "engine/render/Premultiply.h"
#include "engine/render/OpaqueCore.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlHandle.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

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

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether every pixel centre of the triangles lands on a texel centre: one
// texel to a pixel, whole-pixel offsets, mirrored at most, never turned. A
// smooth read there takes all of one texel and nothing of its neighbours, so
// reading the nearest texel gives the same picture for a quarter of the
// texture reads, which is most of what software GL spends on a picture.
bool texelPerPixel(const Vertex* v, int n, float texW, float texH, float targetH) {
    constexpr float kSlack = 1e-3f;  // far below what an 8-bit filter weight can show
    auto fits = [&](auto pos, auto texel) {
        for (float dir : {1.0f, -1.0f}) {
            const float offset = pos(v[0]) - dir * texel(v[0]);
            if (std::abs(offset - std::round(offset)) > kSlack) continue;
            bool all = true;
            for (int i = 1; all && i < n; ++i) all = std::abs(pos(v[i]) - dir * texel(v[i]) - offset) <= kSlack;
            if (all) return true;
        }
        return false;
    };
    return fits([](const Vertex& p) { return p.x; }, [&](const Vertex& p) { return p.u * texW; }) &&
           fits([&](const Vertex& p) { return targetH - p.y; }, [&](const Vertex& p) { return p.v * texH; });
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
        if (const char* full = std::getenv("MENAGERIE_FULL_REDRAW"); full && *full == '1') r->_damageOn = false;
        if (r->init(window, driver, frameWidth, frameHeight, vsync)) {
            if (r->_driver == "software")
                logInfo("no OpenGL renderer, drawing in software (slow, no custom blending)");
            return r;
        }
        logInfo("%s renderer unavailable: %s", driver, SDL_GetError());
    }
    return nullptr;
}

void SdlRenderer::prepareWindowPixels() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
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
    _videoProgramsDropped = dropVideoPrograms();
    _frameW = w;
    _frameH = h;
    SDL_RenderSetLogicalSize(_sdl, w, h);

    _frame = Texture2D::createTarget(w, h);
    if (!textureFor(_frame.get())) return false;
    _levels.push_back({_frame.get(), w, h, {}});
    bindTarget(_frame.get());
    return true;
}

SdlRenderer::~SdlRenderer() {
    flush();
    // Textures may outlive us (the cache keeps them); they upload again to
    // whichever renderer draws them next.
    std::vector<Handle*> all(_handles.begin(), _handles.end());
    for (Handle* h : all) h->texture->releaseBackend();
    if (_under) SDL_DestroyTexture(_under);
    if (_sdl) SDL_DestroyRenderer(_sdl);
}

void SdlRenderer::destroyHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    h->owner->forget(h);
    if (h->texture->isRenderTarget()) h->owner->detachTarget(h);
    SDL_DestroyTexture(h->sdl);
    delete h;
}

void SdlRenderer::releaseUndrawn() {
    flush();
    // Drawn in the frame on screen: kept. Targets hold what was drawn into
    // them, and a picture with neither file nor pixels could not come back.
    std::vector<Texture2D*> going;
    for (Handle* h : _handles)
        if (h->drawnIn != _frameNumber && !h->texture->isRenderTarget() && h->texture->canUploadAgain())
            going.push_back(h->texture);
    for (Texture2D* tex : going) tex->releaseBackend();
}

bool SdlRenderer::uploadNow(Texture2D* tex) {
    // A target's pixels are the driver's own; nothing to send.
    if (!tex || tex->isRenderTarget()) return false;
    const unsigned long long before = _uploadedPixels;
    return textureFor(tex) != nullptr && _uploadedPixels != before;
}

// SDL's OpenGL renderers draw into targets of one size through one shared
// framebuffer, and leave the last target attached to it: deleted, its pixels
// would live on there (a whole frame's worth for the loading cover) until
// another target of its size is drawn into.
void SdlRenderer::detachTarget(Handle* h) {
    using Attach = void (*)(unsigned target, unsigned attachment, unsigned texTarget, unsigned texture, int level);
    const char* name = _driver == "opengl" ? "glFramebufferTexture2DEXT"
                       : _driver == "opengles2" ? "glFramebufferTexture2D"
                                                : nullptr;
    auto attach = name ? reinterpret_cast<Attach>(SDL_GL_GetProcAddress(name)) : nullptr;
    if (!attach) return;
    constexpr unsigned kFramebuffer = 0x8D40, kColour0 = 0x8CE0, kTexture2D = 0x0DE1;
    onTarget(h, true, [&] {
        SDL_RenderFlush(_sdl);
        attach(kFramebuffer, kColour0, kTexture2D, 0, 0);
    });
}

// Binds the target, acts on it and binds back whatever was bound before, or
// the window when that was the target and it is going.
void SdlRenderer::onTarget(Handle* h, bool going, const std::function<void()>& act) {
    flush();
    SDL_Texture* was = SDL_GetRenderTarget(_sdl);
    SDL_SetRenderTarget(_sdl, h->sdl);
    act();
    SDL_SetRenderTarget(_sdl, going && was == h->sdl ? nullptr : was);
    if (!_levels.empty()) applyClip();
}

void SdlRenderer::forget(Handle* h) {
    if (_batchTexture == h->sdl) {
        flush();
        _batchTexture = nullptr;
        _batchHandle = nullptr;
    }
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
        h = new Handle{s, this, tex, w, hgt, false, false, 0, 0, w, hgt, Handle::nextSerial(), 0, {}};
        _handles.insert(h);
        tex->setBackendHandle(h, &SdlRenderer::destroyHandle);
    }
    if (tex->getUploadedVersion() != tex->getVersion()) {
        if (_batchTexture == h->sdl) flush();
        h->serial = Handle::nextSerial();
        int x0, y0, x1, y1;
        if (tex->holdsPixels() && tex->getChangedRegion(x0, y0, x1, y1)) {
            uploadPart(h, tex, x0, y0, x1, y1);
        } else if (tex->isRenderTarget() && !tex->holdsPixels()) {
            clearTarget(h);
        } else if (tex->pixelsForUpload()) {
            // One pass multiplies, measures the alpha and sends the whole.
            h->opaque = true;
            h->x0 = h->y0 = h->x1 = h->y1 = 0;
            uploadPart(h, tex, 0, 0, w, hgt);
            noteCore(h, tex);
            if (tex->isRenderTarget()) {
                // A target's pixels change on the renderer's side, unseen here.
                h->opaque = false;
                h->x0 = 0, h->y0 = 0, h->x1 = w, h->y1 = hgt;
            }
        }
        tex->setUploadedVersion(tex->getVersion());
    }
    return h->sdl;
}

// A painted picture changes a little at a time; sending only that part saves
// most of the upload. What is known about its alpha can only grow: a part
// that turns see-through makes the whole need blending, and the drawn margins
// widen to take in what is no longer clear.
void SdlRenderer::uploadPart(Handle* h, Texture2D* tex, int x0, int y0, int x1, int y1) {
    Image* img = tex->pixelsForUpload();
    const int w = x1 - x0, rows = y1 - y0, iw = img->getWidth();
    const bool multiply = !tex->hasPremultipliedAlpha() && !img->isPremultiplied();
    // Pixels that go once uploaded are multiplied where they are: a copy
    // the size of a background would stay behind as the scratch's capacity.
    const bool whole = x0 == 0 && x1 == iw && y0 == 0 && y1 == img->getHeight();
    const bool inPlace = (x0 == 0 && x1 == iw && tex->dropsPixelsAfterUpload()) || (whole && !multiply);
    uint8_t* sent = img->getData() + static_cast<std::size_t>(y0) * iw * 4;
    if (!inPlace) {
        _scratch.resize(static_cast<std::size_t>(w) * rows * 4);
        sent = _scratch.data();
    }
    // A picture read multiplied was measured as it was read.
    AlphaBox box = img->getAlphaBox();
    if (!whole || !img->isPremultiplied()) {
        box = AlphaBox{};
        premultiplyRows(img->getData() + (static_cast<std::size_t>(y0) * iw + x0) * 4,
                        static_cast<std::size_t>(iw) * 4, sent, static_cast<std::size_t>(w) * 4, w, rows, multiply,
                        box, x0, y0);
    }
    SDL_Rect r{x0, y0, w, rows};
    SDL_UpdateTexture(h->sdl, &r, sent, w * 4);
    _uploadedPixels += static_cast<unsigned long long>(w) * rows;
    h->core = {};
    if (tex->isRenderTarget()) return;
    h->opaque = h->opaque && box.opaque;
    if (box.firstX < 0) return;
    const int bx0 = std::max(0, box.firstX - 1), by0 = std::max(0, box.firstY - 1);
    const int bx1 = std::min(h->w, box.lastX + 2), by1 = std::min(h->h, box.lastY + 2);
    if (h->x0 >= h->x1 || h->y0 >= h->y1) {
        h->x0 = bx0, h->y0 = by0, h->x1 = bx1, h->y1 = by1;
        return;
    }
    h->x0 = std::min(h->x0, bx0), h->y0 = std::min(h->y0, by0);
    h->x1 = std::max(h->x1, bx1), h->y1 = std::max(h->y1, by1);
}

// Only pictures big enough for it to pay: finding it reads the opaque run
// through the middle of every row.
void SdlRenderer::noteCore(Handle* h, Texture2D* tex) {
    constexpr int kLeast = 64 * 64;
    h->core = {};
    if (tex->isRenderTarget() || h->w * h->h < kLeast) return;
    if (h->opaque) {
        h->core = {0, 0, h->w, h->h};
        return;
    }
    if (Image* img = tex->pixelsForUpload())
        h->core = opaqueCore(img->getData(), h->w, h->h, static_cast<std::size_t>(h->w) * 4);
}

// A new target starts transparent, as a picture made in memory would.
void SdlRenderer::clearTarget(Handle* h) {
    onTarget(h, false, [&] {
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
        SDL_RenderClear(_sdl);
    });
}

Size SdlRenderer::getTargetSize() const {
    return {static_cast<float>(_levels.back().w), static_cast<float>(_levels.back().h)};
}

Size SdlRenderer::getFrameSize() const { return {static_cast<float>(_frameW), static_cast<float>(_frameH)}; }

float SdlRenderer::targetHeight() const { return static_cast<float>(_levels.back().h); }

void SdlRenderer::clear(const Color4B& c) {
    if (_recording && _levels.size() == 1) {
        // Everything drawn so far is gone: start the frame's list again.
        dropRecorded();
        _clearColour = c;
        return;
    }
    flush();
    if (_levels.size() > 1) noteTargetChanged(_levels.back().texture);
    else _damage.forget();
    // Stored premultiplied, like everything drawn into a target.
    SDL_SetRenderDrawColor(_sdl, timesAlpha(c.r, c.a), timesAlpha(c.g, c.a), timesAlpha(c.b, c.a), c.a);
    SDL_RenderClear(_sdl);
}

void SdlRenderer::drawTriangles(Texture2D* tex, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (_clippedAway || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* sdlTex = tex ? textureFor(tex) : nullptr;
    if (tex && !sdlTex) return;
    if (tex) static_cast<Handle*>(tex->getBackendHandle())->drawnIn = _frameNumber;
    // Opaque pixels at full alpha cover what is under them whatever the
    // blend, so they are written without one: the same picture, less work.
    bool opaque = blend == BlendMode::Alpha && (!tex || static_cast<Handle*>(tex->getBackendHandle())->opaque);
    for (int i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].color.a == 255;
    const int mode = opaque ? static_cast<int>(SDL_BLENDMODE_NONE) : static_cast<int>(sdlBlend(blend));
    const float h = targetHeight();
    if (_recording && _levels.size() == 1) {
        const bool exact = tex && texelPerPixel(vertices, vertexCount, static_cast<float>(tex->getPixelsWide()),
                                                static_cast<float>(tex->getPixelsHigh()), h);
        record(tex, mode, exact, vertices, vertexCount, indices, indexCount);
        return;
    }
    // Drawn onto the frame past its list: the kept frame is no longer known.
    if (_damageOn && _levels.size() == 1) _damage.forget();
    if (sdlTex != _batchTexture || mode != _batchBlend) {
        flush();
        _batchTexture = sdlTex;
        _batchHandle = tex ? static_cast<Handle*>(tex->getBackendHandle()) : nullptr;
        _batchBlend = mode;
        _batchExact = true;
    }
    // Filtering never splits a batch: one draw that needs it smooths them all,
    // which leaves the exact ones looking just the same.
    if (tex && _batchExact)
        _batchExact = texelPerPixel(vertices, vertexCount, static_cast<float>(tex->getPixelsWide()),
                                    static_cast<float>(tex->getPixelsHigh()), h);
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < vertexCount; ++i) _vertices.push_back(sdlVertex(vertices[i], h));
    for (int i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
}

void SdlRenderer::drawQuad(Texture2D* tex, const Vec2 corners[4], const Rect& uv, const Color4B& color,
                           BlendMode blend) {
    if (_clippedAway) return;
    auto* h = tex && textureFor(tex) ? static_cast<Handle*>(tex->getBackendHandle()) : nullptr;
    if (h) h->drawnIn = _frameNumber;  // trimmed away whole, it still counts as drawn
    // Texel positions of the quad's left and right, bottom and top (either
    // way round when mirrored).
    const float w = h ? static_cast<float>(h->w) : 1, hgt = h ? static_cast<float>(h->h) : 1;
    const float left = uv.origin.x * w, right = (uv.origin.x + uv.size.width) * w;
    const float bottom = (uv.origin.y + uv.size.height) * hgt, top = uv.origin.y * hgt;
    // Cut only where each pixel is one whole texel: anywhere else the new
    // corners would shift the smooth reads by a rounding error, and now and
    // then a pixel by one step.
    const Vertex probe[4] = {{corners[0].x, corners[0].y, color, left / w, bottom / hgt},
                             {corners[1].x, corners[1].y, color, right / w, bottom / hgt},
                             {corners[2].x, corners[2].y, color, left / w, top / hgt},
                             {corners[3].x, corners[3].y, color, right / w, top / hgt}};
    const bool inside = std::min(left, right) >= 0 && std::max(left, right) <= w && std::min(top, bottom) >= 0 &&
                        std::max(top, bottom) <= hgt;  // beyond the edge, edge texels repeat
    if (!h || !inside || left == right || top == bottom || !texelPerPixel(probe, 4, w, hgt, targetHeight())) {
        Renderer::drawQuad(tex, corners, uv, color, blend);
        return;
    }
    // The part of from..to inside lo..hi, as fractions of the way along.
    auto span = [](float from, float to, int lo, int hi, float& f0, float& f1) {
        const float a = std::max(std::min(from, to), static_cast<float>(lo));
        const float b = std::min(std::max(from, to), static_cast<float>(hi));
        f0 = (a - from) / (to - from), f1 = (b - from) / (to - from);
        if (f0 > f1) std::swap(f0, f1);
        return a < b;
    };
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (!span(left, right, h->x0, h->x1, s0, s1) || !span(bottom, top, h->y0, h->y1, t0, t1)) {
        ++_stats.trimmed;  // only clear texels under it: no pixel would change
        return;
    }
    if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) {
        Renderer::drawQuad(tex, corners, uv, color, blend);
        return;
    }
    ++_stats.trimmed;
    // Weighted so that whole fractions give the corners exactly, keeping the
    // seams with neighbouring quads where the picture reaches its edge.
    auto at = [&](float s, float t) {
        const Vec2 low = corners[0] * (1 - s) + corners[1] * s, high = corners[2] * (1 - s) + corners[3] * s;
        return low * (1 - t) + high * t;
    };
    const Vec2 cut[4] = {at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)};
    const float u0 = left * (1 - s0) + right * s0, u1 = left * (1 - s1) + right * s1;
    const float vb = bottom * (1 - t0) + top * t0, vt = bottom * (1 - t1) + top * t1;
    Renderer::drawQuad(tex, cut, Rect(u0 / w, vt / hgt, (u1 - u0) / w, (vb - vt) / hgt), color, blend);
}

void SdlRenderer::flush() {
    if (_indices.empty()) return;
    auto mode = static_cast<SDL_BlendMode>(_batchBlend);
    if (_batchTexture) {
        SDL_SetTextureBlendMode(_batchTexture, mode);
        if (_batchHandle->nearest != _batchExact) {
            // SDL sets the filter at once, not in order with the draws it
            // still holds; let those go first.
            SDL_RenderFlush(_sdl);
            SDL_SetTextureScaleMode(_batchTexture, _batchExact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            _batchHandle->nearest = _batchExact;
        }
    } else
        SDL_SetRenderDrawBlendMode(_sdl, mode);
    SDL_RenderGeometry(_sdl, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_stats.batches;
    if (mode == SDL_BLENDMODE_NONE) ++_stats.unblended;
    if (_batchTexture && _batchExact) ++_stats.exact;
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
    SDL_SetRenderTarget(_sdl, target ? textureFor(target) : nullptr);
    applyClip();
}

void SdlRenderer::pushTarget(RenderTexture* target) {
    if (!target || !target->getTexture()) return;
    flush();
    Texture2D* tex = target->getTexture();
    noteTargetChanged(tex);
    _levels.push_back({tex, tex->getPixelsWide(), tex->getPixelsHigh(), {}});
    bindTarget(target->getTexture());
}

void SdlRenderer::popTarget() {
    if (_levels.size() <= 1) return;
    flush();
    _levels.pop_back();
    bindTarget(_levels.back().texture);
}

Image* SdlRenderer::readPixels(RenderTexture* target) {
    // Null reads the frame, wherever this one is drawn (null: the window).
    Texture2D* tex = target ? target->getTexture() : _levels.front().texture;
    if (target && !tex) return nullptr;
    if (!target && _recording) resolveFrame();
    flush();
    SDL_Texture* sdlTex = tex ? textureFor(tex) : nullptr;
    if (tex && !sdlTex) return nullptr;
    Image* img = tex ? Image::create(tex->getPixelsWide(), tex->getPixelsHigh()) : Image::create(_frameW, _frameH);
    if (!img) return nullptr;
    Texture2D* bound = _levels.back().texture;
    if (bound != tex) SDL_SetRenderTarget(_sdl, sdlTex);
    SDL_RenderSetClipRect(_sdl, nullptr);
    int rc = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img->getData(), img->getWidth() * 4);
    if (bound != tex) bindTarget(bound);
    applyClip();
    if (rc != 0) return nullptr;
    unpremultiply(img);
    return img;
}

// Whether the window's own pixels really hold a whole frame. A window can
// report the frame's size yet keep a smaller surface (SDL's off-screen windows
// keep the one they were made with), so a corner-to-corner check is drawn and
// read back: once, and again after each resize.
bool SdlRenderer::windowHoldsFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    if (w == _checkedW && h == _checkedH) return _windowFits;
    _checkedW = w;
    _checkedH = h;
    _windowFits = false;
    _windowAge = 0;
    if (w != _frameW || h != _frameH) return false;
    SDL_SetRenderTarget(_sdl, nullptr);
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0x12, 0x34, 0x56, 255);
    SDL_RenderClear(_sdl);
    SDL_SetRenderDrawColor(_sdl, 0xfe, 0xdc, 0xba, 255);
    SDL_RenderDrawPoint(_sdl, w - 1, h - 1);
    // Pixels off the surface are left as they were: zero, never a match.
    uint8_t first[4] = {}, last[4] = {};
    SDL_Rect r0{0, 0, 1, 1}, r1{w - 1, h - 1, 1, 1};
    if (SDL_RenderReadPixels(_sdl, &r0, SDL_PIXELFORMAT_RGBA32, first, 4) != 0 ||
        SDL_RenderReadPixels(_sdl, &r1, SDL_PIXELFORMAT_RGBA32, last, 4) != 0)
        return false;
    const uint8_t wantFirst[4] = {0x12, 0x34, 0x56, 255}, wantLast[4] = {0xfe, 0xdc, 0xba, 255};
    _windowFits = std::equal(first, first + 4, wantFirst) && std::equal(last, last + 4, wantLast);
    // What was there is drawn over.
    _damage.forget();
    _windowAge = _windowFits && _damageOn ? measureWindowAge() : 0;
    if (_windowFits && _damageOn && _windowAge)
        logInfo("the window keeps the frame shown %d back: only changes are drawn onto it", _windowAge);
    else if (_windowFits && _damageOn)
        logInfo("the window keeps no frame: frames are kept in the frame texture");
    return _windowFits;
}

void SdlRenderer::beginFrame(const Color4B& clearColour) {
    _stats = {};
    ++_frameNumber;
    if (_recording) dropRecorded();
    _recording = false;
    flush();
    _levels.resize(1);
    _levels[0].clips.clear();
    // Straight onto a window of the frame's size saves copying every pixel
    // once more at the end. A see-through start needs the texture: a window
    // may keep no alpha. Redrawing only what changed needs to know what the
    // window still holds; when that is unknown the texture keeps the frame.
    const bool straight = clearColour.a == 255 && windowHoldsFrame() && (!_damageOn || _windowAge > 0);
    if (straight != _wasStraight) _damage.forget();
    _wasStraight = straight;
    _levels[0].texture = straight ? nullptr : _frame.get();
    // Not needed while frames go onto the window (made again after a resize).
    if (straight && _frame->getBackendHandle()) _frame->releaseBackend();
    bindTarget(_levels[0].texture);
    if (!_damageOn) {
        clear(clearColour);
        return;
    }
    if (!(clearColour == _clearColour)) _damage.forget();
    _clearColour = clearColour;
    _recording = true;
}

void SdlRenderer::endFrame() {
    if (_recording) resolveFrame();
    flush();
    if (_levels.front().texture) {
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        SDL_RenderClear(_sdl);
        SDL_Texture* frame = textureFor(_frame.get());
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_sdl, frame, nullptr, nullptr);
    } else if (_levels.size() > 1) {
        SDL_SetRenderTarget(_sdl, nullptr);
    }
    SDL_RenderPresent(_sdl);
    bindTarget(_levels.back().texture);
    // Whatever was built for this frame is uploaded: the spare picture buffer goes.
    PixelPool::clear();
}

void SdlRenderer::waitForFrame() {
    // A pixel read back comes only after everything drawn before it.
    uint8_t px[4] = {};
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(_sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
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
