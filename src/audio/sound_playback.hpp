#pragma once
#include <string>

#include "state/sound_seam.hpp"

namespace hg {

class musicScript;

// The game's sound operations over the "music" object: effects as new one-shot sources, music
// as looping sources reused by clip name, both gated by the mute flags of the game record. The
// game service object keeps the fields (music, currentSFX, sfxdic, bgMusic, musicName); a
// missing "music" object makes every call a silent no-op.
class GameSoundPlayback : public SoundPlayback {
public:
    AudioSource* playSfx(GameManager& manager, const std::string& str) override;
    void playMusic(GameManager& manager, const std::string& str, bool isforce) override;
    void stopBGMusic(GameManager& manager) override;
    void stopAllSFX(GameManager& manager) override;
    void stopMusic(GameManager& manager, const std::string& musicName) override;

    // "sound\" + name: where the clips of the game live.
    static std::string clipPath(const std::string& name);

private:
    static musicScript* player(const GameManager& manager);
};

}  // namespace hg
