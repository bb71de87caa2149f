// A game controller plays the game: the game runs in this process with the SDL2 backend
// in a window on a private X server, and SDL's virtual game controller, plugged in once
// the game runs, is the player's pad. A leaves the title, a quick tap of A the
// instructions, the D-pad and the left stick (past its dead zone only, with some
// hysteresis) steer the diver, unplugging the pad lets go of what it held, and Back quits.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <reef/shell/shell.h>

#include "app/game.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "testing/game_fixture.h"
#include "x_session.h"

namespace {

constexpr const char* window_title = "reef pad xtest";
constexpr long give_up_after = 4000;  // passes: the whole session takes a few hundred

// The virtual pad: every button and axis of a standard controller.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;

    bool plug_in()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "Reef Virtual Pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        return joystick != nullptr;
    }
    void unplug()
    {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
            SDL_JoystickDetachVirtual(index);
        }
    }
    void button(SDL_GameControllerButton which, bool down) const
    {
        SDL_JoystickSetVirtualButton(joystick, which, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // A press and its release both waiting for the same event pump, as a quick tap
    // arrives; SDL's own state of the button is already "released" by then.
    void tap(SDL_GameControllerButton which) const
    {
        for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.cbutton.which = SDL_JoystickInstanceID(joystick);
            event.cbutton.button = static_cast<Uint8>(which);
            event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
    }
    void stick_x(Sint16 value) const { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, value); }
};

// One step of the session: what to do with the pad as it starts, then the passes it
// watches the game for, until `done` says it is over (true) or the game misbehaved.
struct Step {
    const char* what;
    std::function<void()> start;
    std::function<bool(long passes_in_step)> done;
};

std::vector<Step> steps;
size_t step = 0;
long step_started = 0;
long last_pass = 0;
std::string failure;
VirtualPad pad;
Display* x_display = nullptr;

void before_pass(long pass)
{
    last_pass = pass;
    if (pass == 1) {
        // The game's window takes the keyboard, as a player's would have it.
        Window window = 0;
        ::testing::AssertionResult focused =
            xtest::find_window(std::string("--name '^") + window_title + "$'", window);
        if (focused) {
            focused = xtest::focus(x_display, window);
        }
        if (!focused) {
            failure = std::string("the game's window could not take the focus: ") + focused.message();
        }
    }
    if (step < steps.size() && step_started == 0) {
        step_started = pass;
        if (steps[step].start) {
            steps[step].start();
        }
    }
}

bool after_pass(long pass)
{
    if (!failure.empty() || pass >= give_up_after) {
        if (failure.empty()) {
            failure = std::string("never finished: ") + (step < steps.size() ? steps[step].what : "quitting");
        }
        return false;
    }
    if (step < steps.size() && steps[step].done(pass - step_started + 1)) {
        ++step;
        step_started = 0;
    }
    return true;
}

// Waits at most `limit` passes for `condition`.
std::function<bool(long)> within(long limit, const char* what, std::function<bool()> condition)
{
    return [limit, what, condition](long passes) {
        if (condition()) {
            return true;
        }
        if (passes >= limit && failure.empty()) {
            failure = what;
        }
        return false;
    };
}

// Holds `condition` for `count` passes.
std::function<bool(long)> stays(long count, const char* what, std::function<bool()> condition)
{
    return [count, what, condition](long passes) {
        if (!condition() && failure.empty()) {
            failure = what;
        }
        return passes >= count;
    };
}

class GamePad : public ::testing::Test {
protected:
    void SetUp() override
    {
        xtest::report_x_errors();
        ASSERT_NE(nullptr, screen.display);
        x_display = screen.display;
        ASSERT_NE(nullptr, getcwd(home, sizeof home));
        ASSERT_TRUE(reef_testing::write_game_data("pad_data", {}));
        ASSERT_EQ(0, chdir("pad_data"));
        platform::platform_set_present_options(platform::PresentOptions{true, 1});
        ASSERT_TRUE(platform::platform_init("sdl"));
    }
    void TearDown() override
    {
        pad.unplug();
        shell_observer = ShellObserver{nullptr, nullptr};
        platform::window_reset();
        platform::platform_shutdown();
        // An error of this case's last requests is this case's.
        XSync(screen.display, False);
        x_display = nullptr;
        ASSERT_EQ(0, chdir(home));
    }
    char home[PATH_MAX] = {};
    xtest::Connection screen;
};

TEST_F(GamePad, APadStartsARoundSteersTheDiverAndQuits)
{
    int x = 0;
    steps = {
        {"the pad is plugged in while the game runs", [] { ASSERT_TRUE(pad.plug_in()) << SDL_GetError(); },
         within(10, "the title", [] { return screenstate == SCREEN_TITLE; })},
        {"A leaves the title", [] { pad.button(SDL_CONTROLLER_BUTTON_A, true); },
         within(60, "A never left the title", [] { return screenstate != SCREEN_TITLE; })},
        {"A held is still the title's Space", nullptr,
         stays(15, "A left the instructions too", [] { return screenstate == SCREEN_INSTRUCTIONS; })},
        {"A let go", [] { pad.button(SDL_CONTROLLER_BUTTON_A, false); },
         stays(10, "letting A go left the instructions", [] { return screenstate == SCREEN_INSTRUCTIONS; })},
        {"a quick tap of A starts the round", [] { pad.tap(SDL_CONTROLLER_BUTTON_A); },
         within(60, "a quick tap of A never started the round", [] { return screenstate == SCREEN_PLAY; })},
        {"the D-pad steers right", [&x] {
             x = static_cast<int>(swimguy.x);
             pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         },
         within(150, "the D-pad did not move the diver right", [&x] { return swimguy.x >= x + 100; })},
        {"unplugged, the pad lets go", [] { pad.unplug(); }, within(10, "", [] { return true; })},
        {"the diver stops", [&x] { x = static_cast<int>(swimguy.x); },
         stays(10, "the diver swam on after the pad was unplugged", [&x] { return swimguy.x == x; })},
        {"plugged in again, the stick inside its dead zone", [] {
             ASSERT_TRUE(pad.plug_in());
             pad.stick_x(-6000);
         },
         within(10, "", [] { return true; })},
        {"the diver stays", [&x] { x = static_cast<int>(swimguy.x); },
         stays(10, "a stick inside the dead zone moved the diver", [&x] { return swimguy.x == x; })},
        {"the stick pushed left steers left", [] { pad.stick_x(-20000); },
         within(100, "the stick did not move the diver left", [&x] { return swimguy.x <= x - 30; })},
        // Between where a push starts and where it ends, a stick keeps what it was doing.
        {"coming back a little, it still steers", [&x] {
             pad.stick_x(-7000);
             x = static_cast<int>(swimguy.x);
         },
         within(100, "the stick let go before it was back in its dead zone", [&x] { return swimguy.x <= x - 10; })},
        {"back in its dead zone, it lets go", [] { pad.stick_x(-5000); }, within(10, "", [] { return true; })},
        {"the diver stops again", [&x] { x = static_cast<int>(swimguy.x); },
         stays(10, "the diver swam on with the stick in its dead zone", [&x] { return swimguy.x == x; })},
        {"Back quits", [] {
             pad.stick_x(0);
             pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
         },
         [](long) { return false; }},
    };
    step = 0;
    step_started = 0;
    failure.clear();
    shell_window_title = window_title;
    shell_observer = ShellObserver{before_pass, after_pass};
    const int result = WinMain(platform::instance(), nullptr, nullptr, 0);
    EXPECT_EQ("", failure);
    EXPECT_EQ(steps.size() - 1, step) << "stopped at: " << (step < steps.size() ? steps[step].what : "the end");
    EXPECT_EQ(0, result);
    EXPECT_LT(last_pass, give_up_after);
}

} // namespace
