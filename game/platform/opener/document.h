// document.h: the check both systems' openers make before they hand a
// document to the desktop.
#pragma once

#include <string>

namespace zindrel {

// Throws Error "PATH: cannot open the document: REASON" unless `path` is a
// regular file that can be read (see open_regular_file). The file is closed
// again at once: the viewer reads it.
void check_document(const std::string& path);

}  // namespace zindrel
