/*
 * Turns a point on the canvas or in the window into a click on a button or toggle, and works out
 * the rectangles and fills that such points are tested against. A tap runs from hitTest through
 * press, which asks the filter, to click, which sends the control's message; the tap listener
 * hears of it last. The current click, the held control, the listeners and the key depth are
 * shared by the whole process. The current click and key depth follow the nesting of handlers, so
 * their scope objects must end in reverse order of creation.
 */
#include "platform/ui/widgets.hpp"

#include <cmath>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/ui/ui_order.hpp"

namespace hg {
namespace {

const Vec2 kCanvasCentre{ReferenceCanvas::width * 0.5f, ReferenceCanvas::height * 0.5f};

ObjectHandle& currentClick() {
    static ObjectHandle clicked;
    return clicked;
}

ObjectHandle& heldControl() {
    static ObjectHandle held;
    return held;
}

std::function<void(GameObject&)>& tapListener() {
    static std::function<void(GameObject&)> listener;
    return listener;
}

UiEvents::InputListener& inputListener() {
    static UiEvents::InputListener listener;
    return listener;
}

// A count rather than a flag, so that when an inner KeyAction ends, clicks made by the outer one
// still go unheard.
int& keyActionDepth() {
    static int depth = 0;
    return depth;
}

std::function<bool(GameObject&)>& tapFilter() {
    static std::function<bool(GameObject&)> allows;
    return allows;
}

// A click that enters the game on its own: not made by another click or by a key.
void hearClick(GameObject& object) {
    if (!inputListener().control || currentClick() || keyActionDepth() > 0) return;
    inputListener().control(object);
}

// Makes an object the clicked one while its handler runs; nested clicks restore the outer one.
class ClickScope {
public:
    // The outer click is copied in the initialiser, before the body overwrites it; the destructor
    // then puts it back even if the handler throws.
    explicit ClickScope(GameObject* object) : saved_(currentClick()) {
        currentClick() = ObjectHandle(object);
    }
    ~ClickScope() { currentClick() = saved_; }
    ClickScope(const ClickScope&) = delete;
    ClickScope& operator=(const ClickScope&) = delete;

private:
    ObjectHandle saved_;
};

// The handle is looked up when the message is sent, so a target that is unset or no longer
// resolves falls back to the control itself.
GameObject& receiverOf(const ObjectHandle& target, GameObject& self) {
    GameObject* t = target.get();
    return t ? *t : self;
}

Button* clickableButton(const GameObject& o) {
    Button* b = o.getComponent<Button>();
    return b && b->isActiveAndEnabled() && b->interactable ? b : nullptr;
}

Toggle* clickableToggle(const GameObject& o) {
    Toggle* t = o.getComponent<Toggle>();
    return t && t->isActiveAndEnabled() && t->interactable ? t : nullptr;
}

bool isControl(const GameObject& o) { return o.getComponent<Button>() || o.getComponent<Toggle>(); }

// A control drawn by graphics of its own that are all switched off cannot be seen, so it takes
// no taps; one without graphics of its own (a group) can.
bool shownControl(const GameObject& o) {
    std::vector<Graphic*> own = o.getComponents<Graphic>();
    if (own.empty()) return true;
    for (Graphic* g : own) {
        if (g->enabled()) return true;
    }
    return false;
}

// Unlike shownControl, this asks for isActiveAndEnabled and raycastTarget on the same graphic; an
// object without graphics catches nothing.
bool catchesTaps(const GameObject& o) {
    for (Graphic* g : o.getComponents<Graphic>()) {
        if (g->isActiveAndEnabled() && g->raycastTarget) return true;
    }
    return false;
}

// Finds the control that a graphic such as a button's label belongs to, starting with the object
// itself. The control test comes before the canvas test, so a control on the canvas object still
// counts, but the walk never goes beyond the nearest canvas.
GameObject* controlOf(GameObject* o) {
    for (; o; o = o->parent()) {
        if (isControl(*o)) return o;
        if (o->getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

}  // namespace

void Canvas::onEnable() {
    if (DrawRegistry* registry = DrawRegistry::current()) registry->add(*this);
}

void Canvas::onDisable() {
    if (DrawRegistry* registry = DrawRegistry::current()) registry->remove(*this);
}

// --- Layout ------------------------------------------------------------------------------

Vec2 UiRect::canvasCentre() const {
    const GameObject* self = gameObject();
    if (!self) return {kCanvasCentre.x + position.x, kCanvasCentre.y + position.y};
    // A canvas root stays centred whatever its own UiRect position says, and the loop below
    // likewise stops before adding it.
    if (self->getComponent<Canvas>()) return kCanvasCentre;
    Vec2 c = position;
    // Ancestors without a UiRect add nothing. A rect at (10, 5) under a parent at (100, -20) sums
    // to (110, -15), which puts its centre at (750, 345) on the 1280 × 720 canvas.
    for (const GameObject* p = self->parent(); p && !p->getComponent<Canvas>(); p = p->parent()) {
        if (const UiRect* r = p->getComponent<UiRect>()) {
            c.x += r->position.x;
            c.y += r->position.y;
        }
    }
    return {kCanvasCentre.x + c.x, kCanvasCentre.y + c.y};
}

Vec2 UiRect::canvasSize() const {
    if (gameObject() && gameObject()->getComponent<Canvas>()) return ReferenceCanvas::size();
    return size;
}

bool UiRect::contains(const Vec2& p) const {
    Vec2 c = canvasCentre();
    Vec2 s = canvasSize();
    UiBox box{c.x, c.y, s.x, s.y};
    return box.contains(p.x, p.y);
}

bool UiBox::contains(float x, float y) const {
    return x >= centreX - width * 0.5f && x < centreX + width * 0.5f &&
           y >= centreY - height * 0.5f && y < centreY + height * 0.5f;
}

UiBox uiBoxOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Tested before the UiRect, so that a rect on the canvas object is ignored and the whole
        // canvas is returned.
        if (o->getComponent<Canvas>()) break;
        if (const UiRect* r = o->getComponent<UiRect>()) {
            Vec2 c = r->canvasCentre();
            return {c.x, c.y, r->size.x, r->size.y};
        }
    }
    return {kCanvasCentre.x, kCanvasCentre.y, ReferenceCanvas::width, ReferenceCanvas::height};
}

// --- Fill --------------------------------------------------------------------------------

bool Image::fillCoversUnit(FillMethod method, float amount, bool clockwise, const Vec2& uv) {
    if (method == FillMethod::None || amount >= 1.0f) return true;
    // Written as a negation so that NaN also counts as an empty fill.
    if (!(amount > 0.0f)) return false;
    if (method == FillMethod::Horizontal) return uv.x < amount;
    // Angle swept from twelve o'clock, as a fraction of the full turn.
    float dx = uv.x - 0.5f;
    // v grows downwards, so it is flipped to make up positive. Passing dx first to atan2 measures
    // the angle from straight up, growing clockwise: the right edge's middle gives 0.25, and the
    // left edge's gives -0.25, which becomes 0.75.
    float dy = 0.5f - uv.y;
    float turn = std::atan2(dx, dy) / kTwoPi;
    if (turn < 0) turn += 1.0f;
    // Mirrors the sweep, so the left edge's middle goes from 0.75 to 0.25. A turn of exactly 0 is
    // left alone; as 1 it would fall outside every partial fill.
    if (!clockwise && turn > 0) turn = 1.0f - turn;
    return turn < amount;
}

bool Image::fillCovers(const Vec2& p) const {
    if (!gameObject()) return false;
    UiBox box = uiBoxOf(*gameObject());
    // A rect without area is turned away before its width and height are used as divisors.
    if (!box.contains(p.x, p.y) || box.width <= 0 || box.height <= 0) return false;
    Vec2 uv{(p.x - (box.centreX - box.width * 0.5f)) / box.width,
            (p.y - (box.centreY - box.height * 0.5f)) / box.height};
    return fillCoversUnit(fillMethod, fillAmount, fillClockwise, uv);
}

// --- Toggle ------------------------------------------------------------------------------

void Toggle::setIsOn(bool on, bool notify) {
    // Setting the present value again sends nothing, so a handler that sets its toggle to the
    // value it already has does not start another round.
    if (isOn == on) return;
    isOn = on;
    // The state and check mark change before the message goes out, so the handler already sees the
    // new value.
    showCheckMark();
    if (!notify || !gameObject()) return;
    ClickScope scope(gameObject());
    receiverOf(target, *gameObject())
        .sendMessage(message, gameObject()->name(), Receiver::Required);
}

void Toggle::onEnable() { showCheckMark(); }

void Toggle::showCheckMark() {
    GameObject* mark = graphic.get();
    if (!mark) return;
    for (Graphic* g : mark->getComponents<Graphic>()) g->setEnabled(isOn);
}

// --- Events ------------------------------------------------------------------------------

bool UiEvents::click(GameObject& object) {
    // Noted even when the click is then refused.
    Input::notePlayerAction();
    if (!object.activeInHierarchy()) return false;
    if (Button* b = clickableButton(object)) {
        // Must come before the ClickScope: once this object is the current click, hearClick would
        // take it for a nested one and stay silent.
        hearClick(object);
        ClickScope scope(&object);
        receiverOf(b->target, object).sendMessage(b->message, object.name(), Receiver::Required);
        return true;
    }
    if (Toggle* t = clickableToggle(object)) {
        hearClick(object);
        // No ClickScope is needed here, because setIsOn opens its own around the message.
        t->setIsOn(!t->isOn, true);
        return true;
    }
    return false;
}

// From the top down: a control under the point takes the tap if it can; a disabled, hidden or
// non-interactable one lets it through; a plain graphic that catches taps (a panel's
// background) stops it, unless it belongs to a control.
GameObject* UiEvents::hitTest(const Vec2& p) {
    std::vector<GameObject*> order = uiDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        // A control whose own graphics are all off fails this test and catchesTaps as well, so the
        // search passes on to what lies beneath.
        bool control = isControl(*o) && shownControl(*o);
        if (!control && !catchesTaps(*o)) continue;
        if (!uiBoxOf(*o).contains(p.x, p.y)) continue;
        GameObject* owner = control ? o : controlOf(o);
        // A graphic outside any control ends the search, which keeps taps on a panel from reaching
        // buttons behind it.
        if (!owner) return nullptr;
        // When the owner cannot be clicked the loop goes on, so a disabled button's label does not
        // block a control below.
        if (clickableButton(*owner) || clickableToggle(*owner)) return owner;
    }
    return nullptr;
}

bool UiEvents::tap(const Vec2& canvasPoint) {
    GameObject* hit = hitTest(canvasPoint);
    return hit && press(*hit);
}

// The listener hears of the tap after its handler ran, so a switch that mutes effects is heard
// only when it turns them back on. Handlers may destroy the control: a handle guards it.
bool UiEvents::press(GameObject& object) {
    ObjectHandle pressed(&object);
    const Button* button = object.getComponent<Button>();
    // Read before the click, since the button may be gone once its handler has run.
    const bool quiet = button && button->quiet;
    if (tapFilter() && !tapFilter()(object)) return false;
    if (!click(object)) return false;
    GameObject* still = pressed.get();
    if (!quiet && still && tapListener()) tapListener()(*still);
    return true;
}

void UiEvents::setTapListener(std::function<void(GameObject&)> listener) {
    tapListener() = std::move(listener);
}

void UiEvents::setInputListener(InputListener listener) { inputListener() = std::move(listener); }

UiEvents::KeyAction::KeyAction(const std::string& key) {
    // Heard only when no other key action or click is under way, and before the depth is raised,
    // which would otherwise silence this key too. The depth rises even when nobody listens, to
    // match the destructor.
    if (inputListener().key && keyActionDepth() == 0 && !currentClick()) inputListener().key(key);
    ++keyActionDepth();
}

UiEvents::KeyAction::~KeyAction() { --keyActionDepth(); }

void UiEvents::setTapFilter(std::function<bool(GameObject&)> allows) {
    tapFilter() = std::move(allows);
}

void UiEvents::hold(const Vec2& canvasPoint) { heldControl() = ObjectHandle(hitTest(canvasPoint)); }

void UiEvents::holdWindow(const Vec2& windowPoint, const Vec2& windowSize) {
    Viewport v = Viewport::fit(windowSize.x, windowSize.y);
    // A point outside the viewport lets go of whatever was held, rather than leaving the earlier
    // control pressed.
    if (!v.containsWindowPoint(windowPoint)) {
        release();
        return;
    }
    hold(v.windowToCanvas(windowPoint));
}

void UiEvents::release() { heldControl() = {}; }

GameObject* UiEvents::heldObject() { return heldControl().get(); }

bool UiEvents::tapWindow(const Vec2& windowPoint, const Vec2& windowSize) {
    Viewport v = Viewport::fit(windowSize.x, windowSize.y);
    if (!v.containsWindowPoint(windowPoint)) return false;
    return tap(v.windowToCanvas(windowPoint));
}

GameObject* UiEvents::clickedObject() { return currentClick().get(); }

}  // namespace hg
