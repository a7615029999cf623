#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class AudioSource;

// The persistent "music" object: owns every audio source of the game, reuses looping sources by
// clip name, bounds the one-shot sources with the "recycle" routine, and moves between the menu
// scenes on the back key.
// A later scene's own "music" object gives way to the one that survives.
class musicScript : public Cloneable<musicScript, Behaviour> {
public:
    static inline Handle<GameObject> instance;  // the one surviving "music" object
    std::vector<Handle<AudioSource>> asgroups;  // one-shot sources in creation order, each on a
                                                // child object so that removing one removes it

    // Plays `clip` and returns its source, or nullptr without a clip. A looping request restarts
    // the first source already holding a clip of that name; otherwise a new source is made.
    AudioSource* PlayAudioClip(const std::shared_ptr<const AudioClip>& clip, bool isloop);

    // Stops every one-shot source still kept, that is every copy of every effect.
    void stopOneShots();

    // Every audio source of the "music" object and its children, in order, skipping those on
    // objects already marked for removal.
    std::vector<AudioSource*> sources() const;

    static constexpr const char* kOneShotPrefix = "sound ";  // name of a one-shot's object
    static constexpr int kMaxOneShots = 30;  // above this many, the oldest are removed
    static constexpr int kPurgeCount = 15;   // how many go in one pass
    static constexpr double kRecycleSeconds = 0.1;

    void start() override;
    void update() override;

private:
    Routine recycle();
    void purgeOldest();
    AudioSource* newSource(const std::shared_ptr<const AudioClip>& clip, bool isloop);
    bool isTheSurvivor() const;
};

}  // namespace hg
