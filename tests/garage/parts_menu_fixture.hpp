// The garage's parts and upgrades windows as the game builds them, with the
// pieces of the garage they talk to: the garage moped "mopo1" with its
// catalogue entry, the showroom "renderplace", the sound bank "sound1" and
// the turbo model "turbo2". The showroom and the sound bank are stand-ins
// that note the operations they hear; the showroom shows the part
// conditions on "lataaosienkunnot" as the garage's does.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/parts_menu.hpp"
#include "engine/runtime.hpp"
#include "garage/moped_figures.hpp"
#include "garage/purchase_confirm.hpp"
#include "garage/stage_button.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "shop/part_condition_markers.hpp"
#include "shop/shown_moped.hpp"
#include "tests/engine/scene_fixture.hpp"

namespace fdtest {

// Notes every operation sent to its object.
class HeardOperations : public fd::Component {
public:
    std::vector<std::string> heard;
    bool invoke(std::string_view op) override {
        heard.emplace_back(op);
        return true;
    }
    bool heardOf(std::string_view op) const {
        for (const auto& h : heard)
            if (h == op) return true;
        return false;
    }
};

class ShowroomStandIn : public fd::ShownMoped {
public:
    std::vector<std::string> heard;
    bool invoke(std::string_view op) override {
        heard.emplace_back(op);
        if (op == "lataaosienkunnot") {
            const fd::PartMarkerSprites m = fd::partMarkerSprites();
            fd::showPartConditions(scene(), m.fitted, m.other);
        }
        return true;
    }
    bool heardOf(std::string_view op) const {
        for (const auto& h : heard)
            if (h == op) return true;
        return false;
    }
};

struct PartsMenuFixture : SceneFixture {
    HeardOperations* sounds = nullptr;
    ShowroomStandIn* showroom = nullptr;
    fd::MopedFigures* figures = nullptr;
    // Built before the windows when set (a camera and a floor for pictures).
    std::function<void(fd::Scene&)> backdrop;

    PartsMenuFixture() = default;
    explicit PartsMenuFixture(std::unique_ptr<fd::Store> own) : SceneFixture(std::move(own)) {}

    // Builds the scene with the moped in use and the balance given.
    void open(int moped, int coins) {
        store->setInt("mopoinuse", moped);
        store->setInt("coins", coins);
        load([this](fd::Scene& s) {
            if (backdrop) backdrop(s);
            fd::Object& canvas = fd::uiCanvas(s);
            fd::buildPartsMenu(s, canvas);
            sounds = &s.create("sound1").add<HeardOperations>();
            showroom = &s.create("renderplace").add<ShowroomStandIn>();
            figures = &s.create("mopo1").add<fd::MopedFigures>();
            s.create("turbo2");
        });
        frames(2);
        figures->lataamopontunet();
        showroom->invoke("lataaosienkunnot");
    }

    fd::Scene& scene() { return *rt.scene(); }
    fd::Object& object(const std::string& name) {
        fd::Object* o = scene().find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    std::string text(const std::string& name) { return object(name).get<fd::UiText>()->text; }
    // A press of a button as the pointer or the script gives it.
    void click(const std::string& name) { object(name).get<fd::UiButton>()->onClick(); }
    void category(int slot) { click("enginegategorybutton" + std::to_string(slot)); }
    fd::Object& stage(int k) { return object("buybuttonii" + std::to_string(k + 1)); }
    fd::StageButton& stageButton(int k) { return *stage(k).get<fd::StageButton>(); }
    std::string stageText(int k, size_t child) { return stage(k).child(child)->get<fd::UiText>()->text; }
    fd::Color stageFrame(int k, size_t child) { return stage(k).child(child)->child(0)->get<fd::UiImage>()->color; }
    void pressStage(int k) { click("buybuttonii" + std::to_string(k + 1)); }
    void confirmYes() { click("confirmyes"); }
    // Asks for stage k of the slot shown and says yes.
    void buyStage(int k) {
        pressStage(k);
        confirmYes();
    }
    bool inView(const std::string& name) { return object(name).localPosition().x == 0; }
    std::vector<fd::Store::Entry> saved() const { return store->all(); }
};

inline bool sameEntries(const std::vector<fd::Store::Entry>& a, const std::vector<fd::Store::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].i != b[i].i || a[i].f != b[i].f ||
            a[i].s != b[i].s)
            return false;
    return true;
}

inline bool sameColor(const fd::Color& a, const fd::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace fdtest
