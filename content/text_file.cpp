/*
 * Reads outside files whole but bounded, and makes foreign text fit to quote in messages. Failures
 * return false with an error line, and readTextFile changes `out` only on success.
 */
#include "content/text_file.hpp"

#include <filesystem>
#include <fstream>

namespace fd {

namespace {
// Uses a larger unit only when it divides evenly: 2048 gives "2 KiB", 1536 stays "1536 bytes".
std::string sizeText(size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

bool readTextFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    char buf[64 * 1024];
    // May overshoot the limit by up to one buffer; that surplus is how the check below notices a
    // file that is too long.
    while (in && text.size() <= maxBytes) {
        in.read(buf, static_cast<std::streamsize>(sizeof buf));
        text.append(buf, static_cast<size_t>(in.gcount()));
    }
    if (!withinSizeLimit(text.size(), maxBytes, path, error)) return false;
    // Reaching the end sets fail and eof but not bad, so only a real read error lands here.
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    out = std::move(text);
    return true;
}

bool withinSizeLimit(size_t size, size_t maxBytes, const std::string& name, std::string& error) {
    if (size <= maxBytes) return true;
    error = name + ": longer than the limit of " + sizeText(maxBytes);
    return false;
}

std::string excerpt(std::string_view text) {
    // Of 50 characters, 37 are kept and the dots bring it to 40.
    const bool cut = text.size() > kExcerptMax;
    std::string out;
    for (char c : text.substr(0, cut ? kExcerptMax - 3 : text.size()))
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (cut) out += "...";
    return out;
}

std::string quotedExcerpt(std::string_view text) { return "\"" + excerpt(text) + "\""; }

}  // namespace fd
