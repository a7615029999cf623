#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/routine.hpp"
#include "platform/scene.hpp"
#include "platform/time.hpp"

namespace hg {

class Behaviour;
class GameObject;
class Prefs;

// A facility that runs inside the frame (physics, drawing back ends, ...). The runtime owns it.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void fixedStep(float /*dt*/) {}             // after every behaviour's fixedUpdate
    virtual void endFrame() {}                          // after lateUpdate, before destruction
    virtual void tagChanged(GameObject& /*object*/) {}  // at once, from GameObject::setTag
};

// Objects, behaviours, time, routines and scenes of one run. One exists at a time.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    // --- Time -------------------------------------------------------------------------
    // One frame: physics steps for the scaled time, update, next-frame routines, lateUpdate,
    // destruction, a scene change that is due, and last the save of the store if one was
    // requested. Each physics step: fixedUpdate, the systems' step (physics, contacts), the
    // routines whose game time it reached, the removal of what was destroyed, step listeners.
    // A step that pauses the game (time scale 0) is the frame's last.
    void frame(float unscaledDelta = 1.0f / 60.0f);
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Game time: it advances by physics steps only, so the same step reads the same time at
    // every game speed. Inside a step, the time that step reaches.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const {
        return inFixedStep_ ? Time::fixedDeltaTime * (timeScale_ > 0 ? 1.0f : 0.0f) : deltaTime_;
    }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t fixedStepCount() const { return fixedSteps_; }
    // At most this many physics steps in one frame (0, the default: no limit). The scaled time
    // beyond them is dropped, so that a slow frame slows the game down instead of making the
    // next frame slower still.
    void setMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 0 ? 0 : steps; }
    // Called at the end of every physics step, in the order added: work that follows game time
    // step by step (the built-in player, the end of a headless battle).
    int addStepListener(std::function<void()> listener);
    void removeStepListener(int id);

    // --- Objects ----------------------------------------------------------------------
    // A new empty object at the root of the scene being built (or the active scene).
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Deep copy of a template, named "<name> (Clone)", placed at the scene root.
    GameObject* instantiate(const GameObject& original, const Vec3& position);
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation);
    // Removal at the end of this frame, or after that much game time.
    void destroy(GameObject* object, float delaySeconds = 0.0f);
    void dontDestroyOnLoad(GameObject* object);

    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(const std::string& tag) const;
    // The first object of that name, inactive ones included (panels wait inactive until opened;
    // scene builders look up what they built before anything is active).
    GameObject* findIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> findObjectsWithTag(const std::string& tag) const;
    // The loaded scenes in look-up order: the active one, then the persistent one.
    std::array<const Scene*, 2> loadedScenes() const;

    // --- Scenes -----------------------------------------------------------------------
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    void loadScene(const std::string& name);       // at the end of this frame
    void loadSceneAsync(const std::string& name);  // after the next frame
    void loadSceneNow(const std::string& name);    // immediately; only outside a frame
    const std::string& activeSceneName() const { return activeScene_->name(); }
    int addSceneUnloadedListener(std::function<void(const std::string&)> listener);
    void removeSceneUnloadedListener(int id);
    // Told of each scene about to be built, after the old one is gone (a replay starts there).
    int addSceneLoadingListener(std::function<void(const std::string&)> listener);
    void removeSceneLoadingListener(int id);

    // --- Quitting ---------------------------------------------------------------------
    void quit(int exitCode = 0);  // notifies behaviours and listeners, then the loop stops
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    int addQuitListener(std::function<void()> listener);
    void removeQuitListener(int id);

    // --- Facilities ---------------------------------------------------------------------
    RoutineScheduler& routines() { return routines_; }
    Prefs& prefs();
    // Each system type has a number of its own, given on its first use, that finds it in a
    // list: looking it up by type name would compare texts at every call.
    template <class T>
    T& system() {
        if (T* found = findSystem<T>()) return *found;
        auto it = systems_.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
        systemOrder_.push_back(it->second.get());
        std::size_t slot = systemSlot<T>();
        if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
        systemsBySlot_[slot] = it->second.get();
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* findSystem() const {
        std::size_t slot = systemSlot<T>();
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }

    // Called by objects; not for game code.
    void registerBehaviour(Behaviour* b);
    void liveChanged(Behaviour* b);  // its isActiveAndEnabled() changed
    void tagChanged(GameObject& object);
    void queueStart(Behaviour* b);

private:
    static std::size_t nextSystemSlot();
    template <class T>
    static std::size_t systemSlot() {
        static const std::size_t slot = nextSystemSlot();
        return slot;
    }
    GameObject* findByWalk(std::string_view name) const;
    template <class Visit>
    void walkLoaded(Visit& visit, bool activeOnly) const;
    void runStarts();
    void runSteps();
    void betweenSteps();
    void runFixedStep();
    void notifyStepListeners();
    void runUpdates(int hook);
    template <bool ReadAhead>
    void runUpdatesOf(int hook);  // ReadAhead: with prefetchHookEntries
    // Hook lists from this long on are read ahead (prefetchHookEntries): entries, lines of a
    // behaviour asked for, and entries between asking for a behaviour or an object and its use.
    static constexpr std::size_t kPrefetchHooksFrom = 1024;
    static constexpr int kBehaviourLines = 5;
    static constexpr std::size_t kBehaviourAhead = 8, kObjectAhead = 4;
    static void prefetchHookEntries(const std::vector<Behaviour*>& list, std::size_t i);
    std::size_t nextLiveHook(int k, std::size_t from, std::size_t end) const;
    void runDestruction();
    void compactBehaviours();
    void compactHook(int k);
    void queueDueDestroys();
    void destroyNow(GameObject* object);
    void forgetTree(GameObject& object);
    void forgetHooks(Behaviour* b);
    void birth(GameObject* root);
    void unloadActiveScene();
    std::unique_ptr<GameObject> detach(GameObject* object);

    float timeScale_ = 1.0f;
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    double stepAccumulator_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedSteps_ = 0;
    int maxStepsPerFrame_ = 0;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    Scene* buildingScene_ = nullptr;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingScene_;
    int pendingSceneFrames_ = -1;

    std::vector<Behaviour*> behaviours_;
    static constexpr std::size_t kNoneStale = static_cast<std::size_t>(-1);
    std::size_t forgottenFrom_ = kNoneStale;  // first null place in behaviours_, if any
    // Per hook (fixedUpdate, update, lateUpdate): the behaviours that have not opted out of it,
    // in registration order; nulls and opted-out ones leave at the end of the frame.
    std::vector<Behaviour*> hooks_[3];
    // Per hook, beside hooks_: 1 where the entry is a live behaviour (active and enabled), so
    // that a pass steps over the entries of inactive objects eight at a time.
    std::vector<std::uint8_t> hookLive_[3];
    std::size_t hooksStaleFrom_[3] = {kNoneStale, kNoneStale, kNoneStale};
    std::vector<std::pair<Behaviour*, ObjectHandle>> pendingStarts_;
    std::vector<std::pair<Behaviour*, ObjectHandle>> startBatch_;  // the starts being run
    std::vector<ObjectHandle> destroyBatch_;                       // the removals being run
    std::string cloneName_;
    std::vector<ObjectHandle> destroyQueue_;
    // Removals asked for with a delay: a heap, soonest first (ties by order of asking), so that
    // a step looks at the due ones only; a crowd's effects keep a thousand of them waiting.
    struct TimedDestroy {
        double at;
        std::uint64_t order;
        ObjectHandle object;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<TimedDestroy> dueDestroys_;  // taken off the heap, put back in order of asking
    std::uint64_t timedDestroyCount_ = 0;
    RoutineScheduler routines_;

    std::map<int, std::function<void(const std::string&)>> unloadListeners_;
    std::map<int, std::function<void(const std::string&)>> loadingListeners_;
    std::map<int, std::function<void()>> quitListeners_;
    std::vector<std::pair<int, std::function<void()>>> stepListeners_;  // removed ones are empty
    bool stepListenersRemoved_ = false;
    int nextListenerId_ = 1;
    bool quitRequested_ = false;
    int exitCode_ = 0;

    std::unique_ptr<Prefs> prefs_;
    std::map<std::type_index, std::unique_ptr<RuntimeSystem>> systems_;
    std::vector<RuntimeSystem*> systemOrder_;
    std::vector<RuntimeSystem*> systemsBySlot_;  // by systemSlot<T>()
};

// Shorthands for behaviours.
GameObject* instantiate(const GameObject& original, const Vec3& position);
void destroy(GameObject* object, float delaySeconds = 0.0f);

}  // namespace hg
