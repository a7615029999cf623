#include "audio/music_script.hpp"

#include <functional>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 50.0f;

void collectSources(GameObject& object, std::vector<AudioSource*>& out) {
    if (object.isDestroyed()) return;
    for (AudioSource* source : object.getComponents<AudioSource>()) out.push_back(source);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectSources(*object.childAt(i), out);
}

// Where the back key leads from a scene; empty: it stays.
std::string backKeyTarget(const std::string& scene) {
    if (scene == "level") return scenename::LevelMenu;
    if (scene == scenename::LevelMenu) return scenename::MainMenu;
    return "";
}

}  // namespace

void musicScript::start() {
    if (instance && instance.get() != gameObject()) {
        destroy(gameObject());  // the surviving object keeps playing; this one gives way
        return;
    }
    instance = gameObject();
    Runtime::current().dontDestroyOnLoad(gameObject());
    asgroups.clear();
    startRoutine("recycle", recycle());
}

bool musicScript::isTheSurvivor() const { return instance.get() == gameObject(); }

std::vector<AudioSource*> musicScript::sources() const {
    std::vector<AudioSource*> out;
    collectSources(*gameObject(), out);
    return out;
}

AudioSource* musicScript::PlayAudioClip(const std::shared_ptr<const AudioClip>& clip, bool isloop) {
    if (!clip) return nullptr;
    if (isloop) {
        for (AudioSource* source : sources()) {
            if (!source->clip || source->clip->name != clip->name) continue;
            source->play();
            return source;
        }
    }
    AudioSource* source = newSource(clip, isloop);
    if (!isloop) asgroups.emplace_back(source);
    return source;
}

void musicScript::stopOneShots() {
    for (const Handle<AudioSource>& kept : asgroups) {
        if (AudioSource* source = kept.get()) source->stop();  // recycled ones are gone
    }
}

AudioSource* musicScript::newSource(const std::shared_ptr<const AudioClip>& clip, bool isloop) {
    // Looping sources stay for the whole run on the object itself; each one-shot gets a child
    // object at the same place, which the recycle routine removes with its source. The prefix
    // keeps look-ups by name ("tank", "plane", "wind") from ever finding a sound.
    GameObject* owner = gameObject();
    if (!isloop) owner = Runtime::current().createObject(kOneShotPrefix + clip->name, gameObject());
    auto* source = owner->addComponent<AudioSource>();
    source->clip = clip;
    source->minDistance = kMinDistance;
    source->maxDistance = kMaxDistance;
    source->rolloffMode = AudioRolloff::Linear;
    source->loop = isloop;
    source->play();
    return source;
}

Routine musicScript::recycle() {
    for (;;) {
        co_await wait(kRecycleSeconds);
        if (static_cast<int>(asgroups.size()) > kMaxOneShots) purgeOldest();
    }
}

void musicScript::purgeOldest() {
    // The oldest go whether or not they still sound: one-shots are never reused.
    for (int i = 0; i < kPurgeCount; ++i) {
        if (AudioSource* source = asgroups[static_cast<std::size_t>(i)].get())
            destroy(source->gameObject());
    }
    asgroups.erase(asgroups.begin(), asgroups.begin() + kPurgeCount);
}

void musicScript::update() {
    if (!isTheSurvivor() || !Input::getKeyDown(Key::Escape)) return;
    // The game speed is the dialogs' matter: the scenes' own back key acts on the topmost one.
    Runtime& runtime = Runtime::current();
    const std::string scene = runtime.activeSceneName();
    log::info("back key in scene " + scene);
    const std::string target = backKeyTarget(scene);
    // The game registers only "MainMenu" and "Game"; a menu scene it lacks is never loaded.
    if (!target.empty() && runtime.hasScene(target)) runtime.loadScene(target);
}

}  // namespace hg
