/*
 * Sets the numbers of four zombie kinds and runs the wolf's leap and the ghost's vanishing as
 * state kept between otherUpdate calls. The wolf moves by jumpYspd on each update until that falls
 * below an end speed. The ghost starts one routine as it crosses a line near the enemy base, and
 * that routine starts a second one which undoes its changes.
 */
#include "units/zombie_kinds.hpp"

#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "units/effect_spawn.hpp"
#include "units/unit_numbers.hpp"

namespace hg {
namespace {
constexpr float kJumpStartSpeed = 0.12f;       // height gained in a leap's first step
constexpr float kJumpGravity = 0.01f;          // lost per step
constexpr float kJumpEndSpeed = -0.1f;         // below this the leap ends
constexpr float kJumpMinX = -0.3f;             // left of this the wolf fights instead
constexpr float kDustLife = 1.0f;              // seconds the vanish effect stays
constexpr float kGhostVanishedSpeed = -0.02f;  // four times the ghost's own speed
}  // namespace

void zombieLv1::initOther() { setNumbers(*this, ZombieType::zombieLv1); }

void Faster::initOther() { setNumbers(*this, ZombieType::Faster); }

// --- Wolf ------------------------------------------------------------------------------------

void JumpZombie::initOther() { setNumbers(*this, ZombieType::JumpZombie); }

void JumpZombie::otherUpdate() {
    if (cEnemy && Random::range(1, 99) > 10 && !isJump && transform().position().x > kJumpMinX)
        jump();
    if (!isJump) return;
    transform().translate(transform().rotation().rotate(Vec3{speed, jumpYspd, 0}));
    jumpYspd -= kJumpGravity;
    if (jumpYspd >= kJumpEndSpeed) return;
    isJump = false;
    Vec3 p = transform().position();
    // The steps run 0.12, 0.11 and so on down to about -0.1, a net rise of 0.2 to 0.3. Without
    // this reset the wolf would stand higher after each leap.
    transform().setPosition(Vec3{p.x, jumpStartY, 0});
}

void JumpZombie::jump() {
    cEnemy.reset();
    isJump = true;
    jumpYspd = kJumpStartSpeed;
    jumpStartY = transform().position().y;
}

// --- Ghost -----------------------------------------------------------------------------------

void Ghoster::initOther() { setNumbers(*this, ZombieType::Ghoster); }

void Ghoster::otherUpdate() {
    GameObject* base = enemyBase.get();
    if (!base) return;
    float b = base->transform.position().x - 1;
    float x = transform().position().x;
    // Passes on the crossing step: with b = 4 and speed -0.005, x = 4.003 goes on because the next
    // x is 3.998; from 3.998 it returns.
    if (x < b || x + speed > b) return;
    // unvisible waits a second before it uses dust, so the lookup below is in time.
    startRoutine("unvisible", unvisible());
    dust = Runtime::current().find(objname::disappear);
}

Routine Ghoster::unvisible() {
    co_await wait(1.0);
    canAttack = false;
    cEnemy.reset();
    spawnEffect(dust, transform().position(), kDustLife);
    // revisible waits before it restores anything, so the tag and speed set below last until then.
    startRoutine("revisible", revisible());
    gameObject()->setTag(tagname::Untagged);
    speed = kGhostVanishedSpeed;
}

Routine Ghoster::revisible() {
    co_await wait(static_cast<double>(Random::range(3, 4)));
    canAttack = true;
    gameObject()->setTag(tagname::enemy);
    speed = zombieNumbers(ZombieType::Ghoster).speed;
}

}  // namespace hg
