/*
 * Passes scene searches to the current Runtime and strike sounds to the GameManager, and shifts a
 * transform by a vector first turned through its rotation.
 */
#include "support/support_lookup.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/game_manager.hpp"

namespace hg {

GameObject* findIncludingInactive(const std::string& name) {
    // With no Runtime in existence the result is nullptr, so callers must test it before use.
    return Runtime::exists() ? Runtime::current().findIncludingInactive(name) : nullptr;
}

void moveAlongOwnAxes(Transform& transform, const Vec3& delta) {
    transform.setPosition(transform.position() + transform.rotation().rotate(delta));
}

void playStrikeSfx(const std::string& name) { GameManager::getInstance().playSfx(name); }

void stopStrikeSound(const std::string& name) { GameManager::getInstance().stopMusic(name); }

}  // namespace hg
