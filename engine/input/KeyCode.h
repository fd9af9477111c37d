#pragma once

#include <optional>
#include <string_view>

namespace Engine {

enum class KeyCode {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    // Mouse buttons count as keys too.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,
    Count
};

// The enumerator's own name ("W", "Space", "LeftShift", "Mouse0").
std::string_view KeyCodeName(KeyCode key);
// Case-insensitive; nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace Engine
