/*
 * The first copy is taken at start; later ones come from a repeating timer that asks for "mirror"
 * by name, which invoke routes to the same method. A `refresh` of 0 or less leaves just the first
 * copy.
 */
#include "garage/image_mirror.hpp"

#include "engine/scene.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

void ImageMirror::onStart() {
    mirror();
    if (refresh > 0) object().invokeRepeating("mirror", refresh, refresh);
}

bool ImageMirror::invoke(std::string_view op) { return dispatchOperation(*this, op, {{"mirror", &ImageMirror::mirror}}); }

void ImageMirror::mirror() {
    auto* own = object().get<UiImage>();
    const auto* source = findOn<UiImage>(scene(), names::kRenderImage);
    if (own && source) own->sprite = source->sprite;
}

}  // namespace fd
