/*
 * Common machinery of fighting units: it maps messages to methods, repeats a detection pass on a
 * timer, gathers tagged objects around the unit and delivers hits with their sound. The timed
 * parts are named routines, and searches share one candidate list kept in the unit.
 */
#include "units/combat_unit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "units/sphere_query.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr double kStartSfxDelay = 0.1;  // seconds from the start message to the start sound
}  // namespace

// Rounds to nearest, halves away from zero: 2.5 gives 3, where a plain cast would give 2.
int wholeHitPoints(float damage) { return static_cast<int>(std::lround(damage)); }

const MessageTable& CombatUnit::messages() const {
    static const MessageTable table = {
        {msgname::startMove, &CombatUnit::startMove},
        {msgname::hurt, &CombatUnit::hurt},
        {msgname::attack, &CombatUnit::attackMessage},
    };
    return table;
}

void CombatUnit::startDetecting(double period) { startRoutine("detect", detect(period)); }

void CombatUnit::stopDetecting() { stopRoutine("detect"); }

Routine CombatUnit::detect(double period) {
    for (;;) {
        // The wait comes first, so the first pass runs one full period after the start, not at
        // once.
        co_await wait(period);
        detectPass();
    }
}

// Pass a field of the unit: just its address is kept, and a temporary string would be gone before
// the wait ends.
void CombatUnit::startStartSound(const std::string& sound) {
    startRoutine("playStartSFX", playStartSFX(&sound));
}

// Takes a pointer, not a reference: the routine outlives this call, and reads the field when
// its wait is over. Routines end with their behaviour, so the field is still there.
Routine CombatUnit::playStartSFX(const std::string* sound) {
    co_await wait(kStartSfxDelay);
    playUnitSfx(*sound);
}

namespace {
void prefetchLines(const void* from, std::size_t size) {
    const char* at = static_cast<const char*>(from);
    // One hint per 64 bytes can miss the tail when the start is not aligned: 100 bytes starting 60
    // into a line touch three lines, but the loop reaches two. The extra hint on the last byte
    // covers the third.
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(at + offset);
    __builtin_prefetch(at + size - 1);
}
}  // namespace

void CombatUnit::prefetchUnit(const void* self, std::size_t size, const void* animator) const {
    prefetchLines(self, size);
    if (const GameObject* o = gameObject()) prefetchLines(&o->transform, sizeof(Transform));
    if (animator) prefetchLines(animator, sizeof(Animator));
}

void CombatUnit::stepAlongOwnX(float distance) {
    transform().translate(transform().rotation().rotate(Vec3{distance, 0, 0}));
}

// The result is the unit's own buffer, refilled by the next call, so copy it if it must last
// longer. Objects already marked destroyed are filtered out.
const std::vector<GameObject*>& CombatUnit::candidatesAround(float radius, const TagName& tag) {
    objectsInSphere(transform().position(), radius, tag, candidates_);
    auto gone = [](const GameObject* o) { return o->isDestroyed(); };
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(), gone),
                      candidates_.end());
    return candidates_;
}

void CombatUnit::hitTarget(const Handle<GameObject>& target, int amount, Receiver receiver,
                           const std::string& sound) {
    static const MessageName kHurt(msgname::hurt);
    // The target may have gone since it was chosen; then there is neither a hit nor a sound.
    GameObject* hit = target.get();
    if (!hit) return;
    hit->sendMessage(kHurt, amount, receiver);
    playUnitSfx(sound);
}

void CombatUnit::burstInto(const char* piecesName) {
    Runtime& rt = Runtime::current();
    GameObject* pieces = rt.find(piecesName);
    if (!pieces) return;
    GameObject* burst = rt.instantiate(*pieces, transform().position(), Quat::identity());
    // The message goes to the fresh copy, leaving the template as it was for later bursts.
    burst->sendMessage(msgname::explode);
}

}  // namespace hg
