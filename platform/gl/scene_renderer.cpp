/*
 * Draws one frame of a scene into a framebuffer. render picks the camera and the sun, fills the
 * shadow map if the sun casts shadows, then draws meshes, sky and billboards and hands over to the
 * screen effects. The passes share the mesh cache and stats_, whose shadows flag tells the mesh
 * pass whether the map holds this frame's depth. GL state carries over from pass to pass, so each
 * sets what it depends on. init must have succeeded first.
 */
#include "platform/gl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gl/shader_sources.hpp"

namespace fd::gl {
namespace {

void setVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void setColor3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }
void setMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

// A bounding sphere under uneven scale must grow by the largest axis to stay around the mesh:
// scale (1, 3, -2) gives 3. The sign only mirrors.
float maxScale(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

bool drawable(const MeshRenderer& r) {
    return r.enabled() && r.mesh && !r.mesh->vertices.empty() && !r.materials.empty();
}

struct PointLight {
    Vec3 pos;
    float range;
    Vec3 color;
    float distance;
};

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::init(std::string& error) {
    // The index encodes the features: i % 3 picks plain, shadowed or unlit, and 3 more adds the
    // texture, so 4 is shadowed and textured. drawMeshes computes the same number, so the two must
    // change together.
    for (int i = 0; i < kVariants; ++i) {
        std::string defines;
        if (i % 3 == 1) defines += "#define SHADOWS 1\n";
        if (i % 3 == 2) defines += "#define UNLIT 1\n";
        if (i >= 3) defines += "#define TEXTURED 1\n";
        std::string vert = shaders::kLitVertex, frag = shaders::kLitFragment;
        // GLSL accepts no code before #version, so the defines go in after the first line rather
        // than at the very start.
        vert.insert(vert.find('\n') + 1, defines);
        frag.insert(frag.find('\n') + 1, defines);
        if (!lit_[i].build(vert.c_str(), frag.c_str(), error)) return false;
    }
    if (!depth_.build(shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
    if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!billboards_.init(error)) return false;
    if (!effects_.init(error)) return false;
    // A core profile context refuses to draw without a vertex array bound, even when no vertex
    // attributes are read, as for the sky.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

SceneRenderer::Sun SceneRenderer::findSun(Scene& scene) const {
    Sun s;
    const RenderSettings* rs = scene.findSystem<RenderSettings>();
    // The first enabled directional light found becomes the sun, and any further ones are ignored.
    for (Light* l : scene.findComponents<Light>()) {
        if (!l->enabled() || l->type != LightType::Directional) continue;
        s.on = true;
        s.rotation = l->object().rotation().normalized();
        // The light shines along its own +z, and the shaders get the opposite direction, from the
        // surface to the sun.
        s.towards = -(s.rotation * Vec3{0, 0, 1});
        s.color = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
        // A scene without RenderSettings counts as having shadows switched on.
        s.shadows = l->shadows == LightShadows::Soft && (!rs || rs->shadows);
        s.resolution = std::clamp(l->shadowResolution, 256, 4096);
        s.distance = std::max(l->shadowDistance, 5.0f);
        break;
    }
    return s;
}

void SceneRenderer::render(Scene& scene, GLuint target, int width, int height) {
    stats_ = {};
    // Must stay ahead of the passes: drawMeshes keeps pointers to cached meshes until its last
    // draw call.
    if (++frames_ % 300 == 0) cache_.collect();
    RenderSettings& rs = scene.system<RenderSettings>();
    float aspect = float(width) / float(std::max(height, 1));
    Camera* cam = findSceneCamera(scene);
    Camera fallback;
    CameraView v = cam ? cameraView(cam->object().position(), cam->object().rotation(), *cam, aspect)
                       : cameraView({0, 1, -10}, {}, fallback, aspect);
    Sun sun = findSun(scene);

    Mat4 lightMatrix;
    if (sun.on && sun.shadows) {
        Vec3 forward = v.rotation * Vec3{0, 0, 1};
        // The map is centred ahead of the camera rather than on it, so less of it goes to ground
        // behind the view. With a distance of 50 the centre lies 20 ahead and the size passed is
        // 30, which together reach the 50.
        Vec3 focus = v.position + forward * (sun.distance * 0.4f);
        lightMatrix = shadowMatrix(sun.rotation, focus, sun.distance * 0.6f, sun.resolution);
        drawShadows(scene, lightMatrix, sun.resolution);
        stats_.shadows = true;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with writes off the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearColor(rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawMeshes(scene, v, rs, sun, lightMatrix);
    drawSky(v, rs, sun, cam ? cam->fieldOfView : fallback.fieldOfView, aspect, cam && cam->orthographic);
    stats_.drawCalls += billboards_.draw(scene, v);

    Object* camObject = cam ? &cam->object() : nullptr;
    const TunnelVision* tunnel = camObject ? camObject->get<TunnelVision>() : nullptr;
    const MotionBlur* blur = camObject ? camObject->get<MotionBlur>() : nullptr;
    // A disabled effect is passed as null, just like a missing one.
    effects_.apply(emptyVao_, width, height, blur && blur->enabled() ? blur : nullptr,
                   tunnel && tunnel->enabled() ? tunnel : nullptr);
}

void SceneRenderer::drawSky(const CameraView& v, const RenderSettings& rs, const Sun& sun, float fovY, float aspect,
                            bool orthographic) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // only where no mesh was drawn
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.use();
    // Screen corners to view directions: the camera's axes scaled by the
    // half extents of the view (an orthographic camera sees the horizon
    // gradient along its forward only).
    float ty = orthographic ? 0.0f : std::tan(std::clamp(fovY, 1.0f, 179.0f) * kDegToRad * 0.5f);
    Vec3 r = v.rotation * Vec3{ty * aspect, 0, 0}, u = v.rotation * Vec3{0, ty, 0}, f = v.rotation * Vec3{0, 0, 1};
    const float basis[9] = {r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z};
    glUniformMatrix3fv(sky_.uniform("uSkyBasis"), 1, GL_FALSE, basis);
    setColor3(sky_.uniform("uTop"), rs.skyTop);
    setColor3(sky_.uniform("uHorizon"), rs.skyHorizon);
    setColor3(sky_.uniform("uGround"), rs.skyGround);
    // With no sun the direction still gets a unit vector, and the black colour takes away its
    // light.
    setVec3(sky_.uniform("uSunDir"), sun.on ? sun.towards : Vec3{0, -1, 0});
    setVec3(sky_.uniform("uSunColor"), sun.on ? sun.color : Vec3{});
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Puts back the usual depth state for whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::drawShadows(Scene& scene, const Mat4& lightMatrix, int resolution) {
    shadowMap_.begin(resolution);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // planes and thin parts cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that rounding doesn't make lit
    // surfaces shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    GLint loc = depth_.uniform("uLightModel");
    // Culls against the light's volume and not the camera's, since a mesh out of view can still
    // throw its shadow into it.
    const Frustum light(lightMatrix);
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>()) {
        if (!drawable(*r) || !r->castShadows) continue;
        const Object& o = r->object();
        const Mat4 model = trs(o.position(), o.rotation(), o.lossyScale());
        const float scale = maxScale(o.lossyScale());
        const GpuMesh& gm = cache_.mesh(r->mesh);
        bool bound = false;
        for (const auto& cells : gm.slots)
            for (const MeshCell& c : cells) {
                if (!light.sees(model.transformPoint(c.center), c.radius * scale)) continue;
                // The matrix and vertex array are set at the first visible cell, so a mesh wholly
                // outside the light costs no GL calls here.
                if (!bound) {
                    setMat4(loc, lightMatrix * model);
                    glBindVertexArray(gm.vao);
                    bound = true;
                }
                glDrawArrays(GL_TRIANGLES, GLint(c.first), GLsizei(c.count));
                ++stats_.shadowDraws;
            }
    }
    // Left on, the offset would shift the depth of the camera's passes as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::setFrameUniforms(Program& p, const CameraView& v, const RenderSettings& rs, const Sun& sun,
                                     const Mat4& lightMatrix, const std::vector<float>& points, int pointCount) {
    // glUniform calls write to the program in use, and each program holds its own values, so this
    // runs for every variant each frame. Uniforms that a variant lacks resolve to -1 and are
    // skipped by GL.
    p.use();
    setMat4(p.uniform("uViewProj"), v.viewProjection);
    setMat4(p.uniform("uLightMatrix"), lightMatrix);
    setVec3(p.uniform("uSunDir"), sun.on ? sun.towards : Vec3{0, 1, 0});
    setVec3(p.uniform("uSunColor"), sun.on ? sun.color : Vec3{});
    setColor3(p.uniform("uSkyAmbient"), rs.ambient);
    setColor3(p.uniform("uGroundAmbient"), {rs.ambient.r * 0.55f, rs.ambient.g * 0.5f, rs.ambient.b * 0.45f, 1});
    setVec3(p.uniform("uCamPos"), v.position);  // fog depth
    setVec3(p.uniform("uCamForward"), v.rotation * Vec3{0, 0, 1});
    glUniform1i(p.uniform("uFogOn"), rs.fog ? 1 : 0);
    setColor3(p.uniform("uFogColor"), rs.fogColor);
    // The fog is thick by the far clipping plane, so nothing pops out of
    // view there even when the scene's fog reaches further.
    const float fogEnd = std::min(rs.fogEnd, v.farClip);
    // Starts the fog no later than half way to its end, so the pulled-in end can't land before the
    // start. With a far clip of 200 and scene fog from 300 to 500, the end becomes 200 and the
    // start 100.
    const float fogStart = std::min(rs.fogStart, fogEnd * 0.5f);
    glUniform2f(p.uniform("uFogRange"), fogStart, fogEnd);
    // Texture units, not texture names: drawMeshes binds material textures to unit 0 and the
    // shadow map to unit 1.
    glUniform1i(p.uniform("uTex"), 0);
    glUniform1i(p.uniform("uShadowMap"), 1);
    glUniform1i(p.uniform("uPointCount"), pointCount);
    if (pointCount > 0) {
        glUniform4fv(p.uniform("uPointPos"), pointCount, points.data());
        glUniform3fv(p.uniform("uPointColor"), pointCount, points.data() + 16);
    }
}

void SceneRenderer::drawMeshes(Scene& scene, const CameraView& v, const RenderSettings& rs, const Sun& sun,
                               const Mat4& lightMatrix) {
    // Set in full because the shadow pass and the sky both turn culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see platform/gl/matrix.hpp
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, stats_.shadows ? shadowMap_.texture() : 0);
    // Back to unit 0, where draw binds the material textures. Otherwise they would replace the
    // shadow map.
    glActiveTexture(GL_TEXTURE0);

    // The four point lights nearest the camera light the scene: positions
    // and ranges in floats 0..15, colours from 16.
    std::vector<PointLight> found;
    for (Light* l : scene.findComponents<Light>()) {
        if (!l->enabled() || l->type != LightType::Point) continue;
        Vec3 p = l->object().position();
        // The floor keeps the range above 0 for the shader.
        found.push_back({p, std::max(l->range, 0.01f), Vec3{l->color.r, l->color.g, l->color.b} * l->intensity,
                         distance(p, v.position)});
    }
    std::sort(found.begin(), found.end(), [](const PointLight& a, const PointLight& b) { return a.distance < b.distance; });
    int count = int(std::min<size_t>(found.size(), 4));
    std::vector<float> points(28, 0.0f);
    for (int i = 0; i < count; ++i) {
        const PointLight& pl = found[size_t(i)];
        const float pos[4] = {pl.pos.x, pl.pos.y, pl.pos.z, pl.range};
        // The third light, i = 2, fills floats 8 to 11 with position and range, and its colour
        // goes to 22 to 24.
        std::copy(pos, pos + 4, points.begin() + i * 4);
        const float col[3] = {pl.color.x, pl.color.y, pl.color.z};
        std::copy(col, col + 3, points.begin() + 16 + i * 3);
    }
    for (Program& p : lit_) setFrameUniforms(p, v, rs, sun, lightMatrix, points, count);

    struct Item {
        const MeshRenderer* r;
        size_t submesh;
        // Both pointers are kept while later renderers ask the cache for their meshes, so the
        // cache must not move or drop an entry within a frame.
        const GpuMesh* gpu;
        const MeshCell* cell;
        int variant;
        Mat4 model;
        float normal[9];
        float depth;
    };
    const Frustum view(v.viewProjection);
    const Vec3 forward = v.rotation * Vec3{0, 0, 1};
    std::vector<Item> opaque, blended;
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>()) {
        if (!drawable(*r)) continue;
        const Object& o = r->object();
        Vec3 pos = o.position();
        Quat rot = o.rotation();
        Vec3 scale = o.lossyScale();
        const float radiusScale = maxScale(scale);
        const GpuMesh& gm = cache_.mesh(r->mesh);
        Mat4 model = trs(pos, rot, scale);
        float normal[9];
        normalMatrix(rot, scale, normal);
        // Bounded by both counts, so a slot missing on either side is passed over.
        for (size_t s = 0; s < r->mesh->submeshes.size() && s < gm.slots.size(); ++s) {
            const Material* m = r->materialFor(s);
            if (!m || m->color.a <= 0) continue;
            // Unlit wins over shadows, so a textured unlit material gives 2 + 3 = 5 and a textured
            // lit one 4 with shadows or 3 without.
            int variant = (m->shader == "Unlit" ? 2 : stats_.shadows ? 1 : 0) + (m->texture ? 3 : 0);
            for (const MeshCell& c : gm.slots[s]) {
                const Vec3 centre = model.transformPoint(c.center);
                if (c.count == 0 || !view.sees(centre, c.radius * radiusScale)) continue;
                // Depth is measured along the view direction, not as straight distance. It can be
                // negative for a cell whose centre is behind the camera while its sphere reaches
                // into view.
                Item it{r, s, &gm, &c, variant, model, {}, dot(centre - v.position, forward)};
                std::copy(normal, normal + 9, it.normal);
                (m->color.a < 1 ? blended : opaque).push_back(it);
            }
        }
    }
    // Opaque meshes by program, then near to far so hidden pixels fail the
    // depth test before shading; blended ones far to near.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return a.variant != b.variant ? a.variant < b.variant : a.depth < b.depth;
    });
    // Blending depends on the order, so these are not grouped by program even if that means more
    // switches.
    std::sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    // Matches no variant, so the first draw selects its program. setFrameUniforms has left the
    // last variant in use.
    int current = -1;
    auto draw = [&](const Item& it) {
        Program& p = lit_[it.variant];
        if (it.variant != current) {
            p.use();
            current = it.variant;
        }
        // Not null here, since slots without a material never became items.
        const Material* m = it.r->materialFor(it.submesh);
        setMat4(p.uniform("uModel"), it.model);
        glUniformMatrix3fv(p.uniform("uNormalMat"), 1, GL_FALSE, it.normal);
        glUniform4f(p.uniform("uColor"), m->color.r, m->color.g, m->color.b, m->color.a);
        // Without a texture the previous one stays bound, and the material goes to a variant built
        // without TEXTURED.
        if (m->texture) glBindTexture(GL_TEXTURE_2D, cache_.texture(m->texture));
        glBindVertexArray(it.gpu->vao);
        glDrawArrays(GL_TRIANGLES, GLint(it.cell->first), GLsizei(it.cell->count));
        ++stats_.drawCalls;
    };
    for (const Item& it : opaque) draw(it);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against the opaque depth but don't write their own, so
        // one can't hide another drawn after it.
        glDepthMask(GL_FALSE);
        for (const Item& it : blended) draw(it);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace fd::gl
