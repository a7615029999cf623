/*
 * Carries out the life of a scene object: naming, tagging, activation, parenting, cloning and
 * messaging. Activation flows through refreshActive, which works out the effective flag from the
 * object's own flags and its parent's, then brings components and children into line; setActive
 * and setParent end in it, while attach refreshes just the new component. Process-wide tables of
 * names, tag ids and active counts per tag are updated as objects change, so look-ups need no
 * walk. Hooks and handlers run in the middle of these steps and may change the object, so flags
 * are set before hooks are called.
 */
#include "platform/game_object.hpp"

#include <unordered_map>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/log.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace hg {

struct ObjectNameEntry {
    std::string text;
    // The object at index i has namePosition_ == i; indexName and unindexName keep this so that
    // removal needs no search.
    std::vector<GameObject*> objects;
};

namespace {
// Keyed by views of the entries' own text, which never moves.
using NameIndex = std::unordered_map<std::string_view, std::unique_ptr<ObjectNameEntry>>;

// Never freed: objects may outlive every other static at exit.
NameIndex& nameIndex() {
    static NameIndex* index = new NameIndex;
    return *index;
}

// Active objects per tag id.
std::vector<int>& activeTagCounts() {
    static auto* counts = new std::vector<int>;
    return *counts;
}

// Tag ids are dense, so they index the table directly. With a table of length 2, a first count for
// tag 5 grows it to 6, the new entries at 0.
void countTag(std::uint32_t tagId, int delta) {
    std::vector<int>& counts = activeTagCounts();
    if (counts.size() <= tagId) counts.resize(tagId + 1, 0);
    counts[tagId] += delta;
}

// The sendMessage calls under way, innermost first. An object freed while a handler runs marks
// the calls it is the target of, so that they stop without reading it again (only a handler
// can free it). Lives on the caller's stack.
struct MessageCall {
    // outer takes the old innermost before the body replaces it. Calls must end in reverse order
    // of their start, which living on the stack ensures.
    explicit MessageCall(const GameObject* t) : target(t), outer(innermost) { innermost = this; }
    ~MessageCall() { innermost = outer; }
    MessageCall(const MessageCall&) = delete;
    MessageCall& operator=(const MessageCall&) = delete;
    static void objectFreed(const GameObject* object) {
        // Walks the whole chain because nested calls may share a target. The |= keeps an earlier
        // mark when a different object is freed later.
        for (MessageCall* c = innermost; c; c = c->outer) c->targetGone |= c->target == object;
    }
    static inline MessageCall* innermost = nullptr;
    const GameObject* target;
    MessageCall* outer;
    bool targetGone = false;
};

// This pair lets deliverMessage log either kind of name from one template.
const std::string& textOf(const std::string& name) { return name; }
const std::string& textOf(const MessageName& name) { return name.text(); }

// Out of the message's way: building the texts would cost every message room and saving.
[[gnu::noinline, gnu::cold]] void logWrongArgument(const std::string& message,
                                                   const std::string& object) {
    log::error("message \"" + message + "\" to \"" + object +
               "\" has an argument its handler does not take");
}

[[gnu::noinline, gnu::cold]] void logNoReceiver(const std::string& message,
                                                const std::string& object) {
    log::error("message \"" + message + "\" has no receiver on \"" + object + "\"");
}

std::unordered_map<std::string, std::uint32_t>& tagIds() {
    // "Untagged" is seeded as 0 to match the initial tagId_ of a new object, which never goes
    // through idOf.
    static auto* ids = new std::unordered_map<std::string, std::uint32_t>{{"Untagged", 0}};
    return *ids;
}
}  // namespace

TagName::TagName(const std::string& name) : id_(idOf(name)) {}

// Unlike idOf, adds nothing for an unknown tag, and leaves `id` untouched when it returns false.
bool TagName::lookUp(const std::string& name, std::uint32_t& id) {
    const auto& ids = tagIds();
    auto it = ids.find(name);
    if (it == ids.end()) return false;
    id = it->second;
    return true;
}

std::uint32_t TagName::idOf(const std::string& name) {
    auto& ids = tagIds();
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // The size before the insertion is the next free number: with just "Untagged" present, the
    // first new tag gets 1. Entries are never removed, so a number is never given out twice.
    std::uint32_t id = static_cast<std::uint32_t>(ids.size());
    ids.emplace(name, id);
    return id;
}

Transform& Component::transform() const { return owner_->transform; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attach there is no owner; the flag is just stored and read at the first refresh.
    if (owner_) owner_->refreshComponent(*this);
}

GameObject::GameObject(std::string_view name) {
    registryIndex_ = ObjectRegistry::add(this);
    indexName(name);
}

GameObject::~GameObject() {
    // Must come before the members go, so that a deliverMessage further up the stack learns not to
    // touch this object again.
    MessageCall::objectFreed(this);
    if (activeInHierarchy_) countTag(tagId_, -1);
    // Children go first so that nothing below points at a freed parent.
    children_.clear();
    // The name and the registry slot are given up after this, so handles to this object still
    // resolve while its components are being destroyed.
    components_.clear();
    unindexName();
    ObjectRegistry::remove(registryIndex_);
    if (watchSlot_) TransformWatch::release(watchSlot_);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    // Takes the object off the old id before tagId_ changes. An active object going from tag 2 to
    // tag 5 lowers count 2 and raises count 5; an inactive one changes neither and is counted
    // under its new id when it becomes active.
    if (activeInHierarchy_) countTag(tagId_, -1);
    tagId_ = TagName::idOf(tag_);
    if (activeInHierarchy_) countTag(tagId_, +1);
    if (Runtime::exists()) Runtime::current().tagChanged(*this);  // the team index follows
}

const std::string& GameObject::name() const { return name_->text; }

void GameObject::setName(std::string_view name) {
    if (name == name_->text) return;
    unindexName();
    indexName(name);
}

const std::vector<GameObject*>* GameObject::objectsNamed(std::string_view name) {
    const NameIndex& index = nameIndex();
    auto it = index.find(name);
    // An entry outlives its last object, so an empty list also means none. The pointer is to the
    // live list, which changes as objects of that name are made, renamed or freed.
    return it == index.end() || it->second->objects.empty() ? nullptr : &it->second->objects;
}

void GameObject::indexName(std::string_view name) {
    NameIndex& index = nameIndex();
    auto it = index.find(name);
    if (it == index.end()) {
        auto entry = std::make_unique<ObjectNameEntry>();
        entry->text = name;
        // The key must view the entry's own text, since the caller's `name` may not last. Moving
        // the unique_ptr leaves the string where it is, so the view stays good.
        std::string_view key = entry->text;
        it = index.emplace(key, std::move(entry)).first;
    }
    name_ = it->second.get();
    namePosition_ = name_->objects.size();
    name_->objects.push_back(this);
}

// The last object of the name takes this one's place.
void GameObject::unindexName() {
    std::vector<GameObject*>& named = name_->objects;
    // With A, B, C listed, removing A puts C at 0, sets its namePosition_ to 0 and drops the last
    // place. When this object is itself the last, it is written over itself and then dropped.
    named[namePosition_] = named.back();
    named[namePosition_]->namePosition_ = namePosition_;
    named.pop_back();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::setActiveInHierarchy(bool active) {
    // Counts only a real change, so it has to compare before the flag is overwritten.
    if (active != activeInHierarchy_) countTag(tagId_, active ? +1 : -1);
    activeInHierarchy_ = active;
}

int GameObject::countActiveWithTag(const TagName& tag) {
    const std::vector<int>& counts = activeTagCounts();
    return tag.id() < counts.size() ? counts[tag.id()] : 0;
}

void GameObject::refreshActive(bool parentActive) {
    // An object with activeSelf_ set stays inactive under an inactive parent, and comes back by
    // itself when the parent does.
    bool now = born_ && !destroyed_ && activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    // Set ahead of the hooks, so that awake, onEnable and onDisable already see the new state.
    setActiveInHierarchy(now);
    // By index, as a hook may add components and move the storage.
    for (std::size_t i = 0; i < components_.size(); ++i) refreshComponent(*components_[i]);
    // Routines stop after onDisable has run. Disabling a single component does not come through
    // here and stops none.
    if (!now && Runtime::exists()) {
        for (auto& c : components_) {
            if (auto* b = c->asBehaviour()) Runtime::current().routines().stopAll(b);
        }
    }
    // A hook may move children in or out: those setParent refreshed itself, with their new
    // parent's state; the rest follow this object's state as it is now.
    for (const ObjectHandle& h : childHandles()) {
        GameObject* ch = h.get();
        if (ch && ch->parent_ == this) ch->refreshActive(activeInHierarchy_);
    }
}

std::vector<ObjectHandle, PoolAllocator<ObjectHandle>> GameObject::childHandles() const {
    std::vector<ObjectHandle, PoolAllocator<ObjectHandle>> out;
    out.reserve(children_.size());
    for (const auto& ch : children_) out.emplace_back(ch.get());
    return out;
}

void GameObject::refreshComponent(Component& c) {
    if (activeInHierarchy_ && !c.awoken_) {
        // Marked before the call, so a refresh started from inside awake does not run it twice. A
        // disabled component is awoken too, once its object is active.
        c.awoken_ = true;
        c.awake();
    }
    // Read after awake, which may have changed either flag: a component that disables itself there
    // gets no onEnable.
    bool live = activeInHierarchy_ && c.enabled_;
    if (live == c.live_) return;
    c.live_ = live;
    if (auto* b = c.asBehaviour(); b && Runtime::exists()) Runtime::current().liveChanged(b);
    if (live) {
        c.onEnable();
        // Queued after onEnable, so that hook comes before the start.
        if (auto* b = c.asBehaviour(); b && Runtime::exists()) Runtime::current().queueStart(b);
    } else {
        c.onDisable();
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Taken before relinking, because the same local values mean another place under a new parent.
    Vec3 worldPos = transform.position();
    Quat worldRot = transform.rotation();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& from = parent_->children_;
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it->get() == this) {
                self = std::move(*it);
                from.erase(it);
                break;
            }
        }
    } else {
        // A root is owned by its scene, so scene_ must be set here.
        self = scene_->takeRoot(this);
    }
    // Without ownership in hand there is nothing to move, and no link has been changed yet.
    if (!self) return;
    linkParent(parent);
    if (parent) {
        setSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        // scene_ was not changed, so an object leaving its parent becomes a root of the scene it
        // was in.
        scene_->appendRoot(std::move(self));
    }
    // Done before refreshActive, so that hooks woken by the move see the final place. Scale is not
    // restored.
    if (keepWorldPosition) {
        transform.setPosition(worldPos);
        transform.setRotation(worldRot);
    }
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::linkParent(GameObject* parent) {
    // Called while parent_ is still the old one.
    restructured();
    parent_ = parent;
    transform.parent_ = parent ? &parent->transform : nullptr;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->setSceneRecursive(scene);
}

GameObject* GameObject::child(std::string_view name) const {
    for (const auto& ch : children_) {
        if (ch->name_->text == name) return ch.get();
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    kinds_ = static_cast<std::uint16_t>(kinds_ | kindBit(raw->kind()));
    Behaviour* b = raw->asBehaviour();
    // The table is kept only for behaviours; deliverMessage relies on that for its cast.
    components_.emplace_back(std::move(component), b ? &b->messages() : nullptr);
    if (b && Runtime::exists()) Runtime::current().registerBehaviour(b);
    if (raw->kind() == ComponentKind::Animator) restructured();
    // On an object not yet born, the component waits for the refreshActive that follows birth.
    if (born_) refreshComponent(*raw);
}

// What draws the live sprites here and below keeps their parents and animators; only active
// objects have live sprites, and objects being built or cloned are not active yet.
void GameObject::restructured() const {
    if (!activeInHierarchy_) return;
    if (DrawRegistry* registry = DrawRegistry::current()) registry->restructured(*this);
}

std::unique_ptr<GameObject> GameObject::cloneTree() const {
    auto copy = std::make_unique<GameObject>(name_->text);
    // Written directly, not through setTag, which would notify the runtime. The copy is unborn and
    // inactive, so attach wakes nothing and no tag count changes.
    copy->tag_ = tag_;
    copy->tagId_ = tagId_;
    copy->activeSelf_ = activeSelf_;
    copy->transform.setLocalPosition(transform.localPosition());
    copy->transform.setLocalRotation(transform.localRotation());
    copy->transform.setLocalScale(transform.localScale());
    copy->components_.reserve(components_.size());
    for (const auto& c : components_) copy->attach(c->clone());
    copy->children_.reserve(children_.size());
    for (const auto& ch : children_) {
        auto chCopy = ch->cloneTree();
        chCopy->linkParent(copy.get());
        copy->children_.push_back(std::move(chCopy));
    }
    return copy;
}

void GameObject::sendMessage(const std::string& name, const MessageArg& arg, Receiver receiver) {
    deliverMessage(name, arg, receiver);
}

void GameObject::sendMessage(const MessageName& name, const MessageArg& arg, Receiver receiver) {
    deliverMessage(name, arg, receiver);
}

template <class Name>
void GameObject::deliverMessage(const Name& name, const MessageArg& arg, Receiver receiver) {
    bool handled = false;
    // Handlers may add components: walk by index, and stop once a handler has freed the object.
    MessageCall call(this);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Neither the enabled nor the active flag is checked, so disabled behaviours get messages
        // too, unlike the contact callbacks below.
        const MessageTable* table = components_[i].messages;
        if (!table) continue;
        const MessageHandler* h = table->find(name);
        if (!h) continue;
        auto* b = static_cast<Behaviour*>(components_[i].get());
        // Set before the argument check, so a mismatch logs one error and not a missing receiver
        // as well.
        handled = true;
        if (!h->accepts(arg)) {
            logWrongArgument(textOf(name), name_->text);
            continue;
        }
        h->invoke(*b, arg);
        // From here on even components_ may be gone; `call` is on the stack and can still be read.
        if (call.targetGone) return;
    }
    if (!handled && receiver == Receiver::Required) logNoReceiver(textOf(name), name_->text);
}

// In three stages, each reading only what an earlier one asked for: the object, then the
// list of its components, then the first lines of the behaviours among them (a unit's hit
// points and flags lie a few lines into it).
void GameObject::prefetchForMessages(const std::vector<GameObject*>& targets, std::size_t next) {
    constexpr std::size_t objectAhead = 9, listAhead = 6, behavioursAhead = 3;
    constexpr int behaviourLines = 5;
    std::size_t count = targets.size();
    // With next at 0 this asks for target 9, the line below for the list of target 6, and the loop
    // for the behaviours of target 3. The last two stages read the objects themselves, so those
    // targets must still exist.
    if (next + objectAhead < count) __builtin_prefetch(&targets[next + objectAhead]->components_);
    if (next + listAhead < count) __builtin_prefetch(targets[next + listAhead]->components_.data());
    if (next + behavioursAhead < count) {
        for (const ComponentSlot& c : targets[next + behavioursAhead]->components_) {
            if (!c.messages) continue;
            const char* at = reinterpret_cast<const char*>(c.get());
            for (int line = 0; line < behaviourLines; ++line) __builtin_prefetch(at + 64 * line);
        }
    }
}

void GameObject::dispatchTriggerEnter(Collider& other) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = components_[i]->asBehaviour();
        // Checked at each turn, so a behaviour disabled by an earlier callback is skipped.
        if (b && b->isActiveAndEnabled()) b->onTriggerEnter(other);
    }
}

void GameObject::dispatchCollisionEnter(const Collision& collision) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = components_[i]->asBehaviour();
        if (b && b->isActiveAndEnabled()) b->onCollisionEnter(collision);
    }
}

GameObject* GameObject::find(std::string_view name) { return Runtime::current().find(name); }

GameObject* GameObject::findWithTag(const std::string& tag) {
    return Runtime::current().findWithTag(tag);
}

std::vector<GameObject*> GameObject::findObjectsWithTag(const std::string& tag) {
    return Runtime::current().findObjectsWithTag(tag);
}

}  // namespace hg
