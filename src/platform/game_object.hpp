#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/block_pool.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/message.hpp"
#include "platform/scene.hpp"
#include "platform/transform.hpp"

namespace hg {

class Scene;
class Collider;
struct ObjectNameEntry;  // the text of a name and the objects of it
struct Collision;

// A tag's text looked up once, so that comparing an object's tag with it reads no text. For
// tags compared often (a unit's target tag, in every detection pass).
class TagName {
public:
    explicit TagName(const std::string& name);
    std::uint32_t id() const { return id_; }
    static std::uint32_t idOf(const std::string& name);  // the same number for the same text
    static bool lookUp(const std::string& name, std::uint32_t& id);  // false: no object has it

private:
    std::uint32_t id_;
};

// A scene object: name, tag, active flag, parent and ordered children, a transform and an
// ordered list of components. Objects are created by the runtime and removed by destroy().
// The transform, tag and flags that target queries read for every candidate come first, side by
// side, so that a query touches little of each object. The type has no cache-line alignment (an
// object starts wherever the pool puts it), so these fields may span two lines. Objects live in
// the block pool, so that clones reuse the storage of removed ones.
// An owned component with its class's message table beside it (nullptr: not a behaviour), so
// that a message finds its handlers without reading the components that have none: area hits
// send one to every unit they meet, and in a crowd those lie all over memory. Reads like the
// owning pointer it holds.
struct ComponentSlot {
    ComponentSlot(std::unique_ptr<Component> c, const MessageTable* table)
        : component(std::move(c)), messages(table) {}
    Component* get() const { return component.get(); }
    Component* operator->() const { return component.get(); }
    Component& operator*() const { return *component; }
    std::unique_ptr<Component> component;
    const MessageTable* messages;
};

class GameObject : public PoolStored {
public:
    explicit GameObject(std::string_view name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform transform{this};

private:
    // Read for every candidate of a unit's target query: kept next to the transform.
    std::uint32_t tagId_ = 0;  // TagName::idOf(tag_); 0 is "Untagged"
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the object is born into a scene
    bool born_ = false;
    bool destroyed_ = false;
    // A bit for each component kind the object has (components are only ever added), so that
    // asking for a kind it lacks reads none of its components.
    std::uint16_t kinds_ = 0;
    // Its slot in TransformWatch (0: none), in what would be padding: the transform's setters
    // read it beside the transform.
    std::uint32_t watchSlot_ = 0;
    ObjectList children_;  // read by every walk of the scenes

public:
    // Every object of one name reads the same text object, kept for the program's life: its
    // address stands for the name.
    const std::string& name() const;
    void setName(std::string_view name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    bool compareTag(const TagName& tag) const { return tagId_ == tag.id(); }
    std::uint32_t tagId() const { return tagId_; }  // TagName::idOf(tag())

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    // Moves this object under another (nullptr: to its scene's root), keeping its world position.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* childAt(std::size_t i) const { return children_[i].get(); }
    GameObject* child(std::string_view name) const;  // direct child, active or not
    Scene* scene() const { return scene_; }

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        if constexpr (hasOwnKind<T>()) {
            if ((kinds_ & kindBit(T::kKind)) == 0) return nullptr;
            for (const auto& c : components_) {
                if (c->kind() == T::kKind) return static_cast<T*>(c.get());
            }
            return nullptr;
        }
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component* componentAt(std::size_t i) const { return components_[i].get(); }

    // Calls the handler of that name on every behaviour of this object, in component order.
    void sendMessage(const std::string& name, const MessageArg& arg = {},
                     Receiver receiver = Receiver::Required);
    // The same for a name looked up once (a message sent very often).
    void sendMessage(const MessageName& name, const MessageArg& arg = {},
                     Receiver receiver = Receiver::Required);

    // Calls `each` on every target in order, for lists that each get a message (an area hit).
    // Before each call it asks the memory for what sendMessage reads of the targets a few places
    // further on, so that in a crowd, where they lie all over memory, their reads overlap
    // instead of waiting in turn.
    template <class Each>
    static void forEachMessaged(const std::vector<GameObject*>& targets, Each&& each) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            prefetchForMessages(targets, i);
            each(*targets[i]);
        }
    }

    // Contact callbacks, delivered by the physics world to every live behaviour.
    void dispatchTriggerEnter(Collider& other);
    void dispatchCollisionEnter(const Collision& collision);

    bool isDestroyed() const { return destroyed_; }
    std::uint32_t registryIndex() const { return registryIndex_; }

    // Look-ups over the loaded scenes; they see active objects only.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findObjectsWithTag(const std::string& tag);
    // How many objects of that tag are active, kept up to date instead of found by a walk.
    static int countActiveWithTag(const TagName& tag);

private:
    // Reads nothing that decides anything.
    static void prefetchForMessages(const std::vector<GameObject*>& targets, std::size_t next);
    static_assert(static_cast<unsigned>(ComponentKind::Camera) < 16, "a kind bit each");
    static constexpr std::uint16_t kindBit(ComponentKind kind) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
    }
    template <class T>
    static constexpr bool hasOwnKind() {
        if constexpr (requires { T::kKind; }) return std::is_final_v<T>;
        return false;
    }
    friend class Runtime;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class TransformWatch;
    void attach(std::unique_ptr<Component> component);
    template <class Name>
    void deliverMessage(const Name& name, const MessageArg& arg, Receiver receiver);
    std::unique_ptr<GameObject> cloneTree() const;
    void refreshActive(bool parentActive);
    void setActiveInHierarchy(bool active);  // and the count of its tag
    // The children as handles, for walks whose hooks may move, add or destroy children.
    std::vector<ObjectHandle, PoolAllocator<ObjectHandle>> childHandles() const;
    void refreshComponent(Component& c);
    void setSceneRecursive(Scene* scene);
    void linkParent(GameObject* parent);  // parent_ and the transform's view of it
    void restructured() const;            // tells the draw registry of a new parent or animator
    // Every existing object of a name, in no particular order (nullptr: none), so that a
    // look-up by name need not walk the scenes.
    static const std::vector<GameObject*>* objectsNamed(std::string_view name);
    void indexName(std::string_view name);
    void unindexName();

    // The entry of this object's name in the index of names: the text and the objects of it.
    // Entries stay when their last object goes, so that clones made all battle under a few
    // names find theirs and store no text of their own.
    ObjectNameEntry* name_ = nullptr;
    std::size_t namePosition_ = 0;  // in the list of its name
    std::string tag_ = "Untagged";
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<ComponentSlot, PoolAllocator<ComponentSlot>> components_;
    std::uint32_t registryIndex_ = 0;
    std::uint64_t rootOrder_ = 0;  // when it last became a root (Scene::appendRoot)
};

}  // namespace hg
