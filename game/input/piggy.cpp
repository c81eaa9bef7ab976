// piggy.cpp: draining the window's event queue.
#include <exception>

#include "game/core/error.h"
#include "game/input/input.h"

namespace zindrel {

void piggy(State& s) {
  // Our own event guarantees that every call handles at least one event,
  // and so flushes the output streams at least once.
  s.os.post_user_event();
  try {
    for (const Event& event : s.os.take_events()) {
      if (event.type == kQuitEvent) {
        s.os.shut_down();
        throw Exit{0};
      }
      s.os.flush_streams();
      if (event.type == kKeyDownEvent) s.keypress = event.sym;
    }
  } catch (const std::exception&) {
    // A failure while handling a batch costs only the rest of that batch.
  }
}

}  // namespace zindrel
