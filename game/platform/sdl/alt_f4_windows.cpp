// alt_f4_windows.cpp: Alt+F4 closes the game's window, as it does every
// other window on Windows.
#include "game/platform/sdl/alt_f4_windows.h"

// windows.h first: SDL_syswm.h builds on its types.
#include <windows.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace zindrel {
namespace {

// SDL's own handler of the window's messages, which every message but
// Alt+F4 still goes to.
WNDPROC sdl_handler = nullptr;

LRESULT CALLBACK handle(HWND window, UINT message, WPARAM w, LPARAM l) {
  // SDL answers WM_SYSKEYDOWN itself, so Windows never turns Alt+F4 into
  // SC_CLOSE and WM_CLOSE; its own handler does that, and SDL makes of
  // WM_CLOSE the close request that the game hears.
  if (message == WM_SYSKEYDOWN && w == VK_F4 && (HIWORD(l) & KF_ALTDOWN)) {
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, w, l)
                                   : DefWindowProcA(window, message, w, l);
  }
  return IsWindowUnicode(window)
             ? CallWindowProcW(sdl_handler, window, message, w, l)
             : CallWindowProcA(sdl_handler, window, message, w, l);
}

}  // namespace

void close_on_alt_f4() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.window == nullptr) return;
  const HWND window = info.window;
  const auto current = reinterpret_cast<WNDPROC>(
      IsWindowUnicode(window) ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                              : GetWindowLongPtrA(window, GWLP_WNDPROC));
  if (current == handle) return;  // a window of SDL's that kept ours
  sdl_handler = current;
  const auto ours = reinterpret_cast<LONG_PTR>(handle);
  if (IsWindowUnicode(window)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, ours);
  } else {
    SetWindowLongPtrA(window, GWLP_WNDPROC, ours);
  }
}

}  // namespace zindrel
