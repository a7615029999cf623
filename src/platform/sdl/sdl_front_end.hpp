#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/sdl/input_router.hpp"
#include "platform/window_placement.hpp"

namespace hg {

class Runtime;
class SdlPainter;
class SdlVideo;
class SpriteTextures;
class SvgRasterizer;
class TextCache;
class WindowEventPump;

// The window build's back ends together, tied to one runtime: SDL video (a window, or an
// off-screen surface for screenshots), SVG sprites, captions, sound and input. Destroy it before
// its runtime.
class SdlFrontEnd {
public:
    struct Config {
        bool offscreen = false;
        int width = 1280;  // of the off-screen picture; a window fits itself to the display
        int height = 720;
        std::optional<WindowPlacement> window;  // the window as the player left it, if known
        bool vsync = true;
        bool sound = true;
        InputRouter::Config input;
        std::string spriteCache;  // folder keeping rasterised sprites between runs; empty: none
    };

    // nullptr and the reason when the video cannot start.
    static std::unique_ptr<SdlFrontEnd> open(Runtime& runtime, Config config, std::string& error);
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Reads the window's events; false when it was closed.
    bool handleEvents();
    // Whether the last handleEvents() saw the window or the app go to the background.
    bool wentToBackground() const { return backgrounded_; }
    // Before the runtime's frame: keeps the game's screen size current, pans for held keys, and
    // re-rasterises the sprites when the window's scale changed a lot. Once a frame was shown,
    // it opens the sound device (the first time) and loads sprites not drawn yet.
    void beginFrame(float seconds);
    // Draws the loaded scenes through the main camera and shows the picture.
    void draw();
    // How long the last draw() took to build its draw list and to paint and show it (seconds).
    double lastDrawListSeconds() const { return drawListSeconds_; }
    double lastPaintSeconds() const { return paintSeconds_; }
    // Whether the last frame's battlefield was composed from prepared pictures (software only).
    bool lastFrameComposed() const;
    // Bytes the painter's kept turned copies and their sources take.
    std::size_t turnedBytes() const;
    bool savePng(const std::string& path, std::string& error);
    // The window's size out of full screen and whether it is full screen, to remember.
    WindowPlacement windowPlacement() const;

    Vec2 outputSize() const;
    InputRouter& input() { return *input_; }
    SpriteTextures& sprites() { return *sprites_; }
    TextCache& texts() { return *texts_; }
    const SpriteTextures& sprites() const { return *sprites_; }
    const TextCache& texts() const { return *texts_; }
    bool hasSound() const { return sound_; }

private:
    explicit SdlFrontEnd(Runtime& runtime);
    bool start(const Config& config, std::string& error);
    void setWindowIcon();
    void startSound();
    void afterShown();
    float spriteScale() const;

    Runtime& runtime_;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SvgRasterizer> rasterizer_;
    std::unique_ptr<SpriteTextures> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<WindowEventPump> events_;
    bool sound_ = false;
    bool soundPending_ = false;  // the device opens after the first frame
    bool shown_ = false;         // whether a frame was drawn
    bool backgrounded_ = false;
    bool sdlStarted_ = false;
    unsigned lastPresent_ = 0;  // SDL ticks of the last shown frame
    DrawList frameList_;        // rebuilt every frame in the room of the last one
    double drawListSeconds_ = 0;
    double paintSeconds_ = 0;
};

}  // namespace hg
