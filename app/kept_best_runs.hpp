// The best runs the recorder keeps beside the save store, as the ranking
// upload sends them to be checked (see online/best_run_source.hpp).
#pragma once
#include <map>
#include <string>

#include "online/best_run_source.hpp"

namespace fd {

class Runtime;

class KeptBestRuns final : public BestRunSource {
public:
    explicit KeptBestRuns(Runtime& rt) : rt_(rt) {}
    std::string runToSend(ranking::List list) override;
    void accepted(ranking::List list, const std::string& runText) override;

    // The backend takes requests of up to 64 KiB, the run's text escaped
    // inside them.
    static constexpr size_t kMaxRequest = 64 * 1024;

private:
    Runtime& rt_;
    std::map<ranking::List, std::string> accepted_;
};

}  // namespace fd
