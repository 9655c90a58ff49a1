// Pointer, text and key events: hit testing topmost first, presses that
// belong to the control they went down on, drags of sliders and the focus
// of input fields.
#include "platform/ui/ui_system.hpp"

namespace fd {
namespace {

template <class T>
T* liveComponent(const Object& o) {
    T* c = o.get<T>();
    return c && c->enabled() ? c : nullptr;
}

bool takesTouches(const Object& o) {
    if (auto* img = liveComponent<UiImage>(o); img && img->raycastTarget) return true;
    if (auto* t = liveComponent<UiText>(o); t && t->raycastTarget) return true;
    return liveComponent<UiButton>(o) || liveComponent<UiSlider>(o) || liveComponent<UiToggle>(o) ||
           liveComponent<UiInputField>(o);
}

bool isControl(const Object& o) {
    return liveComponent<UiButton>(o) || liveComponent<UiSlider>(o) || liveComponent<UiToggle>(o) ||
           liveComponent<UiInputField>(o);
}

// The control a touch on `hit` operates: the object itself or its nearest
// ancestor with a control (a button's caption passes its touch on).
Object* controlFor(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
        if (isControl(*o)) return o;
    return nullptr;
}

// Whether an object remembered from an earlier event is still in the live
// UI tree (it may have been hidden or removed since).
bool stillInUi(Scene& scene, const ui::UiState& st, const Object* obj) {
    bool found = false;
    ui::walkUi(scene, st.windowW, st.windowH, [&](const ui::Node& n) { found = found || n.obj == obj; });
    return found;
}

// Whether an object remembered from an earlier event still exists, shown
// or not (a control hidden while held must still hear the release).
bool stillInScene(Scene& scene, const Object* obj) {
    bool found = false;
    scene.forEachObject([&](Object& o) { found = found || &o == obj; });
    return found && !obj->pendingRemoval();
}

void unfocus(Scene& scene, ui::UiState& st, const Object* keep) {
    if (!st.focused || st.focused == keep) return;
    Object* f = st.focused;
    st.focused = nullptr;
    if (!stillInUi(scene, st, f)) return;
    if (auto* fld = f->get<UiInputField>()) fld->endEdit();
}

UiInputField* focusedField(Scene& scene, ui::UiState& st) {
    if (!st.focused || !stillInUi(scene, st, st.focused)) return nullptr;
    auto* f = st.focused->get<UiInputField>();
    return f && f->focused() ? f : nullptr;
}

}  // namespace

Object* uiHitTest(Scene& scene, float x, float y) {
    auto& st = scene.system<ui::UiState>();
    Object* top = nullptr;
    ui::walkUi(scene, st.windowW, st.windowH, [&](const ui::Node& n) {
        if (takesTouches(*n.obj) && n.bounds().contains(x, y)) top = n.obj;
    });
    return top;
}

bool uiPointerDown(Scene& scene, float x, float y, int pointer) {
    auto& st = scene.system<ui::UiState>();
    Object* hit = uiHitTest(scene, x, y);
    Object* ctl = controlFor(hit);
    unfocus(scene, st, ctl);
    if (!hit) return false;
    if (ctl) {
        st.presses[pointer] = {ctl};
        if (auto* s = liveComponent<UiSlider>(*ctl); s && s->interactable) {
            s->beginDrag();
            s->dragTo(x);
        } else if (auto* b = liveComponent<UiButton>(*ctl); b && b->interactable) {
            b->pointerDown();
        }
    }
    return true;
}

bool uiPointerMove(Scene& scene, float x, float y, int pointer) {
    auto& st = scene.system<ui::UiState>();
    auto it = st.presses.find(pointer);
    if (it == st.presses.end()) return false;
    if (!stillInUi(scene, st, it->second.obj)) return true;
    if (auto* s = liveComponent<UiSlider>(*it->second.obj); s && s->dragging()) s->dragTo(x);
    return true;
}

bool uiPointerUp(Scene& scene, float x, float y, int pointer) {
    auto& st = scene.system<ui::UiState>();
    auto it = st.presses.find(pointer);
    if (it == st.presses.end()) return uiHitTest(scene, x, y) != nullptr;
    Object* ctl = it->second.obj;
    st.presses.erase(it);
    if (!stillInScene(scene, ctl)) return true;
    if (auto* s = liveComponent<UiSlider>(*ctl)) s->release();
    if (auto* b = liveComponent<UiButton>(*ctl); b && b->held()) b->pointerUp();
    if (!stillInUi(scene, st, ctl)) return true;
    // A click needs the pointer to come up over the control it went down on.
    if (controlFor(uiHitTest(scene, x, y)) != ctl) return true;
    for (const auto& c : ctl->components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<UiButton*>(c.get()) || dynamic_cast<UiToggle*>(c.get()) ||
            dynamic_cast<UiInputField*>(c.get()))
            c->onClick();
    }
    return true;
}

bool uiTextInput(Scene& scene, std::string_view text) {
    auto& st = scene.system<ui::UiState>();
    UiInputField* f = focusedField(scene, st);
    return f && f->onType(text);
}

bool uiKey(Scene& scene, UiKey key) {
    auto& st = scene.system<ui::UiState>();
    UiInputField* f = focusedField(scene, st);
    if (!f) return false;
    if (key == UiKey::Backspace) f->backspace();
    else f->endEdit();
    return true;
}

}  // namespace fd
