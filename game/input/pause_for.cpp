// pause_for.cpp: a pause that leaves keys queued but answers a close.
#include "game/input/input.h"

namespace zindrel {

void pause_for(State& s, double seconds) {
  const double until = s.os.now() + seconds;
  while (s.os.now() < until) {
    if (s.os.wait_for_quit(until)) piggy(s);  // ends the process
  }
}

}  // namespace zindrel
