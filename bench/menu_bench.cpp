// menu_bench.cpp: how long the game takes from Return in one menu to the
// next menu's introduction.
//
// Transition runs the game's own menus on the real platform (dummy drivers)
// with the staged recordings: the time from Return reaching the game to the
// next menu's introduction started on channel 3. In between the game plays
// "enter", halts the music, and starts the menu music and the introduction;
// each is read, inflated and decoded whole. Load times that road for one
// sound (what play does before the mixer starts it), Decode the mixer's
// share alone. The ratios printed at the end are taken from this one run.
// A Transition's CPU column counts both menus of an iteration (there and
// back again); its time is the one transition alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/input/input.h"
#include "game/menus/menu.h"
#include "game/pack/load_sound.h"
#include "game/platform/sdl/sdl_platform.h"
#include "game/startup/main.h"
#include "tests/support/platform_wrapper.h"

namespace zindrel {
namespace {

struct Menu {
  std::string text;
  std::vector<std::string> items;
};

// The game's menus in the order a player meets them on the way to a game.
const std::vector<Menu>& menus() {
  static const std::vector<Menu> all = {
      {"menuintro", {"play", "helpfile", "exit"}},
      {"modemenu",
       {"arrows", "letters", "numbers", "random", "backtothemainmenu"}},
      {"gametype", {"easy", "normal", "hard"}},
      {"playmode", {"playhole", "playlast"}},
  };
  return all;
}

// The real platform with a player who presses Return at a menu's first
// pass, and a stopwatch from that Return to the next introduction.
class Chooser : public testing::PlatformWrapper {
 public:
  using PlatformWrapper::PlatformWrapper;

  std::vector<Event> take_events() override {
    std::vector<Event> events = PlatformWrapper::take_events();
    if (!pressed_) {
      pressed_ = true;
      music_started_ = false;
      returned_at_ = inner_.now();
      events.push_back({kKeyDownEvent, kReturn});
    }
    return events;
  }

  // After Return, the next menu starts its music on channel 1 first, then
  // its introduction on 3; "enter", also on 3, comes before the music.
  void play_sound(int channel, std::span<const std::uint8_t> data,
                  int repeats) override {
    PlatformWrapper::play_sound(channel, data, repeats);
    if (channel == 1) music_started_ = true;
    if (channel == 3 && music_started_ && pressed_) {
      transition = inner_.now() - returned_at_;
      pressed_ = false;  // this menu's first pass presses Return again
    }
  }

  double transition = 0;  // seconds, the last one seen

 private:
  bool pressed_ = false;
  bool music_started_ = false;
  double returned_at_ = 0;
};

void transition(benchmark::State& state, State* s, Chooser* os,
                const Menu* from, const Menu* to) {
  for (auto _ : state) {
    menu(*s, from->items, from->text);
    os->transition = -1;
    menu(*s, to->items, to->text);
    if (os->transition < 0) {
      state.SkipWithError("the next menu's introduction was never started");
      break;
    }
    state.SetIterationTime(os->transition);
  }
}

// What play spends on one sound before the mixer starts it.
void load(benchmark::State& state, const Archive* archive, std::string base) {
  for (auto _ : state) {
    SdlPlatform::check_decodes(load_sound(*archive, base));
  }
}

void decode(benchmark::State& state, std::vector<std::uint8_t> bytes) {
  for (auto _ : state) SdlPlatform::check_decodes(bytes);
}

// The console's report, with each benchmark's mean real time kept for the
// ratios (in microseconds, the unit every benchmark here reports in).
class Keeper : public benchmark::ConsoleReporter {
 public:
  // In colour only on a terminal, as the library's own report would be.
  Keeper() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      std::string name = run.benchmark_name();
      const std::string manual = "/manual_time";
      if (name.ends_with(manual)) name.resize(name.size() - manual.size());
      Mean& m = means[name];
      m.sum += run.GetAdjustedRealTime();
      ++m.n;
    }
  }

  // Prints "a / b = r" when both were run.
  void ratio(const std::string& a, const std::vector<std::string>& parts,
             const std::string& label) {
    double over = 0;
    for (const std::string& b : parts) {
      if (!means.count(b)) return;
      over += means[b].get();
    }
    if (!means.count(a) || over <= 0) return;
    std::printf("%-30s / %-36s = %.2f\n", a.c_str(), label.c_str(),
                means[a].get() / over);
  }

 private:
  struct Mean {
    double sum = 0;
    int n = 0;
    double get() const { return sum / n; }
  };
  std::map<std::string, Mean> means;
};

}  // namespace
}  // namespace zindrel

int main(int argc, char** argv) {
  using namespace zindrel;
  benchmark::Initialize(&argc, argv);
  // No sound card and no display needed; the mixer still runs as it would.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  try {
    SdlPlatform sdl;
    Chooser os{sdl};
    State s{os};
    start_up(s);
    s.zf = Archive::open(std::string(ZINDREL_PLAY) + "/" + kArchiveFile);

    const std::vector<Menu>& all = menus();
    std::vector<std::string> names;
    for (size_t i = 0; i + 1 < all.size(); ++i) {
      names.push_back("Transition/" + all[i].text + "-" + all[i + 1].text);
      benchmark::RegisterBenchmark(names.back().c_str(), transition, &s, &os,
                                   &all[i], &all[i + 1])
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
    std::vector<std::string> sounds = {"enter", "menumusic"};
    for (size_t i = 1; i < all.size(); ++i) sounds.push_back(all[i].text);
    for (const std::string& base : sounds) {
      benchmark::RegisterBenchmark(("Load/" + base).c_str(), load, s.zf.get(),
                                   base)
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Decode/menumusic", decode,
                                 load_sound(*s.zf, "menumusic"))
        ->Unit(benchmark::kMicrosecond);

    Keeper report;
    benchmark::RunSpecifiedBenchmarks(&report);
    std::printf("\nRatios of mean real times, this run:\n");
    for (size_t i = 1; i < all.size(); ++i) {
      const std::string& name = names[i - 1];
      report.ratio(name, {"Decode/menumusic"}, "Decode/menumusic");
      report.ratio(name,
                   {"Load/enter", "Load/menumusic", "Load/" + all[i].text},
                   "Load of enter+menumusic+" + all[i].text);
    }
    report.ratio("Load/menumusic", {"Decode/menumusic"}, "Decode/menumusic");
    benchmark::Shutdown();
    s.zf.reset();
    sdl.shut_down();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "menu_bench: %s\n", e.what());
    return 1;
  } catch (const Exit& exit) {
    return exit.status;  // a close request, as in the game
  }
  return 0;
}
