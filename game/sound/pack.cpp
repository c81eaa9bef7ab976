// pack.cpp: making sound archives with libzip.
#include "game/sound/pack.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/sound/inflate.h"
#include "game/startup/error.h"

namespace zindrel {

void write_pack(const std::string& path,
                const std::map<std::string, std::vector<std::uint8_t>>& sounds) {
  std::remove(path.c_str());
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw Error(path + ": cannot create the archive: " + why);
  }
  auto fail = [&](const std::string& why) {
    zip_discard(archive);
    std::remove(path.c_str());
    throw Error(path + ": " + why);
  };
  for (const auto& [base, bytes] : sounds) {
    std::vector<std::uint8_t> packed = deflate_zlib(bytes);
    // libzip frees the buffer it is given once the archive is written, so it
    // gets a malloc'd copy of its own.
    void* copy = std::malloc(packed.size());
    if (copy == nullptr) fail("out of memory");
    std::memcpy(copy, packed.data(), packed.size());
    zip_source_t* source = zip_source_buffer(archive, copy, packed.size(), 1);
    if (source == nullptr) {
      std::free(copy);
      fail(zip_strerror(archive));
    }
    const std::string entry = base + ".dat";
    zip_int64_t index =
        zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      fail("entry " + entry + ": " + zip_strerror(archive));
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             ZIP_CM_STORE, 0);
    // A fixed time keeps rebuilt archives byte-identical.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800, 0);
  }
  if (zip_close(archive) != 0) fail(zip_strerror(archive));
}

}  // namespace zindrel
