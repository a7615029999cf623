/*
 * Feeds hand-built SDL events through the real queue and checks what the pump makes of them:
 * presses routed to interface buttons, and requests to leave the foreground or to quit. The queue
 * is flushed before a case pushes its events, so stray ones cannot change the result. The press
 * test reads the names a recorder component collected, while the foreground test reads only the
 * returned flags.
 */
#include "platform/sdl/sdl_events.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/input_router.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// The event pump on SDL's event queue alone: no window or display needed.
class EventPumpTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Runs one event through the pump at scale 1, where window points and output pixels are the
    // same, and returns the requests it raised.
    WindowRequests pumpWith(SDL_Event e) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        return pump.pump(router, 1.0f, {1280, 720});
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    WindowEventPump pump;
    InputRouter router{InputRouter::Config{}};
};

// Notes the name of every button that reaches it.
class Clicks : public Cloneable<Clicks, Behaviour> {
public:
    std::vector<std::string> names;
    void OnClick(const std::string& name) { names.push_back(name); }
    // The button reaches its target by message name, and this table links the name to the method;
    // without the entry no click would be recorded.
    const MessageTable& messages() const override {
        static const MessageTable table = {{"OnClick", &Clicks::OnClick}};
        return table;
    }
};

// SDL sets `which` to SDL_TOUCH_MOUSEID on mouse events it makes up from a touch; the default 0
// stands for an ordinary mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Here x and y are fractions of the window from 0 to 1. Down and up share one finger id, so they
// belong to the same touch.
SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse positions come in window points and are doubled on a high-density window; touches
// come normalised; the mouse events a touch also produces are not counted twice.
TEST_F(EventPumpTest, PressesReachTheButtonUnderThemOnAHighDensityWindow) {
    Runtime rt;
    GameObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* clicks = canvas->addComponent<Clicks>();
    GameObject* button = rt.createObject("h1", canvas);
    auto* rect = button->addComponent<UiRect>();
    // The position counts from the canvas centre: 640 - 100 = 540, and half the width on either
    // side gives 490 to 590.
    rect->position = {-100, 0};  // canvas x 490..590, y 330..390
    rect->size = {100, 60};
    button->addComponent<Image>();
    button->addComponent<Button>()->target = canvas;
    rt.frame(1.0f / 60.0f);

    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        bool hits;
    };
    // The output is twice the canvas and so is the point scale, so a click at point 540 is pixel
    // 1080 and canvas x 540, on the button. A click at point 1080 becomes pixel 2160, canvas x
    // 1080, well off it. The touch at 540 / 1280 of the width also lands on canvas x 540.
    const Case cases[] = {
        {"a click on it, in points",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 540, 360), mouseButton(SDL_MOUSEBUTTONUP, 540, 360)},
         true},
        {"a click where its pixels would be",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1080, 720), mouseButton(SDL_MOUSEBUTTONUP, 1080, 720)},
         false},
        {"a touch on it",
         {finger(SDL_FINGERDOWN, 540 / 1280.0f, 0.5f), finger(SDL_FINGERUP, 540 / 1280.0f, 0.5f)},
         true},
        {"a touch's own mouse copy",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 540, 360, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 540, 360, SDL_TOUCH_MOUSEID)},
         false},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases, so the names from the one before must go.
        clicks->names.clear();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        pump.pump(router, 2.0f, {2560, 1440});
        EXPECT_EQ(clicks->names,
                  c.hits ? std::vector<std::string>{"h1"} : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(EventPumpTest, LeavingTheForegroundIsReportedAndOtherEventsAreNot) {
    struct Case {
        SDL_Event event;
        bool backgrounded;
        bool quit;
    };
    // A terminating app is reported as leaving the foreground, not as a quit; only SDL_QUIT raises
    // quit, and it does so alone.
    const Case cases[] = {
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, false},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true, false},
        {plain(SDL_APP_WILLENTERBACKGROUND), true, false},
        {plain(SDL_APP_TERMINATING), true, false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, false},
        {windowEvent(SDL_WINDOWEVENT_RESIZED), false, false},
        {plain(SDL_QUIT), false, true},
    };
    for (const Case& c : cases) {
        WindowRequests r = pumpWith(c.event);
        // The window event's own code is printed too, since four cases share the type
        // SDL_WINDOWEVENT.
        EXPECT_EQ(r.backgrounded, c.backgrounded)
            << "event " << c.event.type << "/" << int(c.event.window.event);
        EXPECT_EQ(r.quit, c.quit) << "event " << c.event.type;
    }
}

}  // namespace
}  // namespace hg
