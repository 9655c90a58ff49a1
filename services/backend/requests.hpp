// The API's request bodies: parsing, the checks every field passes before
// anything is stored, and the error every refusal answers with.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/store.hpp"

namespace backend {

// A refused request: its HTTP status and the JSON error's code and text.
struct ApiError : std::runtime_error {
    ApiError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
};

ApiError badRequest(const std::string& message);
ApiError invalidValue(const std::string& message);

// The statistics the game uploads, and the values a real ride can give:
// times go up as negative milliseconds (the shortest time ranks first).
struct StatisticRule {
    const char* name;
    int64_t lowest;
    int64_t highest;
};
const std::vector<StatisticRule>& statisticRules();
// The lists of checked times, filled only from replayed runs.
const std::vector<StatisticRule>& checkedStatisticRules();
// Throws invalid_value for a statistic that is not one of them.
const StatisticRule& statisticRule(const std::string& name);

// Limits on what one player may keep and send.
struct Limits {
    static constexpr size_t kMaxBody = 64 * 1024;
    static constexpr size_t kMaxCustomId = 256;
    static constexpr size_t kMaxDisplayName = 25;  // characters
    static constexpr size_t kMaxKeyLength = 64;
    static constexpr size_t kMaxValueBytes = 4096;
    static constexpr int kMaxUserDataKeys = 64;
    static constexpr size_t kMaxEventsPerBatch = 100;
    static constexpr size_t kMaxEventParams = 16;
    static constexpr size_t kMaxParamText = 256;
    static constexpr int kMaxLeaderboardRows = 100;
    static constexpr int kMaxLeaderboardStart = 1'000'000'000;
    // Events stamped before the game existed are a broken clock.
    static constexpr int64_t kEarliestEventTime = 1'577'836'800;  // 2020-01-01
    static constexpr int64_t kEventClockSlack = 24 * 3600;
};

bool isValidUtf8(std::string_view text);
// Characters (code points) of valid UTF-8 text.
size_t utf8Length(std::string_view text);

// A JSON object, or bad_request.
nlohmann::json parseObject(const std::string& body);
std::string stringField(const nlohmann::json& object, const char* field);
bool boolField(const nlohmann::json& object, const char* field, bool fallback);
int64_t integerField(const nlohmann::json& object, const char* field);

// Non-empty valid UTF-8 of at most 25 characters, no control characters.
std::string checkedDisplayName(const nlohmann::json& body);
std::map<std::string, std::string> checkedUserData(const nlohmann::json& body);
// The parts between commas, empty ones too.
std::vector<std::string> splitCommas(const std::string& text);
std::vector<std::string> checkedKeyList(const std::string& commaSeparated);
std::vector<Event> checkedEvents(const nlohmann::json& body, int64_t nowSeconds);
// A query parameter as a whole number in [lowest, highest], or `fallback`
// when absent.
int queryInteger(const std::string& text, bool present, int fallback, int lowest, int highest, const char* name);

}  // namespace backend
