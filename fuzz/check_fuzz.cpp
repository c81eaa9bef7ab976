// check_fuzz.cpp: libFuzzer target from sound archive bytes to the pack
// checker's report.
//
// Each input is taken as a sound archive a player hands the sound-pack
// tool: opened, then checked as `check` and `check --tsv` check it, which
// reads every recording the game knows, inflates, decodes and measures it.
// A refusal is a zindrel::Error; anything else (a crash, a leak, a sanitizer
// report) is a finding.
#include <cstdint>
#include <memory>
#include <sstream>

#include "game/core/error.h"
#include "game/pack/archive.h"
#include "tools/commands.h"
#include "tools/wording.h"

namespace {

const zindrel::Wording& words() {
  static const zindrel::Wording shipped =
      zindrel::read_wording(zindrel::shipped_wording());
  return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  words();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::unique_ptr<zindrel::Archive> archive;
  try {
    archive = zindrel::Archive::open_bytes({data, data + size}, "sounds.dat");
  } catch (const zindrel::Error&) {
    return 0;
  }
  for (bool tsv : {false, true}) {
    std::ostringstream report;
    try {
      zindrel::check(*archive, words(), report, tsv);
    } catch (const zindrel::Error&) {
    }
  }
  return 0;
}
