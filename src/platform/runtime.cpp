#include "platform/runtime.hpp"

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/time.hpp"

namespace hg {
namespace {
Runtime* currentRuntime = nullptr;
constexpr double kStep = Time::fixedDeltaTime;
constexpr double kStepSlack = 1e-7;  // absorbs float rounding of 1/60-second frames

void markBorn(GameObject& o, bool parentActive, const std::function<void(GameObject&, bool)>& set) {
    set(o, parentActive);
    for (std::size_t i = 0; i < o.childCount(); ++i) markBorn(*o.childAt(i), o.activeInHierarchy(), set);
}
}  // namespace

Runtime::Runtime() {
    currentRuntime = this;
    activeScene_ = std::make_unique<Scene>("");
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
    prefs_ = std::make_unique<Prefs>();
}

Runtime::~Runtime() {
    unloadActiveScene();
    while (persistentScene_->rootCount() > 0) destroyNow(persistentScene_->rootAt(persistentScene_->rootCount() - 1));
    systemOrder_.clear();
    systems_.clear();
    if (currentRuntime == this) currentRuntime = nullptr;
}

Runtime& Runtime::current() { return *currentRuntime; }
bool Runtime::exists() { return currentRuntime != nullptr; }
Prefs& Runtime::prefs() { return *prefs_; }

// --- Frame -------------------------------------------------------------------------------

void Runtime::frame(float unscaledDelta) {
    inFrame_ = true;
    routines_.beginFrame(frameCount_);
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    stepAccumulator_ += deltaTime_;
    while (stepAccumulator_ + kStepSlack >= kStep) {
        stepAccumulator_ -= kStep;
        runStarts();
        runFixedStep();
    }
    runStarts();
    runUpdates(Behaviour::kUpdate);
    routines_.runDue(time_, frameCount_);
    runUpdates(Behaviour::kLateUpdate);
    // By index: a system may be created during another one's work (a sound played in a contact).
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->endFrame();
    Input::endFrame();
    runDestruction();
    ++frameCount_;
    inFrame_ = false;
    if (!pendingScene_.empty()) {
        if (pendingSceneFrames_ > 0) {
            --pendingSceneFrames_;
        } else {
            std::string name = pendingScene_;
            pendingScene_.clear();
            loadSceneNow(name);
        }
    }
}

void Runtime::runStarts() {
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& [b, owner] : batch) {
            if (!owner || !b->isActiveAndEnabled() || b->started_) continue;
            b->started_ = true;
            b->start();
        }
    }
}

void Runtime::runFixedStep() {
    inFixedStep_ = true;
    runUpdates(Behaviour::kFixedUpdate);
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->fixedStep(static_cast<float>(kStep));
    ++fixedSteps_;
    inFixedStep_ = false;
}

void Runtime::runUpdates(int hook) {
    std::size_t count = behaviours_.size();  // behaviours added now wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->isActiveAndEnabled() || (b->skipHooks_ & static_cast<unsigned>(hook))) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            if (!b->isActiveAndEnabled()) continue;
        }
        switch (hook) {
            case Behaviour::kFixedUpdate: b->fixedUpdate(); break;
            case Behaviour::kUpdate: b->update(); break;
            default: b->lateUpdate(); break;
        }
    }
}

void Runtime::registerBehaviour(Behaviour* b) {
    b->registryIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
}

void Runtime::queueStart(Behaviour* b) {
    if (!b->started_) pendingStarts_.push_back({b, ObjectHandle(b->gameObject())});
}

// --- Objects -----------------------------------------------------------------------------

GameObject* Runtime::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    Scene* scene = parent ? parent->scene_ : (buildingScene_ ? buildingScene_ : activeScene_.get());
    raw->scene_ = scene;
    raw->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(obj));
    else scene->roots_.push_back(std::move(obj));
    if (!buildingScene_ || (parent && parent->born_)) birth(raw);
    return raw;
}

GameObject* Runtime::instantiate(const GameObject& original, const Vec3& position) {
    return instantiate(original, position, original.transform.rotation());
}

GameObject* Runtime::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation) {
    std::unique_ptr<GameObject> copy = original.cloneTree();
    GameObject* raw = copy.get();
    raw->name_ += " (Clone)";
    Scene* scene = buildingScene_ ? buildingScene_ : activeScene_.get();
    raw->setSceneRecursive(scene);
    raw->transform.localPosition = position;
    raw->transform.localRotation = rotation;
    raw->transform.localScale = original.transform.lossyScale();
    scene->roots_.push_back(std::move(copy));
    if (!buildingScene_) birth(raw);
    return raw;
}

void Runtime::birth(GameObject* root) {
    // Flags first for the whole tree, so that every awake can find its siblings by name.
    auto set = [](GameObject& o, bool parentActive) {
        o.born_ = true;
        o.activeInHierarchy_ = o.activeSelf_ && parentActive && !o.destroyed_;
    };
    markBorn(*root, root->parent_ ? root->parent_->activeInHierarchy_ : true, set);
    std::function<void(GameObject&)> wake = [&](GameObject& o) {
        if (!o.activeInHierarchy_) return;
        ObjectHandle keep(&o);
        for (std::size_t i = 0; keep && i < o.components_.size(); ++i) o.refreshComponent(*o.components_[i]);
        for (std::size_t i = 0; keep && i < o.children_.size(); ++i) wake(*o.children_[i]);
    };
    wake(*root);
}

void Runtime::destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0) timedDestroys_.push_back({ObjectHandle(object), time_ + delaySeconds});
    else destroyQueue_.push_back(ObjectHandle(object));
}

void Runtime::runDestruction() {
    for (auto& [h, at] : timedDestroys_) {
        if (h && time_ + 1e-9 >= at) {
            destroyQueue_.push_back(h);
            h.reset();
        }
    }
    std::size_t out = 0;
    for (auto& entry : timedDestroys_) {
        if (entry.first) timedDestroys_[out++] = entry;
    }
    timedDestroys_.resize(out);
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectHandle& h : batch) destroyNow(h.get());
    }
    out = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        b->registryIndex_ = static_cast<int>(out);
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
}

void Runtime::destroyNow(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->destroyed_ = true;
    object->refreshActive(false);
    forgetTree(*object);
    std::unique_ptr<GameObject> owned = detach(object);
}  // `owned` frees the tree here, after every hook has run

void Runtime::forgetTree(GameObject& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) {
        if (c->awoken_) c->onDestroy();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            routines_.stopAll(b);
            if (b->registryIndex_ >= 0 && b->registryIndex_ < static_cast<int>(behaviours_.size()) &&
                behaviours_[b->registryIndex_] == b)
                behaviours_[b->registryIndex_] = nullptr;
            b->registryIndex_ = -1;
        }
    }
    for (auto& ch : o.children_) forgetTree(*ch);
}

std::unique_ptr<GameObject> Runtime::detach(GameObject* object) {
    auto& from = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() != object) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        from.erase(it);
        return owned;
    }
    return nullptr;
}

void Runtime::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;  // the whole root survives
    if (object->scene_ == persistentScene_.get()) return;
    std::unique_ptr<GameObject> owned = detach(object);
    if (!owned) return;
    owned->setSceneRecursive(persistentScene_.get());
    persistentScene_->roots_.push_back(std::move(owned));
}

std::vector<const Scene*> Runtime::loadedScenes() const { return {activeScene_.get(), persistentScene_.get()}; }

GameObject* Runtime::find(const std::string& name) const {
    GameObject* found = nullptr;
    for (const Scene* s : loadedScenes()) {
        s->visit([&](GameObject& o) {
            if (o.name() == name) found = &o;
            return found == nullptr;
        }, true);
        if (found) break;
    }
    return found;
}

GameObject* Runtime::findIncludingInactive(const std::string& name) const {
    GameObject* found = nullptr;
    for (const Scene* s : loadedScenes()) {
        s->visit([&](GameObject& o) {
            if (!o.isDestroyed() && o.name() == name) found = &o;
            return found == nullptr;
        }, false);
        if (found) break;
    }
    return found;
}

GameObject* Runtime::findWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    for (const Scene* s : loadedScenes()) {
        s->visit([&](GameObject& o) {
            if (o.tag() == tag) found = &o;
            return found == nullptr;
        }, true);
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> Runtime::findObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const Scene* s : loadedScenes()) {
        s->visit([&](GameObject& o) {
            if (o.tag() == tag) out.push_back(&o);
            return true;
        }, true);
    }
    return out;
}

// --- Scenes ------------------------------------------------------------------------------

void Runtime::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Runtime::loadScene(const std::string& name) {
    pendingScene_ = name;
    pendingSceneFrames_ = 0;
}

void Runtime::loadSceneAsync(const std::string& name) {
    pendingScene_ = name;
    pendingSceneFrames_ = 1;
}

void Runtime::loadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log::error("no scene named \"" + name + "\" is registered");
        return;
    }
    unloadActiveScene();
    activeScene_ = std::make_unique<Scene>(name);
    buildingScene_ = activeScene_.get();
    it->second(*this);
    buildingScene_ = nullptr;
    std::vector<ObjectHandle> roots;
    for (auto& r : activeScene_->roots_) roots.emplace_back(r.get());
    for (ObjectHandle& h : roots) {
        if (h && !h->born_) birth(h.get());
    }
}

void Runtime::unloadActiveScene() {
    if (!activeScene_) return;
    std::string name = activeScene_->name();
    while (activeScene_->rootCount() > 0) destroyNow(activeScene_->rootAt(activeScene_->rootCount() - 1));
    if (name.empty()) return;
    auto listeners = unloadListeners_;
    for (auto& [id, fn] : listeners) {
        if (unloadListeners_.count(id)) fn(name);
    }
}

int Runtime::addSceneUnloadedListener(std::function<void(const std::string&)> listener) {
    unloadListeners_[nextListenerId_] = std::move(listener);
    return nextListenerId_++;
}

void Runtime::removeSceneUnloadedListener(int id) { unloadListeners_.erase(id); }

// --- Quitting ----------------------------------------------------------------------------

void Runtime::quit(int exitCode) {
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = exitCode;
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (behaviours_[i] && behaviours_[i]->isActiveAndEnabled()) behaviours_[i]->onApplicationQuit();
    }
    auto listeners = quitListeners_;
    for (auto& [id, fn] : listeners) fn();
}

int Runtime::addQuitListener(std::function<void()> listener) {
    quitListeners_[nextListenerId_] = std::move(listener);
    return nextListenerId_++;
}

void Runtime::removeQuitListener(int id) { quitListeners_.erase(id); }

GameObject* instantiate(const GameObject& original, const Vec3& position) {
    return Runtime::current().instantiate(original, position);
}

void destroy(GameObject* object, float delaySeconds) { Runtime::current().destroy(object, delaySeconds); }

// --- Time facade -------------------------------------------------------------------------

double Time::time() { return Runtime::current().time(); }
double Time::unscaledTime() { return Runtime::current().unscaledTime(); }
float Time::deltaTime() { return Runtime::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Runtime::current().unscaledDeltaTime(); }
float Time::timeScale() { return Runtime::current().timeScale(); }
void Time::setTimeScale(float scale) { Runtime::current().setTimeScale(scale); }
std::int64_t Time::frameCount() { return Runtime::current().frameCount(); }
std::int64_t Time::fixedStepCount() { return Runtime::current().fixedStepCount(); }

}  // namespace hg
