#include "audio/sound_playback.hpp"

#include "audio/music_script.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"

namespace hg {

std::string GameSoundPlayback::clipPath(const std::string& name) { return "sound\\" + name; }

musicScript* GameSoundPlayback::player(const GameManager& manager) {
    GameObject* music = manager.music.get();
    return music && !music->isDestroyed() ? music->getComponent<musicScript>() : nullptr;
}

AudioSource* GameSoundPlayback::playSfx(GameManager& manager, const std::string& str) {
    musicScript* script = player(manager);
    if (!script) return nullptr;
    if (str.empty()) return nullptr;  // a kind without a sound asks for nothing audible
    std::shared_ptr<const AudioClip> clip = loadAudioClip(clipPath(str));
    if (GameData::getInstance().isSfxOn != 0) return nullptr;
    AudioSource* source = script->PlayAudioClip(clip, false);
    if (!source) return nullptr;
    auto tracked = manager.sfxdic.find(str);
    if (tracked != manager.sfxdic.end() && tracked->second == 1) return source;
    // Only the first source of each effect is tracked for stopAllSFX.
    manager.currentSFX.emplace_back(source);
    manager.sfxdic[str] = 1;
    return source;
}

void GameSoundPlayback::playMusic(GameManager& manager, const std::string& str, bool isforce) {
    if (!isforce && manager.bgMusic && manager.musicName == str) return;  // already playing
    musicScript* script = player(manager);
    if (!script) return;
    std::shared_ptr<const AudioClip> clip = loadAudioClip(clipPath(str));
    log::info("music clip " + (clip ? clip->name : str + " (none)"));
    if (GameData::getInstance().isSoundOn != 0) return;
    if (AudioSource* current = manager.bgMusic.get()) current->stop();
    AudioSource* source = script->PlayAudioClip(clip, true);
    // Other looping clips play but are not remembered as the background music.
    if (str.rfind("bg", 0) != 0) return;
    manager.bgMusic = source;
    manager.musicName = str;
}

void GameSoundPlayback::stopBGMusic(GameManager& manager) {
    AudioSource* current = manager.bgMusic.get();
    if (!current) return;
    current->stop();
    manager.musicName.clear();  // the next request of the same music plays it again
}

void GameSoundPlayback::stopAllSFX(GameManager& manager) {
    for (const Handle<AudioSource>& tracked : manager.currentSFX) {
        if (AudioSource* source = tracked.get()) source->stop();  // recycled ones are gone
    }
    // Only the first copy of each effect is tracked; muting must silence the other copies too.
    if (musicScript* script = player(manager)) script->stopOneShots();
    manager.currentSFX.clear();
    manager.sfxdic.clear();
}

void GameSoundPlayback::stopMusic(GameManager& manager, const std::string& musicName) {
    musicScript* script = player(manager);
    if (!script) return;
    for (AudioSource* source : script->sources()) {
        if (!source->clip || source->clip->name != musicName) continue;
        source->stop();
        auto tracked = manager.sfxdic.find(musicName);
        if (tracked != manager.sfxdic.end()) tracked->second = 0;
        return;
    }
}

}  // namespace hg
