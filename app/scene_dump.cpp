/*
 * Streams the loaded scene as JSON: the outer frame is written by hand as text, and each object
 * becomes a small JSON value that is printed and dropped before the next one. dumpScene writes the
 * header, then ObjectWriter walks the tree from the roots and calls objectJson, which sorts the
 * object's components into Pieces and turns those into the "ui" and "audio" entries. The walk also
 * records the path of the moped's object, so the "moped" entry has to be written after the object
 * list.
 */
#include "app/scene_dump.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/moped_dump.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "ride/bike_control.hpp"

namespace fd {

namespace {

// Keys in the order written and single-precision numbers, so the game's
// floats print as their shortest exact text (0.3, not 0.30000001192092896).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Prints on one line. Bytes that are not valid UTF-8 come out as the replacement character; with
// the library's default handler such a name or typed text would throw in the middle of the dump.
std::string text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Adding 0 turns -0 into 0: an unturned object reads (0, 0, 0), as in the game.
float number(float f) { return f + 0.0f; }
Json vec(const Vec3& v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }
Json vec(const Vec2& v) { return Json::array({number(v.x), number(v.y)}); }
Json color(const Color& c) { return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)}); }

const char* fillName(UiFill f) {
    switch (f) {
        case UiFill::None: return "none";
        case UiFill::Horizontal: return "horizontal";
        case UiFill::Vertical: return "vertical";
        case UiFill::Radial: return "radial";
    }
    return "none";
}

// The UI and sound components of one object (the first of each UI type,
// as the UI itself uses them; every sound source).
struct Pieces {
    const Canvas* canvas = nullptr;
    const UiRect* rect = nullptr;
    const UiText* text = nullptr;
    const UiImage* image = nullptr;
    const UiButton* button = nullptr;
    const UiSlider* slider = nullptr;
    const UiToggle* toggle = nullptr;
    const UiInputField* input = nullptr;
    std::vector<const AudioSource*> sounds;

    // Fills a slot once: a failed cast leaves it null for the next component, and after a match
    // later components are not cast at all.
    template <class T>
    static void take(const Component* c, const T*& slot) {
        if (!slot) slot = dynamic_cast<const T*>(c);
    }
    // Holds bare pointers to the object's components, so a Pieces must not outlive them.
    // Components marked removed can still be in the list and are passed over.
    explicit Pieces(const Object& o) {
        for (const auto& owned : o.components()) {
            const Component* c = owned.get();
            if (c->removed()) continue;
            if (auto* a = dynamic_cast<const AudioSource*>(c)) {
                sounds.push_back(a);
                continue;
            }
            take(c, canvas);
            take(c, rect);
            take(c, text);
            take(c, image);
            take(c, button);
            take(c, slider);
            take(c, toggle);
            take(c, input);
        }
    }
    bool ui() const { return canvas || rect || text || image || button || slider || toggle || input; }
    // The control if there is one, else what it draws, else its layout.
    const char* kind() const {
        // Order decides here: a button with an image and a text of its own reads "button". The
        // final "rect" is right only when ui() is true, which objectJson checks first.
        if (canvas) return "canvas";
        if (input) return "inputField";
        if (slider) return "slider";
        if (toggle) return "toggle";
        if (button) return "button";
        if (text) return "text";
        if (image) return "image";
        return "rect";
    }
};

// The entry of one UI piece under `key`, opened with the component's own
// flag (and, for a control, whether it takes input).
Json& piece(Json& ui, const char* key, const Component& c) {
    // The entry is created on first use. The reference points into `ui`, whose ordered_map keeps
    // its entries in a vector, so adding another key to `ui` can move them: finish one piece
    // before opening the next.
    Json& j = ui[key];
    j["enabled"] = c.enabled();
    return j;
}
template <class Control>
Json& control(Json& ui, const char* key, const Control& c) {
    Json& j = piece(ui, key, c);
    j["interactable"] = c.interactable;
    return j;
}

Json uiJson(const Pieces& p) {
    Json ui = Json::object();
    ui["kind"] = p.kind();
    if (const UiRect* r = p.rect) {
        Json& j = piece(ui, "rect", *r);
        j["size"] = vec(Vec2{r->width, r->height});
        j["anchor"] = vec(r->anchor);
    }
    if (const UiImage* i = p.image) {
        // Sprite numbers of 0 or less are not looked up. Those, and numbers without a sprite, keep
        // the key with null as its value.
        const UiSprite* sprite = i->sprite > 0 ? uiSprite(i->sprite) : nullptr;
        Json& j = piece(ui, "image", *i);
        j["sprite"] = sprite ? Json(sprite->name) : Json();
        j["color"] = color(i->color);
        j["fill"] = fillName(i->fill);
        j["fillAmount"] = i->fillAmount;
    }
    if (const UiText* t = p.text) {
        Json& j = piece(ui, "text", *t);
        j["text"] = t->text;
        j["color"] = color(t->color);
        j["fontSize"] = t->fontSize;
    }
    if (p.button) control(ui, "button", *p.button)["held"] = p.button->held();
    if (const UiSlider* s = p.slider) {
        Json& j = control(ui, "slider", *s);
        j["value"] = s->value();
        j["minValue"] = s->minValue;
        j["maxValue"] = s->maxValue;
    }
    if (p.toggle) control(ui, "toggle", *p.toggle)["on"] = p.toggle->isOn();
    if (const UiInputField* f = p.input) {
        Json& j = control(ui, "inputField", *f);
        j["text"] = f->text;
        j["focused"] = f->focused();
    }
    return ui;
}

Json audioJson(const std::vector<const AudioSource*>& sounds) {
    Json list = Json::array();
    for (const AudioSource* a : sounds) {
        Json& j = list.emplace_back(Json::object());
        j["enabled"] = a->enabled();
        j["clip"] = a->clip;
        j["playing"] = a->isPlaying();
        j["loop"] = a->loop;
        j["pitch"] = a->pitch;
        j["volume"] = a->volume;
        j["oneShots"] = a->oneShotsPlaying();
    }
    return list;
}

// `shown` comes from the caller, since it depends on every parent, while "active" is the object's
// own flag. The "ui", "audio" and "camera" keys are left out when the object has nothing for them.
Json objectJson(const Object& o, const std::string& path, bool shown) {
    Json j = Json::object();
    j["path"] = path;
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = shown;
    j["tag"] = o.tag();
    j["labels"] = o.labels();
    j["position"] = vec(o.localPosition());
    j["rotation"] = vec(o.localEuler());
    j["scale"] = vec(o.localScale());
    const Pieces p(o);
    if (p.ui()) j["ui"] = uiJson(p);
    if (!p.sounds.empty()) j["audio"] = audioJson(p.sounds);
    if (const Camera* cam = o.get<Camera>()) {
        Json& c = j["camera"] = Json::object();
        c["fieldOfView"] = cam->fieldOfView;
        c["orthographic"] = cam->orthographic;
        c["orthographicSize"] = cam->orthographicSize;
    }
    return j;
}

// Writes the objects one line each, depth first in hierarchy order, and
// notes the path of the moped's object on the way.
class ObjectWriter {
public:
    ObjectWriter(std::ostream& out, const Object* moped) : out_(out), moped_(moped) {}

    // Siblings that share a name get their position among all siblings: wheel, body, wheel under
    // bike give bike/wheel[0], bike/body and bike/wheel[2]. A child's path is built on its
    // parent's full path, index included.
    void write(const std::vector<Object*>& siblings, const std::string& prefix, bool parentShown) {
        const std::vector<bool> repeated = repeatedNames(siblings);
        for (size_t i = 0; i < siblings.size(); ++i) {
            const Object& o = *siblings[i];
            std::string path = prefix.empty() ? o.name() : prefix + "/" + o.name();
            if (repeated[i]) {
                path += '[';
                path += std::to_string(i);
                path += ']';
            }
            if (&o == moped_) mopedPath_ = path;
            // An inactive object is still written, and so are its children; the false just carries
            // down to everything below it.
            const bool shown = parentShown && o.activeSelf();
            // The list is flat, so `first_` is shared by all levels of the recursion and the comma
            // goes before each object but the first.
            out_ << (first_ ? "\n    " : ",\n    ") << text(objectJson(o, path, shown));
            first_ = false;
            write(o.children(), path, shown);
        }
    }
    bool wroteAny() const { return !first_; }
    const std::string& mopedPath() const { return mopedPath_; }

private:
    // Which siblings share their name with another sibling.
    static std::vector<bool> repeatedNames(const std::vector<Object*>& siblings) {
        std::vector<bool> out(siblings.size(), false);
        if (siblings.size() < 2) return out;
        std::unordered_map<std::string_view, size_t> count;
        count.reserve(siblings.size());
        // Counts first, then marks, so the first of several equal names is marked too. The keys
        // are views, so the names must stay in place until the function returns.
        for (const Object* o : siblings) ++count[o->name()];
        for (size_t i = 0; i < siblings.size(); ++i) out[i] = count[siblings[i]->name()] > 1;
        return out;
    }

    std::ostream& out_;
    const Object* moped_;
    std::string mopedPath_;
    bool first_ = true;
};

}  // namespace

void dumpScene(const Runtime& rt, std::ostream& out) {
    const Scene* scene = rt.scene();
    out << "{\n  \"scene\": ";
    if (scene)
        out << text(Json{{"index", scene->index()}, {"name", scene->name()}});
    else
        out << "null";
    out << ",\n  \"timeScale\": " << text(Json(rt.time().timeScale));
    out << ",\n  \"frame\": " << rt.time().frameCount;
    out << ",\n  \"objects\": [";
    // Without a scene or a bike this is null: the writer then matches no object and "moped" is
    // written as null.
    const BikeControl* bike = scene ? scene->findComponent<BikeControl>() : nullptr;
    ObjectWriter objects(out, bike ? &bike->object() : nullptr);
    // The empty prefix gives root paths without a leading slash.
    if (scene) objects.write(scene->roots(), "", true);
    // With no object written the list closes on the same line, as [].
    out << (objects.wroteAny() ? "\n  ]" : "]");
    out << ",\n  \"moped\": ";
    if (bike) {
        const MopedReadout m = mopedReadout(*bike);
        out << text(Json{{"path", objects.mopedPath()},
                         {"speed", m.speed},
                         {"gear", m.gear},
                         {"engineSpeed", m.engineSpeed},
                         {"wheelie", m.wheelie}});
    } else {
        out << "null";
    }
    out << "\n}\n";
}

}  // namespace fd
