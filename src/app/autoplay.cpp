#include "app/autoplay.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

struct Choice {
    const char* name;
    int price;
};

// Heroes in order of preference; the first one ready and affordable is deployed. The bomb
// thrower walks twice as fast as the others and outlives a gust; the pistolman is worth as much
// to the enemy base as it costs. The saw hero is left out: it only patrols the middle of the
// field, never reaches the enemy base and holds a people slot for good.
const Choice kHeroes[] = {
    {objname::h3, 100}, {objname::h2, 40}, {objname::h4, 80}, {objname::h1, 20}};
// Strikes, rage prices: the tank first (it sweeps the lane up to the enemy base and hits the
// base), then the squad, then the bomber.
const Choice kTank = {objname::s2, 2000};
const Choice kOtherStrikes[] = {{objname::s1, 1500}, {objname::s3, 1000}};
// A gust's blow takes more than the whole health of the blademan and of the pistolman.
const char* const kFrailHeroes[] = {objname::h1, objname::h2};

GameObject* descendantNamed(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        GameObject* c = root->childAt(i);
        if (c->name() == name) return c;
        if (GameObject* deeper = descendantNamed(c, name)) return deeper;
    }
    return nullptr;
}

// What a player could tap: shown, enabled and interactable.
bool tappable(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    Button* b = object->getComponent<Button>();
    return b && b->isActiveAndEnabled() && b->interactable;
}

bool imageShown(GameObject* object) {
    Image* img = object ? object->getComponent<Image>() : nullptr;
    return img && img->isActiveAndEnabled();
}

// A lock image still over the button (the top bar hides those the level has opened).
bool lockShown(GameObject* slot) {
    for (std::size_t i = 0; i < slot->childCount(); ++i) {
        GameObject* c = slot->childAt(i);
        if (c->name().rfind("lock", 0) == 0 && c->activeInHierarchy()) return true;
    }
    return false;
}

// Unlocked and cooled down; with `opaque`, also shown as affordable.
bool deployReady(GameObject* slot, bool opaque) {
    if (!tappable(slot) || lockShown(slot)) return false;
    GameObject* mask = slot->child(objname::iconmask);
    Image* maskImage = mask ? mask->getComponent<Image>() : nullptr;
    if (maskImage && maskImage->fillAmount != 0.0f) return false;
    if (!opaque) return true;
    Image* own = slot->getComponent<Image>();
    return own && own->color.a == 1.0f;
}

bool isFrail(const char* hero) {
    for (const char* frail : kFrailHeroes) {
        if (std::string(frail) == hero) return true;
    }
    return false;
}

}  // namespace

// The gust rests beyond the enemy base between flights and blows from there to past the house;
// while it is between the two, a hero sent now would meet it.
bool Autoplay::windBlowing() const {
    GameObject* wind = runtime_->find(objname::wind);
    GameObject* spawn = runtime_->find(objname::GameMain);
    GameObject* base = runtime_->find(objname::enemy);
    if (!wind || !spawn || !base) return false;
    float x = wind->transform.position().x;
    return x > spawn->transform.position().x - kWindReach &&
           x < base->transform.position().x + kWindRest;
}

Autoplay::~Autoplay() { uninstall(); }

void Autoplay::install(Runtime& runtime) {
    uninstall();
    runtime_ = &runtime;
    stepListener_ = runtime.addStepListener([this] { tick(); });
    lastPress_.clear();
}

// Only from the runtime it joined, and only while that one still runs.
void Autoplay::uninstall() {
    if (runtime_ && stepListener_ && Runtime::exists() && &Runtime::current() == runtime_)
        runtime_->removeStepListener(stepListener_);
    stepListener_ = 0;
}

// A paused game runs no steps: the panel that paused it is answered between frames, which at
// every speed lie between the same two steps.
void Autoplay::beforeFrame() {
    if (runtime_ && runtime_->timeScale() == 0.0f) tick();
}

void Autoplay::tick() {
    if (!runtime_ || !enabled_) return;
    if (answerTutorial() || answerPauseMenu() || answerSupportPanel()) return;
    const GameData& data = GameData::getInstance();
    if (data.isWin || data.isFail) return;
    if (runtime_->timeScale() == 0.0f) return;  // paused by something it does not answer
    if (openSuperBox() || callStrike()) return;
    deployHero();
}

bool Autoplay::press(GameObject* button) {
    if (!tappable(button)) return false;
    std::string name = button->name();
    if (!UiEvents::click(*button)) return false;
    lastPress_ = name;
    return true;
}

// Pages to the end, then plays.
bool Autoplay::answerTutorial() {
    GameObject* play = runtime_->find("btnPlay");
    if (tappable(play)) return press(play);
    GameObject* next = runtime_->find("btnNext");
    return tappable(next) && press(next);
}

bool Autoplay::answerPauseMenu() {
    GameObject* menu = runtime_->find(objname::PanelGameMenu);
    return menu && press(descendantNamed(menu, "btnResume"));
}

// Yes while the yes button shows and a box is left; otherwise no. Never the video.
bool Autoplay::answerSupportPanel() {
    GameObject* panel = runtime_->find(objname::PanelConfirmSupport);
    if (!panel) return false;
    GameObject* yes = descendantNamed(panel, "btnYes");
    if (imageShown(yes) && GameData::getInstance().nSuperBox >= 1 && press(yes)) return true;
    return press(descendantNamed(panel, "btnNo"));
}

// A box when the house is in danger, or when coins run short while the people limit has room
// for many heroes: its coins then go into heroes at once instead of waiting in the store.
bool Autoplay::openSuperBox() {
    const GameData& data = GameData::getInstance();
    if (data.nSuperBox < 1) return false;
    GameObject* bar = runtime_->find(objname::househppbr);
    Image* fill = bar ? bar->getComponent<Image>() : nullptr;
    bool danger = fill && fill->fillAmount < kHouseDanger;
    bool roomToSpend = data.coin < kBoxCoinShort && data.people - data.nPeople >= kBoxRoom;
    if (!danger && !roomToSpend) return false;
    GameObject* box = runtime_->find(objname::superBox);
    return deployReady(box, false) && press(box);
}

// The tank first. While it is open and cooled down but not yet paid for, the rage is saved for
// it; the squad and the bomber take the rage only while the tank cools down or stays locked.
bool Autoplay::callStrike() {
    if (pressIfReady(kTank.name, kTank.price, false)) return true;
    if (deployReady(runtime_->find(kTank.name), false)) return false;
    for (const Choice& c : kOtherStrikes) {
        if (pressIfReady(c.name, c.price, false)) return true;
    }
    return false;
}

bool Autoplay::deployHero() {
    const GameData& data = GameData::getInstance();
    if (data.nPeople >= data.people) return false;
    // Frail heroes sent into a gust are lost with their coins; they wait until it has passed.
    bool wind = windBlowing();
    // With no zombie in sight, cheap walkers reach the enemy base soonest.
    static const TagName kZombieTag(tagname::enemy);
    if (GameObject::countActiveWithTag(kZombieTag) == 0)
        return !wind && pressIfReady(objname::h1, 20, true);
    for (const Choice& c : kHeroes) {
        if (wind && isFrail(c.name)) continue;
        if (pressIfReady(c.name, c.price, true)) return true;
    }
    return false;
}

// The button's alpha is a step old; the record's own count keeps the player from overspending.
bool Autoplay::pressIfReady(const std::string& name, int price, bool coins) {
    const GameData& data = GameData::getInstance();
    if ((coins ? data.coin : data.rage) < price) return false;
    GameObject* slot = runtime_->find(name);
    return deployReady(slot, true) && press(slot);
}

}  // namespace hg
