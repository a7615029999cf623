#include "platform/sdl/sdl_front_end.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/camera.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/cached_svg_rasterizer.hpp"
#include "platform/sdl/sdl_audio_backend.hpp"
#include "platform/sdl/sdl_events.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/sdl_video.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/svg_rasterizer.hpp"
#include "platform/sdl/text_cache.hpp"

namespace hg {
namespace {
// Sprites are rasterised a little larger than the canvas scale, since the camera shows most of
// them somewhat bigger than their SVG size; linear filtering brings them down.
constexpr float kSpriteOversample = 1.25f;
constexpr Uint32 kFrameMs = 16;  // pacing of a window without vsync, about 60 frames a second
constexpr double kPreloadMsPerFrame = 2.0;  // sprite loading after start-up, per frame
}  // namespace

SdlFrontEnd::SdlFrontEnd(Runtime& runtime) : runtime_(runtime) {}

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::open(Runtime& runtime, Config config,
                                               std::string& error) {
    std::unique_ptr<SdlFrontEnd> fe(new SdlFrontEnd(runtime));
    if (!fe->start(config, error)) return nullptr;
    return fe;
}

bool SdlFrontEnd::start(const Config& config, std::string& error) {
    SDL_SetMainReady();
    if (SDL_Init(0) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    SdlVideo::Config vc;
    vc.offscreen = config.offscreen;
    vc.width = config.width;
    vc.height = config.height;
    vc.vsync = config.vsync;
    vc.remembered = config.window;
    video_ = SdlVideo::open(vc, error);
    if (!video_) return false;
    rasterizer_ = makeSvgRasterizer();
    if (!config.spriteCache.empty())
        rasterizer_ =
            std::make_unique<CachedSvgRasterizer>(std::move(rasterizer_), config.spriteCache);
    setWindowIcon();
    sprites_ =
        std::make_unique<SpriteTextures>(video_->renderer(), *rasterizer_, assetPath("sprites"));
    sprites_->setScale(spriteScale());  // sprites load as they are first drawn, the rest later
    texts_ = std::make_unique<TextCache>(video_->renderer(), findCaptionFont());
    painter_ = std::make_unique<SdlPainter>(video_->renderer(), *sprites_, *texts_);
    input_ = std::make_unique<InputRouter>(config.input);
    events_ = std::make_unique<WindowEventPump>();
    soundPending_ = config.sound;  // opened once the first frame shows
    Vec2 size = outputSize();
    Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    return true;
}

// The house stands for the game on the desktop; without the picture the desktop's default shows.
void SdlFrontEnd::setWindowIcon() {
    if (video_->offscreen()) return;
    RasterSize size;
    size.width = size.height = 64;
    RasterImage icon;
    std::string error;
    if (rasterizer_->rasterize(assetPath("sprites") + "/house.svg", size, icon, error))
        video_->setIcon(icon);
    else
        log::warn("no window icon: " + error);
}

// Opening a sound device can take a tenth of a second, so it waits for the first frame; what
// the game started to play meanwhile starts on the device then.
void SdlFrontEnd::startSound() {
    std::string reason;
    auto mixer = SdlAudioBackend::open(reason);
    if (!mixer) {
        log::info("no sound device (" + reason + "); the game runs silently");
        return;
    }
    AudioSystem& audio = runtime_.system<AudioSystem>();
    if (const auto* book = dynamic_cast<const HeadlessAudioBackend*>(&audio.backend()))
        book->handOver(*mixer);
    audio.setBackend(std::move(mixer));
    sound_ = true;
}

// Once a frame was shown: the sound device once, then the sprites not drawn yet, a few at a
// time, so that the first battle frame need not rasterise them all.
void SdlFrontEnd::afterShown() {
    if (soundPending_) {
        soundPending_ = false;
        startSound();
        return;
    }
    if (!video_->offscreen()) sprites_->preloadSome(kPreloadMsPerFrame);
}

SdlFrontEnd::~SdlFrontEnd() {
    // The mixer must close while SDL still runs: hand the runtime a silent back end first.
    if (sound_) runtime_.system<AudioSystem>().setBackend(std::make_unique<HeadlessAudioBackend>());
    painter_.reset();
    texts_.reset();
    sprites_.reset();
    video_.reset();
    if (TTF_WasInit()) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

Vec2 SdlFrontEnd::outputSize() const {
    int w = 0, h = 0;
    video_->outputSize(w, h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlFrontEnd::spriteScale() const {
    Vec2 size = outputSize();
    float scale = Viewport::fit(size.x, size.y).scale;
    return (scale > 0 ? scale : 1.0f) * kSpriteOversample;
}

bool SdlFrontEnd::handleEvents() {
    WindowRequests r = events_->pump(*input_, video_->pixelsPerPoint(), outputSize());
    if (r.toggleFullscreen) video_->toggleFullscreen();
    backgrounded_ = r.backgrounded;
    return !r.quit;
}

void SdlFrontEnd::beginFrame(float seconds) {
    Vec2 size = outputSize();
    Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    input_->setWindowSize(size);
    input_->update(seconds);
    sprites_->rescale(spriteScale());
    if (shown_) afterShown();
}

void SdlFrontEnd::draw() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point began = Clock::now();
    buildDrawList(Camera::main(), outputSize(), frameList_);
    Clock::time_point built = Clock::now();
    painter_->draw(frameList_);
    video_->present();
    drawListSeconds_ = std::chrono::duration<double>(built - began).count();
    paintSeconds_ = std::chrono::duration<double>(Clock::now() - built).count();
    shown_ = true;
    if (video_->offscreen() || video_->vsync()) return;
    Uint32 now = SDL_GetTicks();
    if (now - lastPresent_ < kFrameMs) SDL_Delay(kFrameMs - (now - lastPresent_));
    lastPresent_ = SDL_GetTicks();
}

bool SdlFrontEnd::lastFrameComposed() const { return painter_->composedOnCanvas(); }

std::size_t SdlFrontEnd::turnedBytes() const { return painter_->turnedBytes(); }

WindowPlacement SdlFrontEnd::windowPlacement() const { return video_->placement(); }

bool SdlFrontEnd::savePng(const std::string& path, std::string& error) {
    return video_->savePng(path, error);
}

}  // namespace hg
