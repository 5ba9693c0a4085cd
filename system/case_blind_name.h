// The programs' fixed file names, found in the current directory without
// regard to letter case.
#pragma once

#include <string>
#include <string_view>

#include "system/file_system.h"

namespace zdx {

// The name under which the file called name exists in the current directory:
// name itself if it exists, else the one case variant that exists (the first
// in byte order if there are several), else name.
std::string findFileIgnoringCase(FileSystem& files, std::string_view name);

}  // namespace zdx
