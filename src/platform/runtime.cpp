#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/behaviour.hpp"
#include "platform/block_pool.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/time.hpp"

namespace hg {
namespace {
Runtime* currentRuntime = nullptr;
// The scaled frame time one physics step takes: Time::fixedDeltaTime as the float it is, so that
// frames of exactly that length (scripted steps) run one step each, however many.
constexpr double kStep = Time::fixedDeltaTime;
constexpr double kStepSlack = 1e-7;  // absorbs float rounding of 1/60-second frames
// The game time one step advances: 0.02 s exactly, so that game time is a whole number of steps
// and a wait of a whole second ends after exactly 50 of them.
constexpr double kStepTime = 0.02;
constexpr int kHookCount = 3;

// Place of a per-step hook (Behaviour::kFixedUpdate, kUpdate, kLateUpdate) in Runtime::hooks_.
int hookSlot(int hook) { return hook == 1 ? 0 : (hook == 2 ? 1 : 2); }
unsigned hookBit(int slot) { return 1u << static_cast<unsigned>(slot); }

// Orders the heap of delayed removals: soonest on top, and of equal times the first asked.
constexpr auto laterDestroy = [](const auto& a, const auto& b) {
    return a.at > b.at || (a.at == b.at && a.order > b.order);
};

void markBorn(GameObject& o, bool parentActive, const std::function<void(GameObject&, bool)>& set) {
    set(o, parentActive);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        markBorn(*o.childAt(i), o.activeInHierarchy(), set);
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
    while (persistentScene_->rootCount() > 0)
        destroyNow(persistentScene_->rootAt(persistentScene_->rootCount() - 1));
    systemOrder_.clear();
    systemsBySlot_.clear();
    systems_.clear();
    if (currentRuntime == this) currentRuntime = nullptr;
    BlockPool::sortFreeBlocks();  // a runtime made after this one starts from tidy storage
}

std::size_t Runtime::nextSystemSlot() {
    static std::size_t next = 0;
    return next++;
}

Runtime& Runtime::current() { return *currentRuntime; }
bool Runtime::exists() { return currentRuntime != nullptr; }
Prefs& Runtime::prefs() { return *prefs_; }

// --- Frame -------------------------------------------------------------------------------

void Runtime::tagChanged(GameObject& object) {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->tagChanged(object);
}

void Runtime::frame(float unscaledDelta) {
    inFrame_ = true;
    routines_.beginFrame(frameCount_);
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    stepAccumulator_ += deltaTime_;
    runSteps();
    runStarts();
    runUpdates(Behaviour::kUpdate);
    routines_.runNextFrame(frameCount_);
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
    // Last, so that a save the scene change made already (it clears the request) is not repeated.
    prefs_->saveIfRequested();
}

void Runtime::runStarts() {
    // The lists trade places instead of being moved, so that both keep their room.
    while (!pendingStarts_.empty()) {
        startBatch_.swap(pendingStarts_);
        pendingStarts_.clear();
        for (auto& [b, owner] : startBatch_) {
            if (!owner || !b->isActiveAndEnabled() || b->started_) continue;
            b->started_ = true;
            b->start();
        }
        startBatch_.clear();
    }
}

// Whatever decides a battle happens inside the steps, so that it sees the same sequence of steps
// however many of them a frame holds. A pause stops the steps at once; the scaled time left in
// the accumulator runs when the game resumes.
void Runtime::runSteps() {
    int run = 0;
    while (timeScale_ > 0 && stepAccumulator_ + kStepSlack >= kStep) {
        if (maxStepsPerFrame_ > 0 && run == maxStepsPerFrame_) {
            // The whole steps beyond the cap are dropped; the part of a step left stays.
            double whole = std::floor((stepAccumulator_ + kStepSlack) / kStep);
            stepAccumulator_ = std::max(0.0, stepAccumulator_ - whole * kStep);
            break;
        }
        betweenSteps();
        if (timeScale_ <= 0) break;  // a start paused the game (a dialog that opens paused)
        stepAccumulator_ -= kStep;
        runFixedStep();
        ++run;
    }
}

// What was destroyed before the step takes no part in it, and behaviours waiting for their start
// get it at the game time of the last step, as they do in a frame without a step. What those
// starts destroy (a shell's blast that kills) is gone before the step too, as the end of a frame
// removes it at normal speed, where a frame seldom holds two steps.
void Runtime::betweenSteps() {
    if (!destroyQueue_.empty()) runDestruction();
    runStarts();
    if (!destroyQueue_.empty()) runDestruction();
}

// What the step destroys is gone before the next one, as it is at normal speed, where a frame
// seldom holds two steps.
void Runtime::runFixedStep() {
    inFixedStep_ = true;
    const std::int64_t step = fixedSteps_ + 1;
    time_ = static_cast<double>(step) * kStepTime;
    routines_.beginStep(step);
    runUpdates(Behaviour::kFixedUpdate);
    for (std::size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->fixedStep(static_cast<float>(kStep));
    fixedSteps_ = step;
    routines_.runDueOnStep(time_, step);
    runDestruction();
    notifyStepListeners();
    inFixedStep_ = false;
}

int Runtime::addStepListener(std::function<void()> listener) {
    stepListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Runtime::removeStepListener(int id) {
    for (auto& [each, fn] : stepListeners_) {
        if (each != id) continue;
        fn = nullptr;
        stepListenersRemoved_ = true;
    }
}

// By index: a listener may add or remove listeners; removed ones leave the list afterwards.
void Runtime::notifyStepListeners() {
    for (std::size_t i = 0; i < stepListeners_.size(); ++i) {
        if (stepListeners_[i].second) {
            auto call = stepListeners_[i].second;  // a copy: the list may grow under it
            call();
        }
    }
    if (!stepListenersRemoved_) return;
    stepListenersRemoved_ = false;
    stepListeners_.erase(std::remove_if(stepListeners_.begin(), stepListeners_.end(),
                                        [](const auto& entry) { return !entry.second; }),
                         stepListeners_.end());
}

// The first live entry of the list at or after `from`, or `end`. Nothing runs while it reads,
// so it answers what reading each entry's flag when the pass reaches it would.
std::size_t Runtime::nextLiveHook(int k, std::size_t from, std::size_t end) const {
    const std::uint8_t* live = hookLive_[k].data();
    while (from + 8 <= end) {
        std::uint64_t eight;
        std::memcpy(&eight, live + from, sizeof eight);
        if (eight != 0) break;
        from += 8;
    }
    while (from < end && !live[from]) ++from;
    return from;
}

// In a crowd too large for the caches the behaviours and their objects lie all over memory:
// the first lines of the behaviour some entries on are asked for, and then, a few entries
// before its turn, its object's transform (read through the behaviour asked for earlier), so
// that the reads overlap instead of waiting in turn. In a smaller list they are at hand.
void Runtime::prefetchHookEntries(const std::vector<Behaviour*>& list, std::size_t i) {
    if (i + kBehaviourAhead < list.size()) {
        const char* b = reinterpret_cast<const char*>(list[i + kBehaviourAhead]);
        for (int line = 0; line < kBehaviourLines; ++line) __builtin_prefetch(b + 64 * line);
    }
    if (i + kObjectAhead < list.size()) {
        const Behaviour* b = list[i + kObjectAhead];
        if (const GameObject* o = b ? b->gameObject() : nullptr) {
            const char* t = reinterpret_cast<const char*>(&o->transform);
            __builtin_prefetch(t);
            __builtin_prefetch(t + sizeof(Transform) - 1);
        }
    }
}

// Live behaviours run in list order; those that opted out of the hook (or left) are passed
// over and leave the hook's list at the end of the frame. Entries that are not live are
// stepped over by their flags, as they would be one by one.
void Runtime::runUpdates(int hook) {
    if (hooks_[hookSlot(hook)].size() >= kPrefetchHooksFrom)
        runUpdatesOf<true>(hook);
    else
        runUpdatesOf<false>(hook);
}

template <bool ReadAhead>
void Runtime::runUpdatesOf(int hook) {
    int k = hookSlot(hook);
    std::vector<Behaviour*>& list = hooks_[k];
    std::size_t count = list.size();  // behaviours added now wait for the next pass
    for (std::size_t i = nextLiveHook(k, 0, count); i < count; i = nextLiveHook(k, i + 1, count)) {
        if constexpr (ReadAhead) prefetchHookEntries(list, i);
        Behaviour* b = list[i];
        if (b->skipHooks_ & static_cast<unsigned>(hook)) {
            hooksStaleFrom_[k] = std::min(hooksStaleFrom_[k], i);
            continue;
        }
        if (!b->isActiveAndEnabled()) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            if (!b->isActiveAndEnabled()) continue;
        }
        switch (hook) {
            case Behaviour::kFixedUpdate:
                b->fixedUpdate();
                break;
            case Behaviour::kUpdate:
                b->update();
                break;
            default:
                b->lateUpdate();
                break;
        }
    }
}

void Runtime::registerBehaviour(Behaviour* b) {
    b->registryIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    for (int k = 0; k < kHookCount; ++k) {
        if (b->skipHooks_ & hookBit(k)) continue;  // a copy of one that opted out already
        b->hookIndex_[k] = static_cast<int>(hooks_[k].size());
        hooks_[k].push_back(b);
        hookLive_[k].push_back(b->live_ ? 1 : 0);
    }
}

void Runtime::liveChanged(Behaviour* b) {
    for (int k = 0; k < kHookCount; ++k) {
        int at = b->hookIndex_[k];
        if (at < 0 || at >= static_cast<int>(hooks_[k].size()) || hooks_[k][at] != b) continue;
        hookLive_[k][static_cast<std::size_t>(at)] = b->live_ ? 1 : 0;
    }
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
    raw->linkParent(parent);
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        scene->appendRoot(std::move(obj));
    if (!buildingScene_ || (parent && parent->born_)) birth(raw);
    return raw;
}

GameObject* Runtime::instantiate(const GameObject& original, const Vec3& position) {
    return instantiate(original, position, original.transform.rotation());
}

GameObject* Runtime::instantiate(const GameObject& original, const Vec3& position,
                                 const Quat& rotation) {
    std::unique_ptr<GameObject> copy = original.cloneTree();
    GameObject* raw = copy.get();
    cloneName_.assign(raw->name());  // built in one kept buffer: clones come all battle
    cloneName_ += " (Clone)";
    raw->setName(cloneName_);
    Scene* scene = buildingScene_ ? buildingScene_ : activeScene_.get();
    raw->setSceneRecursive(scene);
    raw->transform.setLocalPosition(position);
    raw->transform.setLocalRotation(rotation);
    raw->transform.setLocalScale(original.transform.lossyScale());
    scene->appendRoot(std::move(copy));
    if (!buildingScene_) birth(raw);
    return raw;
}

void Runtime::birth(GameObject* root) {
    // Flags first for the whole tree, so that every awake can find its siblings by name.
    auto set = [](GameObject& o, bool parentActive) {
        o.born_ = true;
        o.setActiveInHierarchy(o.activeSelf_ && parentActive && !o.destroyed_);
    };
    markBorn(*root, root->parent_ ? root->parent_->activeInHierarchy_ : true, set);
    std::function<void(GameObject&)> wake = [&](GameObject& o) {
        if (!o.activeInHierarchy_) return;
        ObjectHandle keep(&o);
        for (std::size_t i = 0; keep && i < o.components_.size(); ++i)
            o.refreshComponent(*o.components_[i]);
        if (!keep) return;
        // Every child born with the tree wakes, wherever an earlier hook has moved it (setParent
        // finds its flags already set and leaves the waking to this walk).
        for (const ObjectHandle& h : o.childHandles()) {
            if (GameObject* ch = h.get()) wake(*ch);
        }
    };
    wake(*root);
}

void Runtime::destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0) {
        timedDestroys_.push_back({time_ + delaySeconds, timedDestroyCount_++, object});
        std::push_heap(timedDestroys_.begin(), timedDestroys_.end(), laterDestroy);
    } else
        destroyQueue_.push_back(ObjectHandle(object));
}

// The due delayed removals join the queue in the order they were asked for; those whose
// object is gone already are dropped.
void Runtime::queueDueDestroys() {
    while (!timedDestroys_.empty() && time_ + 1e-9 >= timedDestroys_.front().at) {
        std::pop_heap(timedDestroys_.begin(), timedDestroys_.end(), laterDestroy);
        dueDestroys_.push_back(timedDestroys_.back());
        timedDestroys_.pop_back();
    }
    std::sort(dueDestroys_.begin(), dueDestroys_.end(),
              [](const TimedDestroy& a, const TimedDestroy& b) { return a.order < b.order; });
    for (const TimedDestroy& due : dueDestroys_) {
        if (due.object) destroyQueue_.push_back(due.object);
    }
    dueDestroys_.clear();
}

void Runtime::runDestruction() {
    queueDueDestroys();
    while (!destroyQueue_.empty()) {
        destroyBatch_.swap(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectHandle& h : destroyBatch_) destroyNow(h.get());
        destroyBatch_.clear();
    }
    if (forgottenFrom_ != kNoneStale) compactBehaviours();
    for (int k = 0; k < kHookCount; ++k) {
        if (hooksStaleFrom_[k] != kNoneStale) compactHook(k);
    }
}

// Closes the gaps from the first one on; what lies before it keeps its place.
void Runtime::compactBehaviours() {
    std::size_t out = forgottenFrom_;
    for (std::size_t i = forgottenFrom_; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b) continue;
        b->registryIndex_ = static_cast<int>(out);
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
    forgottenFrom_ = kNoneStale;
}

void Runtime::compactHook(int k) {
    std::vector<Behaviour*>& list = hooks_[k];
    std::size_t out = hooksStaleFrom_[k];
    for (std::size_t i = hooksStaleFrom_[k]; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        if (b->skipHooks_ & hookBit(k)) {
            b->hookIndex_[k] = -1;
            continue;
        }
        b->hookIndex_[k] = static_cast<int>(out);
        hookLive_[k][out] = b->live_ ? 1 : 0;
        list[out++] = b;
    }
    list.resize(out);
    hookLive_[k].resize(out);
    hooksStaleFrom_[k] = kNoneStale;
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
        if (auto* b = c->asBehaviour()) {
            routines_.stopAll(b);
            if (b->registryIndex_ >= 0 &&
                b->registryIndex_ < static_cast<int>(behaviours_.size()) &&
                behaviours_[b->registryIndex_] == b) {
                behaviours_[b->registryIndex_] = nullptr;
                forgottenFrom_ =
                    std::min(forgottenFrom_, static_cast<std::size_t>(b->registryIndex_));
            }
            b->registryIndex_ = -1;
            forgetHooks(b);
        }
    }
    for (auto& ch : o.children_) forgetTree(*ch);
}

void Runtime::forgetHooks(Behaviour* b) {
    for (int k = 0; k < kHookCount; ++k) {
        int at = b->hookIndex_[k];
        b->hookIndex_[k] = -1;
        if (at < 0 || at >= static_cast<int>(hooks_[k].size()) || hooks_[k][at] != b) continue;
        hooks_[k][at] = nullptr;
        hookLive_[k][static_cast<std::size_t>(at)] = 0;
        hooksStaleFrom_[k] = std::min(hooksStaleFrom_[k], static_cast<std::size_t>(at));
    }
}

// A child from the back: what goes is mostly what came last.
std::unique_ptr<GameObject> Runtime::detach(GameObject* object) {
    if (!object->parent_) return object->scene_->takeRoot(object);
    auto& from = object->parent_->children_;
    for (std::size_t i = from.size(); i-- > 0;) {
        if (from[i].get() != object) continue;
        std::unique_ptr<GameObject> owned = std::move(from[i]);
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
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
    persistentScene_->appendRoot(std::move(owned));
}

// --- Scenes ------------------------------------------------------------------------------

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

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
    auto loading = loadingListeners_;
    for (auto& [id, fn] : loading) {
        if (loadingListeners_.count(id)) fn(name);
    }
    activeScene_ = std::make_unique<Scene>(name);
    BlockPool::sortFreeBlocks();  // the new scene's objects are laid out in the order they come
    buildingScene_ = activeScene_.get();
    it->second(*this);
    buildingScene_ = nullptr;
    std::vector<ObjectHandle> roots;
    for (GameObject* r : activeScene_->roots_) roots.emplace_back(r);
    for (ObjectHandle& h : roots) {
        if (h && !h->born_) birth(h.get());
    }
}

void Runtime::unloadActiveScene() {
    if (!activeScene_) return;
    std::string name = activeScene_->name();
    while (activeScene_->rootCount() > 0)
        destroyNow(activeScene_->rootAt(activeScene_->rootCount() - 1));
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

int Runtime::addSceneLoadingListener(std::function<void(const std::string&)> listener) {
    loadingListeners_[nextListenerId_] = std::move(listener);
    return nextListenerId_++;
}

void Runtime::removeSceneLoadingListener(int id) { loadingListeners_.erase(id); }

// --- Quitting ----------------------------------------------------------------------------

void Runtime::quit(int exitCode) {
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = exitCode;
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (behaviours_[i] && behaviours_[i]->isActiveAndEnabled())
            behaviours_[i]->onApplicationQuit();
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

void destroy(GameObject* object, float delaySeconds) {
    Runtime::current().destroy(object, delaySeconds);
}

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
