// document.cpp: a document is a regular file that can be read.
#include "game/platform/opener/document.h"

#include "game/core/error.h"
#include "game/core/regular_file.h"

namespace zindrel {

void check_document(const std::string& path) {
  try {
    open_regular_file(path);
  } catch (const Error& e) {
    throw Error(path + ": cannot open the document: " + e.what());
  }
}

}  // namespace zindrel
