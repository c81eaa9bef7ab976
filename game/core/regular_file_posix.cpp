// regular_file_posix.cpp: the game's data files, on POSIX.
#include "game/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "game/core/error.h"
#include "game/core/read_limited.h"

namespace zindrel {
namespace {

std::string reason(int err) {
  switch (err) {
    case ENOENT:
      return "no such file";
    case ELOOP:
      return "is a symlink loop";
    case EACCES:
      return "permission denied";
    case ENOTDIR:
      return "a folder on its path is not a folder";
    default:
      return std::strerror(err);
  }
}

[[noreturn]] void refuse_kind(mode_t mode) {
  if (S_ISDIR(mode)) throw Error("is a folder, not a file");
  if (S_ISFIFO(mode)) throw Error("is a FIFO, not a regular file");
  if (S_ISSOCK(mode)) throw Error("is a socket, not a regular file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    throw Error("is a device, not a regular file");
  }
  throw Error("is not a regular file");
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) close(fd_);
}

FileDescriptor open_regular_file(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) throw Error(reason(errno));
  if (!S_ISREG(st.st_mode)) refuse_kind(st.st_mode);
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw Error(reason(errno));
  FileDescriptor file(fd);
  if (fstat(fd, &st) != 0) throw Error(reason(errno));
  if (!S_ISREG(st.st_mode)) refuse_kind(st.st_mode);
  return file;
}

std::vector<std::uint8_t> read_regular_file(const std::string& path,
                                            std::uint64_t limit) {
  const FileDescriptor file = open_regular_file(path);
  struct stat st {};
  if (fstat(file.get(), &st) != 0) throw Error(reason(errno));
  const auto stated = static_cast<std::uint64_t>(st.st_size);
  return read_limited(stated, limit, [&](std::uint8_t* into, std::size_t room) {
    ssize_t n;
    do {
      n = ::read(file.get(), into, room);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
      throw Error(std::string("cannot read it: ") + std::strerror(errno));
    return static_cast<std::size_t>(n);
  });
}

}  // namespace zindrel
