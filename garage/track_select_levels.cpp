#include "garage/track_select_levels.hpp"

#include <algorithm>
#include <string>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// What a kind of level counts on: its record of the highest level, the
// world code of level 0, the codes that name one of its levels, the number
// of levels and where its text goes.
struct LevelRange {
    IntKey maxKey;
    int codeOffset;
    int firstCode, lastCode;
    int levels;
    const char* textName;
};

const LevelRange& rangeOf(LevelKind k) {
    static const LevelRange drift{keys::maxDriftLevel, 300, 301, 399, 35, names::kDriftLevelText};
    static const LevelRange lava{keys::maxLavaLevel, 100, 100, 299, 149, names::kLavaLevelText};
    return k == LevelKind::Drift ? drift : lava;
}

// A level rides as the challenge of its world code, so a win on a level
// reaches the next one.
int reachedLevel(const LevelRange& r, const Store& st) {
    int reached = 1;
    for (int n = 2; n <= r.levels; ++n)
        if (keys::challengeWon(r.codeOffset + n - 1).get(st) == 1) reached = n;
    return reached;
}

}  // namespace

bool LevelSelector::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"minuslevel", &LevelSelector::minuslevel},
                              {"pluslevel", &LevelSelector::pluslevel},
                              {"click", &LevelSelector::click}});
}

void LevelSelector::showText() {
    if (Object* o = scene().find(rangeOf(kind).textName))
        if (auto* t = o->get<UiText>())
            t->text = "Level " + std::to_string(selectedlevel) + " /" + std::to_string(rangeOf(kind).levels);
}

void LevelSelector::showButtons(bool minus, bool plus) {
    if (Object* b = object().child(0)) b->setActive(minus);
    if (Object* b = object().child(1)) b->setActive(plus);
}

void LevelSelector::onStart() {
    const LevelRange& r = rangeOf(kind);
    Store& st = runtime().store();
    maxlevel = r.maxKey.get(st);
    if (maxlevel == 0) {
        maxlevel = 1;
        r.maxKey.set(st, 1);
    }
    maxlevel = std::max(maxlevel, reachedLevel(r, st));
    const int w = keys::worldCode.get(st);
    selectedlevel = w >= r.firstCode && w <= r.lastCode ? w - r.codeOffset : maxlevel;
    showText();
    showButtons(selectedlevel > 1, selectedlevel < maxlevel);
    if (selectedlevel > r.levels) selectedlevel = r.levels;
    showText();
}

void LevelSelector::minuslevel() {
    if (selectedlevel > 1) --selectedlevel;
    showText();
    showButtons(selectedlevel > 1, selectedlevel < maxlevel);
}

void LevelSelector::pluslevel() {
    if (selectedlevel < maxlevel) ++selectedlevel;
    showButtons(selectedlevel > 1, selectedlevel < maxlevel && selectedlevel <= rangeOf(kind).levels - 1);
    showText();
}

void LevelSelector::click() {
    Runtime& rt = runtime();
    keys::worldCode.set(rt.store(), selectedlevel + rangeOf(kind).codeOffset);
    rt.time().timeScale = 1;
    if (Object* rider = scene().find(names::kRider); rider && rider->parent()) rt.loadScene(scenes::kGarage);
}

}  // namespace fd
