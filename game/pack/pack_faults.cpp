// pack_faults.cpp: reading the recordings of an archive as the game will,
// and saying what is wrong in the terms of the one who made them.
#include "game/pack/pack_faults.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/core/regular_file.h"
#include "game/pack/inflate.h"
#include "game/pack/load_sound.h"
#include "game/pack/ogg_complete.h"
#include "game/pack/recordings.h"
#include "game/pack/sound_format.h"
#include "game/pack/sound_name.h"
#include "game/pack/vorbis.h"

namespace zindrel {
namespace {

std::string mib(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB",
                static_cast<double>(bytes) / (1u << 20));
  return text;
}

const std::string kTooLargeFix =
    ": shorten it, or encode it at a lower quality (oggenc -q 4; " +
    describe_size(kMaxEntryBytes) + " holds four minutes at 256 kbit/s)";

[[noreturn]] void too_large(const std::string& size) {
  throw Error(size + ", more than the " + describe_size(kMaxEntryBytes) +
              " a recording may be" + kTooLargeFix);
}

void decode_to_end(std::span<const std::uint8_t> sound) {
  VorbisDecoder decoder(sound);
  float** pcm = nullptr;
  while (decoder.read(pcm) > 0) {
  }
}

}  // namespace

void check_playable(std::span<const std::uint8_t> sound, Depth depth,
                    std::string_view file) {
  const std::string name = file.empty() ? "it" : std::string(file);
  if (sound.empty()) {
    throw Error("an empty file (0 bytes), not a recording: record " + name +
                " again");
  }
  if (sound.size() > kMaxEntryBytes) too_large(mib(sound.size()));
  const SoundFormat format = other_format(sound);
  if (!format.name.empty()) {
    const std::string type(format.sox_type);
    // "an AIFF", "an MP3", "an Ogg Opus", "a WAV", "a FLAC": as said.
    const bool an = std::string_view("AMO").find(format.name.front()) !=
                    std::string_view::npos;
    throw Error(std::string(an ? "an " : "a ") + std::string(format.name) +
                " file, not Ogg Vorbis: convert it, for example with sox " +
                (type.empty() ? "" : "-t " + type + " ") + name + " -r " +
                std::to_string(kAudioFormat.frequency) +
                " -C 4 new.ogg, then put new.ogg in its place");
  }
  // The mixer would play what there is of a cut file without a word.
  static constexpr std::uint8_t kOggMagic[] = {'O', 'g', 'g', 'S'};
  if (sound.size() >= sizeof kOggMagic &&
      std::equal(std::begin(kOggMagic), std::end(kOggMagic), sound.begin()) &&
      !ogg_complete(sound)) {
    throw Error("incomplete: its Ogg stream is cut short after " +
                describe_size(sound.size()) +
                ": export or copy the recording again");
  }
  try {
    if (depth == Depth::full) {
      decode_to_end(sound);
    } else {
      check_vorbis_headers(sound);
    }
  } catch (const Error& e) {
    const std::string why = e.what();
    throw Error(why.ends_with("not an Ogg Vorbis file")
                    ? why + ": record or export it again as Ogg Vorbis"
                    : why + ": export it again as Ogg Vorbis");
  }
}

std::vector<std::uint8_t> read_playable(const Archive& archive,
                                        std::string_view name, Depth depth) {
  const std::string entry = entry_name(name);
  const std::optional<std::uint64_t> stated = archive.size(entry);
  if (!stated) {
    throw Error("missing");
  }
  if (*stated > kMaxEntryBytes) {
    // Told by the size of the recording's file, which its maker sees, as
    // far as an archive can hold.
    std::vector<std::uint8_t> file;
    try {
      file = inflate_zlib(archive.read(entry, kMaxArchiveBytes),
                          kMaxArchiveBytes, "");
    } catch (const Error&) {
      too_large("more than " + mib(*stated));
    }
    too_large(mib(file.size()));
  }
  std::vector<std::uint8_t> sound;
  try {
    sound = load_sound(archive, name);
  } catch (const TooLarge&) {
    throw Error("unpacks to more than the " + describe_size(kMaxEntryBytes) +
                " a recording may be" + kTooLargeFix);
  } catch (const Error& e) {
    // The reader names the archive and the entry; the caller names the
    // recording's file, in the pack maker's terms.
    std::string why = e.what();
    const std::string where = archive.path() + ": entry " + entry + ": ";
    if (why.starts_with(where)) why.erase(0, where.size());
    throw Error("damaged in the archive (" + why +
                "): pack it again from the recordings");
  }
  check_playable(sound, depth, std::string(name) + ".ogg");
  return sound;
}

std::vector<PackFault> pack_faults(const Archive& archive, Depth depth) {
  const std::vector<std::string> names = archive.names();
  const std::set<std::string> entries(names.begin(), names.end());
  std::vector<PackFault> faults;
  for (const Recording& r : recordings()) {
    const std::string file = r.name + ".ogg";
    if (!entries.contains(entry_name(r.name))) {
      if (!r.optional) faults.push_back({file, "missing"});
      continue;
    }
    try {
      read_playable(archive, r.name, depth);
    } catch (const Error& e) {
      faults.push_back({file, e.what()});
    }
  }
  return faults;
}

}  // namespace zindrel
