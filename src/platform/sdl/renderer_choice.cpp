/*
 * Picks the way the window draws from two facts: whether the player named a driver, which settles
 * it alone, and whether the device folder holds a graphics node.
 */
#include "platform/sdl/renderer_choice.hpp"

#include <string>
#include <system_error>

namespace hg {

bool hasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code error;
    if (std::filesystem::exists(devices / "nvidia0", error)) return true;
    // With the error code, a missing dri folder means no device instead of an exception.
    std::filesystem::directory_iterator it(devices / "dri", error);
    if (error) return false;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

RendererChoice chooseRenderer(bool driverNamedByPlayer, bool graphicsDevice) {
    if (driverNamedByPlayer) return RendererChoice::SdlDecides;
    return graphicsDevice ? RendererChoice::Accelerated : RendererChoice::Software;
}

}  // namespace hg
