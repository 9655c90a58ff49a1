// The records window "mystatswindow": the wheelie record, the wheelie and
// top speeds, the reaction record and the three best times, one text each.
#pragma once
#include <string>
#include <vector>

namespace fd {

class Scene;
class Store;

struct StatisticsLine {
    const char* textName;  // the scene text it goes into
    std::string text;
};

// The text under the records with the last race's time slip (the slips
// lie beside the save store).
inline constexpr const char* kLastSlipText = "last time slip";
std::string lastSlipLine(const std::string& storePath);

// The seven lines from the saved records. A best time of 666 is "none yet".
std::vector<StatisticsLine> statisticsLines(const Store& store);
// Writes the lines into the scene's texts of those names (a missing text is
// skipped).
void fillStatisticsWindow(Scene& scene);

}  // namespace fd
