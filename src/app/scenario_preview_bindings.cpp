#include <cmath>
#include <string>

#include "app/scenario_bindings.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "screens/effect_preview.hpp"

// Probes of the effect preview scene: what the last effect played, whether its sound sounds and
// its clip runs, and whether its sprite shows. Outside the scene they read as empty or false.
namespace hg {
namespace {

const EffectPreview* preview() {
    if (!Runtime::exists()) return nullptr;
    GameObject* object = Runtime::current().find("EffectPreview");
    return object ? object->getComponent<EffectPreview>() : nullptr;
}

int lastIndex() {
    const EffectPreview* p = preview();
    return p ? p->lastPlayed : -1;
}

ScenarioValue lastEffectName() {
    const EffectPreview* p = preview();
    const PreviewEffect* effect = p ? p->lastEffect() : nullptr;
    return effect ? effect->name : std::string();
}

// The clip name of the last effect's source while it sounds; empty once it has ended.
ScenarioValue soundingClip() {
    const EffectPreview* p = preview();
    const AudioSource* source = p ? p->soundOf(lastIndex()) : nullptr;
    if (!source || !source->clip || !source->isPlaying()) return std::string();
    return source->clip->name;
}

ScenarioValue clipState() {
    const EffectPreview* p = preview();
    const Animator* animator = p ? p->animatorOf(lastIndex()) : nullptr;
    return animator ? animator->currentState() : std::string();
}

// How far the clip moves the drawing now: the pose's offset plus its lean (in tenths of a unit
// per degree), 0 at rest.
ScenarioValue poseMovement() {
    const EffectPreview* p = preview();
    const Animator* animator = p ? p->animatorOf(lastIndex()) : nullptr;
    if (!animator) return 0.0;
    Pose pose = animator->pose();
    return static_cast<double>(std::abs(pose.offset.x) + std::abs(pose.offset.y) +
                               std::abs(pose.angle) / 10.0f);
}

}  // namespace

void addPreviewBindings(ScenarioBindings& bindings) {
    auto& p = bindings.probes;
    p["preview.effect"] = lastEffectName;
    p["preview.plays"] = [] {
        const EffectPreview* e = preview();
        return ScenarioValue(static_cast<long long>(e ? e->plays : 0));
    };
    p["preview.sound"] = soundingClip;
    p["preview.clip"] = clipState;
    p["preview.moved"] = poseMovement;
    p["preview.shown"] = [] {
        const EffectPreview* e = preview();
        return ScenarioValue(e != nullptr && e->actorShown(lastIndex()));
    };
}

}  // namespace hg
