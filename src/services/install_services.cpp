#include "services/install_services.hpp"

#include <memory>

#include "audio/sound_playback.hpp"
#include "platform/runtime.hpp"
#include "services/local_game_service.hpp"
#include "state/game_service_seam.hpp"
#include "state/sound_seam.hpp"

namespace hg {

void installServices(Runtime& runtime) {
    setSoundPlayback(std::make_shared<GameSoundPlayback>());
    auto service = std::make_shared<LocalGameService>();
    setGameService(service);
    // The clock that completes the sign-in ticks with this run's frames.
    runtime.system<GameServiceClock>().service = service;
    // Rewarded videos need no installing: the ads service the super support panel asks for is
    // the local stand-in unless another is installed.
}

}  // namespace hg
