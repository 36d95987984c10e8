#pragma once
// Vector, quaternion and matrix routines, each the same computation as its D3DX namesake.
#include <optional>

#include "engine/math/types.h"

namespace rigview::engine {

// The small routines the rasterizer calls per vertex are inline.
inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b);
float length(Vec3 v);
Vec3 normalize(Vec3 v);  // the zero vector stays zero

Matrix operator*(const Matrix& a, const Matrix& b);
// General 4x4 inverse; none when the matrix is singular.
std::optional<Matrix> inverse(const Matrix& m);
Matrix transpose(const Matrix& m);

Matrix look_at_lh(Vec3 eye, Vec3 at, Vec3 up);
Matrix perspective_fov_lh(float fov_y, float aspect, float z_near, float z_far);
// Rotation by `angle` radians about `axis` (normalised first), clockwise looking towards the origin.
Matrix rotation_axis(Vec3 axis, float angle);
Matrix rotation_quaternion(Quaternion q);
Matrix scaling(float sx, float sy, float sz);
Matrix translation(float x, float y, float z);
// S x T(-c) x R(q) x T(c) x T(p): uniform scale, rotation about a centre, then translation.
Matrix affine_transformation(float scale, Vec3 center, Quaternion rotation, Vec3 position);

Quaternion quaternion_rotation_axis(Vec3 axis, float angle);
Quaternion normalize(Quaternion q);
// Spherical interpolation along the shorter arc; linear when the two are nearly equal.
Quaternion slerp(Quaternion a, Quaternion b, float t);

// (x, y, z, 1) x M, then x, y, z divided by w.
Vec3 transform_coord(Vec3 v, const Matrix& m);
inline Vec4 transform(Vec4 v, const Matrix& m) {
  Vec4 r;
  r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  return r;
}
// (x, y, z) x the upper 3x3 of M.
inline Vec3 transform_normal(Vec3 v, const Matrix& m) {
  const Vec4 r = transform({v.x, v.y, v.z, 0}, m);
  return {r.x, r.y, r.z};
}
// A screen point (pixels, depth 0..1) back to object space through viewport, P, V and W.
Vec3 unproject(Vec3 screen, const Viewport& viewport, const Matrix& projection, const Matrix& view,
               const Matrix& world);

// Ray-triangle test (both faces): the hit point is v0 + u(v1 - v0) + v(v2 - v0) = origin + dist x dir.
struct TriangleHit {
  float u, v, dist;
};
std::optional<TriangleHit> intersect_triangle(Vec3 v0, Vec3 v1, Vec3 v2, Vec3 origin, Vec3 dir);

}  // namespace rigview::engine
