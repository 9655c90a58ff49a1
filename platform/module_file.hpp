// The game's modules: shared objects next to the executable that the game
// opens on first use (the window and sound, online play), so a run that
// needs neither maps none of their libraries. A module is never closed:
// what it made lives until the process ends.
#pragma once
#include <string>
#include <vector>

namespace fd {

// One function a module exports, found by name.
struct ModuleEntry {
    const char* name;
    void* found = nullptr;
};

// Opens `file` from the executable's folder, checks that its
// `versionEntry` (an `int()` function) answers `version`, and fills in
// every entry. False, with `error` naming the file and what failed, when
// it cannot be opened, lacks an entry or was built for another version;
// then no entry is filled in.
bool openModuleFile(const char* file, const char* versionEntry, int version, std::vector<ModuleEntry>& entries,
                    std::string& error);

}  // namespace fd
