// archive.cpp: reading the sound archive with libzip.
#include "game/pack/archive.h"

#include <zip.h>

#include <memory>

#include "game/core/error.h"
#include "game/core/memory_size.h"
#include "game/core/regular_file.h"

namespace zindrel {
namespace {

std::string zip_message(int code) {
  // Once the file is open, libzip's "no such file" comes from the archive's
  // directory: an entry whose size or offset says "see the zip64 field"
  // (0xFFFFFFFF) has none.
  if (code == ZIP_ER_NOENT) {
    return "an entry gives its size or place as 0xFFFFFFFF but has no zip64 "
           "field with the real one";
  }
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

struct CloseEntry {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// ZIP_CHECKCONS catches truncated and inconsistent archives at open time.
constexpr int kOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw Error(path + ": cannot open the sound archive: " + why);
}

}  // namespace

std::unique_ptr<Archive> Archive::open(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = read_regular_file(path, kMaxArchiveBytes);
  } catch (const Error& e) {
    refuse(path, e.what());
  }
  return open_bytes(std::move(bytes), path);
}

std::unique_ptr<Archive> Archive::open_bytes(std::vector<std::uint8_t> bytes,
                                             const std::string& path) {
  zip_error_t error;
  zip_error_init(&error);
  // The source only borrows the bytes; the archive keeps them alive.
  zip_source_t* source =
      zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* handle = source == nullptr
                      ? nullptr
                      : zip_open_from_source(source, kOpenFlags, &error);
  if (handle == nullptr) {
    if (source != nullptr) zip_source_free(source);
    std::string why = zip_message(zip_error_code_zip(&error));
    zip_error_fini(&error);
    refuse(path, why);
  }
  zip_error_fini(&error);
  std::unique_ptr<Archive> archive(new Archive(path, handle));
  archive->bytes_ = std::move(bytes);  // moving keeps the buffer in place
  return archive;
}

Archive::Archive(std::string path, zip_t* handle)
    : path_(std::move(path)), handle_(handle) {}

Archive::~Archive() { zip_discard(handle_); }

std::vector<std::uint8_t> Archive::read(const std::string& name,
                                        std::uint64_t limit) const {
  const std::string where = path_ + ": entry " + name + ": ";
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(handle_, name.c_str(), 0, &stat) != 0) {
    throw Error(where + "not in the archive");
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
      stat.encryption_method != ZIP_EM_NONE) {
    throw Error(where + "is encrypted");
  }
  if (!(stat.valid & ZIP_STAT_SIZE))
    throw Error(where + "does not state its size");
  if (stat.size > limit)
    throw Error(where + "is larger than any recording can be");
  std::unique_ptr<zip_file_t, CloseEntry> file(
      zip_fopen_index(handle_, stat.index, 0));
  if (!file) throw Error(where + zip_strerror(handle_));
  // Read one byte past the stated size, so that an entry whose data runs
  // longer than its header says is caught rather than cut.
  std::vector<std::uint8_t> bytes(memory_size(stat.size + 1));
  std::uint64_t got = 0;
  while (true) {
    zip_int64_t n =
        zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      throw Error(where + zip_error_strerror(zip_file_get_error(file.get())));
    }
    if (n == 0) break;
    got += static_cast<std::uint64_t>(n);
    if (got > stat.size) {
      throw Error(where + "holds more data than its header says");
    }
  }
  // zip_fclose reports a CRC mismatch found at the end of the data.
  int closed = zip_fclose(file.release());
  if (closed != 0) throw Error(where + zip_message(closed));
  if (got != stat.size) throw Error(where + "is truncated");
  bytes.resize(memory_size(got));
  return bytes;
}

std::optional<std::uint64_t> Archive::size(const std::string& name) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(handle_, name.c_str(), 0, &stat) != 0) return std::nullopt;
  if (!(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
  return stat.size;
}

std::vector<std::string> Archive::names() const {
  std::vector<std::string> result;
  zip_int64_t count = zip_get_num_entries(handle_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(handle_, static_cast<zip_uint64_t>(i), 0);
    if (name != nullptr) result.emplace_back(name);
  }
  return result;
}

}  // namespace zindrel
