#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/music_object.hpp"
#include "audio/music_script.hpp"
#include "audio/sound_playback.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/state_fixture.hpp"

namespace hg::test {

// A run with the game's sound playback installed, the "music" object of a scene, and the game
// service object created after it (so it finds "music"), started by one frame. Clips are the
// game's own assets.
class SoundTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        setSoundPlayback(std::make_shared<GameSoundPlayback>());
        music = addMusicObject(*runtime);
        manager = &GameManager::getInstance();
        frames(1);
        script = music->getComponent<musicScript>();
    }

    void frames(int n, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime->frame(delta);
    }
    static GameData& data() { return GameData::getInstance(); }

    // The headless back end's start time of the source's main voice; -1 when it has none.
    double startedAt(const AudioSource* source) {
        auto& backend =
            static_cast<HeadlessAudioBackend&>(runtime->system<AudioSystem>().backend());
        for (const auto& voice : backend.voices()) {
            if (voice.source == source && !voice.oneShot) return voice.startedAt;
        }
        return -1;
    }
    std::size_t sourcesNamed(const std::string& clip) const {
        std::size_t n = 0;
        for (AudioSource* s : script->sources()) n += s->clip && s->clip->name == clip ? 1 : 0;
        return n;
    }

    GameObject* music = nullptr;
    GameManager* manager = nullptr;
    musicScript* script = nullptr;
};

}  // namespace hg::test
