#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/window_placement.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace hg {

struct RasterImage;

// SDL's video side: a resizable window with an accelerated (or software) renderer, or, for
// screenshots, an off-screen surface drawn by SDL's software renderer, which needs no display.
// The window opens at a size that fits the display it appears on.
class SdlVideo {
public:
    struct Config {
        std::string title = "Houseguard";
        int width = 1280;  // of the off-screen surface
        int height = 720;
        bool offscreen = false;  // draw into a surface of width × height, no window
        bool vsync = true;
        // The window as the player left it last time; none: the reference size.
        std::optional<WindowPlacement> remembered;
    };

    // Starts SDL video (or only the parts an off-screen target needs). nullptr and a reason on
    // failure.
    static std::unique_ptr<SdlVideo> open(const Config& config, std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    bool offscreen() const { return surface_ != nullptr; }
    // Whether presenting waits for the display's refresh.
    bool vsync() const;
    // Size of what is drawn, in pixels (a high-density window has more pixels than points).
    void outputSize(int& width, int& height) const;
    // Window points to output pixels (1 unless the display is high-density).
    float pixelsPerPoint() const;
    void toggleFullscreen();
    // The window's size when it is not full screen (the size it opened at, or the player's),
    // and whether it is full screen now.
    WindowPlacement placement() const;
    // The picture the desktop shows for the window (nothing happens off-screen).
    void setIcon(const RasterImage& picture);
    void present();
    // Writes the current picture as a PNG.
    bool savePng(const std::string& path, std::string& error);

private:
    SdlVideo() = default;
    bool openSurface(const Config& config, std::string& error);
    bool openWindow(const Config& config, std::string& error);
    static WindowPlacement fitToDisplay(const std::optional<WindowPlacement>& remembered);
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    WindowPlacement windowed_;  // the size last seen out of full screen
    bool ownsVideo_ = false;
};

}  // namespace hg
