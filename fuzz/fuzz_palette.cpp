// The paint palette loader on any text: paints numbered 1, 2, 3 ... with a
// name, an opaque colour and a finish, or one short message naming the file.
#include <cstdint>
#include <string>

#include "content/paint_palette.hpp"
#include "fuzz/message_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fd::PaintPalette palette;
    std::string error;
    if (!fd::parsePalette(text, "palette.json", palette, error)) {
        fdfuzz::checkMessage(error);
        fdfuzz::check(error.rfind("palette.json: ", 0) == 0, "the message starts with the file");
        fdfuzz::check(palette.empty(), "a refused file leaves the palette as it was");
        return 0;
    }
    fdfuzz::check(!palette.empty() && palette.size() <= static_cast<size_t>(fd::kPaletteMax), "the menu has a button per paint");
    for (size_t i = 0; i < palette.size(); ++i) {
        const fd::Paint& p = palette[i];
        fdfuzz::check(p.number == static_cast<int>(i) + 1, "paint numbers run 1, 2, 3 ...");
        fdfuzz::check(!p.name.empty() && p.name.size() <= 24, "the name fits its button");
        for (float c : {p.colour.r, p.colour.g, p.colour.b})
            fdfuzz::check(c >= 0 && c <= 1, "colour channels are 0 .. 1");
        fdfuzz::check(p.colour.a == 1, "paints are opaque");
    }
    return 0;
}
