// The math routines against the values their conventions give.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/math.h"

namespace rigview::engine {
namespace {

// Pi at float precision, used for the quarter and half turns below.
constexpr float kPi = 3.14159265f;

// Compares each component against an absolute tolerance.
void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

void expect_near(const Matrix& a, const Matrix& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

TEST(EngineMath, DefaultCameraProjectsAndUnprojects) {
  // The eye sits at z = -20 looking at the origin. Near 1 and far 3000 put the near plane at world
  // z = -19 and the far plane at z = 2980, which the unproject checks trace back.
  const Matrix view = look_at_lh({0, 0, -20}, {0, 0, 0}, {0, 1, 0});
  const Matrix proj = perspective_fov_lh(3.1415f / 4, 600.0f / 800.0f, 1, 3000);
  const Vec3 origin_ndc = transform_coord({0, 0, 0}, view * proj);
  // The origin lies at view depth 20: 3000/2999 × (1 − 1/20) ≈ 0.95032.
  EXPECT_NEAR(origin_ndc.z, 0.95032f, 1e-4f);
  EXPECT_NEAR(transform_coord({0, 0, -19}, view * proj).z, 0, 1e-5f) << "the near plane maps to depth 0";
  const Viewport vp{0, 0, 800, 600, 0, 1};
  // (400, 300) is the centre of the 800×600 viewport; depths 0 and 1 give back points on the near
  // and far planes.
  expect_near(unproject({400, 300, 0}, vp, proj, view, Matrix::identity()), {0, 0, -19}, 1e-3f);
  expect_near(unproject({400, 300, 1}, vp, proj, view, Matrix::identity()), {0, 0, 2980}, 0.5f);
  // +x to the right and +y up on screen.
  const Vec3 right = transform_coord({1, 1, 0}, view * proj);
  EXPECT_GT(right.x, 0);
  EXPECT_GT(right.y, 0);
}

TEST(EngineMath, RotationsAgree) {
  const Vec3 axis{1, 2, 3};
  const float angle = 0.7f;
  // The direct axis rotation and the quaternion route must give the same matrix.
  expect_near(rotation_axis(axis, angle), rotation_quaternion(quaternion_rotation_axis(axis, angle)));
  // About x: m22 = cos, m23 = sin; row vectors, left-handed: y turns towards +z.
  const Matrix rx = rotation_axis({1, 0, 0}, kPi / 2);
  expect_near(transform_normal({0, 1, 0}, rx), {0, 0, 1});
  expect_near(rotation_axis({5, 0, 0}, 0.3f), rotation_axis({1, 0, 0}, 0.3f));  // the axis is normalised
}

TEST(EngineMath, InverseAndProducts) {
  // Rotation, scaling and translation are each invertible, so their product is too.
  const Matrix m = rotation_axis({0, 1, 1}, 0.4f) * scaling(2, 3, 4) * translation(1, -2, 3);
  const auto inv = inverse(m);
  ASSERT_TRUE(inv);
  expect_near(m * *inv, Matrix::identity());
  // A zero scale makes the matrix singular, and inverse returns an empty optional.
  EXPECT_FALSE(inverse(scaling(1, 0, 1)));
  // A x B applies A first.
  expect_near(transform_coord({1, 0, 0}, scaling(2, 2, 2) * translation(1, 0, 0)), {3, 0, 0});
  // Normals ignore translation.
  EXPECT_EQ(transform_normal({1, 2, 3}, translation(5, 5, 5)), (Vec3{1, 2, 3}));
  Matrix projective = Matrix::identity();
  projective.m[3][3] = 2;
  expect_near(transform_coord({2, 4, 6}, projective), {1, 2, 3});  // divided by w
}

TEST(EngineMath, AffineTransformationRotatesAboutTheCentre) {
  const Quaternion q = quaternion_rotation_axis({0, 0, 1}, kPi / 2);
  const Matrix m = affine_transformation(2, {1, 0, 0}, q, {0, 0, 5});
  // The centre stays where it is (scaled first), then everything moves by p.
  expect_near(transform_coord({0.5f, 0, 0}, m), {1, 0, 5});
  expect_near(affine_transformation(1, {}, Quaternion{}, {1, 2, 3}), translation(1, 2, 3));
}

TEST(EngineMath, SlerpAndTriangles) {
  // a is the identity rotation.
  const Quaternion a{}, b = quaternion_rotation_axis({0, 1, 0}, kPi / 2);
  const Quaternion mid = slerp(a, b, 0.5f);
  const Quaternion expected = quaternion_rotation_axis({0, 1, 0}, kPi / 4);
  EXPECT_NEAR(mid.y, expected.y, 1e-5f);
  EXPECT_NEAR(mid.w, expected.w, 1e-5f);
  // The negated b is the same rotation; the y component's size must match the quarter turn either
  // way.
  const Quaternion flipped = slerp(a, {-b.x, -b.y, -b.z, -b.w}, 0.5f);
  EXPECT_NEAR(std::fabs(flipped.y), expected.y, 1e-5f) << "the shorter arc";

  // The ray starts at z = -1 and moves 4 per unit of dist, so it reaches z = 0 at dist 0.25, at u
  // = 0.25 and v = 0.5.
  const auto hit = intersect_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.5f, -1}, {0, 0, 4});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->u, 0.25f);
  EXPECT_FLOAT_EQ(hit->v, 0.5f);
  EXPECT_FLOAT_EQ(hit->dist, 0.25f) << "in units of the unnormalised direction";
  EXPECT_TRUE(intersect_triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.25f, 0.25f, -1}, {0, 0, 1}))
      << "both faces";
  // u + v = 1.6 is greater than 1, so the point lies outside the triangle.
  EXPECT_FALSE(intersect_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.8f, 0.8f, -1}, {0, 0, 1}));
  // The ray starts above the plane and moves away from it.
  EXPECT_FALSE(intersect_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 1}, {0, 0, 1})) << "behind";
}

}  // namespace
}  // namespace rigview::engine
