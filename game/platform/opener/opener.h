// opener.h: handing a document to the desktop's default application.
#pragma once

#include <string>

namespace zindrel {

// Opens `path` with the desktop's default application and returns without
// waiting for it. Throws Error naming `path` if it is not a regular file
// that can be read (see open_regular_file), or if the opener cannot be
// started.
void open_with_desktop(const std::string& path);

}  // namespace zindrel
