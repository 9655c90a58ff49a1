// The game's left-handed space seen through the GL camera: known points
// land where they should, nothing is mirrored, and outward faces land
// clockwise on the screen (the renderer culls with glFrontFace(GL_CW)).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/camera_view.hpp"
#include "platform/gl/matrix.hpp"
#include "platform/gl/shadow_map.hpp"

namespace fd::gl {
namespace {

float screenArea(const Mat4& vp, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 pa = vp.project(a), pb = vp.project(b), pc = vp.project(c);
    return (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);  // > 0: counter-clockwise
}

TEST(RenderCamera, PerspectiveMapsKnownPoints) {
    Camera cam;
    cam.fieldOfView = 90;
    cam.nearClipPlane = 1;
    cam.farClipPlane = 100;
    CameraView v = cameraView({0, 0, 0}, {}, cam, 2.0f);
    struct Case {
        Vec3 world;
        Vec3 ndc;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, -1}},     // centre of the near plane
        {{0, 0, 100}, {0, 0, 1}},    // centre of the far plane
        {{0, 10, 10}, {0, 1, 0}},    // top edge at 45 degrees up
        {{20, 0, 10}, {1, 0, 0}},    // right edge: twice as wide as high
        {{-20, -10, 10}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        Vec3 p = v.viewProjection.project(c.world);
        EXPECT_NEAR(p.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(p.y, c.ndc.y, 1e-4f);
        if (c.ndc.z != 0) {
            EXPECT_NEAR(p.z, c.ndc.z, 1e-4f);
        }
    }
    // Depth grows with distance.
    EXPECT_LT(v.viewProjection.project({0, 0, 5}).z, v.viewProjection.project({0, 0, 50}).z);
}

TEST(RenderCamera, TurnedAndMovedCameraSeesTheTargetAtTheCentre) {
    Camera cam;
    Vec3 eye{3, 2, -4}, target{-1, 0.5f, 6};
    CameraView v = cameraView(eye, Quat::lookRotation(target - eye), cam, 16.0f / 9.0f);
    Vec3 p = v.viewProjection.project(target);
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_GT(p.z, -1);
    EXPECT_LT(p.z, 1);
    // The camera's right (+x) is the screen's right, its up the screen's up.
    Quat r = Quat::lookRotation(target - eye);
    EXPECT_GT(v.viewProjection.project(target + r * Vec3{1, 0, 0}).x, 0.01f);
    EXPECT_GT(v.viewProjection.project(target + r * Vec3{0, 1, 0}).y, 0.01f);
}

TEST(RenderCamera, YawedCameraLooksAlongItsForward) {
    // Turned 90 degrees about y, the camera looks along +x; +z is on its left.
    Camera cam;
    CameraView v = cameraView({}, Quat::euler(0, 90, 0), cam, 1);
    Vec3 ahead = v.viewProjection.project({10, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_LT(ahead.z, 1);
    EXPECT_LT(v.viewProjection.project({10, 0, 2}).x, 0);
    EXPECT_GT(v.viewProjection.project({10, 0, -2}).x, 0);
}

TEST(RenderCamera, OutwardFacesLandClockwise) {
    // A triangle of the box face pointing at the camera, wound outward.
    Mesh box = makeBox({1, 1, 1});
    Camera cam;
    CameraView v = cameraView({0.3f, 0.4f, -5}, {}, cam, 1);
    int front = 0, back = 0;
    for (size_t t = 0; t + 2 < box.vertices.size(); t += 3) {
        const MeshVertex* tri = &box.vertices[t];
        float area = screenArea(v.viewProjection, tri[0].position, tri[1].position, tri[2].position);
        Vec3 toEye = Vec3{0.3f, 0.4f, -5} - tri[0].position;
        bool facing = dot(tri[0].normal, toEye) > 0;
        if (facing) {
            EXPECT_LT(area, 0) << "a face turned to the camera must be clockwise";
            ++front;
        } else if (std::fabs(dot(tri[0].normal, toEye)) > 1e-3f) {
            EXPECT_GT(area, 0);
            ++back;
        }
    }
    EXPECT_GT(front, 0);
    EXPECT_GT(back, 0);
}

TEST(RenderCamera, OrthographicKeepsSizeWithDistance) {
    Camera cam;
    cam.orthographic = true;
    cam.orthographicSize = 5;
    CameraView v = cameraView({}, {}, cam, 2);
    Vec3 near = v.viewProjection.project({10, 5, 2});
    Vec3 far = v.viewProjection.project({10, 5, 200});
    EXPECT_NEAR(near.x, 1, 1e-4f);
    EXPECT_NEAR(near.y, 1, 1e-4f);
    EXPECT_NEAR(far.x, near.x, 1e-4f);
    EXPECT_GT(far.z, near.z);
}

TEST(RenderCamera, ModelMatrixScalesTurnsThenMoves) {
    Mat4 m = trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 1, 1});
    Vec3 p = m.transformPoint({1, 0, 0});  // scaled to 2, turned to -z, moved
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 1, 1e-5f);
    Mat4 round = inverse(m) * m;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(round.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f);
}

TEST(RenderCamera, ShadowBoxHoldsItsFocusAndSnapsToTexels) {
    Quat sun = Quat::euler(50, -30, 0);
    Vec3 focus{12.3f, 0, 40.7f};
    Mat4 m = shadowMatrix(sun, focus, 20, 1024);
    Vec3 c = m.project(focus);
    EXPECT_LT(std::fabs(c.x), 0.01f);
    EXPECT_LT(std::fabs(c.y), 0.01f);
    EXPECT_GT(c.z, -1);
    EXPECT_LT(c.z, 1);
    // A point 15 m up-sun casts from inside the box.
    Vec3 caster = m.project(focus - (sun * Vec3{0, 0, 1}) * 15);
    EXPECT_GT(caster.z, -1);
    EXPECT_LT(caster.z, c.z);
    // The box moves in whole texels only: a small move of the focus shifts
    // a fixed point on the map by nothing or by whole texels.
    const float texel = 2.0f / 1024;
    Vec3 q{3, 1, 45};
    for (float dx : {0.001f, 0.013f, 0.05f, 0.31f}) {
        Mat4 moved = shadowMatrix(sun, focus + Vec3{dx, 0, 0}, 20, 1024);
        for (int axis = 0; axis < 2; ++axis) {
            Vec3 a = m.project(q), b = moved.project(q);
            float k = ((axis == 0) ? (a.x - b.x) : (a.y - b.y)) / texel;
            EXPECT_NEAR(k, std::round(k), 0.02f) << "focus moved by " << dx;
        }
    }
}

}  // namespace
}  // namespace fd::gl
