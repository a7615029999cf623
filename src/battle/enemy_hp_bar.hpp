#pragma once
#include <array>
#include <string>

#include "battle/battle_tables.hpp"
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Image;
class Text;

// The enemy base's hit-point bar on "enemyhppbr": loses the points that the name of whatever
// reaches the base is worth; when it is empty the battle is won and locked, every zombie still
// alive is killed and "GameMain" hears of the win.
class EnemyHpBar : public Cloneable<EnemyHpBar, Behaviour> {
public:
    Handle<Image> enemyHPbar;                    // the bar's image; its fill shows what is left
    std::array<int, 60> HPs = enemyBaseHpTable;  // full hit points by level
    int HP = 0;                                  // current hit points
    int OriginHP = 0;                            // full hit points of the current level
    Handle<Text> txtenemy;                       // scene setting: the bar's caption
    Handle<GameObject> panelGameOver;            // scene setting; unused

    // Something named `tname` reached the enemy base ("new_blademan", "tank", ...).
    void hurt(const std::string& tname);
    // Fills the bar with the full hit points of the current level. Runs at start, and again
    // when the start menu picks the level after the scene has started.
    void setUpLevel();

    const MessageTable& messages() const override;
    void start() override;

private:
    void win();
};

}  // namespace hg
