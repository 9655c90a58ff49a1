#include "engine/math.hpp"

#include <algorithm>

namespace fd {

Quat Quat::axisAngle(const Vec3& axis, float degrees) {
    Vec3 n = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
// axisAngle about an axis of unit length, which normalizing leaves as it is.
// The sine and cosine of a zero half angle are known: sin(+-0) is that very
// zero and cos(+-0) is 1, the same bits without the calls (most turns have
// one or two zero angles: a wheel's spin, a camera's pitch and yaw).
Quat unitAxisAngle(const Vec3& n, float degrees) {
    float h = degrees * kDegToRad * 0.5f;
    float s = h == 0 ? h : std::sin(h);
    float c = h == 0 ? 1.0f : std::cos(h);
    return {n.x * s, n.y * s, n.z * s, c};
}
}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // z is applied first, then x, then y: q = qy * qx * qz.
    return unitAxisAngle({0, 1, 0}, yDeg) * unitAxisAngle({1, 0, 0}, xDeg) * unitAxisAngle({0, 0, 1}, zDeg);
}

Quat Quat::inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return {};
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-12f) return {};
    return {x / n, y / n, z / n, w / n};
}

float wrapDegrees(float d) {
    // Within a turn either way fmod gives d itself.
    float r = d > -360.0f && d < 360.0f ? d : std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

namespace {
// The terms of the rotation matrix of q = Ry * Rx * Rz the angles are read
// from (m12 = -sin(x)); near a quarter turn about x the yaw is read from
// other terms and the roll is 0.
struct EulerTerms {
    float m02, m22, m10, m11, m00, m20, sx;
    bool steep;
};
EulerTerms eulerTerms(const Quat& rotation) {
    Quat q = rotation.normalized();
    EulerTerms t;
    t.m02 = 2 * (q.x * q.z + q.w * q.y);
    t.m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    t.m10 = 2 * (q.x * q.y + q.w * q.z);
    t.m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    t.m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    t.m20 = 2 * (q.x * q.z - q.w * q.y);
    t.sx = std::clamp(-m12, -1.0f, 1.0f);
    t.steep = std::fabs(t.sx) > 0.99999f;
    return t;
}
float yawOf(const EulerTerms& t) { return t.steep ? std::atan2(-t.m20, t.m00) : std::atan2(t.m02, t.m22); }
float rollOf(const EulerTerms& t) { return t.steep ? 0.0f : std::atan2(t.m10, t.m11); }
}  // namespace

Vec3 Quat::eulerAngles() const {
    const EulerTerms t = eulerTerms(*this);
    const float ex = std::asin(t.sx), ey = yawOf(t), ez = rollOf(t);
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

float Quat::eulerYaw() const { return wrapDegrees(yawOf(eulerTerms(*this)) * kRadToDeg); }
float Quat::eulerRoll() const { return wrapDegrees(rollOf(eulerTerms(*this)) * kRadToDeg); }

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.length() < 1e-6f) return {};
    Vec3 r = cross(up, f);
    if (r.length() < 1e-6f) r = cross(Vec3{0, 0, 1}, f);
    if (r.length() < 1e-6f) r = Vec3{1, 0, 0};
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float angleBetween(const Quat& a, const Quat& b) {
    Quat d = a.inverse() * b;
    float w = std::clamp(std::fabs(d.normalized().w), 0.0f, 1.0f);
    return 2.0f * std::acos(w) * kRadToDeg;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quat bb = b;
    if (c < 0) {
        c = -c;
        bb = {-b.x, -b.y, -b.z, -b.w};
    }
    if (c > 0.9995f) {
        Quat r{a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t, a.w + (bb.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(c);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}.normalized();
}

}  // namespace fd
