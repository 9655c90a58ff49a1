// What the scene draws: meshes with materials, lights, the camera, sky and
// fog, particles, skid marks and the camera's screen effects. Everything here
// is plain data on components; the window frontend (platform/gl, platform/sdl)
// reads it each frame. A headless run has no frontend and draws nothing; run
// without presentation (Runtime::setPresentation) it also builds no cached
// mesh and leaves particles and skid marks empty, which no rule reads.
//
// Space is the game's: y up, z forward, x right (left-handed). The renderer
// converts to GL itself.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"

namespace fd {

// ---- meshes ----------------------------------------------------------------

// Flat shaded: every triangle has its own three vertices carrying the face
// normal. Triangles wind so that cross(b - a, c - a) points out of the solid.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A run of triangles drawn with one material slot of the renderer.
struct Submesh {
    size_t first = 0;  // first vertex
    size_t count = 0;  // vertices (3 per triangle)
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<Submesh> submeshes;

    size_t triangleCount() const { return vertices.size() / 3; }
    // Adds a triangle to the last submesh (starting one if there is none).
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // Adds `other` moved by `offset` and turned by `rotation` as a new
    // submesh (its own material slot), or into the last one when
    // `sameSlot` is true.
    void append(const Mesh& other, const Vec3& offset = {}, const Quat& rotation = {}, bool sameSlot = false);
};

// Only the renderer reads a mesh: a run without presentation gets an empty
// one from the asset cache instead of building it.
template <>
struct PresentationOnly<Mesh> : std::true_type {};

// Primitives, centred on the origin unless told otherwise. Segment counts
// stay low for the flat-shaded look.
Mesh makeBox(const Vec3& size, float bevel = 0);
Mesh makeCylinder(float radius, float height, int segments = 12);  // axis y
Mesh makeCone(float radius, float height, int segments = 10);      // base at y = 0
Mesh makeSphere(float radius, int rings = 6, int segments = 10);
Mesh makeCapsule(float radius, float height, int segments = 10);   // total height, axis y
Mesh makePlane(float sizeX, float sizeZ);                          // faces +y
// A tyre: a ring round the x axis (the axle), with a ring radius and a tube
// radius.
Mesh makeTorus(float ringRadius, float tubeRadius, int segments = 14, int sides = 6);

// ---- materials ---------------------------------------------------------------

struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    uint64_t revision = 0;      // bump after editing the pixels
};

// Shared between renderers: tinting a material tints every renderer using it.
struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    // "Standard" (lit, casts and receives shadows) or "Unlit".
    std::string shader = "Standard";
    std::shared_ptr<Texture> texture;

    static std::shared_ptr<Material> make(std::string name, Color c, std::string shader = "Standard");
};

// A mesh drawn with one material per submesh (the last one repeats when
// there are fewer materials than submeshes). Switched off with setEnabled.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> m, std::vector<std::shared_ptr<Material>> mats)
        : mesh(std::move(m)), materials(std::move(mats)) {}

    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    const Material* materialFor(size_t submesh) const;
};

// ---- lights and camera --------------------------------------------------------

enum class LightType { Directional, Point };
enum class LightShadows { None, Soft };

// A directional light shines along its object's forward axis; a point light
// from its object's position out to `range`.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float range = 10;
    LightShadows shadows = LightShadows::None;
    int shadowResolution = 1024;  // medium
    float shadowDistance = 60;    // metres of the camera's view that get shadows
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, metres
};

// Full-screen effects of the camera they sit on; on while enabled.
class TunnelVision : public Component {
public:
    float strength = 0.75f;  // darkening at the corners, 0..1
    Color color{0.02f, 0.02f, 0.05f, 1};
};

class MotionBlur : public Component {
public:
    float amount = 0.55f;  // share of the previous frame kept, 0..0.95
};

// Sky, ambient light, fog and the graphics quality of one scene.
class RenderSettings : public SceneSystem {
public:
    explicit RenderSettings(Scene&) {}
    Color skyTop{0.30f, 0.55f, 0.90f, 1};
    Color skyHorizon{0.78f, 0.87f, 0.95f, 1};
    Color skyGround{0.45f, 0.52f, 0.42f, 1};
    Color ambient{0.42f, 0.45f, 0.52f, 1};
    bool fog = true;
    Color fogColor{0.78f, 0.87f, 0.95f, 1};
    float fogStart = 60;
    float fogEnd = 400;
    // The graphics quality switch: false draws no shadows whatever the
    // lights ask for (scene.system<RenderSettings>().shadows = false).
    bool shadows = true;
};

// ---- particles and skid marks ----------------------------------------------------

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

enum class ParticlePreset { WheelDust, NitroFlame, Explosion };

// Particles in world space, simulated once per frame by the scene's
// ParticleSimulation. Every emitter draws from its own generator seeded
// with `seed`, so a run is repeatable. Without presentation an emitter
// keeps its settings and `emitting` flag but makes no particles.
class ParticleEmitter : public Component {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticlePreset p, uint64_t seed = 1) { applyPreset(p); reseed(seed); }

    void applyPreset(ParticlePreset p);
    void reseed(uint64_t seed) { random_.reseed(seed); }

    Color startColor{0.8f, 0.75f, 0.65f, 0.8f};
    Color endColor{0.8f, 0.75f, 0.65f, 0};
    float startSize = 0.2f, endSize = 0.6f;
    float lifetime = 1;        // seconds, each particle
    float rate = 0;            // particles per second while emitting
    bool emitting = false;     // continuous emission at `rate`
    float speed = 1;           // initial speed along the emitter's up axis
    float spread = 0.5f;       // random velocity added in every direction
    Vec3 gravity{0, 0, 0};
    float drag = 0;            // share of velocity lost per second
    size_t maxParticles = 256;

    void emit(int n);
    void play() { emitting = true; }
    void stop() { emitting = false; }
    void clear() { particles_.clear(); }
    void simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void onCreated() override;

private:
    std::vector<Particle> particles_;
    Random random_{1};
    float carry_ = 0;  // fractional particles owed by the rate
};

// Steps every live emitter of the scene once per frame.
class ParticleSimulation : public SceneSystem {
public:
    explicit ParticleSimulation(Scene& s) : scene_(&s) {}
    void frameUpdate(float dt) override;

private:
    Scene* scene_;
};

// Dark strips on the ground behind a wheel. Each addPoint joins the last
// point with a quad; an intensity of 0 (or end()) breaks the strip. Without
// presentation it lays none.
class SkidMarks : public Component {
public:
    struct Quad {
        Vec3 corners[4];
        float alpha[2];  // at the older and the newer end
    };
    float width = 0.14f;
    float minDistance = 0.1f;  // closer points only move the strip's end
    size_t maxQuads = 1024;    // the oldest quads are reused
    Color color{0.08f, 0.08f, 0.08f, 0.75f};

    void addPoint(const Vec3& pos, const Vec3& normal, float intensity);
    void end() { hasLast_ = false; }
    void clearMarks();

    const std::vector<Quad>& quads() const { return quads_; }
    uint64_t revision() const { return revision_; }

private:
    std::vector<Quad> quads_;
    size_t next_ = 0;  // ring position once full
    bool hasLast_ = false;
    Vec3 lastPos_, lastLeft_, lastRight_;
    float lastIntensity_ = 0;
    uint64_t revision_ = 0;
};

// ---- screen captures ----------------------------------------------------------------

// A picture of the screen: 24-bit RGB, rows from the top.
struct ScreenImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
};

// The whole screen as the frontend shows it now (the window's scene and UI
// drawn as they are). False with the reason when there is no screen: the
// headless runner has none.
bool captureScreen(Runtime& rt, ScreenImage& out, std::string& error);
// Writes the picture as a PNG file. False with the reason when it cannot.
bool writeScreenImagePng(const std::string& path, const ScreenImage& image, std::string& error);

// ---- the window ---------------------------------------------------------------------

struct WindowOptions {
    std::string title = "Fifty Drag";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // tests and benchmarks may draw without showing it
};

// A window with an OpenGL 3.3 core context drawing the scene (3D, then the
// UI on top), polling device input into the runtime's controls and the UI,
// and writing screenshots of the last frame. nullptr (with a log line) when
// no display or no GL 3.3 is available.
std::unique_ptr<Frontend> createWindowFrontend(const WindowOptions& options = {});

}  // namespace fd
