/*
 * Shows a marker's pictures while the enemy base is off the canvas sideways and holds them near
 * the right edge at the base's height. addEnemyBaseMarker builds the object and hands over its
 * body, start finds the base, and lateUpdate repeats the view test and the placement. Only the
 * child body is switched, so the object carrying this behaviour stays active and can bring the
 * pictures back.
 */
#include "battle/enemy_base_marker.hpp"

#include <cmath>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/scene_names.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {
constexpr float kBobPerSecond = 1.6f;  // bobs a second
const Vec2 kMarkerSize{100, 60};
}  // namespace

void EnemyBaseMarker::start() {
    base = GameObject::find(objname::enemy);
    if (!body) body = gameObject()->child("markerBody");
}

// Compares only the horizontal extent: with the default half width, a base at x 10 spans 8.75 to
// 11.25 in world units.
bool EnemyBaseMarker::baseInView() const {
    const Camera* camera = Camera::main();
    if (!camera || !base) return true;  // nothing to point at
    Vec3 at = base->transform.position();
    float leftSide = camera->worldToCanvas({at.x - baseHalfWidth, at.y, 0}).x;
    float rightSide = camera->worldToCanvas({at.x + baseHalfWidth, at.y, 0}).x;
    return leftSide < ReferenceCanvas::width && rightSide > 0;
}

void EnemyBaseMarker::lateUpdate() {
    bool show = !baseInView();
    if (body && body->activeSelf() != show) body->setActive(show);
    if (!show) return;
    UiRect* rect = gameObject()->getComponent<UiRect>();
    const Camera* camera = Camera::main();
    if (!rect || !camera) return;
    // base is set here, because baseInView returns true without one and the call has then already
    // ended.
    Vec3 at = base->transform.position();
    float canvasY = camera->worldToCanvas({at.x, at.y + baseMidHeight, 0}).y;
    float bob =
        bobPixels * std::sin(static_cast<float>(Time::unscaledTime()) * kBobPerSecond * 6.2831853f);
    // Positions count from the canvas centre, hence the halves; the default bob keeps the marker
    // 54 to 66 pixels from the right edge.
    rect->position = {ReferenceCanvas::width * 0.5f - edgeInset + bob,
                      canvasY - ReferenceCanvas::height * 0.5f};
}

GameObject* addEnemyBaseMarker(Runtime& rt, GameObject* canvas) {
    GameObject* marker = ui::group(rt, canvas, "EnemyBaseMarker", {{580, 0}, kMarkerSize});
    GameObject* body = ui::group(rt, marker, "markerBody", {{0, 0}, kMarkerSize});
    Image* pictures[] = {
        ui::image(rt, body, "markerPlate", {{0, 0}, kMarkerSize}, "button"),
        ui::image(rt, body, "markerBase", {{-20, -2}, {36, 43}}, "enemybase"),
        ui::image(rt, body, "markerArrow", {{26, -2}, {30, 36}}, "marker_arrow"),
    };
    for (Image* picture : pictures) picture->raycastTarget = false;  // taps reach the field
    auto* behaviour = marker->addComponent<EnemyBaseMarker>();
    behaviour->body = body;
    return marker;
}

}  // namespace hg
