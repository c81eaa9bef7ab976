// archive.h: the sound archive, a ZIP file read entry by entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace zindrel {

// An open ZIP archive. Entries are found by their exact name, with case.
class Archive {
 public:
  // Opens `path` for reading. Throws Error naming the file if it is missing,
  // unreadable or not a ZIP archive.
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
