// The backend's texts the game itself writes in its log lines: an error's
// report and a masked secret. They are kept apart from the HTTP client,
// which the game opens with the online module (app/online/) only when it
// first talks to a backend.
#include <string>

#include "platform/backend.hpp"

namespace fd {

std::string BackendError::report() const {
    std::string r = code.empty() ? std::string("error") : code;
    if (status) r += " (" + std::to_string(status) + ")";
    if (!message.empty()) r += ": " + message;
    return r;
}

std::string maskedSecret(const std::string& secret) {
    const size_t shown = secret.size() > 6 ? 3 : 0;
    return secret.substr(0, shown) + std::string(secret.size() - shown, '*');
}

}  // namespace fd
