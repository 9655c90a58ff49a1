#include "app/run_file.hpp"

// The build's identity, the commit the build was configured from
// (CMakeLists.txt): only this file changes when it does.
#ifndef FD_BUILD_ID
#define FD_BUILD_ID "unknown"
#endif

namespace fd {

const char* buildId() { return FD_BUILD_ID; }

}  // namespace fd
