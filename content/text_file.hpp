// Text that comes from outside the game (a script, a data file): read with
// a size limit, and quoted in messages only as a short printable excerpt.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace fd {

// The longest excerpt of outside text a message quotes.
constexpr size_t kExcerptMax = 40;

// Reads the whole file at `path` into `out`. Refuses a folder, a file that
// cannot be opened and one longer than `maxBytes` (read no further than
// that, so an endless device stops at once), with a one-line `error` that
// starts with the path.
bool readTextFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
// False with "NAME: longer than the limit of 1 MiB" when size > maxBytes.
bool withinSizeLimit(size_t size, size_t maxBytes, const std::string& name, std::string& error);

// At most kExcerptMax characters of `text` for a message: bytes outside
// printable ASCII become '?', and a cut excerpt ends in "...".
std::string excerpt(std::string_view text);
// The excerpt in double quotes.
std::string quotedExcerpt(std::string_view text);

}  // namespace fd
