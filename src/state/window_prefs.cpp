/*
 * Stores the window placement as three integers and gives it back only when both sizes are present
 * as integers and positive, so a caller gets a usable size or nothing at all.
 */
#include "state/window_prefs.hpp"

#include "platform/prefs.hpp"
#include "state/stored_progress.hpp"

namespace hg::windowprefs {

std::optional<WindowPlacement> read(const Prefs& store) {
    if (store.kind(prefkey::windowWidth) != Prefs::Kind::Int ||
        store.kind(prefkey::windowHeight) != Prefs::Kind::Int)
        return std::nullopt;
    WindowPlacement p;
    p.width = store.getInt(prefkey::windowWidth);
    p.height = store.getInt(prefkey::windowHeight);
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    // A missing flag reads as 0 and means windowed, as does a value other than 1.
    p.fullscreen = store.getInt(prefkey::windowFullscreen, 0) == 1;
    return p;
}

void write(Prefs& store, const WindowPlacement& placement) {
    store.setInt(prefkey::windowWidth, placement.width);
    store.setInt(prefkey::windowHeight, placement.height);
    store.setInt(prefkey::windowFullscreen, placement.fullscreen ? 1 : 0);
}

}  // namespace hg::windowprefs
