// key_symbols.h: the SDL 1.2 key symbols that the game tells apart. Letters
// and digits are their own ASCII codes.
#pragma once

namespace zindrel {

inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kKeyD = 100;  // music down in the menus
inline constexpr int kKeyU = 117;  // music up in the menus
inline constexpr int kUp = 273;
inline constexpr int kDown = 274;
inline constexpr int kRight = 275;
inline constexpr int kLeft = 276;
inline constexpr int kRightShift = 303;
inline constexpr int kLeftShift = 304;
inline constexpr int kRightCtrl = 305;
inline constexpr int kLeftCtrl = 306;
inline constexpr int kRightAlt = 307;
inline constexpr int kLeftAlt = 308;

}  // namespace zindrel
