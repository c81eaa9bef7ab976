// regular_file.h: opening the game's data files by name, safely.
//
// The game's files are named by the player's folder, which may hold
// anything: a FIFO would block an open() for ever, a folder or a device
// would be read as nonsense. These calls look at what a path is before
// opening it and refuse anything but a regular file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zindrel {

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
  }
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens `path` for reading if it is a regular file (a symlink to one
// counts). The path is looked at first and opened only if it is one; the
// open never blocks, and what was opened is looked at again, in case the
// path was swapped in between. Throws Error with the reason alone ("no such
// file", "is a FIFO, not a regular file", "is a symlink loop", "permission
// denied", ...); the caller names the file.
FileDescriptor open_regular_file(const std::string& path);

// Reads the regular file `path` whole. Throws Error as open_regular_file
// does, and if the file holds more than `limit` bytes.
std::vector<std::uint8_t> read_regular_file(const std::string& path,
                                            std::uint64_t limit);

// "64 MiB", "300 KiB", "12 bytes": a size as a player would read it.
std::string describe_size(std::uint64_t bytes);

}  // namespace zindrel
