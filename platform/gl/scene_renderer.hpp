// Draws one scene's 3D world into the bound framebuffer: sky, the sun's
// shadow map, lit and unlit meshes, particles, skid marks and the camera's
// screen effects.
#pragma once
#include <GL/glew.h>

#include <string>
#include <vector>

#include "platform/gl/billboard_pass.hpp"
#include "platform/gl/camera_view.hpp"
#include "platform/gl/gpu_cache.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/screen_effects.hpp"
#include "platform/gl/shadow_map.hpp"

namespace fd::gl {

struct FrameStats {
    int drawCalls = 0;
    int shadowDraws = 0;
    bool shadows = false;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(std::string& error);
    // Draws into framebuffer `target` of the given size.
    void render(Scene& scene, GLuint target, int width, int height);
    const FrameStats& stats() const { return stats_; }

private:
    struct Sun {
        bool on = false;
        Vec3 towards{0, 1, 0};
        Vec3 color{};
        Quat rotation;
        bool shadows = false;
        int resolution = 1024;
        float distance = 60;
    };
    Sun findSun(Scene& scene) const;
    void drawSky(const CameraView& v, const RenderSettings& rs, const Sun& sun, float fovY, float aspect, bool orthographic);
    void drawShadows(Scene& scene, const Mat4& lightMatrix, int resolution);
    void drawMeshes(Scene& scene, const CameraView& v, const RenderSettings& rs, const Sun& sun, const Mat4& lightMatrix);

    // Variant of the mesh program: 0 lit, 1 lit with shadows, 2 unlit; +3 textured.
    static constexpr int kVariants = 6;
    void setFrameUniforms(Program& p, const CameraView& v, const RenderSettings& rs, const Sun& sun,
                          const Mat4& lightMatrix, const std::vector<float>& points, int pointCount);
    Program lit_[kVariants];
    Program depth_, sky_;
    GpuCache cache_;
    ShadowMap shadowMap_;
    BillboardPass billboards_;
    ScreenEffects effects_;
    GLuint emptyVao_ = 0;
    FrameStats stats_;
    long long frames_ = 0;
};

}  // namespace fd::gl
