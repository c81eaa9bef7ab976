// files_web.cpp: the voice a page plays and the addresses of its files.
#include "game/platform/web/files_web.h"

#include <algorithm>

#include "game/core/facts.h"

namespace zindrel {

WebVoice choose_voice(std::string_view asked,
                      std::span<const std::string_view> installed) {
  if (asked.empty()) return {};
  if (std::find(installed.begin(), installed.end(), asked) != installed.end()) {
    return {"voices/" + std::string(asked) + "/", ""};
  }
  std::string names;
  for (std::string_view name : installed) {
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return {"", "There is no voice called " + std::string(asked) +
                  " here; the voices are " + names +
                  ". Playing the default voice."};
}

std::vector<std::string> file_urls(const WebVoice& voice,
                                   std::string_view path) {
  if (path.starts_with("./")) path.remove_prefix(2);
  const std::string name(path);
  if (voice.folder.empty()) return {name};
  if (name == kArchiveFile) return {voice.folder + name};
  return {voice.folder + name, name};
}

}  // namespace zindrel
