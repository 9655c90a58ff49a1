/*
 * Builds a small show scene entirely in code: sun, camera, world, moped and UI. The order in
 * buildDemoScene matters, because buildUi looks the moped up by name once and writes to the
 * DemoPanel without a check, so both must exist by then. While the scene runs, DemoSpinner moves
 * the moped and reaches the camera's effects by name, the slider writes its speed, and the button
 * sends its presses to DemoPanel.
 */
#include "content/demo_scene.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "content/mesh_kit.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

using kit::MatPtr;
using kit::MeshPtr;
using kit::share;

// A mesh-drawing object, a root when `parent` is null, scaled as given.
Object& part(Scene& s, Object* parent, std::string name, const MeshPtr& mesh, const MatPtr& mat, Vec3 pos,
             Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
    Object& o = s.create(std::move(name), parent);
    o.setLocalPosition(pos);
    o.setLocalEuler(euler);
    o.setLocalScale(scale);
    o.add<MeshRenderer>(mesh, std::vector<MatPtr>{mat});
    return o;
}

// The materials are made once per Palette and passed on by reference, so parts with the same look
// draw with the same material. The lamp and the taillight ask for "Unlit" and the rest take the
// default.
struct Palette {
    MatPtr grass = Material::make("grass", {0.38f, 0.62f, 0.27f, 1});
    MatPtr asphalt = Material::make("asphalt", {0.34f, 0.35f, 0.37f, 1});
    MatPtr lines = Material::make("lines", {0.95f, 0.95f, 0.92f, 1});
    MatPtr paint = Material::make("body", {0.05f, 0.72f, 0.86f, 1});
    MatPtr paint2 = Material::make("chassis", {1.0f, 0.45f, 0.08f, 1});
    MatPtr black = Material::make("seat", {0.07f, 0.07f, 0.08f, 1});
    MatPtr tyre = Material::make("tire", {0.09f, 0.09f, 0.1f, 1});
    MatPtr chrome = Material::make("chrome", {0.75f, 0.77f, 0.8f, 1});
    MatPtr lamp = Material::make("lamp", {1.0f, 0.95f, 0.75f, 1}, "Unlit");
    MatPtr tail = Material::make("taillight", {0.95f, 0.1f, 0.08f, 1}, "Unlit");
    MatPtr bark = Material::make("birch", {0.93f, 0.92f, 0.88f, 1});
    MatPtr leaves = Material::make("leaves", {0.42f, 0.70f, 0.26f, 1});
    MatPtr leaves2 = Material::make("leaves2", {0.33f, 0.60f, 0.22f, 1});
    MatPtr barnRed = Material::make("barn", {0.66f, 0.11f, 0.09f, 1});
    MatPtr roof = Material::make("roof", {0.22f, 0.22f, 0.25f, 1});
    MatPtr trim = Material::make("trim", {0.96f, 0.95f, 0.92f, 1});
    MatPtr pole = Material::make("pole", {0.4f, 0.4f, 0.42f, 1});
};

// Turns the moped on the spot, spins its wheels, drags skid marks behind
// the rear wheel and, while nitro is held, lights the flame and the tunnel
// vision; the camera control toggles the motion blur.
class DemoSpinner : public Component {
public:
    // The slider in buildUi overwrites this while the scene runs, within 0 to 180.
    float speed = 60;  // degrees per second
    // buildMoped fills these pointers after adding the component. Each is tested before use, so a
    // moped without one of the parts still turns.
    Object* frontWheel = nullptr;
    Object* rearWheel = nullptr;
    SkidMarks* skids = nullptr;
    ParticleEmitter* flame = nullptr;

    void onUpdate(float dt) override {
        Object& o = object();
        // Scaling by dt keeps the turn independent of the frame rate: at speed 60 a frame of 0.02
        // s adds 1.2 degrees. Wrapping keeps the angle from growing without end.
        o.setLocalEuler({0, wrapDegrees(o.localEuler().y + speed * dt), 0});
        // The wheels spin six times as fast as the moped turns, so speed 60 gives 360 degrees, one
        // full turn, per second. One shared angle keeps both wheels in step.
        wheel_ = wrapDegrees(wheel_ + speed * 6 * dt);
        for (Object* w : {frontWheel, rearWheel})
            if (w) w->setLocalEuler({wheel_, 0, 0});
        // The mark is laid at height 0, on the ground, and not at the wheel's centre. The last
        // value grows with the speed and is capped at 1: speed 60 gives about 0.67, and 90 or more
        // gives 1.
        if (skids && rearWheel) {
            Vec3 p = rearWheel->position();
            skids->addPoint({p.x, 0, p.z}, {0, 1, 0}, std::min(1.0f, speed / 90.0f));
        }
        Controls& c = runtime().controls();
        bool nitro = c.held("nitro");
        // The flame follows the held state in each update, so it stops emitting in the first one
        // after nitro is let go.
        if (flame) flame->emitting = nitro;
        // The effects sit on the camera and not on the moped. Tunnel vision copies the nitro
        // state, while the blur flips only in the frame of the press; testing for a held control
        // there would flip it again and again.
        if (Object* cam = scene().find(names::kMainCamera)) {
            if (auto* t = cam->get<TunnelVision>()) t->setEnabled(nitro);
            if (auto* b = cam->get<MotionBlur>(); b && c.pressedThisFrame("camera")) b->setEnabled(!b->enabled());
        }
    }

private:
    float wheel_ = 0;
};

// The UI's button counts presses into the status text.
class DemoPanel : public Component {
public:
    UiText* status = nullptr;
    int presses = 0;

    void pressed() {
        ++presses;
        // One press reads "1 time", other counts "times". The count goes up even when no status
        // text is connected.
        if (status) status->text = "Button pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
    }
    // The name here must match the operation string given to "demobutton" in buildUi, or the press
    // finds no method.
    bool invoke(std::string_view op) override { return dispatchOperation(*this, op, {{"pressed", &DemoPanel::pressed}}); }
};

// The root stands at ground level, so the heights of the parts are heights above the road. Forward
// is +z: the front wheel is at 0.66 and the rear one at -0.62.
Object& buildMoped(Scene& s, const Palette& p) {
    Object& root = s.create("moped");
    root.setLocalPosition({0, 0, 0});
    MeshPtr tyre = share(makeTorus(0.25f, 0.075f, 16, 6));
    MeshPtr rim = share(makeCylinder(0.18f, 0.07f, 10));
    // Both wheels use the same tyre and rim meshes, made once above. Everything hangs under the
    // wheel object, so DemoSpinner has to turn only that.
    auto wheel = [&](const char* name, float z) -> Object& {
        Object& w = s.create(name, &root);
        w.setLocalPosition({0, 0.32f, z});
        part(s, &w, "tyre", tyre, p.tyre, {});
        // Cylinders stand upright, so the rim is rolled 90 degrees to lie along the axle.
        part(s, &w, "rim", rim, p.chrome, {}, {0, 0, 90});
        // Tyre and rim are round and hardly show that they turn; the box across them makes the
        // spin visible.
        part(s, &w, "spoke", share(makeBox({0.08f, 0.3f, 0.04f})), p.paint2, {});
        return w;
    };
    Object& front = wheel(names::kFrontTyre, 0.66f);
    Object& rear = wheel("takarengas", -0.62f);
    part(s, &root, "frame", share(makeBox({0.34f, 0.34f, 0.8f}, 0.06f)), p.paint, {0, 0.62f, -0.22f});
    part(s, &root, "floor", share(makeBox({0.32f, 0.06f, 0.5f}, 0.02f)), p.paint2, {0, 0.4f, 0.17f});
    part(s, &root, "shield", share(makeBox({0.4f, 0.62f, 0.09f}, 0.03f)), p.paint, {0, 0.72f, 0.44f}, {-14, 0, 0});
    part(s, &root, "seat", share(makeBox({0.3f, 0.1f, 0.58f}, 0.04f)), p.black, {0, 0.84f, -0.26f});
    part(s, &root, "fork", share(makeCylinder(0.03f, 0.78f, 6)), p.chrome, {0, 0.66f, 0.6f}, {22, 0, 0});
    part(s, &root, "handlebar", share(makeCylinder(0.025f, 0.64f, 6)), p.chrome, {0, 1.04f, 0.48f}, {0, 0, 90});
    part(s, &root, "headlight", share(makeSphere(0.085f, 4, 8)), p.lamp, {0, 0.93f, 0.58f});
    part(s, &root, "exhaust", share(makeCylinder(0.045f, 0.5f, 8)), p.chrome, {0.2f, 0.34f, -0.5f}, {90, 0, 0});
    part(s, &root, "taillight", share(makeBox({0.14f, 0.06f, 0.04f})), p.tail, {0, 0.78f, -0.64f});

    Object& dust = s.create("WheelParticle", &root);
    dust.setLocalPosition({0, 0.08f, -0.7f});
    dust.add<ParticleEmitter>(ParticlePreset::WheelDust, 7).play();
    Object& flameObj = s.create("nitroflame", &root);
    // The pipe is 0.5 long around z = -0.5 and so ends at -0.75. The flame starts just behind that
    // end, at -0.78.
    flameObj.setLocalPosition({0.2f, 0.34f, -0.78f});
    flameObj.setLocalEuler({-90, 0, 0});  // up axis out of the pipe, backwards
    ParticleEmitter& flame = flameObj.add<ParticleEmitter>(ParticlePreset::NitroFlame, 11);

    // The skid marks get an object of their own outside the moped. As a child of the moped the
    // trail would turn along with it instead of staying on the road.
    Object& skidObj = s.create(names::kSkidmarks);
    DemoSpinner& spin = root.add<DemoSpinner>();
    spin.frontWheel = &front;
    spin.rearWheel = &rear;
    spin.skids = &skidObj.add<SkidMarks>();
    spin.flame = &flame;
    return root;
}

// One set of meshes serves all the birches. The trunk is 1 high, so that a tree's height can be
// given as its vertical scale.
struct BirchMeshes {
    MeshPtr trunk = share(makeCylinder(0.13f, 1, 7));
    MeshPtr band = share(makeBox({0.28f, 0.06f, 0.12f}));
    MeshPtr crown = share(makeSphere(1, 4, 7));
};

void buildBirch(Scene& s, const Palette& p, const BirchMeshes& m, Vec3 at, float height, float turn) {
    const MeshPtr &trunk = m.trunk, &band = m.band, &crown = m.crown;
    Object& t = s.create("birch");
    t.setLocalPosition(at);
    t.setLocalEuler({0, turn, 0});
    // The stretched trunk is centred on its own middle, so it is raised by half its height: a 5
    // high trunk sits at 2.5 and reaches from 0 to 5.
    part(s, &t, "trunk", trunk, p.bark, {0, height * 0.5f, 0}, {}, {1, height, 1});
    // The bands climb in steps of 0.18 of the height, for a height of 5 at 0.6, 1.5, 2.4 and 3.3.
    // Each is turned 70 degrees further than the one below, so they do not line up.
    for (int i = 0; i < 4; ++i)
        part(s, &t, "band", band, p.black, {0, 0.6f + float(i) * height * 0.18f, 0.05f}, {0, float(i) * 70, 0});
    part(s, &t, "crown", crown, p.leaves, {0, height * 0.95f, 0}, {0, 15, 0}, {1.0f, 1.6f, 1.0f});
    part(s, &t, "crown", crown, p.leaves2, {0.3f, height * 0.75f, -0.2f}, {0, 40, 0}, {0.8f, 1.1f, 0.8f});
}

void buildBarn(Scene& s, const Palette& p, Vec3 at, float turn) {
    Object& b = s.create("barn");
    b.setLocalPosition(at);
    b.setLocalEuler({0, turn, 0});
    part(s, &b, "walls", share(makeBox({6, 3.2f, 8})), p.barnRed, {0, 1.6f, 0});
    // The roof is a square beam turned 45 degrees; a slightly smaller red
    // beam sticking out at the ends makes the gables.
    part(s, &b, "roof", share(makeBox({4.5f, 4.5f, 8.4f})), p.roof, {0, 3.2f, 0}, {0, 0, 45});
    // Turned by 45 degrees, a 4.24 beam reaches 3.0 to each side, just to the edges of the 6 wide
    // walls. It is 0.06 longer than the roof beam and so shows by 0.03 at each end.
    part(s, &b, "gables", share(makeBox({4.24f, 4.24f, 8.46f})), p.barnRed, {0, 3.2f, 0}, {0, 0, 45});
    // The layers of the door step outwards so that no two faces share a plane and flicker: the
    // wall ends at z = -4, the door at -4.05, its inside at -4.07 and the braces at -4.085.
    part(s, &b, "door", share(makeBox({2.2f, 2.4f, 0.1f})), p.trim, {0, 1.2f, -4.0f});
    part(s, &b, "doorinside", share(makeBox({1.9f, 2.1f, 0.12f})), p.barnRed, {0, 1.1f, -4.01f});
    MeshPtr brace = share(makeBox({0.16f, 2.7f, 0.13f}));
    part(s, &b, "brace", brace, p.trim, {0, 1.1f, -4.02f}, {0, 0, 41});
    part(s, &b, "brace", brace, p.trim, {0, 1.1f, -4.02f}, {0, 0, -41});
    // The posts are centred on the corners of the walls, so 0.09 of them stands out on the outer
    // sides.
    MeshPtr corner = share(makeBox({0.18f, 3.2f, 0.18f}));
    for (float x : {-3.0f, 3.0f})
        for (float z : {-4.0f, 4.0f}) part(s, &b, "corner", corner, p.trim, {x, 1.6f, z});
}

void buildWorld(Scene& s, const Palette& p) {
    // Flat ground only receives shadows; drawing it into the shadow map
    // would cost fill rate for nothing.
    part(s, nullptr, "Ground", share(makePlane(600, 600)), p.grass, {0, 0, 0}).get<MeshRenderer>()->castShadows = false;
    // The road is centred on the ground's height and rises 0.02 above it. The lines are 0.05 thick
    // and end at 0.025, which keeps them visible on the asphalt.
    part(s, nullptr, "road", share(makeBox({7, 0.04f, 600})), p.asphalt, {0, 0.0f, 0});
    MeshPtr dash = share(makeBox({0.16f, 0.05f, 2.2f}));
    // This lays 81 dashes from z = -240 to 240. With 6 between centres and 2.2 of length, the gaps
    // are 3.8.
    for (int i = -40; i <= 40; ++i) part(s, nullptr, "line", dash, p.lines, {0, 0.0f, float(i) * 6});
    MeshPtr edge = share(makeBox({0.14f, 0.05f, 600}));
    part(s, nullptr, "edge", edge, p.lines, {-3.2f, 0, 0});
    part(s, nullptr, "edge", edge, p.lines, {3.2f, 0, 0});

    const Vec3 birches[] = {{-7.5f, 0, 7}, {-9, 0, 12}, {-8, 0, -6}, {7.5f, 0, 10}, {9, 0, 17}, {6.5f, 0, 26},
                            {-7, 0, 26}, {11, 0, 3}, {-12, 0, 34}, {15, 0, 30}, {-20, 0, 6}, {22, 0, 14}};
    int i = 0;
    BirchMeshes meshes;
    // Heights repeat as 4.2, 5.0 and 5.8, and the turn differs from tree to tree; tree 8 gets 376
    // % 360 = 16 degrees. The comma raises i after the call, so both values use the same index.
    for (const Vec3& at : birches) buildBirch(s, p, meshes, at, 4.2f + float(i % 3) * 0.8f, float(i * 47 % 360)), ++i;
    buildBarn(s, p, {-14, 0, 18}, 28);

    // A lamp post with a warm point light beside the road.
    Object& post = s.create("lamppost");
    post.setLocalPosition({3.9f, 0, 3.5f});
    part(s, &post, "pole", share(makeCylinder(0.06f, 3.2f, 6)), p.pole, {0, 1.6f, 0});
    part(s, &post, "bulb", share(makeSphere(0.16f, 4, 6)), p.lamp, {0, 3.25f, 0});
    Object& glow = s.create("lamplight", &post);
    glow.setLocalPosition({0, 3.0f, 0});
    Light& l = glow.add<Light>();
    l.type = LightType::Point;
    l.color = {1.0f, 0.75f, 0.45f, 1};
    l.intensity = 0.9f;
    l.range = 6;
}

// `panelTarget` receives the button's operation and must already carry a DemoPanel.
void buildUi(Scene& s, Object& panelTarget) {
    Object& canvas = uiCanvas(s);
    Object& title = uiLabel(s, canvas, "title", {0, 318}, {700, 70}, "Fifty Drag", 52);
    title.get<UiText>()->bold = true;

    Object& help = uiPanel(s, canvas, "helppanel", {-430, 40}, {400, 500});
    uiLabel(s, help, "helptitle", {0, 218}, {360, 44}, "Controls", 30).get<UiText>()->bold = true;
    std::string lines;
    // The lines come from the input bindings rather than from fixed text, so the panel does not
    // need its own list of keys.
    for (const std::string& line : bindingHelpLines()) lines += line + "\n";
    lines += "Mouse: buttons and sliders";
    Object& body = uiLabel(s, help, "helptext", {0, -30}, {372, 420}, lines, 16);
    body.get<UiText>()->align = UiAlign::Left;
    body.get<UiText>()->valign = UiVAlign::Top;

    Object& box = uiPanel(s, canvas, "demopanel", {440, -238}, {360, 210});
    Object& status = uiLabel(s, box, "statustext", {0, 72}, {330, 40}, "Press the button", 24);
    uiButton(s, box, "demobutton", {0, 16}, {230, 62}, "Press me", &panelTarget, "pressed");
    Object& spinLabel = uiLabel(s, box, "spintext", {-118, -52}, {90, 34}, "Spin", 22);
    spinLabel.get<UiText>()->align = UiAlign::Left;
    Object& sliderObj = uiObject(s, box, "spinslider", {40, -52}, {230, 30});
    UiSlider& slider = sliderObj.add<UiSlider>();
    slider.minValue = 0;
    slider.maxValue = 180;
    // This matches DemoSpinner's starting speed. If one of the two is changed alone, the knob
    // shows a wrong speed until it is moved.
    slider.setValueWithoutNotify(60);
    // The handler keeps this plain pointer, so the moped has to live as long as the slider can be
    // moved. Without a moped at this point the slider does nothing.
    Object* spinner = s.find("moped");
    slider.onValueChanged = [spinner](float v) {
        if (spinner)
            if (auto* sp = spinner->get<DemoSpinner>()) sp->speed = v;
    };
    panelTarget.get<DemoPanel>()->status = status.get<UiText>();
}

}  // namespace

void buildDemoScene(Scene& s) {
    Palette p;
    RenderSettings& rs = s.system<RenderSettings>();
    // The fog closes at 260, before the ground's edge at 300 and the camera's far plane at 555, so
    // that neither cut-off stands out.
    rs.fogStart = 40;
    rs.fogEnd = 260;

    Object& sun = s.create(names::kSun);
    sun.setLocalEuler({48, -35, 0});
    Light& light = sun.add<Light>();
    light.shadows = LightShadows::Soft;
    light.intensity = 1.05f;
    light.shadowDistance = 45;

    Object& cam = s.create(names::kMainCamera);
    Vec3 eye{2.5f, 1.7f, -4.1f};
    cam.setLocalPosition(eye);
    // lookRotation takes a direction and not a point, so the eye is subtracted from the target,
    // giving (-2.95, -0.95, 4.5).
    cam.setLocalRotation(Quat::lookRotation(Vec3{-0.45f, 0.75f, 0.4f} - eye));
    Camera& c = cam.add<Camera>();
    c.fieldOfView = 55;
    c.farClipPlane = 555;
    // Both effects start switched off but have to be present: DemoSpinner only switches what it
    // finds on the camera and adds nothing.
    cam.add<TunnelVision>().setEnabled(false);
    cam.add<MotionBlur>().setEnabled(false);

    buildWorld(s, p);
    buildMoped(s, p);
    Object& demo = s.create("demo");
    demo.add<DemoPanel>();
    buildUi(s, demo);
}

}  // namespace fd
