/*
 * Builds the whole garage scene in code: the camera, three rooms, their lights, then the showroom
 * and the windows on the canvas. buildGarageScene runs the steps, and each room builder gathers
 * its shapes in a RoomMesh, whose build() turns them into at most two objects. The three rooms
 * overlap in the same part of the world, so the garage starts visible while both halls and their
 * lighting start hidden. Rooms and light groups are told apart by child number, which makes their
 * order of creation matter. The settings object and the showroom must exist before the menus that
 * take them.
 */
#include "content/garage_scene.hpp"

#include "state/ghost_race.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/daily_bonus.hpp"
#include "content/garage_menu.hpp"
#include "content/ranking_window.hpp"
#include "content/mesh_kit.hpp"
#include "content/paint_menu.hpp"
#include "content/parts_menu.hpp"
#include "content/showroom_extras.hpp"
#include "garage/moped_assembly.hpp"
#include "garage/showroom.hpp"
#include "garage/turntable.hpp"
#include "menus/graphics_setting.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "shop/moped_record.hpp"
#include "state/names.hpp"

namespace fd {
namespace {

// The showroom's spot: the moped in use stands 1.1 m above it, on the
// garage room's floor; the shop hall's and the parking hall's floors are
// 0.2 m lower.
constexpr Vec3 kRenderPlace{0, -5.9f, 40};
constexpr float kGarageFloor = -4.8f;
constexpr float kHallFloor = -5.0f;
constexpr float kSlotZ = 42.6f;  // the storage slots; their mopeds stand 1.6 m nearer

// The x of a storage slot's middle, 2.5 m apart: slot 0 is at -8.75 and slot 7 at 8.75, so slots 0
// to 7 lie evenly about x = 0.
float slotX(int s) { return 2.5f * static_cast<float>(s) - 8.75f; }

// A room as one mesh: boxes gathered per material, one material slot each,
// so a room is a single draw of a few hundred triangles.
class RoomMesh {
public:
    // `casts`: whether its surfaces cast shadows (the ceiling does not, so
    // the garage light reaches the floor).
    int material(Color c, const char* shader = "Standard", bool casts = true) {
        // The name uses the count before this push, so the first material is "garage0". Each
        // RoomMesh counts from 0 again, so names repeat between rooms.
        mats_.push_back(Material::make("garage" + std::to_string(mats_.size()), c, shader));
        meshes_.emplace_back();
        casts_.push_back(casts);
        return static_cast<int>(mats_.size()) - 1;
    }
    // `mat` must be a number that material() of this same RoomMesh returned; it is used as an
    // index without a check.
    void box(int mat, const Vec3& centre, const Vec3& size, const Vec3& euler = {}) {
        kit::merge(meshes_[size_t(mat)], makeBox(size), centre, Quat::euler(euler));
    }
    void add(int mat, const Mesh& m, const Vec3& at, const Vec3& euler = {}) {
        kit::merge(meshes_[size_t(mat)], m, at, Quat::euler(euler));
    }
    // One part for the surfaces that cast shadows and one for those that
    // do not.
    void build(Scene& s, Object& parent, const std::string& name) {
        for (bool casting : {true, false}) {
            Mesh all;
            std::vector<std::shared_ptr<Material>> mats;
            for (size_t i = 0; i < meshes_.size(); ++i) {
                // A material without geometry is left out of both the mesh and `mats`, so the two
                // lists stay in step and each appended mesh keeps its own material.
                if (casts_[i] != casting || meshes_[i].vertices.empty()) continue;
                all.append(meshes_[i]);
                mats.push_back(mats_[i]);
            }
            // The turntable has only casting materials, so its second pass ends here and makes no
            // object.
            if (mats.empty()) continue;
            // The "ceiling" object holds everything made with `casts` false, the lamps as well as
            // the ceiling.
            Object& o = kit::part(s, parent, casting ? name : name + "ceiling", kit::share(std::move(all)), mats);
            o.get<MeshRenderer>()->castShadows = casting;
        }
    }

private:
    // The three lists run in parallel: the number material() returns is the index in each of them.
    std::vector<std::shared_ptr<Material>> mats_;
    std::vector<Mesh> meshes_;
    std::vector<bool> casts_;
};

// Four walls and a floor around the showroom spot, open to the camera.
void shell(RoomMesh& r, int floorMat, int wallMat, int trimMat, float floorY, float x0, float x1) {
    // The ceiling's material is added by shell itself, after those the caller made before the
    // call, so the caller's numbers stay valid.
    const int ceiling = r.material({0.30f, 0.30f, 0.32f, 1}, "Standard", false);
    const float w = x1 - x0, cx = (x0 + x1) / 2;
    // The slab is 0.2 thick and centred 0.1 below floorY, so its top is floorY itself: for the
    // garage, centre -4.9 and top -4.8.
    r.box(floorMat, {cx, floorY - 0.1f, 40}, {w, 0.2f, 14});
    // The wall's near face is at z 44.5 (44.6 less half of 0.2). What hangs on it must reach
    // nearer than that to be seen, hence the depths of 44.4 to 44.48 used by the room builders.
    r.box(wallMat, {cx, floorY + 2.6f, 44.6f}, {w, 5.2f, 0.2f});
    r.box(wallMat, {x0 - 0.1f, floorY + 2.6f, 40}, {0.2f, 5.2f, 14});
    r.box(wallMat, {x1 + 0.1f, floorY + 2.6f, 40}, {0.2f, 5.2f, 14});
    r.box(trimMat, {cx, floorY + 0.15f, 44.45f}, {w, 0.3f, 0.1f});
    // The walls end at floorY + 5.2, just where the ceiling's underside begins. The extra 0.4 of
    // width covers the two side walls, 0.2 each.
    r.box(ceiling, {cx, floorY + 5.3f, 40}, {w + 0.4f, 0.2f, 14});
}

// The turntable under the moped in use, with an amber rim: its own object,
// so it can turn.
void buildTurntable(Scene& s, Object& room) {
    RoomMesh t;
    const int steel = t.material({0.55f, 0.58f, 0.62f, 1});
    const int amber = t.material(UiImage::kAccent);
    // The steel disc's top is at 0.03 and the amber one's at 0.02, so the wider amber disc shows
    // only as a ring 0.09 wide and the two surfaces do not flicker against each other.
    t.add(steel, makeCylinder(1.55f, 0.04f, 20), {0, 0.01f, 0});
    t.add(amber, makeCylinder(1.64f, 0.03f, 20), {0, 0.005f, 0});
    // The discs are centred on this node, so turning it spins them in place. Its z of 40.2 is also
    // the middle of the floor markings.
    Object& table = kit::node(s, room, "turntable", {0, kGarageFloor, 40.2f});
    t.build(s, table, "turntablemesh");
    table.add<Turntable>();
}

void buildGarageRoom(Scene& s, Object& rooms) {
    Object& room = kit::node(s, rooms, "garageroom");
    RoomMesh r;
    const int floor = r.material({0.30f, 0.31f, 0.34f, 1});
    const int wall = r.material({0.62f, 0.58f, 0.52f, 1});
    const int lower = r.material({0.42f, 0.13f, 0.10f, 1});
    const int amber = r.material(UiImage::kAccent);
    const int dark = r.material({0.13f, 0.13f, 0.15f, 1});
    const int wood = r.material({0.55f, 0.36f, 0.20f, 1});
    const int steel = r.material({0.55f, 0.58f, 0.62f, 1});
    // Unlit, so the lamps look bright whatever light falls on them. They are only shapes; the
    // light itself comes from buildLights.
    const int lamp = r.material({1.0f, 0.96f, 0.85f, 1}, "Unlit", false);
    const int blue = r.material({0.16f, 0.34f, 0.62f, 1});
    shell(r, floor, wall, amber, kGarageFloor, -6, 6);
    // A red band along the lower walls.
    r.box(lower, {0, kGarageFloor + 0.7f, 44.48f}, {12, 1.1f, 0.05f});
    r.box(lower, {-5.98f, kGarageFloor + 0.7f, 40}, {0.05f, 1.1f, 14});
    r.box(lower, {5.98f, kGarageFloor + 0.7f, 40}, {0.05f, 1.1f, 14});
    buildTurntable(s, room);
    // Floor markings round the bay.
    r.box(amber, {-2.4f, kGarageFloor + 0.005f, 40.2f}, {0.12f, 0.01f, 4.2f});
    r.box(amber, {2.4f, kGarageFloor + 0.005f, 40.2f}, {0.12f, 0.01f, 4.2f});
    // The workbench on the left with a tool board above it.
    r.box(wood, {-4.3f, kGarageFloor + 0.9f, 43.8f}, {2.6f, 0.1f, 1.0f});
    r.box(dark, {-4.3f, kGarageFloor + 0.45f, 43.8f}, {2.4f, 0.8f, 0.9f});
    r.box(steel, {-4.3f, kGarageFloor + 2.2f, 44.45f}, {2.6f, 1.5f, 0.05f});
    // Five tools from x -5.3 to -3.3, within the board's -5.6 to -3.0. The remainders vary them:
    // heights run 0.6, 0.7, 0.8, 0.6, 0.7, and red and blue take turns.
    for (int i = 0; i < 5; ++i) {
        const float x = -5.3f + 0.5f * static_cast<float>(i);
        r.box(i % 2 ? blue : lower, {x, kGarageFloor + 2.2f, 44.4f}, {0.08f, 0.6f + 0.1f * float(i % 3), 0.05f});
    }
    // A tyre stack and an oil drum on the right.
    for (int i = 0; i < 3; ++i)
        r.add(dark, makeTorus(0.32f, 0.12f, 12, 5), {4.6f, kGarageFloor + 0.12f + 0.24f * float(i), 43.4f},
              {0, 0, 90});
    // Cylinders are centred on their position, so a drum 0.9 high stands on the floor when placed
    // 0.45 above it.
    r.add(blue, makeCylinder(0.3f, 0.9f, 10), {3.5f, kGarageFloor + 0.45f, 43.9f});
    r.box(amber, {3.5f, kGarageFloor + 0.6f, 43.9f}, {0.62f, 0.06f, 0.62f});
    // A roller door on the back wall and the strip lights over the bay.
    r.box(steel, {0.9f, kGarageFloor + 2.0f, 44.48f}, {3.2f, 3.6f, 0.04f});
    // The slats lie at heights 0.5 to 3.5, inside the door's 0.2 to 3.8, and slightly nearer than
    // the door so that they show on it.
    for (int i = 0; i < 6; ++i)
        r.box(dark, {0.9f, kGarageFloor + 0.5f + 0.6f * float(i), 44.45f}, {3.2f, 0.04f, 0.03f});
    r.box(amber, {0.9f, kGarageFloor + 3.9f, 44.45f}, {3.4f, 0.15f, 0.05f});
    for (float x : {-3.0f, 0.0f, 3.0f}) r.box(lamp, {x, kGarageFloor + 5.1f, 41.5f}, {1.6f, 0.06f, 0.2f});
    r.build(s, room, "garageroommesh");
}

void buildShopHall(Scene& s, Object& rooms) {
    Object& hall = kit::node(s, rooms, "shophall");
    RoomMesh r;
    const int floor = r.material({0.16f, 0.17f, 0.21f, 1});
    const int wall = r.material({0.14f, 0.20f, 0.34f, 1});
    const int amber = r.material(UiImage::kAccent);
    const int plinth = r.material({0.42f, 0.44f, 0.50f, 1});
    const int lamp = r.material({1.0f, 0.97f, 0.9f, 1}, "Unlit", false);
    const int banner = r.material({0.78f, 0.16f, 0.12f, 1});
    shell(r, floor, wall, amber, kHallFloor, -13, 15.5f);
    // The hall's walls do not follow kShopSizeHigh: place 0 is at x -10 and place 9 at 12.5, but a
    // place 10 at 15 would run its 1.02 rim through the wall at 15.5. A larger count needs a wider
    // shell.
    for (int i = 0; i < kShopSizeHigh; ++i) {
        const float x = kRenderPlace.x + 2.5f * float(i) - 10;
        r.add(plinth, makeCylinder(0.95f, 0.04f, 16), {x, kHallFloor + 0.01f, kRenderPlace.z + 1});
        r.add(amber, makeCylinder(1.02f, 0.03f, 16), {x, kHallFloor + 0.005f, kRenderPlace.z + 1});
        r.box(banner, {x, kHallFloor + 3.2f, 44.45f}, {1.6f, 1.2f, 0.05f});
        r.box(lamp, {x, kHallFloor + 5.1f, 41.0f}, {1.2f, 0.06f, 0.2f});
    }
    // 1.25 and 28.5 are the middle and the width of the shell from -13 to 15.5, and must change
    // with it.
    r.box(amber, {1.25f, kHallFloor + 2.3f, 44.45f}, {28.5f, 0.12f, 0.05f});
    r.build(s, hall, "shophallmesh");
    kit::node(s, hall, names::kShopModels);
}

void buildParkingHall(Scene& s, Object& rooms) {
    Object& hall = kit::node(s, rooms, "parkinghall");
    RoomMesh r;
    const int floor = r.material({0.42f, 0.43f, 0.45f, 1});
    const int wall = r.material({0.66f, 0.68f, 0.70f, 1});
    const int amber = r.material(UiImage::kAccent);
    const int line = r.material({0.92f, 0.92f, 0.90f, 1});
    const int lamp = r.material({1.0f, 0.97f, 0.9f, 1}, "Unlit", false);
    const int pillar = r.material({0.24f, 0.25f, 0.28f, 1});
    shell(r, floor, wall, amber, kHallFloor, -11, 11);
    // One line more than there are slots, so that the last slot is closed too. Line b is half a
    // slot before slot b: slot 0 lies between -10 and -7.5.
    for (int b = 0; b <= kStorageSlots; ++b) {
        const float x = slotX(b) - 1.25f;
        r.box(line, {x, kHallFloor + 0.005f, 42.4f}, {0.1f, 0.01f, 4.0f});
        r.box(b % 2 ? pillar : amber, {x, kHallFloor + 2.6f, 44.3f}, {0.35f, 5.2f, 0.35f});
    }
    // Joins the near ends of the side lines, which begin at z 40.4. Its fixed width of 20 spans x
    // -10 to 10, the edges of slots 0 to 7.
    r.box(line, {0, kHallFloor + 0.005f, 40.45f}, {20, 0.01f, 0.1f});
    for (int b = 0; b < kStorageSlots; ++b) r.box(lamp, {slotX(b), kHallFloor + 5.1f, 41.5f}, {1.2f, 0.06f, 0.2f});
    r.build(s, hall, "parkinghallmesh");
    // Empty named nodes that mark where each slot is. They use slotX like the lines and lamps, so
    // a change of spacing there moves all of them together.
    for (int slot = 0; slot < kStorageSlots; ++slot)
        kit::node(s, hall, names::storageSpot(slot), {slotX(slot), kHallFloor - 0.1f, kSlotZ});
}

Light& addLight(Scene& s, Object& parent, const char* name, LightType type, Color c, float intensity,
                const Vec3& pos, const Vec3& euler = {}) {
    Object& o = kit::node(s, parent, name, pos, euler);
    Light& l = o.add<Light>();
    l.type = type;
    l.color = c;
    l.intensity = intensity;
    // The range and shadow distance are the same for each light made here; a caller wanting others
    // can set them on the returned light.
    l.range = 9;
    l.shadowDistance = 25;
    return l;
}

// Child 0: the garage's warm light; child 1: the halls' cool one. The first
// child of each casts the shadows the graphics setting allows.
void buildLights(Scene& s) {
    Object& lights = s.create(names::kLights);
    Object& garage = kit::node(s, lights, "garagelighting");
    // Created before the lamps because the first child is the one that casts shadows; the same
    // goes for "halllight" below.
    addLight(s, garage, "garagelight", LightType::Directional, {1, 0.93f, 0.82f, 1}, 0.75f, {0, 0, 40}, {58, 25, 0});
    addLight(s, garage, "garagelamp1", LightType::Point, {1, 0.85f, 0.6f, 1}, 0.6f, {-3, kGarageFloor + 4.5f, 40.5f});
    addLight(s, garage, "garagelamp2", LightType::Point, {1, 0.85f, 0.6f, 1}, 0.6f, {3, kGarageFloor + 4.5f, 40.5f});
    Object& hall = kit::node(s, lights, "halllighting");
    addLight(s, hall, "halllight", LightType::Directional, {0.9f, 0.95f, 1, 1}, 0.8f, {0, 0, 40}, {62, -20, 0});
    addLight(s, hall, "halllamp1", LightType::Point, {0.8f, 0.9f, 1, 1}, 0.5f, {-5, kHallFloor + 4.5f, 40.5f});
    addLight(s, hall, "halllamp2", LightType::Point, {0.8f, 0.9f, 1, 1}, 0.5f, {5, kHallFloor + 4.5f, 40.5f});
    // Matches the rooms at the start, where the garage is the one on show.
    hall.hide();
}

}  // namespace

void buildGarageScene(Scene& s) {
    RenderSettings& rs = s.system<RenderSettings>();
    rs.fog = false;
    // One dark colour for all three parts of the sky, so no horizon shows where a room is open.
    rs.skyTop = rs.skyHorizon = rs.skyGround = Color{0.08f, 0.09f, 0.12f, 1};
    rs.ambient = Color{0.46f, 0.45f, 0.48f, 1};

    Object& pivot = s.create(names::kCameraPivot);
    pivot.setPosition(Showroom::kPivotHome);
    // The camera hangs on the pivot, 3.6 back and 0.8 up, so moving or turning the pivot carries
    // it along and keeps that distance.
    Object& cam = kit::node(s, pivot, names::kMainCamera, {0, 0.8f, -3.6f}, {6, 0, 0});
    Camera& c = cam.add<Camera>();
    c.fieldOfView = 50;
    c.nearClipPlane = 0.2f;
    c.farClipPlane = 60;

    Object& rooms = s.create(names::kRooms);
    // The order gives the rooms their child numbers: garage 0, shop hall 1, parking hall 2. The
    // hide() calls below rely on it.
    buildGarageRoom(s, rooms);
    buildShopHall(s, rooms);
    buildParkingHall(s, rooms);
    // All three rooms fill z 33 to 47 around x = 0, so a second visible room would cut through the
    // garage.
    rooms.child(1)->hide();
    rooms.child(2)->hide();
    buildLights(s);

    s.create(names::kMopedAssembly).add<MopedAssembly>();
    Object& settings = s.create("shadowsettings");
    settings.add<GraphicsSetting>();
    Object& place = s.create(names::kRenderPlace);
    place.setPosition(kRenderPlace);
    // Added before the windows are built: the menu takes `place` as its buttons' target, and the
    // moped windows take the component itself.
    Showroom& showroom = place.add<Showroom>();
    buildGarageMenu(s, settings, place);
    buildPaintMenu(s, uiCanvas(s));
    buildGarageMopedWindows(s, uiCanvas(s), showroom);
    buildDailyBonus(s);
    // Back in the garage, the next ride races no ghost unless asked again.
    if (auto* ghost = s.runtime().service<GhostRaceRequest>()) ghost->on = false;
    buildShowroomExtras(s, uiCanvas(s));
    buildOnlineWindows(s, uiCanvas(s));
}

}  // namespace fd
