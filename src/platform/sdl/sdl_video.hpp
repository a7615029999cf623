#pragma once
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace hg {

struct RasterImage;

// SDL's video side: a resizable window with an accelerated (or software) renderer, or, for
// screenshots, an off-screen surface drawn by SDL's software renderer, which needs no display.
class SdlVideo {
public:
    struct Config {
        std::string title = "Houseguard";
        int width = 1280;
        int height = 720;
        bool offscreen = false;  // draw into a surface of width × height, no window
        bool vsync = true;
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
    // The picture the desktop shows for the window (nothing happens off-screen).
    void setIcon(const RasterImage& picture);
    void present();
    // Writes the current picture as a PNG.
    bool savePng(const std::string& path, std::string& error);

private:
    SdlVideo() = default;
    bool openSurface(const Config& config, std::string& error);
    bool openWindow(const Config& config, std::string& error);
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
};

}  // namespace hg
