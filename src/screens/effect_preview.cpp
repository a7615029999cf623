/*
 * Plays sound and sprite clips on demand and draws each effect's objects to match its animator.
 * start makes one audio source per effect in the order of the effects list, so one index serves
 * both lists. Keys polled in update and button messages both end in playEffect, which also keeps
 * the record of what was played. Visibility is worked out afresh each frame from the animator's
 * state.
 */
#include "screens/effect_preview.hpp"

#include "platform/anim/animator.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// The preview is heard at full volume wherever the listener stands.
constexpr float kEverywhere = 1.0e6f;

// Switches the renderers, not the object, so a hidden actor stays active and its animator can
// still be asked for its state. An empty handle is skipped, which lets restProp be left out.
void setDrawn(const ObjectHandle& object, bool drawn) {
    if (!object) return;
    for (SpriteRenderer* r : object->getComponents<SpriteRenderer>()) r->setEnabled(drawn);
}

}  // namespace

const MessageTable& EffectPreview::messages() const {
    static const MessageTable table = {{"OnClick", &EffectPreview::OnClick}};
    return table;
}

void EffectPreview::start() {
    sources_.clear();
    for (const PreviewEffect& effect : effects) {
        auto* source = gameObject()->addComponent<AudioSource>();
        source->clip = loadAudioClip("sound\\" + effect.sound);
        source->minDistance = source->maxDistance = kEverywhere;
        sources_.emplace_back(source);
        showWhilePlaying(effect);
    }
}

void EffectPreview::update() {
    if (Input::getKeyDown(Key::Escape) && Runtime::exists()) {
        Runtime::current().quit(0);
        // Once the run is ending, no effect starts in the same frame.
        return;
    }
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (Input::getKeyDown(effects[i].key)) playEffect(static_cast<int>(i));
        // Checked each frame, because nothing announces the end of a clip: the return to the rest
        // state is noticed here.
        showWhilePlaying(effects[i]);
    }
}

void EffectPreview::OnClick(const std::string& name) {
    // "fx1".."fx9": the effect of that number.
    if (name.size() != 3 || name.compare(0, 2, "fx") != 0) return;
    // "fx3" gives '3' - '1' = 2, the third effect. "fx0" gives -1 and a letter such as 'a' gives
    // 48; playEffect turns away whatever lies outside the list.
    playEffect(name[2] - '1');
}

void EffectPreview::playEffect(int index) {
    if (index < 0 || index >= static_cast<int>(effects.size())) return;
    if (Animator* animator = animatorOf(index)) animator->play(effects[index].name);
    if (AudioSource* source = soundOf(index)) source->play();
    showWhilePlaying(effects[index]);
    // Counted even when the effect has no animator or no sound source.
    lastPlayed = index;
    ++plays;
}

// A burst or a bolt shows only while its clip plays; the prop it replaces only at rest.
void EffectPreview::showWhilePlaying(const PreviewEffect& effect) {
    const Animator* animator = effect.actor ? effect.actor->getComponent<Animator>() : nullptr;
    // An actor without an animator counts as resting: it is hidden if hiddenAtRest is set, and its
    // prop is drawn.
    bool playing = animator && animator->currentState() != kRestState;
    if (effect.hiddenAtRest) setDrawn(effect.actor, playing);
    setDrawn(effect.restProp, !playing);
}

const PreviewEffect* EffectPreview::lastEffect() const {
    return lastPlayed >= 0 && lastPlayed < static_cast<int>(effects.size()) ? &effects[lastPlayed]
                                                                            : nullptr;
}

AudioSource* EffectPreview::soundOf(int index) const {
    // Checked against sources_, not effects: the list is empty until start has run, and playEffect
    // is then silent.
    if (index < 0 || index >= static_cast<int>(sources_.size())) return nullptr;
    return sources_[index].get();
}

Animator* EffectPreview::animatorOf(int index) const {
    if (index < 0 || index >= static_cast<int>(effects.size())) return nullptr;
    const ObjectHandle& actor = effects[index].actor;
    return actor ? actor->getComponent<Animator>() : nullptr;
}

bool EffectPreview::actorShown(int index) const {
    if (index < 0 || index >= static_cast<int>(effects.size()) || !effects[index].actor)
        return false;
    // One drawn renderer is enough to count as shown.
    for (SpriteRenderer* r : effects[index].actor->getComponents<SpriteRenderer>()) {
        if (r->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace hg
