#include "platform/physics/physics_engine.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/block_pool.hpp"
#include "platform/physics/body_step.hpp"
#include "platform/physics/lane_broadphase.hpp"
#include "platform/time.hpp"

namespace hg::physics::engine {
namespace {

// The engine keeps contact points up to this distance apart; bounds are widened by it.
constexpr float contactMargin = 0.02f;

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

btQuaternion toBt(const Quat& q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    if (r.length2() < 1e-12f) return btQuaternion::getIdentity();
    return r.normalized();
}

// Frame of a shape centred at `offset` (in the object's axes) on an object at `pose`.
btTransform placed(const Pose& pose, const Vec3& offset) {
    const Quat& q = pose.rotation;
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f)  // most objects never turn
        return btTransform(btMatrix3x3::getIdentity(), toBt(pose.position + offset));
    return btTransform(toBt(q), toBt(pose.position + q.rotate(offset)));
}

// Pairs follow the layer matrix (group = layer bit, mask = layers it meets), and the solids of
// one object never pair with each other. User index 2 of an engine object is its object slot.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a->getUserIndex2() != b->getUserIndex2();
    }
};

// Drag d per second as the engine's damping: the velocity keeps 1 / (1 + d × step) per step.
// Bodies come with a few drags only: the last one's damping is kept.
float dampingOf(float drag) {
    float d = std::max(drag, 0.0f);
    if (d == 0.0f) return 0.0f;  // what the formula gives: 1 − 1
    static float lastDrag = -1.0f, lastDamping = 0.0f;
    if (d != lastDrag) {
        lastDamping = std::clamp(
            1.0f - std::pow(1.0f / (1.0f + d * Time::fixedDeltaTime), 1.0f / Time::fixedDeltaTime),
            0.0f, 1.0f);
        lastDrag = d;
    }
    return lastDamping;
}

}  // namespace

struct Shape : PoolStored {
    std::unique_ptr<btCollisionShape> shape;
};

struct Solid : PoolStored {
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
    std::unique_ptr<BodyShape> compound;        // bodies: their parts
    Layer layer = Layer::Default;
    bool filtered = true;  // false: meets nothing (a body without solid parts)
    Aabb bounds;           // solos: bounds to hand to the broadphase
    bool dirty = false;
    std::size_t index = 0;  // position in Engine::Impl::solids
    btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
};

class SteppedWorld;

struct Engine::Impl {
    explicit Impl(int cap);
    int groupOf(const Solid& s) const {
        return s.filtered ? static_cast<int>(layerBit(s.layer)) : 0;
    }
    int maskOf(const Solid& s) const {
        return s.filtered ? static_cast<int>(matrix[int(s.layer)]) : 0;
    }
    void add(Solid& s);
    void remove(Solid& s);
    void refile();
    void refreshBounds();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    LaneBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<SteppedWorld> world;
    PairFilter filter;
    int capacity = 0;  // reported only: doubles whenever the solids reach it
    std::uint32_t matrix[layerCount] = {};
    std::vector<Solid*> solids;  // every solid in the world
    std::vector<Solid*> bodies;
    std::vector<Solid*> dirty;
};

// The engine's dynamics world with bounds kept up to date by us: only solids that moved are
// refreshed, from our exact bounds, instead of asking every shape for its bounds every step.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    explicit SteppedWorld(Engine::Impl& impl)
        : btDiscreteDynamicsWorld(&impl.dispatcher, &impl.broadphase, &impl.solver, &impl.config),
          impl_(impl) {}
    void updateAabbs() override { impl_.refreshBounds(); }
    // Predictive contacts come only from bodies with a motion threshold for continuous
    // collision, and none has one: the engine's pass would predict every body's motion for
    // nothing. What it does besides, dropping last step's contacts and resetting every body's
    // hit fraction, is kept.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            m_nonStaticRigidBodies[i]->setHitFraction(1.f);
    }
    // The engine's own pass, with the damping powers kept (Damping).
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            damping_.apply(*body, timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

private:
    Engine::Impl& impl_;
    Damping damping_;
};

Engine::Impl::Impl(int cap) : capacity(std::max(cap, 16)) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world = std::make_unique<SteppedWorld>(*this);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(false);
    const std::uint32_t D = layerBit(Layer::Default), G = layerBit(Layer::Ground),
                        U = layerBit(Layer::Unit), M = layerBit(Layer::Missile),
                        T = layerBit(Layer::Trigger), R = layerBit(Layer::Debris);
    matrix[int(Layer::Default)] = allLayers;
    matrix[int(Layer::Ground)] = D | M | R;
    matrix[int(Layer::Unit)] = D | M | T;
    matrix[int(Layer::Missile)] = D | G | U | T;
    matrix[int(Layer::Trigger)] = D | U | M;
    matrix[int(Layer::Debris)] = D | G;
}

void Engine::Impl::add(Solid& s) {
    if (static_cast<int>(solids.size()) >= capacity) capacity *= 2;
    if (s.compound)
        world->addRigidBody(s.body(), groupOf(s), maskOf(s));
    else
        world->addCollisionObject(s.object.get(), groupOf(s), maskOf(s));
    s.index = solids.size();
    solids.push_back(&s);
}

void Engine::Impl::remove(Solid& s) {
    if (s.compound)
        world->removeRigidBody(s.body());
    else
        world->removeCollisionObject(s.object.get());
    solids[s.index] = solids.back();
    solids[s.index]->index = s.index;
    solids.pop_back();
    if (s.dirty) dirty.erase(std::find(dirty.begin(), dirty.end(), &s));
    s.dirty = false;
}

// Takes every solid out and puts them back in the same order, with the current layer matrix.
void Engine::Impl::refile() {
    for (Solid* s : solids) {
        if (s->compound)
            world->removeRigidBody(s->body());
        else
            world->removeCollisionObject(s->object.get());
    }
    for (Solid* s : solids) {
        if (s->compound)
            world->addRigidBody(s->body(), groupOf(*s), maskOf(*s));
        else
            world->addCollisionObject(s->object.get(), groupOf(*s), maskOf(*s));
    }
}

void Engine::Impl::refreshBounds() {
    const btVector3 margin(contactMargin, contactMargin, contactMargin);
    for (Solid* s : dirty) {
        s->dirty = false;
        broadphase.setAabb(s->object->getBroadphaseHandle(), toBt(s->bounds.min) - margin,
                           toBt(s->bounds.max) + margin, &dispatcher);
    }
    dirty.clear();
    // Awake bodies: the bounds the engine's updateSingleAabb gives, without its virtual calls.
    bool continuous = world->getDispatchInfo().m_useContinuous;
    btVector3 lo, hi;
    for (Solid* s : bodies) {
        if (!s->object->isActive()) continue;
        if (s->compound->sweptBounds(*s->object, continuous, lo, hi))
            broadphase.setAabb(s->object->getBroadphaseHandle(), lo, hi, &dispatcher);
        else
            world->updateSingleAabb(s->object.get());
    }
}

// --- Engine ------------------------------------------------------------------------------

Engine::Engine(int capacity) : impl_(std::make_unique<Impl>(capacity)) {}

Engine::~Engine() {
    // Solids belong to their callers; any still in the world leave it before it goes.
    while (!impl_->solids.empty()) {
        Solid* s = impl_->solids.back();
        Vec3 v, w;
        if (s->compound)
            removeBody(s, v, w);
        else
            removeSolo(s);
    }
}

Shape* Engine::createShape(const ColliderDesc& d) {
    auto* s = new Shape;
    if (d.shape == ShapeKind::Box) {
        Vec3 h{std::max(std::fabs(d.size.x) * 0.5f, minExtent),
               std::max(std::fabs(d.size.y) * 0.5f, minExtent),
               std::max(std::fabs(d.size.z) * 0.5f, minExtent)};
        auto box = std::make_unique<btBoxShape>(toBt(h));
        box->setMargin(
            std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));  // the margin lies inside the box
        s->shape = std::move(box);
        return s;
    }
    float r = std::max(std::fabs(d.radius), minExtent);
    float core = std::max(0.0f, std::fabs(d.height) - 2.0f * r);
    if (d.shape == ShapeKind::Sphere)
        s->shape = std::make_unique<btSphereShape>(r);
    else if (d.direction == 0)
        s->shape = std::make_unique<btCapsuleShapeX>(r, core);
    else if (d.direction == 2)
        s->shape = std::make_unique<btCapsuleShapeZ>(r, core);
    else
        s->shape = std::make_unique<btCapsuleShape>(r, core);
    return s;
}

void Engine::destroyShape(Shape* shape) { delete shape; }

Solid* Engine::addSolo(Shape* shape, const Pose& pose, const Vec3& offset, Layer layer,
                       std::uint32_t objectSlot, std::uint32_t colliderSlot) {
    auto* s = new Solid;
    s->layer = layer;
    s->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s->object;
    o.setCollisionShape(shape->shape.get());
    o.setWorldTransform(placed(pose, offset));
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setActivationState(DISABLE_DEACTIVATION);
    o.setUserIndex(static_cast<int>(colliderSlot));
    o.setUserIndex2(static_cast<int>(objectSlot));
    impl_->add(*s);
    return s;
}

void Engine::moveSolo(Solid* solo, const Pose& pose, const Vec3& offset, const Aabb& bounds) {
    solo->object->setWorldTransform(placed(pose, offset));
    solo->bounds = bounds;
    if (!solo->dirty) impl_->dirty.push_back(solo);
    solo->dirty = true;
}

void Engine::removeSolo(Solid* solo) {
    impl_->remove(*solo);
    delete solo;
}

Solid* Engine::addBody(const std::vector<Part>& parts, const BodyDesc& desc, const Pose& centre,
                       Layer layer, std::uint32_t objectSlot, const Vec3& velocity,
                       const Vec3& angular) {
    auto* s = new Solid;
    s->layer = layer;
    s->filtered = !parts.empty();
    s->compound = std::make_unique<BodyShape>();
    for (const Part& p : parts)
        s->compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(p.offset)),
                                   p.shape->shape.get());
    float mass = std::max(desc.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!parts.empty()) s->compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s->compound.get(), inertia);
    info.m_linearDamping = dampingOf(desc.drag);
    info.m_angularDamping = dampingOf(desc.angularDrag);
    info.m_friction = 0.6f;
    info.m_additionalDamping = false;  // SteppedWorld's damping pass leaves it out
    s->object = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *s->body();
    rb.setWorldTransform(placed(centre, {}));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    if (desc.planar) {
        rb.setLinearFactor(btVector3(1, 1, 0));
        rb.setAngularFactor(btVector3(0, 0, 1));
    }
    if (!desc.useGravity) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Equal principal moments (cubes, balls) make the gyroscopic term zero: skip computing it.
    if (inertia.x() == inertia.y() && inertia.y() == inertia.z())
        rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rb.setUserIndex(-1);
    rb.setUserIndex2(static_cast<int>(objectSlot));
    impl_->add(*s);
    if (!desc.useGravity) rb.setGravity(btVector3(0, 0, 0));
    rb.setLinearVelocity(toBt(velocity) * rb.getLinearFactor());
    rb.setAngularVelocity(toBt(angular) * rb.getAngularFactor());
    impl_->bodies.push_back(s);
    return s;
}

void Engine::removeBody(Solid* body, Vec3& velocity, Vec3& angular) {
    velocity = fromBt(body->body()->getLinearVelocity());
    angular = fromBt(body->body()->getAngularVelocity());
    impl_->remove(*body);
    impl_->bodies.erase(std::find(impl_->bodies.begin(), impl_->bodies.end(), body));
    delete body;
}

Pose Engine::bodyCentre(const Solid* body) const {
    const btTransform& t = body->object->getWorldTransform();
    btQuaternion q = t.getRotation();
    return {fromBt(t.getOrigin()), {float(q.x()), float(q.y()), float(q.z()), float(q.w())}};
}

bool Engine::bodyAwake(const Solid* body) const { return body->object->isActive(); }

void Engine::prefetchSolid(const Solid* body) { __builtin_prefetch(body); }

// Its transform and activation state lie in its first lines.
void Engine::prefetchBodyObject(const Solid* body) {
    const char* at = reinterpret_cast<const char*>(body->object.get());
    for (int line = 0; line < 4; ++line) __builtin_prefetch(at + 64 * line);
}

void Engine::teleportBody(Solid* body, const Pose& centre) {
    btRigidBody& rb = *body->body();
    rb.setWorldTransform(placed(centre, {}));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.activate(true);
}

Vec3 Engine::velocity(const Solid* body) const { return fromBt(body->body()->getLinearVelocity()); }

void Engine::setVelocity(Solid* body, const Vec3& v) {
    btRigidBody& rb = *body->body();
    rb.setLinearVelocity(toBt(v) * rb.getLinearFactor());
    rb.activate(true);
}

Vec3 Engine::angularVelocity(const Solid* body) const {
    return fromBt(body->body()->getAngularVelocity());
}

void Engine::setAngularVelocity(Solid* body, const Vec3& w) {
    btRigidBody& rb = *body->body();
    rb.setAngularVelocity(toBt(w) * rb.getAngularFactor());
    rb.activate(true);
}

void Engine::applyForce(Solid* body, const Vec3& force, const Vec3& worldPoint) {
    btRigidBody& rb = *body->body();
    rb.activate(true);
    rb.applyForce(toBt(force), toBt(worldPoint) - rb.getCenterOfMassPosition());
}

void Engine::setGravity(const Vec3& gravity) { impl_->world->setGravity(toBt(gravity)); }
Vec3 Engine::gravity() const { return fromBt(impl_->world->getGravity()); }

void Engine::setLayersCollide(Layer a, Layer b, bool collide) {
    auto set = [&](Layer x, Layer y) {
        std::uint32_t& row = impl_->matrix[int(x)];
        row = collide ? (row | layerBit(y)) : (row & ~layerBit(y));
    };
    set(a, b);
    set(b, a);
    impl_->refile();
}

bool Engine::layersCollide(Layer a, Layer b) const {
    return (impl_->matrix[int(a)] & layerBit(b)) != 0;
}

void Engine::step(float dt) { impl_->world->stepSimulation(dt, 0); }

void Engine::contactPoints(std::vector<ContactPoint>& out) const {
    out.clear();
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ContactPoint c;
            c.colliderA = a->getUserIndex();
            c.colliderB = b->getUserIndex();
            c.childA = pt.m_index0;
            c.childB = pt.m_index1;
            c.objectA = static_cast<std::uint32_t>(a->getUserIndex2());
            c.objectB = static_cast<std::uint32_t>(b->getUserIndex2());
            c.distance = float(pt.getDistance());
            c.point = fromBt(pt.getPositionWorldOnB());
            c.normal = fromBt(pt.m_normalWorldOnB);
            out.push_back(c);
        }
    }
}

std::size_t Engine::solidCount() const { return impl_->solids.size(); }
std::size_t Engine::capacity() const { return static_cast<std::size_t>(impl_->capacity); }

}  // namespace hg::physics::engine
