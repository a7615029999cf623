/*
 * Bursts three kinds of debris: the two unit kinds when they receive the explode message, the
 * house kind when its behaviour starts. Each burst looks up the numbered children, keeps their
 * handles in the public slots, turns their bodies from kinematic to dynamic and gives them partly
 * random pushes. It ends by scheduling the whole debris object for removal, which takes the pieces
 * along because they are its children.
 */
#include "units/debris.hpp"

#include <string>

#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "units/unit_physics.hpp"

namespace hg {
namespace {
constexpr float kDebrisLife = 2.0f;
// Forces push at the world origin, not at the piece, so each one also spins its piece.
const Vec3 kOrigin{0, 0, 0};

// Finds the child "p<i>", makes its body dynamic and keeps it in `slot`.
GameObject* releasePiece(GameObject& debris, int i, Handle<GameObject>& slot) {
    slot = debris.child("p" + std::to_string(i));
    GameObject* piece = slot.get();
    // The switch has to come before push(): a kinematic body does not respond to forces.
    setKinematic(piece, false);
    return piece;
}

void push(GameObject* piece, const Vec3& force) {
    if (piece) addForceAtPosition(piece, force, kOrigin);
}
}  // namespace

// --- Hero debris -----------------------------------------------------------------------------

const MessageTable& HeroPieces::messages() const {
    static const MessageTable table = {{msgname::explode, &HeroPieces::explode}};
    return table;
}

void HeroPieces::explode() {
    GameObject& self = *gameObject();
    Handle<GameObject>* slots[] = {&p1, &p2, &p3, &p4, &p5};
    GameObject* piece[5];
    for (int i = 0; i < 5; ++i) piece[i] = releasePiece(self, i + 1, *slots[i]);
    // One draw for all five: the pieces split into two groups 100 apart sideways.
    float a = static_cast<float>(Random::range(-40, 39));
    // The same value goes into x and z, so the pieces fly along a diagonal. a + 50 lies between 10
    // and 89 and a - 50 between -90 and -11, so the two groups never change sides.
    push(piece[0], {a + 50, 200, a + 50});
    push(piece[1], {a + 50, 220, a + 50});
    push(piece[2], {a - 50, 300, a - 50});
    push(piece[3], {a - 50, 250, a - 50});
    push(piece[4], {a + 50, 300, a + 50});
    Runtime::current().destroy(&self, kDebrisLife);
}

// --- Zombie debris ---------------------------------------------------------------------------

const MessageTable& Zombiepieces::messages() const {
    static const MessageTable table = {{msgname::explode, &Zombiepieces::explode}};
    return table;
}

void Zombiepieces::explode() {
    GameObject& self = *gameObject();
    Handle<GameObject>* slots[] = {&p1, &p2, &p3, &p4, &p5};
    GameObject* piece[5];
    for (int i = 0; i < 5; ++i) piece[i] = releasePiece(self, i + 1, *slots[i]);
    // This draw serves the first piece alone, which can fly to either side: a + 30 lies between
    // -70 and 129. The other four pieces each get a draw of their own.
    float a = static_cast<float>(Random::range(-100, 99));
    push(piece[0], {a + 30, 300, a + 30});
    float g = static_cast<float>(Random::range(0, 39));
    push(piece[1], {g - 30, 320, g - 30});
    float t = static_cast<float>(Random::range(0, 39));
    push(piece[2], {t + 30, 300, t - 30});
    float c = static_cast<float>(Random::range(0, 39));
    push(piece[3], {c - 30, 350, c - 30});
    float i = static_cast<float>(Random::range(0, 39));
    push(piece[4], {i + 30, 300, i + 30});
    Runtime::current().destroy(&self, kDebrisLife);
}

// --- House debris ----------------------------------------------------------------------------

void houseCrisp::start() {
    GameObject& self = *gameObject();
    Handle<GameObject>* slots[] = {&p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
    for (int n = 0; n < 10; ++n) {
        GameObject* piece = releasePiece(self, n + 1, *slots[n]);
        // Left is slightly more likely: r ≤ 0 in 11 of 20 draws.
        int r = Random::range(-10, 9);
        // s gives the side and b the strength: r = 0 and b = 150 push the piece with -150 along x.
        // The z force stays 0 because these pieces move in a plane.
        float s = r <= 0 ? -1.0f : 1.0f;
        float b = static_cast<float>(Random::range(100, 199));
        float c = static_cast<float>(Random::range(200, 399));
        push(piece, {b * s, c, 0});
    }
    Runtime::current().destroy(&self, kDebrisLife);
}

}  // namespace hg
