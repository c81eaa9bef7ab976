// files_web.h: where the page finds the game's files: beside itself, and a
// voice pack's in voices/NAME/.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zindrel {

struct WebVoice {
  std::string folder;     // "voices/NAME/", or "" for the default voice
  std::string complaint;  // why the voice asked for is not played, or ""
};

// The voice to play, given the name the page's address asks for (empty:
// none) and the voices installed beside the page. A name that is not
// installed is not played: the default voice is, with the complaint.
WebVoice choose_voice(std::string_view asked,
                      std::span<const std::string_view> installed);

// The addresses, relative to the page, at which to look for the game's
// file `path` (named as the game names it, "sounds.dat" or "./readme.txt"),
// first to last. A voice pack's own archive is the only one it is played
// with; its countdown and help, where it has none, are the default ones.
std::vector<std::string> file_urls(const WebVoice& voice,
                                   std::string_view path);

}  // namespace zindrel
