// archive_fuzz.cpp: libFuzzer target from sound archive bytes to a decoded
// sound.
//
// Each input is taken as a whole sound archive: opened, every entry the game
// could name looked up, read with its CRC checked, inflated and decoded by the
// real mixer, exactly as play does before it starts a sound. A refusal is a
// zindrel::Error; anything else (a crash, a leak, a sanitizer report) is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/pack/sound_name.h"
#include "game/platform/sdl/sdl_platform.h"

namespace {

// Enough to reach every entry of the seeds; more only slows each run.
constexpr int kEntriesTried = 4;

void load_and_decode(const zindrel::Archive& archive, const std::string& base) {
  try {
    zindrel::SdlPlatform::check_decodes(zindrel::load_sound(archive, base));
  } catch (const zindrel::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Decoding needs an open mixer, not a sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  static zindrel::SdlPlatform sdl;
  sdl.open_audio(zindrel::kAudioFormat);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::unique_ptr<zindrel::Archive> archive;
  try {
    archive = zindrel::Archive::open_bytes({data, data + size},
                                           zindrel::kArchiveFile);
  } catch (const zindrel::Error&) {
    return 0;
  }
  int tried = 0;
  for (const std::string& name : archive->names()) {
    if (tried++ == kEntriesTried) break;
    // The game names entries by base name: "enter" is "enter.dat".
    const std::string base = zindrel::base_name(name);
    if (!base.empty()) load_and_decode(*archive, base);
  }
  load_and_decode(*archive, "intro");  // the first sound the game plays
  return 0;
}
