// misplaced.cpp: looking at what a folder holds instead of a sound archive.
#include "launcher/misplaced.h"

#include <algorithm>
#include <cctype>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/pack/archive.h"
#include "launcher/system.h"

namespace zindrel::launcher {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return text;
}

// A path as a shell takes it, in single quotes when it needs them.
std::string quoted(const fs::path& path) {
  const std::string text = utf8(path);
  if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                             "VWXYZ0123456789/._-+") == std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The names of a ZIP archive's entries; none if `path` is no ZIP archive.
std::optional<std::vector<std::string>> zip_entries(const fs::path& path) {
  try {
    return Archive::open(utf8(path))->names();
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace

std::string without_archive(const fs::path& pack) {
  const std::string archive = kArchiveFile;
  const fs::path wanted = pack / kArchiveFile;
  std::vector<fs::path> files, folders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(pack, error)) {
    std::error_code is;
    if (entry.is_directory(is)) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file(is)) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  const std::string none = "it holds no " + archive + ", but ";
  const auto name = [](const fs::path& path) { return utf8(path.filename()); };

  for (const fs::path& file : files) {
    if (lower(name(file)) == archive) {
      return none + name(file) + ": the name is " + archive +
             ", in small letters; rename it so";
    }
  }
  for (const fs::path& file : files) {
    const std::string low = lower(name(file));
    if (!low.ends_with(".zip") && !low.starts_with(archive + ".")) continue;
    const auto entries = zip_entries(file);
    if (!entries) continue;
    const bool holds = std::any_of(
        entries->begin(), entries->end(), [&](const std::string& entry) {
          return entry == archive || entry.ends_with("/" + archive);
        });
    if (holds) {
      return none + name(file) + ", which holds one: unzip it there (cd " +
             quoted(pack) + " && unzip " + quoted(file.filename()) + ")";
    }
    return none + name(file) + ", a ZIP archive: if it is the pack's " +
           archive + " under another name, rename it " + archive;
  }
  for (const fs::path& file : files) {
    if (lower(file.extension().string()) == ".dat") {
      return none + name(file) + ": a pack's archive is always named " +
             archive + "; rename it so";
    }
  }
  for (const fs::path& folder : folders) {
    if (is_file(folder / kArchiveFile)) {
      return none + "one in " + name(folder) + "/: move " +
             quoted(folder / kArchiveFile) + " up into " + quoted(pack);
    }
  }
  const auto recordings =
      std::count_if(files.begin(), files.end(), [](const fs::path& file) {
        return lower(file.extension().string()) == ".ogg";
      });
  if (recordings > 0) {
    return none + std::to_string(recordings) + " recording" +
           (recordings == 1 ? "" : "s") +
           " (.ogg) not yet packed: pack them into it with "
           "zindrel-soundpack pack " +
           quoted(pack) + " " + quoted(wanted);
  }
  return "it holds no " + archive + ": a pack holds its recordings in " +
         utf8(wanted) + ", which zindrel-soundpack pack makes";
}

std::string loose_archive(const std::string& name,
                          const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    if (is_file(folder / kArchiveFile)) {
      return "; " + utf8(folder / kArchiveFile) +
             " is straight in the folder of voices, where a pack is a folder "
             "of its own: move it to " +
             utf8(folder / path_of(name) / kArchiveFile);
    }
  }
  return "";
}

}  // namespace zindrel::launcher
