// The moped shop of the showroom: the random selection by category, its
// navigation and buying.
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/moped_figures.hpp"
#include "garage/showroom.hpp"
#include "garage/ui_lookup.hpp"
#include "platform/store.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr Vec3 kShopEuler{0, 135, 11};

// Where shop position i stands, from the showroom's spot.
Vec3 shopOffset(int i) { return {2.5f * static_cast<float>(i) - 10, 0.9f, 1}; }

}  // namespace

void Showroom::mopoiksi() {
    // The field is set before mopokauppaan, which draws the new selection from it; the saved copy
    // is written alongside.
    category = 0;
    keys::shopCategory.set(runtime().store(), category);
    mopokauppaan();
}

void Showroom::mopoiksi2() {
    category = 1;
    keys::shopCategory.set(runtime().store(), category);
    mopokauppaan();
}

void Showroom::mopoiksi3() {
    category = 2;
    keys::shopCategory.set(runtime().store(), category);
    mopokauppaan();
}

Object* Showroom::shopModel(int position) const {
    Object* parent = find(names::kShopModels);
    if (!parent) return nullptr;
    // The number in this name is the shop position, not the catalogue number, because mopokauppaan
    // names its models that way. An earlier selection used the same names, so models on their way
    // out are passed over.
    const std::string name = names::mopedTemplate(position);
    for (Object* o : parent->children())
        if (o->name() == name && !o->pendingRemoval()) return o;
    return nullptr;
}

void Showroom::mopokauppaan() {
    selectedShopPosition = 0;
    inStorage = 0;
    loadingOverlay("Loading bike shop...\nSelection changes daily");
    removeShowroomModels();
    Object* parent = find(names::kShopModels);
    // The picks count from 0 and the templates from 1, so a pick of 0 places moped 1. shopOffset
    // sets the row 2.5 apart: position 0 stands at x -10 from the showroom's spot and position 4
    // level with it.
    const std::vector<int> picks = drawShopSelection(category, shopSize, runtime().random());
    for (size_t i = 0; i < picks.size(); ++i) {
        const int pos = static_cast<int>(i);
        Object* model = placeModel(picks[i] + 1, object().position() + shopOffset(pos), kShopEuler,
                                   names::mopedTemplate(pos), parent);
        // A position without a model stays empty, and the later ones keep their places and names.
        if (!model) continue;
        // Every shop moped shows its base chassis.
        if (Object* chassis = model->findChild(names::kChassisMount)) {
            // Children 1 and 2 are hidden, which leaves child 0 as the chassis to be seen.
            if (Object* variants = chassis->child(0))
                for (size_t v = 1; v <= 2; ++v)
                    if (Object* c = variants->child(v)) c->hide();
            // The position is added to the mount's name, so varmistakauppaa, which looks for the
            // plain name, does not pick this one up again.
            chassis->setName(std::string(names::kChassisMount) + std::to_string(pos));
        }
    }
    if (category == 0 || category == 1) object().invokeLater("varmistakauppaa", 0.1f);
    setActionText("Buy");
    if (auto* figures = figuresOf(shopModel(selectedShopPosition))) figures->paivitamyyntitiedot();
    // The pivot jumps straight to the first moped; the arrow buttons start a glide instead.
    if (Object* model = shopModel(selectedShopPosition)) setPivotX(model->position().x);
    showPosition();
    object().invokeLater("varmistakauppavaihto", 0.2f);
}

// A chassis mount still under its own name is set like the others.
void Showroom::varmistakauppaa() {
    Object* chassis = find(names::kChassisMount);
    if (!chassis) return;
    if (Object* variants = chassis->child(0))
        for (size_t v = 1; v <= 2; ++v)
            if (Object* c = variants->child(v)) c->hide();
    chassis->setName("chassisparenti");
}

void Showroom::varmistakauppavaihto() {
    if (auto* figures = figuresOf(shopModel(0))) figures->paivitamyyntitiedot();
    clearLoadingOverlay();
}

void Showroom::nextkauppamopo() {
    // Gives a glide already running its full number of steps again, even at the end of the row,
    // where the selection stays. With a shopSize of 10 the last position is 9.
    glideSteps = 0;
    if (selectedShopPosition >= shopSize - 1) return;
    ++selectedShopPosition;
    gliding = 1;
    showPosition();
    setActionText("Buy");
    if (auto* figures = figuresOf(shopModel(selectedShopPosition))) figures->paivitamyyntitiedot();
}

void Showroom::prevkauppamopo() {
    glideSteps = 0;
    if (selectedShopPosition <= 0) return;
    --selectedShopPosition;
    gliding = 1;
    showPosition();
    setActionText("Buy");
    if (auto* figures = figuresOf(shopModel(selectedShopPosition))) figures->paivitamyyntitiedot();
}

void Showroom::buybike() {
    MopedFigures* figures = figuresOf(shopModel(selectedShopPosition));
    // With no model at the selected position there is no moped number to buy, so nothing happens.
    if (!figures) return;
    // A shop moped costs nothing; its catalogue price counts when it is sold.
    figures->prize = 0;
    Store& st = runtime().store();
    // Short of coins or with a moped still in use, the method returns with the shop left open and
    // its models in place.
    switch (buyMoped(st, figures->mopo, figures->prize)) {
        case Purchase::ShortOfCoins:
            if (Object* coinShop = find(names::kCoinShop)) coinShop->setLocalPosition({0, 0, 0});
            return;
        case Purchase::MopedInUse:
            if (auto* spawn = findOn<MopedAssembly>(scene(), names::kMopedAssembly)) spawn->spawnstorebike();
            return;
        case Purchase::Bought:
            break;
    }
    // The balance is read back from the store, where buyMoped works, rather than worked out here.
    coins = keys::coins.get(st);
    setCoinCounter(coins, true);
    showBottomBar(true);
    setMopedButtons(true);
    backToGarageView();
    // Has to precede loadmymoped: it removes the whole shop row by label and would take the new
    // garage model with it.
    removeShowroomModels();
    loadmymoped();
}

void Showroom::seuraavanuoli() {
    // The window's buttons serve both views, and inStorage decides which one they act on;
    // mopokauppaan sets it to 0.
    if (inStorage == 1) seuraavavarastomopo();
    else nextkauppamopo();
}

void Showroom::taaksepainnuoli() {
    if (inStorage == 1) prevvarastomopo();
    else prevkauppamopo();
}

void Showroom::ostanappia() {
    if (inStorage == 1) selectvarastoslot();
    else buybike();
}

}  // namespace fd
