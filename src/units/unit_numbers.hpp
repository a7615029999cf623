#pragma once
// The per-kind numbers of heroes and zombies: one table per family (unit_numbers.cpp). A kind's
// initOther sets its row; the upgrade levels (heroes) and the level bonus (zombies) are applied
// to these values afterwards.
#include <optional>

namespace hg {

class EnemyBase;
class HeroBase;

// The hero numbers (upgrade slots) that index the hero table.
enum class HeroNumber { BladeMan = 0, PistolMan = 1, Bombman = 2, Gunman = 3, Sawman = 4 };

// What a hero kind sets over the HeroBase values; an absent value keeps the HeroBase one.
struct HeroNumbers {
    std::optional<float> hp = std::nullopt;
    std::optional<float> damage = std::nullopt;
    std::optional<float> speed = std::nullopt;
    std::optional<float> detectDis = std::nullopt;
    std::optional<float> detectDisMin = std::nullopt;
    std::optional<int> dieScore = std::nullopt;
    std::optional<const char*> startSFX = std::nullopt;
    std::optional<const char*> attackSFX = std::nullopt;
};

// The zombie types (as the wave scripts count them) that index the zombie table.
enum class ZombieType {
    zombieLv1 = 1,
    Faster = 2,
    JumpZombie = 3,
    Thrower = 4,
    Ghoster = 5,
    Exploder = 6,
    Gaint = 7
};

// What a zombie kind sets: every number; an absent sound keeps the EnemyBase one.
struct ZombieNumbers {
    float speed;
    float detectDis;
    float damage;
    float hp;
    int dieCoin;
    int dieRage;
    int dieScore;
    std::optional<const char*> attackSFX = std::nullopt;
    std::optional<const char*> startSFX = std::nullopt;
};

const HeroNumbers& heroNumbers(HeroNumber number);
const ZombieNumbers& zombieNumbers(ZombieType type);

// Writes a kind's row into the unit's fields.
void setNumbers(HeroBase& hero, HeroNumber number);
void setNumbers(EnemyBase& zombie, ZombieType type);

}  // namespace hg
