// beneath_sdl.h: what SDL 1.2 runs on and does not show: the SDL 2
// library under it, and ALSA's own complaints.
#pragma once

#include <cstdint>

namespace zindrel {

// SDL 2's status of the device that SDL 1.2's calls open (always its first),
// found in the SDL 2 library that SDL 1.2 runs on; null where it does not.
using DeviceStatus = int (*)(std::uint32_t);
inline constexpr std::uint32_t kLegacyDevice = 1;
inline constexpr int kDeviceStopped = 0, kDevicePlaying = 1;
DeviceStatus find_device_status();

// Silences the ALSA library's own lines (eight for a machine without a
// card); the game says what failed in one line instead. Once is enough.
void quieten_alsa();

// Quits SDL 1.2's audio after a start-up that failed, without stopping the
// event queue (see beneath_sdl.cpp).
void forget_failed_start();

}  // namespace zindrel
