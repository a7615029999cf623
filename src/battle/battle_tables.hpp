#pragma once
#include <array>
#include <cstddef>
#include <string>

// Per-level and per-kind numbers of the battle controller and the two bases.
namespace hg {

// People cap by level: the growth routine raises the people limit up to this value.
inline constexpr std::array<int, 60> maxPeopleTable = {
    20,                                                               // 0
    30,                                                               // 1
    50,                                                               // 2
    60,                                                               // 3
    70,                                                               // 4
    80,                                                               // 5
    90,  90,  90,                                                     // 6-8
    100, 100,                                                         // 9-10
    110, 110,                                                         // 11-12
    120, 120, 120, 120,                                               // 13-16
    130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130,  // 17-29
    140, 140, 140, 140, 140, 140, 140, 140, 140,                      // 30-38
    150, 150, 150, 150, 150, 150, 150, 150, 150, 150,                 // 39-48
    160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160,            // 49-59
};

// Full hit points of the enemy base by level.
inline constexpr std::array<int, 60> enemyBaseHpTable = {
    230,   1000,  1500,  2000,  5000,  6000,  6500,  7000,  7500,  8000,  // 0-9
    8500,  9000,  9000,  9500,  9500,                                     // 10-14
    10000, 10000, 10000, 10000, 10000,                                    // 15-19
    11000, 12000, 13000, 14000, 15000,                                    // 20-24
    16000, 16000, 16000, 18000, 20000,                                    // 25-29
    18000, 18000, 18000, 18000, 18000,                                    // 30-34
    20000, 20000, 20000, 20000, 24000,                                    // 35-39
    20000, 20000, 20000,                                                  // 40-42
    22000, 22000, 22000, 22000, 22000, 22000,                             // 43-48
    26000,                                                                // 49
    20000, 20000, 20000, 24000, 24000, 24000, 26000, 26000, 26000,        // 50-58
    28000,                                                                // 59
};

// A short initialiser list would fill the tail with zeros unnoticed; pin the band edges.
static_assert(maxPeopleTable[16] == 120 && maxPeopleTable[17] == 130 && maxPeopleTable[29] == 130 &&
                  maxPeopleTable[38] == 140 && maxPeopleTable[48] == 150 &&
                  maxPeopleTable[59] == 160,
              "people caps by level band");
static_assert(enemyBaseHpTable[0] == 230 && enemyBaseHpTable[24] == 15000 &&
                  enemyBaseHpTable[39] == 24000 && enemyBaseHpTable[49] == 26000 &&
                  enemyBaseHpTable[58] == 26000 && enemyBaseHpTable[59] == 28000,
              "enemy base hit points by level band");

// The entry of a per-level table for any level index. The test level (-1, and any other negative
// index) has no entry of its own and plays with level 0's; a level past the table's end (a
// "continue" after the last level was won) plays with the last level's. Nothing reads outside
// the array.
template <std::size_t N>
constexpr int levelEntry(const std::array<int, N>& table, int level) {
    if (level < 0) return table[0];
    if (level >= static_cast<int>(N)) return table[N - 1];
    return table[static_cast<std::size_t>(level)];
}

constexpr int maxPeopleFor(int level) { return levelEntry(maxPeopleTable, level); }
constexpr int enemyBaseHpFor(int level) { return levelEntry(enemyBaseHpTable, level); }

// What createHero makes of a hero type: the template, the name of the clone and its price.
struct HeroKind {
    int heroType;
    const char* templateName;
    const char* cloneName;
    int price;  // coins taken by createHero; the two free copies cost nothing
};

inline constexpr std::array<HeroKind, 7> heroKinds = {{
    {1, "blademan", "new_blademan", 20},
    {2, "pistolman", "new_pistolman", 40},
    {3, "bombman", "new_bombman", 100},
    {4, "gunman", "new_gunman", 80},
    {5, "sawman", "new_sawman", 200},
    {1111, "blademan", "new_blademan", 0},    // free copy of type 1 (support squad, drops)
    {1112, "pistolman", "new_pistolman", 0},  // free copy of type 2
}};

// The kind of a hero type; nullptr for a type createHero does not know.
constexpr const HeroKind* heroKind(int heroType) {
    for (const HeroKind& kind : heroKinds) {
        if (kind.heroType == heroType) return &kind;
    }
    return nullptr;
}

// Hit points the enemy base loses when something of that name reaches it; 0 for other names.
inline int enemyBaseDamage(const std::string& name) {
    struct Entry {
        const char* name;
        int damage;
    };
    static constexpr Entry table[] = {
        {"new_blademan", 20}, {"new_pistolman", 40}, {"new_bombman", 60},
        {"new_gunman", 60},   {"new_sawman", 200},   {"tank", 300},
    };
    for (const Entry& entry : table) {
        if (name == entry.name) return entry.damage;
    }
    return 0;
}

}  // namespace hg
