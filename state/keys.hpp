// Save keys built at run time: literal words and whole numbers joined in
// order, numbers in decimal without leading zeros ("mopopart" + 3 +
// "inslot" + 5 is "mopopart3inslot5").
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace fd {

namespace detail {
inline void appendKeyPart(std::string& out, std::string_view s) { out.append(s); }
inline void appendKeyPart(std::string& out, const char* s) { out.append(s); }
inline void appendKeyPart(std::string& out, const std::string& s) { out.append(s); }
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
void appendKeyPart(std::string& out, T n) {
    out.append(std::to_string(static_cast<long long>(n)));
}
}  // namespace detail

template <class... P>
std::string key(const P&... parts) {
    std::string out;
    (detail::appendKeyPart(out, parts), ...);
    return out;
}

}  // namespace fd
