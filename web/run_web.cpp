// run_web.cpp: the program of the page: the game, for as long as the page
// is open.
#include "game/startup/main.h"

int main() {
  zindrel::main();
  return 0;
}
