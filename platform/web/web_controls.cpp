// Gamepads and the page's touch controls as keys, mapped as the desktop maps game
// controllers: the D-pad and the left stick steer as the arrow keys (the stick past the
// same dead zone), Back is Escape, and A and Start are the accept button of the common
// key state; the touch controls' arrows and action button stand for the same. Only
// gamepads the browser lays out in its standard mapping count.
//
// The browser reports no button events, so the page reads the gamepads at every pass,
// when the browser shows it a new one, and, while one is connected, every few
// milliseconds in between; every change it sees is reported at once, so a button pressed
// and let go between two passes still counts.
// Controls count only while the page has the keyboard, as keys do.
#include <emscripten.h>

#include <algorithm>

#include "platform/backend/input_backend.h"
#include "platform/core/keys.h"
#include "platform/web/web_internal.h"

namespace platform {
namespace web {
namespace {

// The stick counts as pushed past this much of its travel (of 32767), and as let go
// when it comes back inside the smaller amount, so a stick held near the edge does not
// flicker: the desktop's figures.
constexpr int stick_pushed = 8000;
constexpr int stick_released = 6000;

// The browser's standard mapping has four gamepads; a few more slots cost nothing.
constexpr int max_pads = 8;

// Bits of a control set, as the page sends them for a gamepad's buttons and the touch
// controls alike.
enum ControlBit : int {
    bit_up = 1,
    bit_down = 2,
    bit_left = 4,
    bit_right = 8,
    bit_back = 16,
    bit_accept = 32,
};

const int scan_up = key_by_name("UP")->scan_code;
const int scan_down = key_by_name("DOWN")->scan_code;
const int scan_left = key_by_name("LEFT")->scan_code;
const int scan_right = key_by_name("RIGHT")->scan_code;
const int scan_escape = key_by_name("ESC")->scan_code;

struct Pad {
    bool connected;
    int buttons;  // control bits of the buttons held
    bool stick_left;
    bool stick_right;
    bool stick_up;
    bool stick_down;
};

Pad pads[max_pads] = {};
int touch_held = 0;
int reported = 0;
bool focused = true;

// Past the dead zone, with the hysteresis of `was`.
bool pushed(int value, bool was)
{
    return was ? value > stick_released : value > stick_pushed;
}

int held_by(const Pad& pad)
{
    if (!pad.connected) {
        return 0;
    }
    return pad.buttons | (pad.stick_up ? bit_up : 0) | (pad.stick_down ? bit_down : 0) |
           (pad.stick_left ? bit_left : 0) | (pad.stick_right ? bit_right : 0);
}

// Puts what the controls hold into the key state: the change since the last report.
void report_held(int now)
{
    const int changed = now ^ reported;
    const struct {
        int bit;
        int scan_code;
    } keys[] = {{bit_up, scan_up}, {bit_down, scan_down}, {bit_left, scan_left}, {bit_right, scan_right},
                {bit_back, scan_escape}};
    for (const auto& key : keys) {
        if ((changed & key.bit) != 0) {
            input_controller_key(key.scan_code, (now & key.bit) != 0);
        }
    }
    if ((changed & bit_accept) != 0) {
        input_controller_accept((now & bit_accept) != 0);
    }
    reported = now;
}

// What every control holds now goes into the key state at the next pump. Each change
// goes in as the page saw it, and the key state keeps a press let go before a pass
// reads it.
void report_all()
{
    int now = 0;
    if (focused) {
        now = touch_held;
        for (const Pad& pad : pads) {
            now |= held_by(pad);
        }
    }
    report_later([now] { report_held(now); });
}

EM_JS(void, poll_gamepads_js, (), {
    const pads = Module.reefPads || (Module.reefPads = {
        seen: [],    // what each slot reported last, as "x y buttons", or undefined
        timer: 0,
        poll() {
            const list = navigator.getGamepads ? navigator.getGamepads() : [];
            let connected = false;
            for (let slot = 0; slot < 8; ++slot) {
                const pad = slot < list.length ? list[slot] : null;
                if (!pad || !pad.connected || pad.mapping !== 'standard') {
                    if (this.seen[slot] !== undefined) {
                        this.seen[slot] = undefined;
                        Module._reef_web_gamepad_gone(slot);
                    }
                    continue;
                }
                connected = true;
                const held = index => index < pad.buttons.length && pad.buttons[index].pressed;
                // The standard mapping: 12-15 the D-pad, 8 Back, 0 A, 9 Start.
                const buttons = (held(12) ? 1 : 0) | (held(13) ? 2 : 0) | (held(14) ? 4 : 0) | (held(15) ? 8 : 0) |
                                (held(8) ? 16 : 0) | (held(0) || held(9) ? 32 : 0);
                const axis = index => {
                    const value = index < pad.axes.length ? Number(pad.axes[index]) || 0 : 0;
                    return Math.max(-32768, Math.min(32767, Math.round(value * 32767)));
                };
                const x = axis(0);
                const y = axis(1);
                const state = x + ' ' + y + ' ' + buttons;
                if (this.seen[slot] !== state) {
                    this.seen[slot] = state;
                    Module._reef_web_gamepad(slot, x, y, buttons);
                }
            }
            if (connected && this.timer === 0) {
                this.timer = setInterval(() => this.poll(), 4);
            } else if (!connected && this.timer !== 0) {
                clearInterval(this.timer);
                this.timer = 0;
            }
        },
        stop() {
            clearInterval(this.timer);
            this.timer = 0;
            this.poll = () => {};
        },
    });
    if (!pads.listening) {
        // A gamepad the browser has just shown the page is read at once, even while
        // the frame loop rests.
        pads.listening = true;
        window.addEventListener('gamepadconnected', () => pads.poll());
    }
    pads.poll();
});

EM_JS(void, stop_gamepads_js, (), {
    if (Module.reefPads) {
        Module.reefPads.stop();
    }
});

} // namespace

void poll_gamepads()
{
    poll_gamepads_js();
}

void stop_controls()
{
    stop_gamepads_js();
}

void controls_focus(bool has_focus)
{
    // Losing the focus let go of every key already; gaining it, held controls count.
    focused = has_focus;
    reported = 0;
    if (!has_focus) {
        touch_held = 0;
    }
    report_all();
}

} // namespace web
} // namespace platform

// The gamepad in `slot` holds `buttons` (control bits) and its left stick is at `x`, `y`
// (-32768..32767, right and down positive).
extern "C" EMSCRIPTEN_KEEPALIVE void reef_web_gamepad(int slot, int x, int y, int buttons)
{
    using namespace platform::web;
    if (slot < 0 || slot >= max_pads) {
        return;
    }
    Pad& pad = pads[slot];
    pad.connected = true;
    pad.buttons = buttons;
    // Negated in 32 bits: -32768 has no 16-bit opposite.
    pad.stick_right = pushed(x, pad.stick_right);
    pad.stick_left = pushed(std::min(-x, 32767), pad.stick_left);
    pad.stick_down = pushed(y, pad.stick_down);
    pad.stick_up = pushed(std::min(-y, 32767), pad.stick_up);
    report_all();
    wake();
}

// The gamepad in `slot` is gone: what it held is let go.
extern "C" EMSCRIPTEN_KEEPALIVE void reef_web_gamepad_gone(int slot)
{
    using namespace platform::web;
    if (slot >= 0 && slot < max_pads) {
        pads[slot] = Pad{};
        report_all();
        wake();
    }
}

// The page's touch controls hold `controls` (control bits).
extern "C" EMSCRIPTEN_KEEPALIVE void reef_web_touch(int controls)
{
    using namespace platform::web;
    touch_held = controls;
    report_all();
    wake();
}
