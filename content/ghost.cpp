// The time attack's ghost template "ghostmoped": a see-through copy of the
// moped in use, dressed with its fitted parts, with its rider. Only what
// draws is copied (no body, colliders, riding, sounds or effects), and every
// copied object's name starts with "ghost " so no lookup of the ride finds
// the ghost's wheels or rider instead of the player's.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "content/city_modes.hpp"
#include "content/mopeds/moped_templates.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "garage/part_variants.hpp"
#include "modes/ghost.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/part_wear.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr float kGhostAlpha = 0.38f;
// A pale blue wash over the moped's own colours.
constexpr Color kGhostTint{0.55f, 0.8f, 1.0f, 1};

// Parts of the moped that do not draw the moped itself.
bool leftOut(const Object& o) {
    return o.name() == names::kViewpointRig || o.name() == "Sounds" || o.name() == names::kBodyCollider;
}

using Translucent = std::map<const Material*, std::shared_ptr<Material>>;

std::shared_ptr<Material> seeThrough(const std::shared_ptr<Material>& m, Translucent& made) {
    if (!m) return m;
    auto& copy = made[m.get()];
    if (!copy) {
        const Color c = m->color;
        copy = Material::make("ghost " + m->name,
                              {(c.r + kGhostTint.r) * 0.5f, (c.g + kGhostTint.g) * 0.5f, (c.b + kGhostTint.b) * 0.5f,
                               kGhostAlpha},
                              m->shader);
        copy->texture = m->texture;
    }
    return copy;
}

void copyVisible(Scene& s, const Object& from, Object& to, Translucent& made) {
    if (const auto* r = from.get<MeshRenderer>()) {
        auto& copy = to.add<MeshRenderer>();
        copy.mesh = r->mesh;
        for (const auto& m : r->materials) copy.materials.push_back(seeThrough(m, made));
        copy.castShadows = false;
    }
    for (const Object* ch : from.children()) {
        if (!ch->activeSelf() || leftOut(*ch)) continue;
        Object& c = s.create("ghost " + ch->name(), &to);
        c.setLocalPosition(ch->localPosition());
        c.setLocalRotation(ch->localRotation());
        c.setLocalScale(ch->localScale());
        copyVisible(s, *ch, c, made);
    }
}

Object& buildGhostMoped(Scene& s) {
    const Store& st = s.runtime().store();
    Object& root = s.create(names::kGhostTemplate);
    root.add<Ghost>();
    int n = keys::mopedInUse.get(st);
    Object* model = buildMoped(s, n);
    if (!model) model = buildMoped(s, 1);
    if (!model) return root;
    // Out of every lookup at once, and gone at the end of the step: its
    // components are never created.
    model->setActive(false);
    std::array<int, 7> stages{};
    for (int i = 0; i < kPartSlots; ++i) stages[static_cast<size_t>(i)] = keys::partInUse(i).get(st);
    showPartVariants(mountsOf(*model), stages);
    Translucent made;
    copyVisible(s, *model, root, made);
    s.remove(model);
    return root;
}

}  // namespace

void registerGhostTemplate(Runtime& rt) { rt.registerTemplate(names::kGhostTemplate, buildGhostMoped); }

}  // namespace fd
