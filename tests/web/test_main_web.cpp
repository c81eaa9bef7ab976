// test_main_web.cpp: the entry point of the web platform's tests under node.
// A wait that never ends would leave node with nothing to do, and node
// would then end quietly, as if all had passed: that is told as a failure.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  EM_ASM({
    process.on(
        'exit', function(code) {
          if (Module['zindrelTestsEnded'] || code != 0) return;
          console.error(
              'the tests stopped before their end: a wait never woke');
          process.exitCode = 1;
        });
  });
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  EM_ASM({ Module['zindrelTestsEnded'] = true; });
  // Returned from main, the status would be lost: once a wait has
  // suspended main, it returns to the browser's event loop, not to exit.
  std::exit(status);
}
