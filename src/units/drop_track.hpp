#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "units/unit_physics.hpp"

namespace hg {

// On a dropped item: flies to the house, turning towards it, and when its forward ray meets the
// house within one unit (or it touches the house) it becomes the free hero its tag names. Near
// the house it slows down as much as its turn needs, so that it never circles the house.
class Droptrack : public Cloneable<Droptrack, Behaviour> {
public:
    Handle<GameObject> target;  // where the item flies: the house "basement"
    Vec3 speed{0, 0, 10};       // velocity, units per second; own axes until start
    Vec3 lastSpeed;             // velocity in own axes during a turn
    int rotateSpeed = 250;      // turning rate, degrees per second
    Vec3 finalForward;          // unit direction from the item to the target
    float angleOffset = 0;      // angle used to scale the turn
    UnitRayHit hit;             // last ray hit
    std::string startSFX;       // the pickup sound

    void start() override;
    void fixedUpdate() override;  // on game time: the hero it becomes lands on the same step

    // Clones the free hero for an item tag ("Cube1".."Cube5") next to the house; none otherwise.
    GameObject* DropHero(const std::string& tag);
    // Template and clone name of the hero an item tag turns into; false for any other tag.
    static bool heroForTag(const std::string& tag, std::string& templateName,
                           std::string& heroName);

private:
    bool CheckHint();
    void UpdateRotation(float dt);
    void ChangeForward(float turnStep);
    void UpdatePosition(float dt);
    Vec3 forward() const;
    bool touchesHouse(const GameObject& house) const;
    float pace() const;
    static Vec3 aimPoint(const GameObject& house);
};

}  // namespace hg
