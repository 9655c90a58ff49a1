// 4x4 matrices for the renderer, column-major as GL takes them.
//
// The game's space is left-handed (x right, y up, z forward). Camera space
// keeps those axes: the view matrix only undoes the camera's position and
// rotation, so a point ahead of the camera has z > 0. The projections map
// that +z to GL's depth range -1..1. GL's normalised device space is itself
// left-handed (x right, y up, z into the screen), so nothing is mirrored on
// the way: a face wound outward (cross(b - a, c - a) out of the solid), seen
// from outside, lands clockwise on the screen and the renderer culls with
// glFrontFace(GL_CW).
#pragma once
#include "engine/math.hpp"

namespace fd::gl {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    // Point with the perspective divide.
    Vec3 project(const Vec3& p) const;
    Vec3 transformPoint(const Vec3& p) const;  // w = 1, no divide
    Vec3 transformDirection(const Vec3& d) const;
};

// Scale, then rotation, then translation.
Mat4 trs(const Vec3& pos, const Quat& rot, const Vec3& scale = {1, 1, 1});
// World to camera space for a camera at `pos` turned by `rot`.
Mat4 viewMatrix(const Vec3& pos, const Quat& rot);
Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ);
Mat4 inverse(const Mat4& a);

// The normal matrix of rotation and scale: rotation * diag(1 / scale),
// as a 3x3 column-major block.
void normalMatrix(const Quat& rot, const Vec3& scale, float out[9]);

}  // namespace fd::gl
