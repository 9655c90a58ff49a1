/*
 * Matrix arithmetic for the renderer: model, view and projection matrices, their inverse and the
 * matrix for normals. Vectors are columns on the right, so in a product the right-hand matrix acts
 * first. Cameras look along +z, and both projections map the near plane to depth -1 and the far
 * plane to 1, as GL's clip space expects.
 */
#include "platform/gl/matrix.hpp"

#include <cmath>

namespace fd::gl {

// The sum goes into a separate result, so a matrix can be multiplied by itself.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::project(const Vec3& p) const {
    Vec4 c = *this * Vec4{p.x, p.y, p.z, 1};
    float w = std::fabs(c.w) > 1e-12f ? c.w : 1e-12f;
    return {c.x / w, c.y / w, c.z / w};
}

// No divide by w, so this suits matrices that keep w at 1, such as those from trs and viewMatrix.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    Vec4 c = *this * Vec4{p.x, p.y, p.z, 1};
    return {c.x, c.y, c.z};
}

// With w = 0 the translation column drops out; scale still applies, so the result need not be unit
// length.
Vec3 Mat4::transformDirection(const Vec3& d) const {
    Vec4 c = *this * Vec4{d.x, d.y, d.z, 0};
    return {c.x, c.y, c.z};
}

// Scales, then rotates, then moves. Each of the first three columns is where a scaled axis ends
// up: with scale.x = 2, the point (1, 0, 0) lands at rot * (2, 0, 0) + pos.
Mat4 trs(const Vec3& pos, const Quat& rot, const Vec3& scale) {
    Mat4 r;
    Vec3 ax = rot * Vec3{scale.x, 0, 0};
    Vec3 ay = rot * Vec3{0, scale.y, 0};
    Vec3 az = rot * Vec3{0, 0, scale.z};
    const Vec3 cols[4] = {ax, ay, az, pos};
    for (int c = 0; c < 4; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
        r.at(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return r;
}

Mat4 viewMatrix(const Vec3& pos, const Quat& rot) {
    // Inverse of a rigid transform: transpose the rotation, undo the move.
    Quat inv = rot.normalized().conjugate();
    Mat4 r = trs({}, inv);
    // The move is undone in the camera's own axes. An unturned camera at z = 5 gets a translation
    // of -5, so a point at z = 7 lies 2 ahead of it.
    Vec3 t = inv * (-pos);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// The bottom row copies z into w, so the later divide shrinks distant things. With n = 1 and f = 3
// the depth row is 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. A field of view
// of 90 degrees makes t 1. The planes must differ and aspect must not be 0.
Mat4 perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

// Takes half the width and half the height: with hw = 10, x = 10 lands on the edge at 1. Depth is
// linear here: n = 1 and f = 3 give 1 and -2, so z = 2 maps to 0.
Mat4 orthographic(float hw, float hh, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 1 / hw;
    r.at(1, 1) = 1 / hh;
    r.at(2, 2) = 2 / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// Works for any invertible matrix: the cofactors are arranged as the adjugate, then divided by the
// determinant, which reuses four of them.
Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    // A matrix too close to singular gives a default Mat4 instead of huge or infinite numbers. The
    // limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Normals need the inverse scale to stay perpendicular to a stretched surface: with scale (2, 1,
// 1) and no rotation, (1, 1, 0) becomes (0.5, 1, 0). Lengths change, so the result has to be
// normalised afterwards. The nine floats are written column by column.
void normalMatrix(const Quat& rot, const Vec3& scale, float out[9]) {
    // A flattened axis gives a zero column instead of a division by zero.
    auto safe = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
    Vec3 cols[3] = {rot * Vec3{safe(scale.x), 0, 0}, rot * Vec3{0, safe(scale.y), 0}, rot * Vec3{0, 0, safe(scale.z)}};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

}  // namespace fd::gl
