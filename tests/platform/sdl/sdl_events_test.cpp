#include "platform/sdl/sdl_events.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/input_router.hpp"

namespace hg {
namespace {

// The event pump on SDL's event queue alone: no window or display needed.
class EventPumpTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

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

TEST_F(EventPumpTest, LeavingTheForegroundIsReportedAndOtherEventsAreNot) {
    struct Case {
        SDL_Event event;
        bool backgrounded;
        bool quit;
    };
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
        EXPECT_EQ(r.backgrounded, c.backgrounded) << "event " << c.event.type << "/" << int(c.event.window.event);
        EXPECT_EQ(r.quit, c.quit) << "event " << c.event.type;
    }
}

}  // namespace
}  // namespace hg
