// regular_file_windows.cpp: the game's data files, on Windows.
//
// Names arrive in UTF-8 and are opened through the wide-character calls, so
// that a folder named in any script works. Windows has no FIFOs, but it has
// devices that answer to file names in every folder ("NUL", "COM1", "CON")
// and pipes under \\.\pipe\; they are refused before they are opened.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "game/core/error.h"
#include "game/core/read_limited.h"
#include "game/core/regular_file.h"
#include "game/core/text_windows.h"

namespace zindrel {
namespace {

std::string reason(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "no such file";
    case ERROR_CANT_RESOLVE_FILENAME:
      return "is a symlink loop";
    case ERROR_ACCESS_DENIED:
      return "permission denied";
    case ERROR_SHARING_VIOLATION:
      return "is open in another program that does not let it be read";
    case ERROR_INVALID_NAME:
      return "is not a valid file name";
    default:
      return system_message(err);
  }
}

// True for the device namespace: what "NUL" or "folder\COM1" resolve to.
bool names_a_device(const std::wstring& path) {
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return false;
  std::wstring full(n, L'\0');
  GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  return full.starts_with(L"\\\\.\\");
}

[[noreturn]] void refuse_type(DWORD type) {
  if (type == FILE_TYPE_PIPE) throw Error("is a pipe, not a regular file");
  if (type == FILE_TYPE_CHAR) throw Error("is a device, not a regular file");
  throw Error("is not a regular file");
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) _close(fd_);
}

FileDescriptor open_regular_file(const std::string& path) {
  const std::wstring name = wide(path);
  if (names_a_device(name)) throw Error("is a device, not a regular file");
  WIN32_FILE_ATTRIBUTE_DATA look{};
  if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &look)) {
    throw Error(reason(GetLastError()));
  }
  if ((look.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw Error("is a folder, not a file");
  }
  // Others may go on reading, writing or renaming it: a player's editor
  // holding the file open must not stop the game.
  HANDLE handle =
      CreateFileW(name.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw Error(reason(GetLastError()));
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                 _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    throw Error("cannot read it: out of file descriptors");
  }
  FileDescriptor file(fd);
  // Looked at again once open, in case the name was swapped in between.
  const DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK) refuse_type(type);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    throw Error(reason(GetLastError()));
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw Error("is a folder, not a file");
  }
  return file;
}

std::vector<std::uint8_t> read_regular_file(const std::string& path,
                                            std::uint64_t limit) {
  const FileDescriptor file = open_regular_file(path);
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.get()));
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) throw Error(reason(GetLastError()));
  const auto stated = static_cast<std::uint64_t>(size.QuadPart);
  return read_limited(stated, limit, [&](std::uint8_t* into, std::size_t room) {
    DWORD got = 0;
    const auto ask = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    if (!ReadFile(handle, into, ask, &got, nullptr)) {
      throw Error("cannot read it: " + reason(GetLastError()));
    }
    return static_cast<std::size_t>(got);
  });
}

}  // namespace zindrel
