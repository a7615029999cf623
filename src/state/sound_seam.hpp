#pragma once
#include <memory>
#include <string>

// The sound operations of the game service object. GameManager owns the fields they work on
// (music, currentSFX, sfxdic, bgMusic, musicName) and forwards each call to the sound playback
// of the audio subsystem (src/audio/), which implements this interface and installs it with
// setSoundPlayback. Until one is installed the calls do nothing: effects return none and no
// music plays, as the game behaves without a "music" object.
namespace hg {

class AudioSource;
class GameManager;

class SoundPlayback {
public:
    virtual ~SoundPlayback() = default;
    virtual AudioSource* playSfx(GameManager& manager, const std::string& str) = 0;
    virtual void playMusic(GameManager& manager, const std::string& str, bool isforce) = 0;
    virtual void stopBGMusic(GameManager& manager) = 0;
    virtual void stopAllSFX(GameManager& manager) = 0;
    virtual void stopMusic(GameManager& manager, const std::string& musicName) = 0;
};

// Installs the sound playback GameManager forwards to; nullptr removes it (silence).
void setSoundPlayback(std::shared_ptr<SoundPlayback> playback);
// The installed playback, or nullptr.
SoundPlayback* soundPlayback();

}  // namespace hg
