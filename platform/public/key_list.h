#pragma once

/// @file
/// @brief The keys of a 105-key PC keyboard in one list: the input library's `DIK_`
/// scan codes and the platform's key table, with the names key scripts use, both come
/// from it, so a key is added in one line.
///
/// REEF_KEYS() takes two macros and calls the first for every key, the second for a key
/// that reports another's scan code (the ISO key beside Enter has the backslash key's):
///
/// | argument | what it is |
/// |---|---|
/// | name | the key's `DIK_` name without its prefix: `UP` for `DIK_UP` |
/// | scan code | PC set 1, extended keys with 0x80 added (Up is 200): the index into the keyboard record |
/// | USB usage | the USB HID keyboard usage |
/// | virtual key | the code Shell_Key_Held() answers to (13 Enter, 27 Escape, 32 Space, 37–40 the arrows, 'A'–'Z', '0'–'9', 112–123 F1–F12, ...), 0 for none; a few keys share one (both Shifts are 16, both Enters 13) |
/// | script name | the name key scripts (the runner's `--keys`) write the key with, matched in any case |
/// | description | a documentation comment, which the compiler reads as nothing and the API reference as the constant's description |
///
/// The keys come in scan-code order. REEF_VIRTUAL_KEYS() names each virtual-key code once,
/// by a key that has it, for the input library's `VK_` constants.

/// Every key, as `KEY(name, scan code, USB usage, virtual key, script name, description)`,
/// and the key that shares a scan code as `SHARED_KEY(scan code, USB usage, virtual key,
/// script name, description)`.
#define REEF_KEYS(KEY, SHARED_KEY) \
    KEY(ESCAPE,      0x01, 41,  27,  "ESC",         /**< Escape */)                                                  \
    KEY(1,           0x02, 30,  '1', "1",           /**< 1 on the main block */)                                     \
    KEY(2,           0x03, 31,  '2', "2",           /**< 2 on the main block */)                                     \
    KEY(3,           0x04, 32,  '3', "3",           /**< 3 on the main block */)                                     \
    KEY(4,           0x05, 33,  '4', "4",           /**< 4 on the main block */)                                     \
    KEY(5,           0x06, 34,  '5', "5",           /**< 5 on the main block */)                                     \
    KEY(6,           0x07, 35,  '6', "6",           /**< 6 on the main block */)                                     \
    KEY(7,           0x08, 36,  '7', "7",           /**< 7 on the main block */)                                     \
    KEY(8,           0x09, 37,  '8', "8",           /**< 8 on the main block */)                                     \
    KEY(9,           0x0A, 38,  '9', "9",           /**< 9 on the main block */)                                     \
    KEY(0,           0x0B, 39,  '0', "0",           /**< 0 on the main block */)                                     \
    KEY(MINUS,       0x0C, 45,  0,   "MINUS",       /**< - (minus) on the main block */)                             \
    KEY(EQUALS,      0x0D, 46,  0,   "EQUALS",      /**< = (equals) */)                                              \
    KEY(BACK,        0x0E, 42,  8,   "BACKSPACE",   /**< Backspace */)                                               \
    KEY(TAB,         0x0F, 43,  9,   "TAB",         /**< Tab */)                                                     \
    KEY(Q,           0x10, 20,  'Q', "Q",           /**< Q */)                                                       \
    KEY(W,           0x11, 26,  'W', "W",           /**< W */)                                                       \
    KEY(E,           0x12, 8,   'E', "E",           /**< E */)                                                       \
    KEY(R,           0x13, 21,  'R', "R",           /**< R */)                                                       \
    KEY(T,           0x14, 23,  'T', "T",           /**< T */)                                                       \
    KEY(Y,           0x15, 28,  'Y', "Y",           /**< Y */)                                                       \
    KEY(U,           0x16, 24,  'U', "U",           /**< U */)                                                       \
    KEY(I,           0x17, 12,  'I', "I",           /**< I */)                                                       \
    KEY(O,           0x18, 18,  'O', "O",           /**< O */)                                                       \
    KEY(P,           0x19, 19,  'P', "P",           /**< P */)                                                       \
    KEY(LBRACKET,    0x1A, 47,  0,   "LBRACKET",    /**< [ (left bracket) */)                                        \
    KEY(RBRACKET,    0x1B, 48,  0,   "RBRACKET",    /**< ] (right bracket) */)                                       \
    KEY(RETURN,      0x1C, 40,  13,  "ENTER",       /**< Enter on the main block */)                                 \
    KEY(LCONTROL,    0x1D, 224, 17,  "LCTRL",       /**< left Ctrl */)                                               \
    KEY(A,           0x1E, 4,   'A', "A",           /**< A */)                                                       \
    KEY(S,           0x1F, 22,  'S', "S",           /**< S */)                                                       \
    KEY(D,           0x20, 7,   'D', "D",           /**< D */)                                                       \
    KEY(F,           0x21, 9,   'F', "F",           /**< F */)                                                       \
    KEY(G,           0x22, 10,  'G', "G",           /**< G */)                                                       \
    KEY(H,           0x23, 11,  'H', "H",           /**< H */)                                                       \
    KEY(J,           0x24, 13,  'J', "J",           /**< J */)                                                       \
    KEY(K,           0x25, 14,  'K', "K",           /**< K */)                                                       \
    KEY(L,           0x26, 15,  'L', "L",           /**< L */)                                                       \
    KEY(SEMICOLON,   0x27, 51,  0,   "SEMICOLON",   /**< ; (semicolon) */)                                           \
    KEY(APOSTROPHE,  0x28, 52,  0,   "APOSTROPHE",  /**< ' (apostrophe) */)                                          \
    KEY(GRAVE,       0x29, 53,  0,   "GRAVE",       /**< ` (grave accent), left of 1 */)                             \
    KEY(LSHIFT,      0x2A, 225, 16,  "LSHIFT",      /**< left Shift */)                                              \
    KEY(BACKSLASH,   0x2B, 49,  0,   "BACKSLASH",   /**< \ (backslash); also the ISO key beside Enter */)            \
    SHARED_KEY(      0x2B, 50,  0,   "HASH",        /**< the ISO key beside Enter: the backslash key's scan code */) \
    KEY(Z,           0x2C, 29,  'Z', "Z",           /**< Z */)                                                       \
    KEY(X,           0x2D, 27,  'X', "X",           /**< X */)                                                       \
    KEY(C,           0x2E, 6,   'C', "C",           /**< C */)                                                       \
    KEY(V,           0x2F, 25,  'V', "V",           /**< V */)                                                       \
    KEY(B,           0x30, 5,   'B', "B",           /**< B */)                                                       \
    KEY(N,           0x31, 17,  'N', "N",           /**< N */)                                                       \
    KEY(M,           0x32, 16,  'M', "M",           /**< M */)                                                       \
    KEY(COMMA,       0x33, 54,  0,   "COMMA",       /**< , (comma) */)                                               \
    KEY(PERIOD,      0x34, 55,  0,   "PERIOD",      /**< . (full stop) on the main block */)                         \
    KEY(SLASH,       0x35, 56,  0,   "SLASH",       /**< / (slash) on the main block */)                             \
    KEY(RSHIFT,      0x36, 229, 16,  "RSHIFT",      /**< right Shift */)                                             \
    KEY(MULTIPLY,    0x37, 85,  0,   "KP_MULTIPLY", /**< * on the keypad */)                                         \
    KEY(LMENU,       0x38, 226, 18,  "LALT",        /**< left Alt */)                                                \
    KEY(SPACE,       0x39, 44,  32,  "SPACE",       /**< Space bar */)                                               \
    KEY(CAPITAL,     0x3A, 57,  0,   "CAPSLOCK",    /**< Caps Lock */)                                               \
    KEY(F1,          0x3B, 58,  112, "F1",          /**< F1 */)                                                      \
    KEY(F2,          0x3C, 59,  113, "F2",          /**< F2 */)                                                      \
    KEY(F3,          0x3D, 60,  114, "F3",          /**< F3 */)                                                      \
    KEY(F4,          0x3E, 61,  115, "F4",          /**< F4 */)                                                      \
    KEY(F5,          0x3F, 62,  116, "F5",          /**< F5 */)                                                      \
    KEY(F6,          0x40, 63,  117, "F6",          /**< F6 */)                                                      \
    KEY(F7,          0x41, 64,  118, "F7",          /**< F7 */)                                                      \
    KEY(F8,          0x42, 65,  119, "F8",          /**< F8 */)                                                      \
    KEY(F9,          0x43, 66,  120, "F9",          /**< F9 */)                                                      \
    KEY(F10,         0x44, 67,  121, "F10",         /**< F10 */)                                                     \
    KEY(NUMLOCK,     0x45, 83,  0,   "NUMLOCK",     /**< Num Lock */)                                                \
    KEY(SCROLL,      0x46, 71,  0,   "SCROLLLOCK",  /**< Scroll Lock */)                                             \
    KEY(NUMPAD7,     0x47, 95,  0,   "KP7",         /**< 7 on the keypad */)                                         \
    KEY(NUMPAD8,     0x48, 96,  0,   "KP8",         /**< 8 on the keypad */)                                         \
    KEY(NUMPAD9,     0x49, 97,  0,   "KP9",         /**< 9 on the keypad */)                                         \
    KEY(SUBTRACT,    0x4A, 86,  0,   "KP_MINUS",    /**< - on the keypad */)                                         \
    KEY(NUMPAD4,     0x4B, 92,  0,   "KP4",         /**< 4 on the keypad */)                                         \
    KEY(NUMPAD5,     0x4C, 93,  0,   "KP5",         /**< 5 on the keypad */)                                         \
    KEY(NUMPAD6,     0x4D, 94,  0,   "KP6",         /**< 6 on the keypad */)                                         \
    KEY(ADD,         0x4E, 87,  0,   "KP_PLUS",     /**< + on the keypad */)                                         \
    KEY(NUMPAD1,     0x4F, 89,  0,   "KP1",         /**< 1 on the keypad */)                                         \
    KEY(NUMPAD2,     0x50, 90,  0,   "KP2",         /**< 2 on the keypad */)                                         \
    KEY(NUMPAD3,     0x51, 91,  0,   "KP3",         /**< 3 on the keypad */)                                         \
    KEY(NUMPAD0,     0x52, 98,  0,   "KP0",         /**< 0 on the keypad */)                                         \
    KEY(DECIMAL,     0x53, 99,  0,   "KP_PERIOD",   /**< . on the keypad */)                                         \
    KEY(OEM_102,     0x56, 100, 0,   "OEM_102",     /**< the ISO key beside left Shift */)                           \
    KEY(F11,         0x57, 68,  122, "F11",         /**< F11 */)                                                     \
    KEY(F12,         0x58, 69,  123, "F12",         /**< F12 */)                                                     \
    KEY(NUMPADENTER, 0x9C, 88,  13,  "KP_ENTER",    /**< Enter on the keypad */)                                     \
    KEY(RCONTROL,    0x9D, 228, 17,  "RCTRL",       /**< right Ctrl */)                                              \
    KEY(DIVIDE,      0xB5, 84,  0,   "KP_DIVIDE",   /**< / on the keypad */)                                         \
    KEY(SYSRQ,       0xB7, 70,  0,   "PRINTSCREEN", /**< Print Screen */)                                            \
    KEY(RMENU,       0xB8, 230, 18,  "RALT",        /**< right Alt (AltGr) */)                                       \
    KEY(PAUSE,       0xC5, 72,  0,   "PAUSE",       /**< Pause */)                                                   \
    KEY(HOME,        0xC7, 74,  36,  "HOME",        /**< Home */)                                                    \
    KEY(UP,          0xC8, 82,  38,  "UP",          /**< Up arrow */)                                                \
    KEY(PRIOR,       0xC9, 75,  33,  "PAGEUP",      /**< Page Up */)                                                 \
    KEY(LEFT,        0xCB, 80,  37,  "LEFT",        /**< Left arrow */)                                              \
    KEY(RIGHT,       0xCD, 79,  39,  "RIGHT",       /**< Right arrow */)                                             \
    KEY(END,         0xCF, 77,  35,  "END",         /**< End */)                                                     \
    KEY(DOWN,        0xD0, 81,  40,  "DOWN",        /**< Down arrow */)                                              \
    KEY(NEXT,        0xD1, 78,  34,  "PAGEDOWN",    /**< Page Down */)                                               \
    KEY(INSERT,      0xD2, 73,  45,  "INSERT",      /**< Insert */)                                                  \
    KEY(DELETE,      0xD3, 76,  46,  "DELETE",      /**< Delete */)                                                  \
    KEY(LWIN,        0xDB, 227, 0,   "LWIN",        /**< left logo (Super) key */)                                   \
    KEY(RWIN,        0xDC, 231, 0,   "RWIN",        /**< right logo (Super) key */)                                  \
    KEY(APPS,        0xDD, 101, 0,   "MENU",        /**< the menu key */)

/// Every virtual-key code the keys answer to, once, as `VK(name, key, description)`: the
/// input library's `VK_<name>` is the virtual key of the key `DIK_<key>` above (the code
/// is written there alone), and the keys that share a code (both Shifts, both Ctrls, both
/// Alts, both Enters) are named by the first of them. In code order.
#define REEF_VIRTUAL_KEYS(VK) \
    VK(BACK,     BACK,      /**< Backspace */)                                       \
    VK(TAB,      TAB,       /**< Tab */)                                             \
    VK(RETURN,   RETURN,    /**< Enter, either: the main block's or the keypad's */) \
    VK(SHIFT,    LSHIFT,    /**< Shift, either */)                                   \
    VK(CONTROL,  LCONTROL,  /**< Ctrl, either */)                                    \
    VK(MENU,     LMENU,     /**< Alt, either */)                                     \
    VK(ESCAPE,   ESCAPE,    /**< Escape */)                                          \
    VK(SPACE,    SPACE,     /**< Space bar */)                                       \
    VK(PRIOR,    PRIOR,     /**< Page Up */)                                         \
    VK(NEXT,     NEXT,      /**< Page Down */)                                       \
    VK(END,      END,       /**< End */)                                             \
    VK(HOME,     HOME,      /**< Home */)                                            \
    VK(LEFT,     LEFT,      /**< Left arrow */)                                      \
    VK(UP,       UP,        /**< Up arrow */)                                        \
    VK(RIGHT,    RIGHT,     /**< Right arrow */)                                     \
    VK(DOWN,     DOWN,      /**< Down arrow */)                                      \
    VK(INSERT,   INSERT,    /**< Insert */)                                          \
    VK(DELETE,   DELETE,    /**< Delete */)                                          \
    VK(0,        0,         /**< 0 on the main block ('0') */)                       \
    VK(1,        1,         /**< 1 on the main block ('1') */)                       \
    VK(2,        2,         /**< 2 on the main block ('2') */)                       \
    VK(3,        3,         /**< 3 on the main block ('3') */)                       \
    VK(4,        4,         /**< 4 on the main block ('4') */)                       \
    VK(5,        5,         /**< 5 on the main block ('5') */)                       \
    VK(6,        6,         /**< 6 on the main block ('6') */)                       \
    VK(7,        7,         /**< 7 on the main block ('7') */)                       \
    VK(8,        8,         /**< 8 on the main block ('8') */)                       \
    VK(9,        9,         /**< 9 on the main block ('9') */)                       \
    VK(A,        A,         /**< A ('A') */)                                         \
    VK(B,        B,         /**< B ('B') */)                                         \
    VK(C,        C,         /**< C ('C') */)                                         \
    VK(D,        D,         /**< D ('D') */)                                         \
    VK(E,        E,         /**< E ('E') */)                                         \
    VK(F,        F,         /**< F ('F') */)                                         \
    VK(G,        G,         /**< G ('G') */)                                         \
    VK(H,        H,         /**< H ('H') */)                                         \
    VK(I,        I,         /**< I ('I') */)                                         \
    VK(J,        J,         /**< J ('J') */)                                         \
    VK(K,        K,         /**< K ('K') */)                                         \
    VK(L,        L,         /**< L ('L') */)                                         \
    VK(M,        M,         /**< M ('M') */)                                         \
    VK(N,        N,         /**< N ('N') */)                                         \
    VK(O,        O,         /**< O ('O') */)                                         \
    VK(P,        P,         /**< P ('P') */)                                         \
    VK(Q,        Q,         /**< Q ('Q') */)                                         \
    VK(R,        R,         /**< R ('R') */)                                         \
    VK(S,        S,         /**< S ('S') */)                                         \
    VK(T,        T,         /**< T ('T') */)                                         \
    VK(U,        U,         /**< U ('U') */)                                         \
    VK(V,        V,         /**< V ('V') */)                                         \
    VK(W,        W,         /**< W ('W') */)                                         \
    VK(X,        X,         /**< X ('X') */)                                         \
    VK(Y,        Y,         /**< Y ('Y') */)                                         \
    VK(Z,        Z,         /**< Z ('Z') */)                                         \
    VK(F1,       F1,        /**< F1 */)                                              \
    VK(F2,       F2,        /**< F2 */)                                              \
    VK(F3,       F3,        /**< F3 */)                                              \
    VK(F4,       F4,        /**< F4 */)                                              \
    VK(F5,       F5,        /**< F5 */)                                              \
    VK(F6,       F6,        /**< F6 */)                                              \
    VK(F7,       F7,        /**< F7 */)                                              \
    VK(F8,       F8,        /**< F8 */)                                              \
    VK(F9,       F9,        /**< F9 */)                                              \
    VK(F10,      F10,       /**< F10 */)                                             \
    VK(F11,      F11,       /**< F11 */)                                             \
    VK(F12,      F12,       /**< F12 */)
