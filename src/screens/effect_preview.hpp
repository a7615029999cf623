#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/input.hpp"

namespace hg {

class Animator;
class AudioSource;

// One effect of the preview: the key that plays it, its sound and the object whose animator
// plays the clip of the effect's name.
struct PreviewEffect {
    Key key = Key::Count;
    std::string name;           // also the clip's state in the animator
    std::string sound;          // clip name under assets/sound
    ObjectHandle actor;         // has the Animator; drawn only while playing when hiddenAtRest
    bool hiddenAtRest = false;  // a burst or a bolt that exists only while its clip plays
    ObjectHandle restProp;      // optional: drawn only at rest (the bomb before the burst)
};

// The effect preview scene's one behaviour: the number keys 1 to 6, or a tap on an effect's
// button "fx1".."fx6", play an effect's sound and its sprite animation; Escape ends the run.
// Each effect owns one audio source on this object, so that the same key played again restarts
// its sound instead of piling voices up.
class EffectPreview : public Cloneable<EffectPreview, Behaviour> {
public:
    static constexpr const char* kRestState = "rest";  // the clip every actor idles in

    std::vector<PreviewEffect> effects;  // in key order
    int lastPlayed = -1;                 // index of the effect played last; -1: none yet
    int plays = 0;                       // effects played so far

    // Plays effect `index` (0-based); an index out of range changes nothing.
    void playEffect(int index);
    // Button handler: "fx1".."fx6" play effects 0..5.
    void OnClick(const std::string& name);

    const PreviewEffect* lastEffect() const;
    AudioSource* soundOf(int index) const;  // the source of effect `index`, nullptr when none
    Animator* animatorOf(int index) const;  // the animator of its actor, nullptr when none
    bool actorShown(int index) const;       // whether its actor is drawn now

    void start() override;
    void update() override;
    const MessageTable& messages() const override;

private:
    void showWhilePlaying(const PreviewEffect& effect);
    std::vector<Handle<AudioSource>> sources_;  // one per effect, made at start
};

}  // namespace hg
