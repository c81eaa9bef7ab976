// load_bench.cpp: what play spends on a sound before it starts it.
//
// ReadInflate is the archive's share (read with the CRC check, then zlib);
// Decode is the mixer's (Mix_LoadWAV_RW on the same inflated bytes). The
// archive's share should stay a small fraction of the decode.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/facts.h"
#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/platform/sdl/sdl_platform.h"
#include "tools/pack.h"

namespace {

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void read_inflate(benchmark::State& state, const zindrel::Archive* archive,
                  std::string base) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(zindrel::load_sound(*archive, base));
  }
}

void decode(benchmark::State& state, std::vector<std::uint8_t> bytes) {
  for (auto _ : state) zindrel::SdlPlatform::check_decodes(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // decoding needs no sound card
  zindrel::SdlPlatform sdl;
  sdl.open_audio(zindrel::kAudioFormat);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("zindrel-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string pack = (dir / zindrel::kArchiveFile).string();
  zindrel::write_pack(pack, {{"speech", read_file(ZINDREL_SPEECH)},
                             {"music", read_file(ZINDREL_MUSIC)}});
  // Opened once, as the game keeps its archive open.
  auto archive = zindrel::Archive::open(pack);

  for (const char* base : {"speech", "music"}) {
    benchmark::RegisterBenchmark((std::string("ReadInflate/") + base).c_str(),
                                 read_inflate, archive.get(), base)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Decode/") + base).c_str(),
                                 decode, zindrel::load_sound(*archive, base))
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
