#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/handle.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

// Scene singleton base, generic over the derived behaviour type T, which names
// itself with `static constexpr const char* kSingletonName`. The first object of type T to awake
// is registered; one that awakes while another live object is registered destroys its whole
// scene object. The base does not keep the object across scene loads (the scene set-up does).
namespace hg {

template <class T>
class Singleton : public Behaviour {
public:
    // True while a registered object exists.
    static bool IsInstance() { return instance.get() != nullptr; }

    // The registered object. When none is registered (or its scene object is gone), the loaded
    // scenes are searched for an active object of type T, which is registered; when there is
    // still none, a warning is logged and nullptr returned.
    static T* Instance() {
        if (!instance && Runtime::exists()) instance = Handle<T>(findInScenes());
        if (!instance) {
            log::warn(std::string("An instance of ") + T::kSingletonName +
                      " is needed in the scene, but there is none.");
        }
        return instance.get();
    }

    // Test support: forgets the registration.
    static void forgetInstance() { instance.reset(); }

    void awake() override {
        T* registered = instance.get();
        if (registered && registered != this) {
            Runtime::current().destroy(gameObject());
            return;
        }
        instance = Handle<T>(static_cast<T*>(this));
    }

protected:
    // Whether this object is the registered one (false after it gave way to another).
    bool isRegisteredInstance() const { return instance.get() == this; }

private:
    static inline Handle<T> instance;  // one per T

    static T* findInScenes() {
        T* found = nullptr;
        for (const Scene* scene : Runtime::current().loadedScenes()) {
            scene->visit(
                [&](GameObject& object) {
                    found = object.getComponent<T>();
                    return found == nullptr;
                },
                true);
            if (found) break;
        }
        return found;
    }
};

}  // namespace hg
