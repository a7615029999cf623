/*
 * Keeps the installed game service and sound playback in function-local statics, built on first
 * use. The setters replace the shared owner, while the getters hand out a bare reference or
 * pointer that owns nothing, so it must not be kept across a later install.
 */
#include <memory>

#include "state/game_service_seam.hpp"
#include "state/sound_seam.hpp"

namespace hg {
namespace {
std::shared_ptr<GameService>& installedGameService() {
    static std::shared_ptr<GameService> service;
    return service;
}

std::shared_ptr<SoundPlayback>& installedSoundPlayback() {
    static std::shared_ptr<SoundPlayback> playback;
    return playback;
}
}  // namespace

void setGameService(std::shared_ptr<GameService> service) {
    installedGameService() = std::move(service);
}

GameService& gameService() {
    static GameService none;  // the default: never signs in
    const std::shared_ptr<GameService>& service = installedGameService();
    return service ? *service : none;
}

void setSoundPlayback(std::shared_ptr<SoundPlayback> playback) {
    installedSoundPlayback() = std::move(playback);
}

SoundPlayback* soundPlayback() { return installedSoundPlayback().get(); }

}  // namespace hg
