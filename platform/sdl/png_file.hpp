// Writing frames as PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fd {

// RGB pixels, rows from the top. False with the reason in `error`.
bool writePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace fd
