#pragma once
#include "platform/camera.hpp"
#include "platform/math.hpp"

// Where the battlefield's objects stand, in world units. x grows from the house towards the
// enemy base; units stand on y = 0, the top of the ground.
namespace hg::layout {

inline constexpr float kGroundTop = 0.0f;
inline constexpr float kGroundLeft = -30.0f;
inline constexpr float kGroundRight = 30.0f;

inline const Vec3 kHouse{-7.5f, 0, 0};
inline const Vec3 kHouseDetect{-1.0f, 0, 0};  // local to the house: behind it, away from the field
inline const Vec3 kGameMain{-6.6f, 0, 0};     // heroes are cloned here
inline const Vec3 kEnemyBase{7.5f, 0, 0};     // zombies are cloned here
inline const Vec3 kPlane{-12.0f, 3.5f, 0};
inline const Vec3 kTank{-40.0f, 0, 0};  // parked out of sight
inline const Vec3 kWind{10.0f, 2.5f, 0};

// The battle opens at the house; the visible height is 2 x orthographic size.
inline const Vec3 kCamera{-3.0f, 3.0f, 10.0f};
inline constexpr float kCameraSize = 5.0f;
// The camera pans between the house and the enemy base and may show this much scenery beyond
// either: the battle opens at the house with about that much to its left, and the background
// reaches 7.5 units past each base.
inline constexpr float kPanMargin = 4.5f;

inline PanLimits battlePanLimits() {
    PanLimits limits;
    limits.leftEnd = kHouse.x;
    limits.rightEnd = kEnemyBase.x;
    limits.margin = kPanMargin;
    return limits;
}

// Templates wait far below the field, spread along x so that none touches another.
inline const Vec3 kTemplates{0, -50.0f, 0};
inline constexpr float kTemplateSpacing = 4.0f;

}  // namespace hg::layout
