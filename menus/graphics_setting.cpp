/*
 * Saves the graphics quality choice and puts it on the scene's lights, camera, shop display and
 * button label. onStart and change leave the lights and camera alone: they seed or write the saved
 * value and schedule "apply" by name. apply then rereads the store, so the saved value, not the
 * field, decides what the scene shows.
 */
#include "menus/graphics_setting.hpp"

#include "engine/runtime.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/worlds.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

const char* graphicsText(int on) { return on == 1 ? "Graphics:\nHigh" : "Graphics:\nLow"; }

void setGraphicsText(Scene& s, int on) {
    if (Object* o = s.find(names::kGraphicsText))
        if (auto* t = o->get<UiText>()) t->text = graphicsText(on);
}

}  // namespace

// An operation name has to be listed here to be reachable through invoke.
bool GraphicsSetting::invoke(std::string_view op) {
    return dispatchOperation(*this, op, {{"change", &GraphicsSetting::change}, {"apply", &GraphicsSetting::apply}});
}

void GraphicsSetting::onStart() {
    Store& st = runtime().store();
    keys::graphicsHigh.setIfMissing(st, 1);
    scene().invoke(object(), "apply", 0.3f);
}

void GraphicsSetting::change() {
    // Anything other than 1 turns into 1, so the field ends up 0 or 1.
    shadowison = shadowison == 1 ? 0 : 1;
    setGraphicsText(scene(), shadowison);
    // Save before apply runs, because apply overwrites shadowison from the store.
    keys::graphicsHigh.set(runtime().store(), shadowison);
    scene().invoke(object(), "apply", 0.3f);
}

void GraphicsSetting::apply() {
    Store& st = runtime().store();
    Scene& s = scene();
    shadowison = keys::graphicsHigh.get(st);
    const bool high = shadowison == 1;
    if (s.index() == scenes::kGarage) {
        if (auto* room = findOn<Showroom>(s, names::kRenderPlace)) room->setShopSize(high ? kShopSizeHigh : kShopSizeLow);
        if (Object* parent = s.find(names::kLights)) {
            // The two garage lights: the first child of each of the first two
            // children of "valoparent".
            const auto& groups = parent->children();
            // With fewer than two groups, or a group without children, the lights that do exist
            // are still set.
            for (size_t i = 0; i < groups.size() && i < 2; ++i)
                if (!groups[i]->children().empty())
                    if (auto* l = groups[i]->children()[0]->get<Light>())
                        l->shadows = high ? LightShadows::Soft : LightShadows::None;
        }
    }
    setGraphicsText(s, shadowison);
    if (Object* sun = s.find(names::kSun))
        if (auto* l = sun->get<Light>()) {
            // In the online world the sun casts no shadows, even on High.
            const bool lobby = keys::worldCode.get(st) == worlds::kOnline;
            l->shadows = high && !lobby ? LightShadows::Soft : LightShadows::None;
            if (high) l->shadowResolution = 1024;  // medium
        }
    if (Object* cam = s.find(names::kMainCamera))
        if (auto* c = cam->get<Camera>()) c->farClipPlane = high ? kFarHigh : kFarLow;
}

}  // namespace fd
