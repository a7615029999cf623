/*
 * Sets up what the game draws on and hands out its renderer: either a window with an accelerated
 * or software renderer, or a plain surface with SDL's software renderer. The static open picks one
 * of the two paths, so afterwards either window_ or surface_ is set, and the other methods test
 * these pointers to tell the modes apart. When a step fails, the half-built object is dropped and
 * its destructor releases whatever was already made. Full-screen state is kept beside the last
 * windowed size, so that leaving full screen or saving the placement has a real size to use.
 */
#include "platform/sdl/sdl_video.hpp"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include "platform/log.hpp"
#include "platform/sdl/renderer_choice.hpp"
#include "platform/sdl/svg_rasterizer.hpp"

namespace hg {
namespace {

// SDL keeps just its latest error message, so call this right after the failing call, before
// another SDL call can replace it.
std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The browser always has WebGL; elsewhere a machine without a graphics device draws in software.
RendererChoice rendererForThisMachine() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // An empty variable counts as unset: "SDL_RENDER_DRIVER=" gives false here, just as no
    // variable does.
    const char* named = SDL_getenv("SDL_RENDER_DRIVER");
    return chooseRenderer(named && *named, hasGraphicsDevice());
#else
    return RendererChoice::Accelerated;
#endif
}

// Index -1 lets SDL take the first driver that meets the flags. A choice that is neither Software
// nor Accelerated passes no kind flag, which leaves the pick to SDL. If that fails, the software
// renderer is tried without vsync, so nullptr means that this failed too.
SDL_Renderer* windowRenderer(SDL_Window* window, RendererChoice choice, bool vsync) {
    Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (choice != RendererChoice::Software) {
        Uint32 flags =
            sync | (choice == RendererChoice::Accelerated ? SDL_RENDERER_ACCELERATED : 0);
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
        log::info("no accelerated renderer (" + std::string(SDL_GetError()) +
                  "); drawing in software");
    } else {
        log::info("no graphics device found: drawing in software");
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::open(const Config& config, std::string& error) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    bool ok =
        config.offscreen ? video->openSurface(config, error) : video->openWindow(config, error);
    if (!ok) return nullptr;
    SDL_SetRenderDrawBlendMode(video->renderer_, SDL_BLENDMODE_BLEND);
    return video;
}

// A surface target needs no video driver at all, so it works without a display.
bool SdlVideo::openSurface(const Config& config, std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error = sdlError("cannot create the off-screen surface");
        return false;
    }
    // The renderer draws straight into surface_ without owning it, so the surface has to outlive
    // it.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error = sdlError("cannot create the software renderer");
    return renderer_ != nullptr;
}

// Fits the window to the usable area of the first display (the desktop without its panels);
// when that is unknown, the remembered or reference size stands.
WindowPlacement SdlVideo::fitToDisplay(const std::optional<WindowPlacement>& remembered) {
    SDL_Rect usable{0, 0, 0, 0};
    // A zero size tells chooseWindowPlacement that the usable area is unknown.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    return chooseWindowPlacement(remembered, usable.w, usable.h);
}

bool SdlVideo::openWindow(const Config& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdlError("cannot start the video");
        return false;
    }
    // Set only once the start succeeded, so the destructor's quit matches exactly one init.
    ownsVideo_ = true;
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    RendererChoice choice = rendererForThisMachine();
    // Without this SDL would load OpenGL anyway, to show the software renderer's pictures.
    if (choice == RendererChoice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowPlacement place = fitToDisplay(config.remembered);
    // Stored even when starting in full screen, so that the first toggle has a windowed size to
    // return to.
    windowed_ = place;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               place.width, place.height, flags);
    if (!window_) {
        error = sdlError("cannot open the window");
        return false;
    }
    fullscreen_ = place.fullscreen;
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    renderer_ = windowRenderer(window_, choice, config.vsync);
    if (!renderer_) error = sdlError("cannot create a renderer");
    return renderer_ != nullptr;
}

// In full screen the window's size is the display's, so the stored windowed size is returned
// instead.
WindowPlacement SdlVideo::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = fullscreen_;
    if (!window_ || fullscreen_) return p;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

// Rows are tightly packed at four bytes a pixel: a picture 64 wide has a pitch of 256. The
// const_cast only satisfies SDL's signature, as the pixels are just read.
void SdlVideo::setIcon(const RasterImage& picture) {
    if (!window_ || picture.rgba.empty()) return;
    // The surface borrows the pixels; SDL copies them for the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

SdlVideo::~SdlVideo() {
    // The renderer goes before the window or surface it draws to, and the video subsystem last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlVideo::outputSize(int& width, int& height) const {
    width = height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 && width > 0 && height > 0)
        return;
    // Off-screen, the surface's own size stands in when the renderer gives none.
    if (surface_) {
        width = surface_->w;
        height = surface_->h;
    }
}

float SdlVideo::pixelsPerPoint() const {
    if (!window_) return 1.0f;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    outputSize(pw, ph);
    // A window 1280 points wide with 2560 pixels of output gives 2. The check avoids dividing by
    // zero.
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

// SDL's software renderer reports vsync but presents at once, so it is paced like no vsync.
bool SdlVideo::vsync() const {
    SDL_RendererInfo info;
    // The order matters: info is filled in only when the query succeeds, so its flags are tested
    // after it.
    return window_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

void SdlVideo::toggleFullscreen() {
    if (!window_) return;
    // Has to run before the flag flips, since placement() stops asking the window once fullscreen_
    // is true.
    if (!fullscreen_) windowed_ = placement();  // what leaving full screen comes back to
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn(sdlError("cannot switch full screen"));
        // The window did not change, so the flag goes back to match it.
        fullscreen_ = !fullscreen_;
    }
}

void SdlVideo::present() { SDL_RenderPresent(renderer_); }

bool SdlVideo::savePng(const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page has no PNG writer (SDL2_image stays out of it); its pictures are the browser's.
    error = "cannot write " + path + ": the browser build writes no PNG files";
    return false;
#else
    int w = 0, h = 0;
    outputSize(w, h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return error = sdlError("cannot allocate the picture"), false;
    // Reads what has been drawn so far, so call this before present(), after which SDL no longer
    // guarantees the buffer's contents.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) error = sdlError("cannot read the picture back");
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        ok = false;
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
#endif
}

}  // namespace hg
