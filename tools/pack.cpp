// pack.cpp: making sound archives with libzip.
#include "tools/pack.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "game/pack/inflate.h"

namespace zindrel {
namespace {

// 1980-01-01, the earliest time a ZIP entry can carry: a fixed time keeps
// rebuilt archives byte-identical.
constexpr time_t kEntryTime = 315532800;

struct DiscardArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FreeSource {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ArchiveHandle = std::unique_ptr<zip_t, DiscardArchive>;
using SourceHandle = std::unique_ptr<zip_source_t, FreeSource>;

[[noreturn]] void fail(const std::string& why) {
  throw Error("cannot make the archive: " + why);
}

std::string message(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Everything `source` holds once its archive has been written.
std::vector<std::uint8_t> contents(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_open(source) != 0) {
    fail(zip_error_strerror(zip_source_error(source)));
  }
  std::vector<std::uint8_t> bytes;
  if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    bytes.resize(stat.size);
  }
  const zip_int64_t n = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (n < 0 || static_cast<std::uint64_t>(n) != bytes.size()) {
    fail("cannot read back what was written");
  }
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> store_zip(const Entries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  SourceHandle target(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!target) fail(message(error));
  ArchiveHandle archive(
      zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
  if (!archive) fail(message(error));
  zip_error_fini(&error);
  // The archive took over the target; a second reference keeps it for
  // reading back once the archive is closed.
  zip_source_keep(target.get());

  for (const auto& [name, bytes] : entries) {
    // The bytes are borrowed: `entries` outlives the zip_close below.
    zip_source_t* source =
        zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    if (source == nullptr) fail(zip_strerror(archive.get()));
    const zip_int64_t added =
        zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (added < 0) {
      zip_source_free(source);
      fail("entry " + name + ": " + zip_strerror(archive.get()));
    }
    const auto index = static_cast<zip_uint64_t>(added);
    if (zip_set_file_compression(archive.get(), index, ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_mtime(archive.get(), index, kEntryTime, 0) != 0) {
      fail("entry " + name + ": " + zip_strerror(archive.get()));
    }
  }
  if (zip_close(archive.get()) != 0) fail(zip_strerror(archive.get()));
  archive.release();  // zip_close freed it
  return contents(target.get());
}

std::vector<std::uint8_t> pack_bytes(const Entries& sounds) {
  Entries packed;
  for (const auto& [base, bytes] : sounds) {
    packed[base + ".dat"] = deflate_zlib(bytes);
  }
  return store_zip(packed);
}

void write_pack(const std::filesystem::path& path, const Entries& sounds) {
  const std::string name = utf8(path);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = pack_bytes(sounds);
  } catch (const Error& e) {
    throw Error(name + ": " + e.what());
  }
  // A stream opened by path takes the wide calls on Windows, so the
  // archive may go in a folder named outside the code page.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw Error(name + ": cannot create the archive: " + std::strerror(errno));
  }
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    throw Error(name + ": cannot write the archive");
  }
}

}  // namespace zindrel
