/*
 * Implements the row-vector routines declared in math.h. Matrices compose left to right, so each
 * builder puts its terms where a row vector multiplied on the left picks them up; translation, for
 * example, goes in row 3. The view, projection and rotation builders feed the device, while
 * unproject and intersect_triangle together turn a screen point into a ray and test it against
 * faces.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rigview::engine {

Matrix Matrix::identity() {
  Matrix r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 v) {
  return std::sqrt(dot(v, v));
}
Vec3 normalize(Vec3 v) {
  const float l = length(v);
  return l > 0 ? v * (1.0f / l) : Vec3{};
}

// Entry (i, j) is row i of a dotted with column j of b, so v x (a x b) applies a first:
// translation(1, 0, 0) x scaling(2, 2, 2) leaves 2 in m[3][0], because the offset is scaled too.
Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Matrix transpose(const Matrix& a) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
  return r;
}

// The augmented block [a | I] is reduced to [I | a^-1]; a pivot below 1e-12 means the matrix is
// treated as singular.
std::optional<Matrix> inverse(const Matrix& a) {
  // Gauss-Jordan elimination with partial pivoting, in double for stability.
  double w[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 8; ++j) w[i][j] = j < 4 ? a.m[i][j] : (j - 4 == i ? 1.0 : 0.0);
  for (int c = 0; c < 4; ++c) {
    // The largest remaining entry in column c becomes the pivot, so the division below is never by
    // a needlessly small value.
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(w[r][c]) > std::fabs(w[pivot][c])) pivot = r;
    if (std::fabs(w[pivot][c]) < 1e-12) return std::nullopt;
    if (pivot != c)
      for (int j = 0; j < 8; ++j) std::swap(w[c][j], w[pivot][j]);
    const double d = w[c][c];
    for (int j = 0; j < 8; ++j) w[c][j] /= d;
    // Every other row is cleared, above as well as below, so no back substitution is needed
    // afterwards.
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = w[r][c];
      for (int j = 0; j < 8; ++j) w[r][j] -= f * w[c][j];
    }
  }
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(w[i][j + 4]);
  return r;
}

// The camera axes go into the columns, so this is the inverse of the camera's rotation, and row 3
// moves eye to the origin. When up is parallel to at - eye, the cross product is zero and
// normalize turns x and y into zero vectors.
Matrix look_at_lh(Vec3 eye, Vec3 at, Vec3 up) {
  const Vec3 z = normalize(at - eye);
  const Vec3 x = normalize(cross(up, z));
  const Vec3 y = cross(z, x);
  Matrix r = Matrix::identity();
  r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
  r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
  r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
  r.m[3][0] = -dot(x, eye), r.m[3][1] = -dot(y, eye), r.m[3][2] = -dot(z, eye);
  return r;
}

// r starts as all zeros; m[2][3] = 1 copies z into w for the divide. With zn = 1 and zf = 3, z' =
// 1.5z - 1.5, so z = 1 gives 0/1 = 0 and z = 3 gives 3/3 = 1.
Matrix perspective_fov_lh(float fov_y, float aspect, float zn, float zf) {
  const float y_scale = 1.0f / std::tan(fov_y / 2);
  Matrix r;
  r.m[0][0] = y_scale / aspect;
  r.m[1][1] = y_scale;
  r.m[2][2] = zf / (zf - zn);
  r.m[2][3] = 1;
  r.m[3][2] = -zn * zf / (zf - zn);
  return r;
}

// Row k is the image of axis k. For axis (0, 0, 1) and angle pi/2, row 0 becomes (0, 1, 0), so the
// x axis turns onto y.
Matrix rotation_axis(Vec3 axis, float angle) {
  const Vec3 n = normalize(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  Matrix r = Matrix::identity();
  r.m[0][0] = t * n.x * n.x + c, r.m[0][1] = t * n.x * n.y + s * n.z, r.m[0][2] = t * n.x * n.z - s * n.y;
  r.m[1][0] = t * n.x * n.y - s * n.z, r.m[1][1] = t * n.y * n.y + c, r.m[1][2] = t * n.y * n.z + s * n.x;
  r.m[2][0] = t * n.x * n.z + s * n.y, r.m[2][1] = t * n.y * n.z - s * n.x, r.m[2][2] = t * n.z * n.z + c;
  return r;
}

// The formula is a pure rotation only for a unit quaternion.
Matrix rotation_quaternion(Quaternion q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix r = Matrix::identity();
  r.m[0][0] = 1 - 2 * (y * y + z * z), r.m[0][1] = 2 * (x * y + z * w), r.m[0][2] = 2 * (x * z - y * w);
  r.m[1][0] = 2 * (x * y - z * w), r.m[1][1] = 1 - 2 * (x * x + z * z), r.m[1][2] = 2 * (y * z + x * w);
  r.m[2][0] = 2 * (x * z + y * w), r.m[2][1] = 2 * (y * z - x * w), r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix scaling(float sx, float sy, float sz) {
  Matrix r = Matrix::identity();
  r.m[0][0] = sx, r.m[1][1] = sy, r.m[2][2] = sz;
  return r;
}

Matrix translation(float x, float y, float z) {
  Matrix r = Matrix::identity();
  r.m[3][0] = x, r.m[3][1] = y, r.m[3][2] = z;
  return r;
}

// Read left to right: scale, move c to the origin, rotate, move back, then translate by p.
Matrix affine_transformation(float s, Vec3 c, Quaternion q, Vec3 p) {
  return scaling(s, s, s) * translation(-c.x, -c.y, -c.z) * rotation_quaternion(q) *
         translation(c.x, c.y, c.z) * translation(p.x, p.y, p.z);
}

Quaternion quaternion_rotation_axis(Vec3 axis, float angle) {
  const Vec3 n = normalize(axis);
  const float s = std::sin(angle / 2);
  return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2)};
}

Quaternion normalize(Quaternion q) {
  const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (l == 0) return q;
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quaternion slerp(Quaternion a, Quaternion b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b makes the path take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1 - t, wb = t;
  // Near d = 1, sin(theta) is close to zero, so the linear weights are kept. min guards acos
  // against d rounding above 1. The result is not renormalised.
  if (1 - d > 1e-6f) {
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// For an affine matrix w stays 1; for a projection this division is the perspective divide.
Vec3 transform_coord(Vec3 v, const Matrix& m) {
  const Vec4 r = transform({v.x, v.y, v.z, 1}, m);
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vec3 unproject(Vec3 s, const Viewport& vp, const Matrix& projection, const Matrix& view,
               const Matrix& world) {
  const Matrix wvp = world * view * projection;
  const Matrix inv = inverse(wvp).value_or(Matrix::zero());
  // Pixels map to -1..1 with y flipped, because screen y grows downward. With vp.x = 0 and width
  // 640, s.x = 320 gives 0. Depth min_z..max_z maps to 0..1.
  const Vec4 ndc{2 * (s.x - static_cast<float>(vp.x)) / static_cast<float>(vp.width) - 1,
                 1 - 2 * (s.y - static_cast<float>(vp.y)) / static_cast<float>(vp.height),
                 (s.z - vp.min_z) / (vp.max_z - vp.min_z), 1};
  const Vec4 r = transform(ndc, inv);
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

std::optional<TriangleHit> intersect_triangle(Vec3 v0, Vec3 v1, Vec3 v2, Vec3 origin, Vec3 dir) {
  // Moller-Trumbore: u, v are the weights of v1 and v2, dist the ray parameter in units of dir.
  const Vec3 e1 = v1 - v0, e2 = v2 - v0;
  const Vec3 p = cross(dir, e2);
  const float det = dot(e1, p);
  // A determinant near zero means the ray is parallel to the plane. Only its magnitude is tested,
  // so both windings hit.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  const float inv = 1 / det;
  const Vec3 t = origin - v0;
  const float u = dot(t, p) * inv;
  // u or v below 0, or u + v above 1, lies outside the triangle.
  if (u < 0 || u > 1) return std::nullopt;
  const Vec3 q = cross(t, e1);
  const float v = dot(dir, q) * inv;
  if (v < 0 || u + v > 1) return std::nullopt;
  const float dist = dot(e2, q) * inv;
  // A negative dist is behind the origin.
  if (dist < 0) return std::nullopt;
  return TriangleHit{u, v, dist};
}

}  // namespace rigview::engine
