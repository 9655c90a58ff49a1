/*
 * Loads a shared library from the executable's folder and fills a table of its functions,
 * accepting it only when each entry is found and its version function returns the expected number.
 */
#include "platform/module_file.hpp"

#include <dlfcn.h>

#include "platform/child_process.hpp"

namespace fd {

bool openModuleFile(const char* file, const char* versionEntry, int version, std::vector<ModuleEntry>& entries,
                    std::string& error) {
    const std::string path = executableFolder() + "/" + file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : path + ": cannot be opened";
        return false;
    }
    void* versionFound = dlsym(handle, versionEntry);
    // Holds the first name not found; once it is set, further lookups are skipped and the version
    // function is not called.
    std::string missing = versionFound ? "" : versionEntry;
    for (ModuleEntry& e : entries) {
        e.found = missing.empty() ? dlsym(handle, e.name) : nullptr;
        if (!e.found && missing.empty()) missing = e.name;
    }
    if (!missing.empty()) {
        error = path + ": no " + missing;
    } else if (reinterpret_cast<int (*)()>(versionFound)() != version) {
        error = path + ": built for another version of the game";
    } else {
        return true;
    }
    // A refused module leaves no pointers in the table, not even those already found.
    for (ModuleEntry& e : entries) e.found = nullptr;
    return false;
}

}  // namespace fd
