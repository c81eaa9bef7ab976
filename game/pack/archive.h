// archive.h: the sound archive, a ZIP file read entry by entry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace zindrel {

// The archive is read whole before it is opened. The game's own is 1.4 MB;
// this leaves room for a voice pack recorded at many times its quality.
inline constexpr std::uint64_t kMaxArchiveBytes = 64u << 20;

// An open ZIP archive. Entries are found by their exact name, with case.
class Archive {
 public:
  // Reads the regular file `path` whole and opens it, for the tools; the
  // game reads its archive through its platform. Throws Error naming the
  // file if it is missing, not a regular file, larger than
  // kMaxArchiveBytes, unreadable or not a ZIP archive.
  static std::unique_ptr<Archive> open(const std::string& path);
  // Opens an archive held in memory, named `path` in messages; fails as
  // open does.
  static std::unique_ptr<Archive> open_bytes(std::vector<std::uint8_t> bytes,
                                             const std::string& path);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Reads the entry `name` whole, checking its CRC-32. Throws Error naming
  // the file and the entry if it is missing, encrypted, damaged or larger
  // than `limit` bytes.
  std::vector<std::uint8_t> read(const std::string& name,
                                 std::uint64_t limit) const;

  // The size the entry `name` states for its data, or nullopt when the
  // archive holds no such entry or the entry does not state one.
  std::optional<std::uint64_t> size(const std::string& name) const;

  // The names of all entries, in archive order.
  std::vector<std::string> names() const;

  const std::string& path() const { return path_; }

 private:
  Archive(std::string path, struct zip* handle);
  std::string path_;
  struct zip* handle_;
  std::vector<std::uint8_t> bytes_;  // what open_bytes reads from
};

}  // namespace zindrel
