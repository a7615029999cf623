#include "battle/enemy_hp_bar.hpp"

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {
constexpr int kFatalHit = 10000;  // what every zombie left at the win receives
}  // namespace

const MessageTable& EnemyHpBar::messages() const {
    static const MessageTable table = {
        {msgname::hurt, &EnemyHpBar::hurt},  // text: the name of what reached the base
    };
    return table;
}

void EnemyHpBar::start() {
    setUpLevel();
    if (txtenemy) txtenemy->text = Localization::Get(textkey::enemy);
}

void EnemyHpBar::setUpLevel() {
    HP = levelEntry(HPs, GameData::getInstance().cLevel);
    OriginHP = HP;
    GameObject* bar = GameObject::find(objname::enemyhppbr);
    enemyHPbar = bar ? bar->getComponent<Image>() : nullptr;
    if (enemyHPbar) enemyHPbar->fillAmount = 1.0f;
}

void EnemyHpBar::hurt(const std::string& tname) {
    HP -= enemyBaseDamage(tname);
    float fill = OriginHP > 0 ? static_cast<float>(HP) / static_cast<float>(OriginHP) : 0.0f;
    if (enemyHPbar) enemyHPbar->fillAmount = fill;
    if (fill <= 0.0f) win();  // also for a name worth nothing, once the bar is empty
}

void EnemyHpBar::win() {
    GameData& data = GameData::getInstance();
    data.isWin = true;
    data.isLock = true;
    for (GameObject* zombie : GameObject::findObjectsWithTag(tagname::enemy)) {
        zombie->sendMessage(msgname::hurt, kFatalHit);
    }
    GameObject* controller = GameObject::find(objname::GameMain);
    if (controller) controller->sendMessage(msgname::gameWin);
}

}  // namespace hg
