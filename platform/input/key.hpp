#pragma once
// Key: the keyboard keys the engine knows by name. The front end maps its own key codes onto
// these; anything it cannot map it simply does not feed. Plain values, no lifecycle. (Not
// described with Boost.Describe: it has more keys than BOOST_DESCRIBE_ENUM takes; KeyName and
// KeyFromName give the names instead.)
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // not a key: the number of keys
};

// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The key's name as written in content ("LeftShift"); "?" for a value outside the enum.
std::string_view KeyName(Key key);
// The key of that name, if any.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
