#pragma once
#include <filesystem>

namespace hg {

// How the window draws. On a machine without a graphics device, OpenGL would run on the
// processor through an emulating driver that takes a tenth of a second to load and keeps
// growing memory, so SDL's own software renderer draws straight into the window there.
enum class RendererChoice {
    SdlDecides,   // the player named a driver in SDL_RENDER_DRIVER
    Accelerated,  // a graphics device is there: OpenGL, software if that fails
    Software,     // no graphics device: SDL's software renderer, no OpenGL at all
};

// Whether DEVICES (normally /dev) holds a device a graphics driver can use: a render node or
// card under dri/, or a proprietary driver's nvidia0.
bool hasGraphicsDevice(const std::filesystem::path& devices = "/dev");

RendererChoice chooseRenderer(bool driverNamedByPlayer, bool graphicsDevice);

}  // namespace hg
