// "Race my best": the free race over the mile with the ghost of the best
// mile run in the other lane. The garage's entry asks for it through this
// runtime service; the ride that starts next brings the ghost and clears
// the request. The best runs' paths lie beside the save store.
#pragma once
#include <string>

namespace fd {

struct GhostRaceRequest {
    bool on = false;
};

// A file of the best run of a distance ("eighth", "quarter", "mile")
// beside the save store, by its ending (".run", ".path.csv",
// ".telemetry.csv"); "" for a store in memory.
inline std::string bestRunSideFile(const std::string& storePath, const std::string& distanceTag,
                                   const char* ending) {
    return storePath.empty() ? std::string() : storePath + ".best-" + distanceTag + ending;
}
// The best run's path, as the ghost rides it.
inline std::string bestPathFile(const std::string& storePath, const std::string& distanceTag) {
    return bestRunSideFile(storePath, distanceTag, ".path.csv");
}

}  // namespace fd
