// The input library over the headless backend, whose keys, mouse and game controllers
// the tests set: reads and their failure paths, each opener's steps failing, the
// joystick's range and dead zone, the key table and the virtual-key query.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include <reef/input/input.h>
#include <reef/shell/shell.h>

#include "platform/backend/input_backend.h"
#include "platform/core/fault.h"
#include "platform/core/input.h"
#include "platform/core/keys.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "platform/headless/headless_input.h"

namespace {

namespace headless = platform::headless;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::fault_clear();
        headless::reset_input();
        platform::window_reset();
        ASSERT_NE(nullptr, shell_open_main_window("input test"));
    }

    void TearDown() override
    {
        DInput_Release_Joystick();
        DInput_Release_Mouse();
        DInput_Release_Keyboard();
        DInput_Shutdown();
        std::memset(keyboard_state, 0, sizeof keyboard_state);
        mouse_state = DIMOUSESTATE{};
        joy_state = DIJOYSTATE{};
        joystick_found = 0;
        joystickGUID = GUID{};
        std::memset(joyname, 0, sizeof joyname);
        platform::fault_clear();
        headless::reset_input();
        platform::window_reset();
    }

    // A pad with two axes, a hat and twelve buttons, attached before the library looks.
    int attach_pad(const char* name = "Test Pad")
    {
        return headless::attach_joystick(name, 2, 1, 12);
    }
};

bool all_bytes(const void* record, size_t size, uint8_t value)
{
    const auto* bytes = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

// --- Keyboard -------------------------------------------------------------------

TEST_F(InputTest, KeyboardFollowsHeldKeysAtEachRead)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    headless::press_key(DIK_UP);
    headless::press_key(DIK_LEFT);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[200]);
    EXPECT_EQ(0x80, keyboard_state[203]);
    EXPECT_EQ(0, keyboard_state[DIK_RIGHT]);
    EXPECT_EQ(0, keyboard_state[DIK_DOWN]);

    // A key pressed and let go between two reads shows in the next read, and only there.
    headless::release_key(DIK_UP);
    headless::press_key(DIK_SPACE);
    headless::release_key(DIK_SPACE);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_UP]);
    EXPECT_EQ(0x80, keyboard_state[DIK_SPACE]);
    EXPECT_EQ(0x80, keyboard_state[DIK_LEFT]);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_SPACE]);
    EXPECT_EQ(0x80, keyboard_state[DIK_LEFT]);
}

TEST_F(InputTest, PushedKeysReachEveryReaderAsTypedOnesDo)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_TRUE(platform::input_push_key(DIK_SPACE, true));
    ASSERT_TRUE(platform::input_push_key(DIK_APPS, true));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_SPACE]);
    EXPECT_EQ(0x80, keyboard_state[DIK_APPS]);
    EXPECT_TRUE(platform::virtual_key_held(VK_SPACE));
    ASSERT_TRUE(platform::input_push_key(DIK_SPACE, false));
    ASSERT_TRUE(platform::input_push_key(DIK_APPS, false));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_TRUE(all_bytes(keyboard_state, sizeof keyboard_state, 0));

    // The largest scan code is a key like any other; codes beyond it change nothing.
    ASSERT_TRUE(platform::input_push_key(255, true));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[255]);
    ASSERT_TRUE(platform::input_push_key(255, false));
    for (int code : {0, -1, 256, 255 + 256}) {
        EXPECT_FALSE(platform::input_push_key(code, true)) << code;
    }
    ASSERT_EQ(1, DInput_Read_Keyboard());
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_TRUE(all_bytes(keyboard_state, sizeof keyboard_state, 0));
}

// --- Taps between reads -----------------------------------------------------------

// The start of a pass of the frame loop: one message taken, the backend's events with it.
void next_pass()
{
    platform::Message message{};
    if (platform::message_peek(message)) {
        platform::message_dispatch(message);
    }
}

TEST_F(InputTest, EachReaderSeesATapOnceOnItsOwnAccount)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    platform::KeyReader reader{};
    platform::key_reader_start(reader);
    headless::press_key(DIK_SPACE);
    headless::release_key(DIK_SPACE);

    // The virtual-key query takes the press for itself; the keyboard and the reader
    // still have theirs.
    EXPECT_TRUE(platform::virtual_key_held(VK_SPACE));
    EXPECT_FALSE(platform::virtual_key_held(VK_SPACE));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_SPACE]);
    const platform::KeyLook first = platform::key_reader_look(reader, DIK_SPACE);
    EXPECT_TRUE(first.pressed);
    EXPECT_FALSE(first.held);
    const platform::KeyLook second = platform::key_reader_look(reader, DIK_SPACE);
    EXPECT_FALSE(second.pressed);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_SPACE]);

    // A virtual-key read takes only the presses of the keys answering to its code.
    headless::press_key(DIK_RETURN);
    headless::release_key(DIK_RETURN);
    headless::press_key(DIK_ESCAPE);
    headless::release_key(DIK_ESCAPE);
    EXPECT_TRUE(platform::virtual_key_held(VK_RETURN));
    EXPECT_TRUE(platform::virtual_key_held(VK_ESCAPE));
    EXPECT_FALSE(platform::virtual_key_held(VK_RETURN));

    // A press while the key is still held is a new press; one into a held key is not.
    headless::press_key(DIK_LEFT);
    EXPECT_TRUE(platform::virtual_key_held(VK_LEFT));
    headless::press_key(DIK_LEFT);
    headless::release_key(DIK_LEFT);
    EXPECT_FALSE(platform::virtual_key_held(VK_LEFT));
}

// A keyboard reports the presses made since it was opened, not one tapped just before.
TEST_F(InputTest, ATapBeforeTheKeyboardWasOpenedIsNotItsToReport)
{
    ASSERT_EQ(1, DInput_Init());
    headless::press_key(DIK_SPACE);
    headless::release_key(DIK_SPACE);
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_SPACE]);
    headless::press_key(DIK_SPACE);
    headless::release_key(DIK_SPACE);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_SPACE]);
}

TEST_F(InputTest, ATapIsForgottenAtTheSecondEventPumpAfterIt)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    // Taken at the pump that follows it (the frame it came for), a tap shows.
    headless::press_key(DIK_SPACE);
    headless::release_key(DIK_SPACE);
    next_pass();
    EXPECT_TRUE(platform::virtual_key_held(VK_SPACE));

    // A reader that did not look in that frame does not see it later, as a key held
    // all through that frame and let go would not show either.
    headless::press_key(DIK_RETURN);
    headless::release_key(DIK_RETURN);
    next_pass();
    next_pass();
    EXPECT_FALSE(platform::virtual_key_held(VK_RETURN));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_RETURN]);
    EXPECT_EQ(0, keyboard_state[DIK_SPACE]);

    // Losing the focus forgets taps as it lets go of held keys.
    headless::press_key(DIK_ESCAPE);
    headless::release_key(DIK_ESCAPE);
    headless::lose_focus();
    EXPECT_FALSE(platform::virtual_key_held(VK_ESCAPE));
}

TEST_F(InputTest, AWithdrawnKeyIsReleasedAndItsPressForgotten)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    platform::input_key(DIK_LMENU, true);
    platform::input_key_withdraw(DIK_LMENU);
    EXPECT_FALSE(platform::virtual_key_held(VK_MENU));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_LMENU]);
    EXPECT_FALSE(platform::key_held(DIK_LMENU));
}

// --- Game controllers as keys -------------------------------------------------------

TEST_F(InputTest, ControllerAndKeyboardHoldKeysApart)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    platform::input_controller_key(DIK_RIGHT, true);
    headless::press_key(DIK_RIGHT);
    headless::release_key(DIK_RIGHT);
    EXPECT_TRUE(platform::virtual_key_held(VK_RIGHT));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_RIGHT]);
    platform::input_controller_key(DIK_RIGHT, false);
    EXPECT_FALSE(platform::virtual_key_held(VK_RIGHT));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_RIGHT]);

    // The keyboard letting go leaves a key the controller holds held.
    headless::press_key(DIK_ESCAPE);
    platform::input_controller_key(DIK_ESCAPE, true);
    headless::release_key(DIK_ESCAPE);
    EXPECT_TRUE(platform::virtual_key_held(VK_ESCAPE));
    headless::lose_focus();
    EXPECT_FALSE(platform::virtual_key_held(VK_ESCAPE));
}

TEST_F(InputTest, AnAcceptPressCountsAsTheFirstOfSpaceOrEnterAskedFor)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    // A title that waits for Space, then in the same frame instructions that wait for
    // Enter: one press leaves the title only.
    platform::input_controller_accept(true);
    EXPECT_TRUE(platform::virtual_key_held(VK_SPACE));
    EXPECT_FALSE(platform::virtual_key_held(VK_RETURN));
    next_pass();
    EXPECT_FALSE(platform::virtual_key_held(VK_RETURN));
    EXPECT_TRUE(platform::virtual_key_held(VK_SPACE));
    // The keyboard device shows the button as both keys.
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_SPACE]);
    EXPECT_EQ(0x80, keyboard_state[DIK_RETURN]);
    platform::input_controller_accept(false);
    EXPECT_FALSE(platform::virtual_key_held(VK_SPACE));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_SPACE]);

    // The next press is Enter's when Enter is asked for first; a tap counts once.
    platform::input_controller_accept(true);
    platform::input_controller_accept(false);
    next_pass();
    EXPECT_TRUE(platform::virtual_key_held(VK_RETURN));
    EXPECT_FALSE(platform::virtual_key_held(VK_SPACE));
    EXPECT_FALSE(platform::virtual_key_held(VK_RETURN));

    // A press nobody asked about in its frame is gone; one held since counts when asked.
    platform::input_controller_accept(true);
    platform::input_controller_accept(false);
    next_pass();
    next_pass();
    EXPECT_FALSE(platform::virtual_key_held(VK_SPACE));
    platform::input_controller_accept(true);
    next_pass();
    next_pass();
    EXPECT_TRUE(platform::virtual_key_held(VK_RETURN));
    EXPECT_FALSE(platform::virtual_key_held(VK_SPACE));
    platform::input_controller_accept(false);
}

TEST_F(InputTest, ReadingADeviceNeverOpenedClearsItsRecordAndFails)
{
    std::memset(keyboard_state, 0xAA, sizeof keyboard_state);
    std::memset(&mouse_state, 0xAA, sizeof mouse_state);
    headless::press_key(DIK_UP);
    EXPECT_EQ(0, DInput_Read_Keyboard());
    EXPECT_EQ(0, DInput_Read_Mouse());
    EXPECT_TRUE(all_bytes(keyboard_state, sizeof keyboard_state, 0));
    EXPECT_TRUE(all_bytes(&mouse_state, sizeof mouse_state, 0));

    // The same after the service exists but the device does not.
    ASSERT_EQ(1, DInput_Init());
    keyboard_state[DIK_UP] = 0x80;
    EXPECT_EQ(0, DInput_Read_Keyboard());
    EXPECT_EQ(0, keyboard_state[DIK_UP]);
}

TEST_F(InputTest, AFailingReadKeepsTheLastGoodState)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Init_Mouse());
    headless::press_key(DIK_DOWN);
    headless::set_mouse_button(0, true);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    ASSERT_EQ(1, DInput_Read_Mouse());

    headless::release_key(DIK_DOWN);
    headless::set_mouse_button(0, false);
    headless::move_mouse(5, 5);
    platform::fault_inject("keyboard.read", 1);
    platform::fault_inject("mouse.read", 1);
    EXPECT_EQ(0, DInput_Read_Keyboard());
    EXPECT_EQ(0, DInput_Read_Mouse());
    EXPECT_EQ(0x80, keyboard_state[DIK_DOWN]);
    EXPECT_EQ(0x80, mouse_state.buttons[0]);
    EXPECT_EQ(0, mouse_state.x);

    // The next good read catches up, the movement included.
    EXPECT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(1, DInput_Read_Mouse());
    EXPECT_EQ(0, keyboard_state[DIK_DOWN]);
    EXPECT_EQ(0, mouse_state.buttons[0]);
    EXPECT_EQ(5, mouse_state.x);
}

TEST_F(InputTest, LosingFocusReleasesEveryKeyAndButton)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Init_Mouse());
    headless::press_key(DIK_RIGHT);
    headless::press_key(DIK_ESCAPE);
    headless::set_mouse_button(1, true);
    ASSERT_TRUE(platform::virtual_key_held(VK_ESCAPE));
    headless::lose_focus();
    EXPECT_FALSE(platform::virtual_key_held(VK_ESCAPE));
    ASSERT_EQ(1, DInput_Read_Keyboard());
    ASSERT_EQ(1, DInput_Read_Mouse());
    EXPECT_TRUE(all_bytes(keyboard_state, sizeof keyboard_state, 0));
    EXPECT_EQ(0, mouse_state.buttons[1]);
}

// A replay is the script's: whatever the player does through the backend reaches no
// reader, a lost focus lets no scripted key go, and only the player's Escape is noted.
// Once the replay ends the player counts again, and a second replay starts afresh.
TEST_F(InputTest, DuringAReplayOnlyPushedKeysCountAndThePlayersEscapeIsNoted)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Init_Mouse());
    const int pad = attach_pad();
    ASSERT_EQ(1, DInput_Init_Joystick(-100, 100, -100, 100, 0));
    // What the player holds as the replay starts goes up.
    headless::press_key(DIK_LEFT);
    platform::input_replay(true);
    EXPECT_TRUE(platform::input_replaying());
    EXPECT_FALSE(platform::virtual_key_held(VK_LEFT));
    ASSERT_TRUE(platform::input_push_key(DIK_RIGHT, true));

    struct Player {
        const char* what;
        void (*act)(int pad);
    };
    const Player players[] = {
        {"a key", [](int) { headless::press_key(DIK_SPACE); }},
        {"a key let go", [](int) { headless::release_key(DIK_RIGHT); }},
        {"a controller's arrow", [](int) { platform::input_controller_key(DIK_UP, true); }},
        {"a controller's accept button", [](int) { platform::input_controller_accept(true); }},
        {"a withdrawn key", [](int) { platform::input_key_withdraw(DIK_RIGHT); }},
        {"the focus lost", [](int) { headless::lose_focus(); }},
        {"the mouse", [](int) {
             headless::move_mouse(5, 7);
             headless::turn_wheel(1);
             headless::set_mouse_button(0, true);
         }},
        {"the stick and a button", [](int stick) {
             headless::set_joystick_axis(stick, 0, 32767);
             headless::set_joystick_button(stick, 2, true);
         }},
    };
    for (const Player& player : players) {
        SCOPED_TRACE(player.what);
        player.act(pad);
        next_pass();
        EXPECT_FALSE(platform::input_replay_escape());
        ASSERT_EQ(1, DInput_Read_Keyboard());
        ASSERT_EQ(1, DInput_Read_Mouse());
        ASSERT_EQ(1, DInput_Read_Joystick());
        for (int code = 1; code < 256; ++code) {
            EXPECT_EQ(code == DIK_RIGHT ? 0x80 : 0, keyboard_state[code]) << code;
        }
        EXPECT_TRUE(platform::virtual_key_held(VK_RIGHT));
        EXPECT_FALSE(platform::virtual_key_held(VK_SPACE) || platform::virtual_key_held(VK_RETURN));
        EXPECT_EQ(0, mouse_state.x);
        EXPECT_EQ(0, mouse_state.y);
        EXPECT_EQ(0, mouse_state.z);
        EXPECT_EQ(0, mouse_state.buttons[0]);
        EXPECT_EQ(0, joy_state.x);
        EXPECT_EQ(0, joy_state.buttons[2]);
    }

    // Escape, from the keyboard or a controller's Back, is noted and reaches no reader.
    headless::press_key(DIK_ESCAPE);
    EXPECT_TRUE(platform::input_replay_escape());
    EXPECT_FALSE(platform::virtual_key_held(VK_ESCAPE));
    platform::input_replay(true);
    EXPECT_FALSE(platform::input_replay_escape()) << "a replay started again forgets the Escape";
    headless::release_key(DIK_ESCAPE);
    platform::input_controller_key(DIK_ESCAPE, true);
    EXPECT_TRUE(platform::input_replay_escape());
    EXPECT_TRUE(platform::input_push_key(DIK_RIGHT, false));

    // Ended, the replay leaves the player's input to count from the next change.
    platform::input_replay(false);
    EXPECT_FALSE(platform::input_replaying());
    EXPECT_FALSE(platform::input_replay_escape());
    platform::input_controller_key(DIK_ESCAPE, false);
    headless::press_key(DIK_SPACE);
    EXPECT_TRUE(platform::virtual_key_held(VK_SPACE));
    headless::move_mouse(3, 0);
    ASSERT_EQ(1, DInput_Read_Mouse());
    EXPECT_EQ(3, mouse_state.x);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(100, joy_state.x);
}

// The backend started again in the same process (as a second run of the shell does) sees
// only the keys pressed under it: nothing held before stays down, a tap not yet read is
// gone, and keys pressed afterwards read as ever.
TEST_F(InputTest, StartingTheBackendAgainReleasesWhatWasHeldBefore)
{
    ASSERT_TRUE(platform::platform_init("headless"));
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Init_Mouse());
    headless::press_key(DIK_UP);
    headless::press_key(DIK_SPACE);
    headless::release_key(DIK_SPACE);  // a tap nobody has read yet
    headless::set_mouse_button(0, true);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    ASSERT_EQ(0x80, keyboard_state[DIK_UP]);

    ASSERT_TRUE(platform::platform_init("headless"));
    for (int read = 0; read < 2; ++read) {
        ASSERT_EQ(1, DInput_Read_Keyboard()) << read;
        ASSERT_EQ(1, DInput_Read_Mouse()) << read;
        EXPECT_TRUE(all_bytes(keyboard_state, sizeof keyboard_state, 0)) << read;
        EXPECT_EQ(0, mouse_state.buttons[0]) << read;
        EXPECT_FALSE(platform::virtual_key_held(38)) << read;
        EXPECT_FALSE(platform::virtual_key_held(VK_SPACE)) << read;
    }
    headless::press_key(DIK_DOWN);
    ASSERT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_DOWN]);
    EXPECT_TRUE(platform::virtual_key_held(40));
}

// --- Openers and their failures ---------------------------------------------------

TEST_F(InputTest, TheServiceNeedsTheInstanceAndCanFail)
{
    main_instance = nullptr;
    EXPECT_EQ(0, DInput_Init());
    EXPECT_EQ(nullptr, lpdi);
    main_instance = platform::instance();
    platform::fault_inject("input.create", 1);
    EXPECT_EQ(0, DInput_Init());
    EXPECT_EQ(0, DInput_Init_Keyboard());
    EXPECT_EQ(0, DInput_Init_Mouse());
    EXPECT_EQ(0, DInput_Init_Joystick(-10, 10, -10, 10, 0));
    EXPECT_EQ(1, DInput_Init());
}

TEST_F(InputTest, EachOpenerStepThatFailsMakesTheOpenerReturnZero)
{
    struct Case {
        const char* fault;
        int (*open)();
        platform::InputDevice** device;
        bool device_kept;  // a step after creation failed: the device stays for its release
    };
    const auto joystick = [] { return DInput_Init_Joystick(-100, 100, -100, 100, 5); };
    const Case cases[] = {
        {"keyboard.create", DInput_Init_Keyboard, &lpdikey, false},
        {"keyboard.cooperative_level", DInput_Init_Keyboard, &lpdikey, true},
        {"keyboard.data_format", DInput_Init_Keyboard, &lpdikey, true},
        {"keyboard.acquire", DInput_Init_Keyboard, &lpdikey, true},
        {"mouse.create", DInput_Init_Mouse, &lpdimouse, false},
        {"mouse.cooperative_level", DInput_Init_Mouse, &lpdimouse, true},
        {"mouse.data_format", DInput_Init_Mouse, &lpdimouse, true},
        {"mouse.acquire", DInput_Init_Mouse, &lpdimouse, true},
        {"joystick.create", joystick, &lpdijoy, false},
        {"joystick.cooperative_level", joystick, &lpdijoy, true},
        {"joystick.data_format", joystick, &lpdijoy, true},
        {"joystick.acquire", joystick, &lpdijoy, true},
    };
    attach_pad();
    ASSERT_EQ(1, DInput_Init());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        joystick_found = 0;
        platform::fault_inject(c.fault, 1);
        EXPECT_EQ(0, c.open());
        EXPECT_EQ(c.device_kept, *c.device != nullptr);
        EXPECT_EQ(0, joystick_found);
        // A device that never finished opening is not readable.
        if (c.device == &lpdikey) {
            keyboard_state[DIK_UP] = 0x80;
            headless::press_key(DIK_DOWN);
            EXPECT_EQ(0, DInput_Read_Keyboard());
            EXPECT_EQ(c.device_kept ? 0x80 : 0, keyboard_state[DIK_UP]);
            headless::release_key(DIK_DOWN);
        }
        // Opening again works, and the half-opened device is not lost on the way.
        EXPECT_EQ(1, c.open());
        EXPECT_NE(nullptr, *c.device);
    }
    EXPECT_EQ(1, joystick_found);
}

TEST_F(InputTest, ReleasesOfDevicesNeverOpenedDoNothing)
{
    DInput_Release_Keyboard();
    DInput_Release_Mouse();
    DInput_Release_Joystick();
    DInput_Shutdown();
    EXPECT_EQ(nullptr, lpdikey);
    EXPECT_EQ(nullptr, lpdimouse);
    EXPECT_EQ(nullptr, lpdijoy);
    EXPECT_EQ(nullptr, lpdi);

    // Released devices are forgotten, so a second release or a read is harmless.
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    DInput_Release_Keyboard();
    DInput_Release_Keyboard();
    EXPECT_EQ(0, DInput_Read_Keyboard());
}

// A service shut down before its devices takes them along: nothing reads on after it,
// the releases that follow are harmless, and input starts again as the first time.
TEST_F(InputTest, ShuttingDownTheServiceReleasesItsDevices)
{
    const int pad = attach_pad();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(1, DInput_Init());
        ASSERT_EQ(1, DInput_Init_Keyboard());
        ASSERT_EQ(1, DInput_Init_Mouse());
        ASSERT_EQ(1, DInput_Init_Joystick(-10, 10, -10, 10, 0));
        DInput_Shutdown();
        EXPECT_EQ(nullptr, lpdi);
        EXPECT_EQ(nullptr, lpdikey);
        EXPECT_EQ(nullptr, lpdimouse);
        EXPECT_EQ(nullptr, lpdijoy);

        headless::press_key(DIK_LEFT);
        headless::set_mouse_button(0, true);
        headless::set_joystick_button(pad, 0, true);
        keyboard_state[DIK_UP] = 0x80;
        EXPECT_EQ(0, DInput_Read_Keyboard());
        EXPECT_STREQ("DInput_Read_Keyboard: no keyboard (DInput_Init_Keyboard first)", Reef_Get_Error());
        EXPECT_TRUE(all_bytes(keyboard_state, sizeof keyboard_state, 0));
        EXPECT_EQ(0, DInput_Read_Mouse());
        EXPECT_EQ(0, mouse_state.buttons[0]);
        EXPECT_EQ(0, DInput_Read_Joystick());
        EXPECT_EQ(0, joy_state.buttons[0]);
        EXPECT_EQ(0, DInput_Init_Keyboard());

        DInput_Release_Joystick();
        DInput_Release_Mouse();
        DInput_Release_Keyboard();
        DInput_Shutdown();
        headless::release_key(DIK_LEFT);
        headless::set_mouse_button(0, false);
        headless::set_joystick_button(pad, 0, false);
    }
}

// A second DInput_Init (a program that starts its input again without shutting it down
// first) lets go of the first service instead of stranding it; the keyboard opened from
// the first keeps reading, and one opened from the second reads too.
TEST_F(InputTest, ASecondInitReleasesTheFirstServiceAndKeepsItsDevices)
{
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    platform::InputService* const first = lpdi;
    platform::InputDevice* const first_keyboard = lpdikey;
    ASSERT_EQ(1, DInput_Init());
    ASSERT_NE(nullptr, lpdi);
    EXPECT_EQ(nullptr, platform::input_create_device(first, platform::system_keyboard_guid));

    headless::press_key(DIK_LEFT);
    ASSERT_EQ(first_keyboard, lpdikey);
    EXPECT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_LEFT]);
    ASSERT_EQ(1, DInput_Init_Keyboard());
    EXPECT_EQ(1, DInput_Read_Keyboard());
    EXPECT_EQ(0x80, keyboard_state[DIK_LEFT]);
}

// --- Mouse ----------------------------------------------------------------------

// Movement and wheel turns arrive in parts of a pixel or notch (a scaled window, a fine
// wheel); whole ones are reported as they add up, the rest carried, nothing lost.
TEST(MouseParts, WholeUnitsAreTakenAndTheRestCarried)
{
    struct Case {
        double amounts[4];
        int32_t taken[4];
        double carried;
    };
    const Case cases[] = {
        {{0.4, 0.4, 0.4, 0.0}, {0, 0, 1, 0}, 0.2},
        {{-0.6, -0.6, 0.3, 1.0}, {0, -1, 0, 1}, 0.1},
        {{2.5, 2.5, -5.0, 0.0}, {2, 3, -5, 0}, 0.0},
        {{1e12, 0.0, -1e12, 0.0}, {2147483647, 0, -2147483647, 0}, 0.0},  // beyond 32 bits: held at the ends
    };
    for (const Case& c : cases) {
        double carried = 0.0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.taken[i], platform::take_whole_part(carried, c.amounts[i])) << c.amounts[0] << " step " << i;
        }
        EXPECT_NEAR(c.carried, carried, 1e-9) << c.amounts[0];
    }
}

TEST_F(InputTest, MouseReportsMovementSinceThePreviousRead)
{
    headless::move_mouse(100, 100);  // before the mouse was opened: not reported
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Mouse());
    headless::move_mouse(3, -4);
    headless::move_mouse(2, 1);
    headless::turn_wheel(-2);
    headless::set_mouse_button(0, true);
    headless::set_mouse_button(3, true);
    ASSERT_EQ(1, DInput_Read_Mouse());
    EXPECT_EQ(5, mouse_state.x);
    EXPECT_EQ(-3, mouse_state.y);
    EXPECT_EQ(-240, mouse_state.z);
    EXPECT_EQ(0x80, mouse_state.buttons[0]);
    EXPECT_EQ(0, mouse_state.buttons[1]);
    EXPECT_EQ(0, mouse_state.buttons[2]);
    EXPECT_EQ(0x80, mouse_state.buttons[3]);

    ASSERT_EQ(1, DInput_Read_Mouse());
    EXPECT_EQ(0, mouse_state.x);
    EXPECT_EQ(0, mouse_state.y);
    EXPECT_EQ(0, mouse_state.z);
    EXPECT_EQ(0x80, mouse_state.buttons[0]);
}

// --- Joystick -------------------------------------------------------------------

TEST_F(InputTest, WithNoControllerTheJoystickIsNotFoundAndNeverRead)
{
    ASSERT_EQ(1, DInput_Init());
    EXPECT_EQ(0, DInput_Init_Joystick(-1000, 1000, -1000, 1000, 10));
    EXPECT_EQ(0, joystick_found);
    EXPECT_EQ(nullptr, lpdijoy);
    EXPECT_TRUE(all_bytes(&joystickGUID, sizeof joystickGUID, 0));
    std::memset(&joy_state, 0x5A, sizeof joy_state);
    EXPECT_EQ(0, DInput_Read_Joystick());
    EXPECT_TRUE(all_bytes(&joy_state, sizeof joy_state, 0x5A));
}

TEST_F(InputTest, TheFirstControllerReadsWithinItsRangeAndDeadZone)
{
    const int pad = attach_pad("First Pad");
    headless::attach_joystick("Second Pad", 2, 0, 4);
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Joystick(-1000, 1000, 0, 255, 10));
    EXPECT_EQ(1, joystick_found);
    EXPECT_STREQ("First Pad", joyname);
    EXPECT_FALSE(all_bytes(&joystickGUID, sizeof joystickGUID, 0));

    headless::set_joystick_axis(pad, 0, 32767);
    headless::set_joystick_axis(pad, 1, -32768);
    headless::set_joystick_hat(pad, 0, 9000);
    headless::set_joystick_button(pad, 0, true);
    headless::set_joystick_button(pad, 11, true);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(1000, joy_state.x);
    EXPECT_EQ(0, joy_state.y);
    EXPECT_EQ(0, joy_state.z);  // absent axes read 0
    EXPECT_EQ(9000, joy_state.pov[0]);
    EXPECT_EQ(-1, joy_state.pov[1]);
    EXPECT_EQ(0x80, joy_state.buttons[0]);
    EXPECT_EQ(0, joy_state.buttons[1]);
    EXPECT_EQ(0x80, joy_state.buttons[11]);

    headless::set_joystick_axis(pad, 1, 32767);
    headless::set_joystick_hat(pad, 0, -1);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(255, joy_state.y);
    EXPECT_EQ(-1, joy_state.pov[0]);
}

// A controller with every control the record holds: the last axis, hat and button read
// like the first.
TEST_F(InputTest, TheLastAxisHatAndButtonOfAFullControllerRead)
{
    const int pad = headless::attach_joystick("Full Pad", 8, 4, 32);
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Joystick(-1000, 1000, -1000, 1000, 0));
    headless::set_joystick_axis(pad, 7, 32767);
    headless::set_joystick_hat(pad, 3, 27000);
    headless::set_joystick_button(pad, 31, true);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(65535, joy_state.sliders[1]);  // the axes past x and y keep their default range
    EXPECT_EQ(27000, joy_state.pov[3]);
    EXPECT_EQ(-1, joy_state.pov[2]);
    EXPECT_EQ(0x80, joy_state.buttons[31]);
    EXPECT_EQ(0, joy_state.buttons[30]);

    headless::set_joystick_hat(pad, 3, -1);
    headless::set_joystick_button(pad, 31, false);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(-1, joy_state.pov[3]);
    EXPECT_EQ(0, joy_state.buttons[31]);
}

TEST_F(InputTest, DeadZoneIsAPercentOfTheAxisAroundItsCentre)
{
    struct Case {
        int min, max, dead_zone, raw, expected;
    };
    const Case cases[] = {
        {-1000, 1000, 10, 0, 0},
        {-1000, 1000, 10, 3276, 0},        // just inside 10 %: 1000 of 10000
        {-1000, 1000, 10, -3276, 0},
        {-1000, 1000, 10, 6554, 111},      // 20 % out: the live part starts at the dead zone's edge
        {-1000, 1000, 10, 16384, 444},
        {-1000, 1000, 10, -16384, -444},
        {-1000, 1000, 10, 32767, 1000},
        {-1000, 1000, 10, -32768, -1000},
        {-1000, 1000, 0, 3276, 100},       // no dead zone
        {-1000, 1000, 100, 32767, 0},      // all dead
        {-1000, 1000, 99, 32767, 1000},    // one percent of travel left at each end
        {0, 255, 0, 0, 128},               // the centre of an even span rounds up
        {100, -100, 0, 32767, -100},       // min above max reverses the axis
        {-2147483647 - 1, 2147483647, 0, 32767, 2147483647},
    };
    const int pad = attach_pad();
    ASSERT_EQ(1, DInput_Init());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " dead " << c.dead_zone << " raw " << c.raw);
        DInput_Release_Joystick();
        ASSERT_EQ(1, DInput_Init_Joystick(c.min, c.max, c.min, c.max, c.dead_zone));
        headless::set_joystick_axis(pad, 0, c.raw);
        headless::set_joystick_axis(pad, 1, c.raw);
        ASSERT_EQ(1, DInput_Read_Joystick());
        EXPECT_EQ(c.expected, joy_state.x);
        EXPECT_EQ(c.expected, joy_state.y);
    }
}

// Releasing the keyboard or the mouse leaves the controller open; the controller itself,
// released, lets go of it, and opened again reads as before.
TEST_F(InputTest, TheControllerReadsOnWhateverElseIsReleased)
{
    const int pad = attach_pad();
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Init_Mouse());
    ASSERT_EQ(1, DInput_Init_Joystick(-10, 10, -10, 10, 0));
    DInput_Release_Keyboard();
    DInput_Release_Mouse();
    EXPECT_TRUE(headless::joystick_is_open(pad));
    headless::set_joystick_button(pad, 4, true);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(0x80, joy_state.buttons[4]);
    for (int round = 0; round < 2; ++round) {
        DInput_Release_Joystick();
        EXPECT_FALSE(headless::joystick_is_open(pad)) << round;
        ASSERT_EQ(1, DInput_Init_Joystick(-10, 10, -10, 10, 0)) << round;
        ASSERT_EQ(1, DInput_Read_Joystick()) << round;
        EXPECT_EQ(0x80, joy_state.buttons[4]) << round;
    }
}

TEST_F(InputTest, RefusedRangeAndDeadZoneStillOpenTheController)
{
    const int pad = attach_pad();
    ASSERT_EQ(1, DInput_Init());
    platform::fault_inject("joystick.range", 2);
    platform::fault_inject("joystick.dead_zone", 2);
    ASSERT_EQ(1, DInput_Init_Joystick(-1000, 1000, -1000, 1000, 10));
    headless::set_joystick_axis(pad, 0, 32767);
    ASSERT_EQ(1, DInput_Read_Joystick());
    EXPECT_EQ(65535, joy_state.x);  // the range it had
}

TEST_F(InputTest, AControllerThatFailsItsPollOrReadKeepsItsLastState)
{
    const int pad = attach_pad();
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Joystick(-10, 10, -10, 10, 0));
    headless::set_joystick_button(pad, 2, true);
    ASSERT_EQ(1, DInput_Read_Joystick());
    const DIJOYSTATE before = joy_state;
    headless::set_joystick_button(pad, 2, false);
    headless::set_joystick_axis(pad, 0, 32767);

    platform::fault_inject("joystick.poll", 1);
    EXPECT_EQ(0, DInput_Read_Joystick());
    EXPECT_EQ(0, std::memcmp(&before, &joy_state, sizeof joy_state));
    platform::fault_inject("joystick.read", 1);
    EXPECT_EQ(0, DInput_Read_Joystick());
    EXPECT_EQ(0, std::memcmp(&before, &joy_state, sizeof joy_state));

    // Unplugged, it keeps failing, even when a controller is plugged in again.
    headless::detach_joystick(pad);
    EXPECT_EQ(0, DInput_Read_Joystick());
    attach_pad();
    EXPECT_EQ(0, DInput_Read_Joystick());
    EXPECT_EQ(0, std::memcmp(&before, &joy_state, sizeof joy_state));
}

TEST_F(InputTest, AReleasedControllerThatWasFoundReadsAsCleared)
{
    attach_pad();
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Joystick(-10, 10, -10, 10, 0));
    DInput_Release_Joystick();
    std::memset(&joy_state, 0x5A, sizeof joy_state);
    EXPECT_EQ(0, DInput_Read_Joystick());
    EXPECT_TRUE(all_bytes(&joy_state, sizeof joy_state, 0));
}

TEST_F(InputTest, ControllerNamesAreCutWithoutSplittingACharacter)
{
    struct Case {
        std::string name;
        std::string expected;
    };
    const std::string long_ascii(100, 'x');
    // "é" is two bytes; placed at bytes 78-79 it would be split by a plain cut at 79.
    const std::string straddling = std::string(78, 'y') + "\xC3\xA9" + "tail";
    const Case cases[] = {
        {"Pad", "Pad"},
        {long_ascii, std::string(79, 'x')},
        {std::string(79, 'z'), std::string(79, 'z')},
        {straddling, std::string(78, 'y')},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::memset(joyname, '#', sizeof joyname);
        GUID guid{};
        const DIDEVICEINSTANCEA reported{platform::DeviceGuid{{3, 0, 0, 0, 7}}, c.name.c_str()};
        EXPECT_EQ(DIENUM_STOP, DInput_Enum_Joysticks(&reported, &guid));
        EXPECT_EQ(c.expected, std::string(joyname));
        EXPECT_EQ(7, guid.bytes[4]);
    }
    // Nothing reported, nowhere to put the identifier: harmless.
    EXPECT_EQ(DIENUM_STOP, DInput_Enum_Joysticks(nullptr, &joystickGUID));
    const DIDEVICEINSTANCEA reported{platform::DeviceGuid{{3}}, "Pad"};
    EXPECT_EQ(DIENUM_STOP, DInput_Enum_Joysticks(&reported, nullptr));
    EXPECT_STREQ("Pad", joyname);
}

// --- Keys -----------------------------------------------------------------------

TEST(KeyTable, CoversA105KeyKeyboardOnceEach)
{
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
    std::set<int> scan_codes;
    std::set<int> usages;
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        scan_codes.insert(keys[i].scan_code);
        EXPECT_TRUE(usages.insert(keys[i].usb_usage).second) << keys[i].name;
        EXPECT_TRUE(names.insert(keys[i].name).second) << keys[i].name;
        EXPECT_EQ(keys[i].scan_code, platform::key_by_usb_usage(keys[i].usb_usage)->scan_code) << keys[i].name;
        EXPECT_EQ(keys[i].scan_code, platform::key_by_name(keys[i].name)->scan_code) << keys[i].name;
        EXPECT_NE(0, keys[i].scan_code);
    }
    EXPECT_EQ(105u, scan_codes.size());
}

TEST(KeyTable, NamesAndUsagesGiveTheLibrarysScanCodes)
{
    struct Case {
        const char* name;
        int usb_usage;
        int scan_code;
    };
    const Case cases[] = {
        {"ESC", 41, DIK_ESCAPE},   {"SPACE", 44, DIK_SPACE},       {"ENTER", 40, DIK_RETURN},
        {"UP", 82, 200},           {"LEFT", 80, 203},              {"RIGHT", 79, 205},
        {"DOWN", 81, 208},         {"KP_ENTER", 88, DIK_NUMPADENTER}, {"RCTRL", 228, DIK_RCONTROL},
        {"RALT", 230, DIK_RMENU},  {"KP_DIVIDE", 84, DIK_DIVIDE},  {"OEM_102", 100, DIK_OEM_102},
        {"PAUSE", 72, DIK_PAUSE},  {"A", 4, DIK_A},                {"F12", 69, DIK_F12},
        {"KP0", 98, DIK_NUMPAD0},  {"PAGEDOWN", 78, DIK_NEXT},     {"MENU", 101, DIK_APPS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.scan_code, platform::key_by_name(c.name)->scan_code) << c.name;
        EXPECT_EQ(c.scan_code, platform::key_by_usb_usage(c.usb_usage)->scan_code) << c.name;
        EXPECT_EQ(c.scan_code, headless::key_code(c.name)) << c.name;
    }
    EXPECT_EQ(DIK_ESCAPE, headless::key_code("esc"));
    EXPECT_EQ(DIK_RETURN, headless::key_code("Enter"));
    EXPECT_EQ(0, headless::key_code("FOO"));
    EXPECT_EQ(0, headless::key_code(""));
    EXPECT_EQ(0, headless::key_code(nullptr));
    EXPECT_EQ(nullptr, platform::key_by_usb_usage(0));
    EXPECT_EQ(nullptr, platform::key_by_usb_usage(511));
    // A number two keys share gives the first of them.
    EXPECT_STREQ("BACKSLASH", platform::key_by_scan_code(DIK_BACKSLASH)->name);
    EXPECT_STREQ("LSHIFT", platform::key_by_virtual_key(VK_SHIFT)->name);
    EXPECT_STREQ("ENTER", platform::key_by_virtual_key(VK_RETURN)->name);
    EXPECT_STREQ("PAGEUP", platform::key_by_virtual_key(VK_PRIOR)->name);
    EXPECT_EQ(nullptr, platform::key_by_scan_code(0));
    EXPECT_EQ(nullptr, platform::key_by_virtual_key(0));
}

// Programs name virtual keys by the VK_ constants: one for every code a key of the table
// answers to, each code once, with the codes the documentation gives.
TEST(VirtualKeyConstants, NameEveryCodeOfTheKeyTableOnce)
{
    std::map<int, std::string> named;
#define REEF_NAMED(name, key, description) EXPECT_TRUE(named.emplace(VK_##name, #name).second) << "VK_" #name;
    REEF_VIRTUAL_KEYS(REEF_NAMED)
#undef REEF_NAMED
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
    std::set<int> codes;
    for (int i = 0; i < count; ++i) {
        if (keys[i].virtual_key != 0) {
            codes.insert(keys[i].virtual_key);
        }
    }
    for (const int code : codes) {
        EXPECT_EQ(1u, named.count(code)) << "no VK_ constant for virtual key " << code;
    }
    EXPECT_EQ(codes.size(), named.size());

    const std::pair<int, int> documented[] = {
        {VK_BACK, 8},    {VK_TAB, 9},    {VK_RETURN, 13}, {VK_SHIFT, 16}, {VK_CONTROL, 17}, {VK_MENU, 18},
        {VK_ESCAPE, 27}, {VK_SPACE, 32}, {VK_PRIOR, 33},  {VK_NEXT, 34},  {VK_END, 35},     {VK_HOME, 36},
        {VK_LEFT, 37},   {VK_UP, 38},    {VK_RIGHT, 39},  {VK_DOWN, 40},  {VK_INSERT, 45},  {VK_DELETE, 46},
        {VK_0, '0'},     {VK_9, '9'},    {VK_A, 'A'},     {VK_Z, 'Z'},    {VK_F1, 112},     {VK_F12, 123},
    };
    for (const auto& [constant, code] : documented) {
        EXPECT_EQ(code, constant) << named[constant];
    }
}

TEST_F(InputTest, VirtualKeysFollowTheSameKeyState)
{
    struct Case {
        int virtual_key;
        int scan_code;
    };
    const Case cases[] = {
        {VK_ESCAPE, DIK_ESCAPE}, {VK_SPACE, DIK_SPACE},   {VK_RETURN, DIK_RETURN}, {VK_RETURN, DIK_NUMPADENTER},
        {VK_LEFT, DIK_LEFT},     {VK_UP, DIK_UP},         {VK_RIGHT, DIK_RIGHT},   {VK_DOWN, DIK_DOWN},
        {VK_SHIFT, DIK_LSHIFT},  {VK_SHIFT, DIK_RSHIFT},  {VK_CONTROL, DIK_RCONTROL}, {VK_A, DIK_A},
        {VK_0, DIK_0},           {VK_F1, DIK_F1},         {VK_F12, DIK_F12},       {VK_DELETE, DIK_DELETE},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::virtual_key_held(c.virtual_key)) << c.virtual_key;
        headless::press_key(c.scan_code);
        EXPECT_TRUE(platform::virtual_key_held(c.virtual_key)) << c.virtual_key;
        headless::release_key(c.scan_code);
        EXPECT_FALSE(platform::virtual_key_held(c.virtual_key)) << c.virtual_key;
    }
    // Keys without a virtual-key code, and scan codes out of range, answer nothing.
    headless::press_key(DIK_NUMPAD5);
    headless::press_key(0);
    headless::press_key(256);
    headless::press_key(-3);
    EXPECT_FALSE(platform::virtual_key_held(0));
    EXPECT_FALSE(platform::virtual_key_held(-1));
    EXPECT_FALSE(platform::virtual_key_held(VK_ESCAPE));
}

} // namespace
