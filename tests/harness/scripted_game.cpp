// scripted_game.cpp: the whole game on the real platform, with its keys
// pressed by a script instead of a player, for the process tests.
//
// The script comes in ZINDREL_KEYS as KEY@SECONDS steps ("32@0.2 13@0.5":
// Space 0.2 s after start-up, Return at 0.5 s); the tests' process runner
// passes no arguments. ZINDREL_DRAWS=lowest makes every draw of a game its
// lowest value ("right" in "arrows"), so that a benchmark knows what to
// type. Ends as the launcher does: the game's status, or 1 with one line on
// standard error.
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/core/error.h"
#include "game/menus/menus.h"
#include "game/platform/sdl/sdl_platform.h"
#include "game/startup/main.h"

namespace zindrel {
namespace {

class ScriptedPlatform : public SdlPlatform {
 public:
  ScriptedPlatform(std::vector<std::pair<double, int>> script, bool lowest)
      : script_(std::move(script)), lowest_(lowest), start_(now()) {}

  int random(int low, int high) override {
    return lowest_ ? low : SdlPlatform::random(low, high);
  }

  std::vector<Event> take_events() override {
    std::vector<Event> events = SdlPlatform::take_events();
    const double t = now() - start_;
    while (next_ < script_.size() && script_[next_].first <= t) {
      events.push_back({kKeyDownEvent, script_[next_++].second});
    }
    return events;
  }

  // A wait ends by the next scripted key at the latest, as it would for a
  // real one. The level start's pause reads no keys, so it needs no cut.
  void wait(double deadline, int channel) override {
    const double next =
        next_ < script_.size() ? start_ + script_[next_].first : kNever;
    SdlPlatform::wait(std::min(deadline, next), channel);
  }

  void open_document(const std::string& path) override {
    SdlPlatform::open_document(path);
    // The opener runs as a grandchild; the child that started it must be
    // reaped by now, so this process has no child at all.
    if (waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) {
      throw Error("the opener left a child of the game behind");
    }
  }

 private:
  std::vector<std::pair<double, int>> script_;
  size_t next_ = 0;
  bool lowest_;
  double start_;
};

}  // namespace
}  // namespace zindrel

int main() {
  try {
    std::vector<std::pair<double, int>> script;
    const char* keys = std::getenv("ZINDREL_KEYS");
    std::istringstream steps(keys != nullptr ? keys : "");
    for (std::string step; steps >> step;) {
      const size_t at = step.find('@');
      if (at == std::string::npos) {
        throw zindrel::Error("ZINDREL_KEYS: not KEY@SECONDS: " + step);
      }
      script.emplace_back(std::stod(step.substr(at + 1)),
                          std::stoi(step.substr(0, at)));
    }
    const char* draws = std::getenv("ZINDREL_DRAWS");
    zindrel::ScriptedPlatform os(
        script, draws != nullptr && std::string(draws) == "lowest");
    zindrel::State s(os);
    zindrel::start_up(s);
    zindrel::mainmenu(s);
  } catch (const zindrel::Exit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zindrel: %s\n", e.what());
    return 1;
  }
}
