/*
 * Turns one file's frames into DirectX .x text. For each frame, the primitives of its part go into
 * one MeshBuild: boxes through add_box, cylinders and profiles through add_lathe. Both place their
 * local points with Placement and lay faces through polygon or MeshBuild::triangle, which winds
 * every triangle the same way relative to its outward direction. The frame is then printed as its
 * transform matrix followed by the mesh's vertices, faces, shared normals, texture coordinates and
 * a material list whose subset numbers follow the order in which materials were first used. Every
 * number goes through f, so the text stays short and normal sharing compares rounded values.
 */
#include "xwriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace rigview::modelgen {
namespace {

struct V3 {
  float x, y, z;
};
V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// One corner as written: its position and texture coordinate land at the same index in the vertex
// and texture lists. Polygons and lathe band quads push their own corners, so no vertex is shared
// between faces and a box's edges stay sharp.
struct Vertex {
  V3 p, n;
  float u, v;
};

V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
V3 normalised(V3 a) {
  const float l = std::sqrt(dot(a, a));
  // A zero-length vector comes back as it is instead of being divided by zero.
  return l > 0 ? a * (1 / l) : a;
}

// One frame's mesh under construction. Triangles index vertices, and subset holds one material
// index per triangle, so the two grow together and are written as the face list and the material
// list's face entries.
struct MeshBuild {
  std::vector<Vertex> vertices;
  std::vector<std::array<unsigned, 3>> triangles;
  std::vector<unsigned> subset;  // per triangle
  std::vector<std::string> materials;

  // A linear search means a material used by several primitives gets one index. New names are
  // appended, so indices follow first use: the first material is 0 and the next new one is 1.
  unsigned material_index(const std::string& m) {
    for (unsigned i = 0; i < materials.size(); ++i)
      if (materials[i] == m) return i;
    materials.push_back(m);
    return static_cast<unsigned>(materials.size() - 1);
  }
  // A triangle facing along `outward`: its corners are ordered clockwise as seen from outside, the
  // front face of the fixed-function pipeline.
  void triangle(unsigned a, unsigned b, unsigned c, V3 outward, unsigned s) {
    // If the edge cross product points against outward, swapping b and c reverses the winding.
    // Example: a=(0,0,0), b=(1,0,0), c=(0,1,0) give cross (0,0,1); with outward (0,0,-1) the dot
    // is -1, so the triangle is stored as a, c, b. A zero dot keeps the given order.
    if (dot(cross(vertices[b].p - vertices[a].p, vertices[c].p - vertices[a].p), outward) < 0)
      std::swap(b, c);
    triangles.push_back({a, b, c});
    subset.push_back(s);
  }
};

// Places a primitive's own coordinates (centred on the origin) in the part: stretched, turned, moved.
struct Placement {
  V3 centre;
  float scale[3];
  char axis;
  float c, s;
  // Degrees are turned into radians once and cos and sin are kept, since turn runs for every point
  // and normal.
  explicit Placement(const Primitive& p)
      : centre{p.cx, p.cy, p.cz},
        scale{p.scale[0], p.scale[1], p.scale[2]},
        axis(p.rot_axis),
        c(std::cos(p.rot_degrees * 3.14159265f / 180)),
        s(std::sin(p.rot_degrees * 3.14159265f / 180)) {}
  // Row-vector rotation, as the engine's rotation about an axis.
  V3 turn(V3 v) const {
    if (axis == 'x') return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
    if (axis == 'y') return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
    if (axis == 'z') return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
    // Any other axis letter means no rotation.
    return v;
  }
  // Order matters: the point is stretched in local axes first, then rotated, then moved to the
  // centre.
  V3 point(V3 v) const { return turn({v.x * scale[0], v.y * scale[1], v.z * scale[2]}) + centre; }
  // Normals are divided by the scale, not multiplied, so they stay perpendicular to a stretched
  // surface. Scale (2,1,1) turns normal (1,1,0) into (0.5,1,0) before normalising, tilting it away
  // from the stretched axis.
  V3 normal(V3 n) const { return normalised(turn({n.x / scale[0], n.y / scale[1], n.z / scale[2]})); }
};

// The texture axes of a flat face seen from outside: right and up as a reader holding it would see
// them (up is +y on walls, away from the viewer (+z) on tops and bottoms), so labels are never mirrored.
void face_axes(V3 n, V3& right, V3& up) {
  // A near-vertical normal (|y| above 0.9) cannot use +y as up, because the cross product would
  // nearly vanish, so +z is taken instead.
  up = std::fabs(n.y) > 0.9f ? V3{0, 0, 1} : V3{0, 1, 0};
  right = normalised(cross(n, up));
  // Recomputing up from right and n makes both perpendicular to n. Example: n=(0,0,-1) gives right
  // (1,0,0) and up (0,1,0).
  up = cross(right, n);
}

// A flat polygon (convex, corners in order) with texture coordinates by size: `tile` repeats per unit,
// or 0 to stretch the texture once over the polygon.
void polygon(MeshBuild& m, const std::vector<V3>& pts, V3 n, unsigned s, float tile) {
  V3 right, up;
  face_axes(n, right, up);
  const auto base = static_cast<unsigned>(m.vertices.size());
  float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
  for (const V3& p : pts) {
    // v is negated because texture v grows downward while up points up. The bounds are kept for
    // the stretch case below.
    const float u = dot(p, right), v = -dot(p, up);
    u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    m.vertices.push_back({p, n, u, v});
  }
  for (std::size_t i = base; i < m.vertices.size(); ++i) {
    Vertex& v = m.vertices[i];
    // With tile 2, a one-unit face spans two repeats. With tile 0, the corners' extents map to
    // 0..1, and a face of zero extent in one direction gets 0 there.
    if (tile > 0) {
      v.u *= tile, v.v *= tile;
    } else {
      v.u = u1 > u0 ? (v.u - u0) / (u1 - u0) : 0;
      v.v = v1 > v0 ? (v.v - v0) / (v1 - v0) : 0;
    }
  }
  // Triangles fan out from the first corner: n corners give n-2 triangles, which is why the
  // polygon must be convex. Fewer than three corners add none.
  for (unsigned i = 2; i < pts.size(); ++i) m.triangle(base, base + i - 1, base + i, n, s);
}

// A box, its twelve edges cut at 45 degrees by `bevel` (0: a plain box), so edges catch the light.
void add_box(MeshBuild& m, const Primitive& p, unsigned s, float tile) {
  const Placement at(p);
  const float h[3] = {p.sx / 2, p.sy / 2, p.sz / 2};
  const float b = p.bevel;
  auto vec = [](int axis, float value) {
    V3 v{0, 0, 0};
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
  };
  auto emit = [&](std::vector<V3> pts, V3 n) {
    for (V3& q : pts) q = at.point(q);
    polygon(m, pts, at.normal(n), s, tile);
  };
  // Six faces, one per axis and sign. u and v are the other two axes in cyclic order, and each
  // face is shrunk by the bevel on both, leaving room for the strips and corners. Example: size 2
  // with bevel 0.1 gives face corners at ±0.9.
  for (int a = 0; a < 3; ++a)
    for (float sign : {-1.f, 1.f}) {
      const int u = (a + 1) % 3, v = (a + 2) % 3;
      const V3 c = vec(a, sign * h[a]);
      const float hu = h[u] - b, hv = h[v] - b;
      emit({c + vec(u, -hu) + vec(v, -hv), c + vec(u, hu) + vec(v, -hv), c + vec(u, hu) + vec(v, hv),
            c + vec(u, -hu) + vec(v, hv)},
           vec(a, sign));
    }
  // Without a bevel the six faces already meet, so no strips or corners are added.
  if (b <= 0) return;
  for (int a = 0; a < 3; ++a) {
    const int u = (a + 1) % 3, v = (a + 2) % 3;  // the edge runs along a, between faces u and v
    for (float su : {-1.f, 1.f})
      for (float sv : {-1.f, 1.f}) {
        const float ha = h[a] - b;
        // pu lies on face u's plane at face v's inset edge, and pv the other way round. The strip
        // between them gets the diagonal normal of the two faces.
        const V3 pu = vec(u, su * h[u]) + vec(v, sv * (h[v] - b));
        const V3 pv = vec(u, su * (h[u] - b)) + vec(v, sv * h[v]);
        emit({pu + vec(a, -ha), pu + vec(a, ha), pv + vec(a, ha), pv + vec(a, -ha)},
             normalised(vec(u, su) + vec(v, sv)));
      }
  }
  // Each of the eight corners is cut by a triangle joining the ends of its three strips, facing
  // along the corner's diagonal: 6 faces, 12 strips and 8 corners in all.
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) {
        const V3 k{sx * h[0], sy * h[1], sz * h[2]};
        emit({{k.x, k.y - sy * b, k.z - sz * b},
              {k.x - sx * b, k.y, k.z - sz * b},
              {k.x - sx * b, k.y - sy * b, k.z}},
             normalised({sx, sy, sz}));
      }
}

// A turned shape: the profile's (radius, height) points swept about the axis, with flat caps where the
// profile ends off the axis. A cylinder is the profile (r, -l/2), (r, l/2).
void add_lathe(MeshBuild& m, const Primitive& p, const std::vector<std::pair<float, float>>& profile,
               unsigned s, float tile) {
  const Placement at(p);
  // along is the turning axis (y unless the primitive's axis is x or z). a and b span the plane
  // around it, and radial builds unit directions in that plane.
  V3 along{0, 1, 0}, a{0, 0, 1}, b{1, 0, 0};
  if (p.axis == 'x') along = {1, 0, 0}, a = {0, 1, 0}, b = {0, 0, 1};
  if (p.axis == 'z') along = {0, 0, 1}, a = {1, 0, 0}, b = {0, 1, 0};
  const int n = p.segments;
  auto radial = [&](int i) {
    const float t = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    return a * std::cos(t) + b * std::sin(t);
  };
  // Total path length of the profile, so v runs from 0 at the first point to 1 at the last.
  float length = 0;
  for (std::size_t k = 1; k < profile.size(); ++k)
    length += std::hypot(profile[k].first - profile[k - 1].first, profile[k].second - profile[k - 1].second);
  float run = 0;
  for (std::size_t k = 1; k < profile.size(); ++k) {
    const auto [r0, h0] = profile[k - 1];
    const auto [r1, h1] = profile[k];
    const float seg = std::hypot(r1 - r0, h1 - h0);
    // A repeated point adds nothing and would divide by zero below. Since a band is built only
    // when seg > 0, length is never zero where it is divided.
    if (seg <= 0) continue;
    // Outward normal of the band in (radial, along) terms.
    const float nr = (h1 - h0) / seg, na = -(r1 - r0) / seg;
    // Profiles running toward lower heights get their normals flipped so they stay outward.
    // Example: the cylinder profile (r, -l/2), (r, l/2) gives nr = 1, na = 0 and flip 1, a normal
    // pointing straight out from the axis.
    const float flip = profile.back().second < profile.front().second ? -1.f : 1.f;
    for (int i = 0; i < n; ++i) {
      // For the last segment d1 is radial(n), the same direction as radial(0), but its u is 1, so
      // the texture seam gets its own vertices.
      const V3 d0 = radial(i), d1 = radial(i + 1);
      const V3 q[4] = {d0 * r0 + along * h0, d1 * r0 + along * h0, d1 * r1 + along * h1,
                       d0 * r1 + along * h1};
      const V3 nn[4] = {d0 * (nr * flip) + along * (na * flip), d1 * (nr * flip) + along * (na * flip),
                        d1 * (nr * flip) + along * (na * flip), d0 * (nr * flip) + along * (na * flip)};
      const auto base = static_cast<unsigned>(m.vertices.size());
      const float us[4] = {
          static_cast<float>(i) / static_cast<float>(n), static_cast<float>(i + 1) / static_cast<float>(n),
          static_cast<float>(i + 1) / static_cast<float>(n), static_cast<float>(i) / static_cast<float>(n)};
      const float vs[4] = {run / length, run / length, (run + seg) / length, (run + seg) / length};
      for (int c = 0; c < 4; ++c) {
        const V3 pos = at.point(q[c]);
        float u = us[c], v = vs[c];
        // When tiling, u is scaled by the circumference at the band's larger radius and v by the
        // profile length, so the texture repeats per unit as it does on flat faces.
        if (tile > 0) u *= 2 * 3.14159265f * std::max(r0, r1) * tile, v *= length * tile;
        m.vertices.push_back({pos, at.normal(nn[c]), u, v});
      }
      const V3 mid = at.normal((nn[0] + nn[1]) * 0.5f);
      // A corner on the axis (radius 0) collapses one of the quad's triangles to a line, so that
      // triangle is left out. The averaged normal only steers the winding.
      if (r0 > 0) m.triangle(base, base + 1, base + 2, mid, s);
      if (r1 > 0) m.triangle(base, base + 2, base + 3, mid, s);
    }
    run += seg;
  }
  // A closed profile (a ring's cross-section) has no caps.
  if (profile.front() == profile.back()) return;
  for (const auto& [r, h, dir] : {std::tuple{profile.front().first, profile.front().second, -1.f},
                                  std::tuple{profile.back().first, profile.back().second, 1.f}}) {
    // An end on the axis is already closed by the bands.
    if (r <= 0) continue;
    // dir makes the first end face backwards and the last forwards along the profile, and the sign
    // turns that into a direction along the axis. Example: a cylinder from -l/2 to l/2 gets caps
    // facing -along and +along.
    const float outward = (profile.back().second >= profile.front().second ? 1.f : -1.f) * dir;
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i) pts.push_back(at.point(radial(i) * r + along * h));
    polygon(m, pts, at.normal(along * outward), s, tile);
  }
}

// Three decimals, trailing zeros dropped: a thousandth of a unit is finer than the view shows.
std::string f(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void write_matrix(std::ostringstream& o, const FrameDef& fr) {
  const float rad = fr.rot_degrees * 3.14159265f / 180;
  const float c = std::cos(rad), s = std::sin(rad);
  // Row-vector layout: the translation sits in the bottom row and points multiply from the left.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {fr.x, fr.y, fr.z, 1}};
  // Row-vector rotations, as the engine's rotation about an axis.
  if (fr.rot_axis == 'x') m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
  if (fr.rot_axis == 'y') m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
  // The rotation matches Placement::turn. Example: about z by 90 degrees, c is a tiny value that f
  // writes as 0 and s is 1, so row 0 becomes 0,1,0 and (1,0,0) maps to (0,1,0).
  if (fr.rot_axis == 'z') m[0][0] = c, m[0][1] = s, m[1][0] = -s, m[1][1] = c;
  o << "  FrameTransformMatrix {\n   ";
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) o << f(m[i][j]) << (i == 3 && j == 3 ? ";;\n" : ",");
  o << "  }\n";
}

}  // namespace

std::string write_x_file(const FileDef& file, const ModelData& data) {
  std::ostringstream o;
  o << "xof 0303txt 0032\n// " << file.name
    << ": made by rigview-modelgen from media/model.txt; edit that, not this.\n\n";
  for (const FrameDef& fr : file.frames) {
    MeshBuild m;
    // Every primitive of the frame's part goes into the one mesh. Its material index becomes the
    // subset of every triangle it adds.
    for (const Primitive& p : data.parts.at(fr.part).primitives) {
      const unsigned s = m.material_index(p.material);
      const float tile = data.materials.at(p.material).tile;
      // Cylinders reuse the lathe with a two-point profile, with sx as the radius and sy as the
      // length. Any other kind is turned from its own profile.
      if (p.kind == Primitive::Box)
        add_box(m, p, s, tile);
      else if (p.kind == Primitive::Cylinder)
        add_lathe(m, p, {{p.sx, -p.sy / 2}, {p.sx, p.sy / 2}}, s, tile);
      else
        add_lathe(m, p, p.profile, s, tile);
    }
    // A frame named - is written without a name.
    o << "Frame " << (fr.name == "-" ? "" : fr.name) << " {\n";
    write_matrix(o, fr);
    o << "  Mesh {\n   " << m.vertices.size() << ";\n";
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const V3& p = m.vertices[i].p;
      // Each entry ends with ;, and the last with ;; to close the list. The same pattern holds for
      // every list below.
      o << "   " << f(p.x) << ";" << f(p.y) << ";" << f(p.z) << (i + 1 < m.vertices.size() ? ";,\n" : ";;\n");
    }
    o << "   " << m.triangles.size() << ";\n";
    for (std::size_t i = 0; i < m.triangles.size(); ++i) {
      const auto& t = m.triangles[i];
      o << "   3;" << t[0] << "," << t[1] << "," << t[2] << (i + 1 < m.triangles.size() ? ";,\n" : ";;\n");
    }
    // Normals listed once each; the normal faces index them.
    std::vector<V3> normals;
    std::map<std::string, unsigned> normal_index;
    std::vector<unsigned> normal_of(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const V3& n = m.vertices[i].n;
      // Normals are keyed by their printed text, so normals equal to three decimals share one
      // entry. For example, the four corners of a flat box face all map to one normal.
      const std::string key = f(n.x) + "," + f(n.y) + "," + f(n.z);
      auto [it, added] = normal_index.emplace(key, static_cast<unsigned>(normals.size()));
      if (added) normals.push_back(n);
      normal_of[i] = it->second;
    }
    o << "   MeshNormals {\n    " << normals.size() << ";\n";
    for (std::size_t i = 0; i < normals.size(); ++i) {
      const V3& n = normals[i];
      o << "    " << f(n.x) << ";" << f(n.y) << ";" << f(n.z) << (i + 1 < normals.size() ? ";,\n" : ";;\n");
    }
    o << "    " << m.triangles.size() << ";\n";
    for (std::size_t i = 0; i < m.triangles.size(); ++i) {
      const auto& t = m.triangles[i];
      // The normal faces repeat the triangles, with each vertex index replaced by its normal's
      // index.
      o << "    3;" << normal_of[t[0]] << "," << normal_of[t[1]] << "," << normal_of[t[2]]
        << (i + 1 < m.triangles.size() ? ";,\n" : ";;\n");
    }
    o << "   }\n   MeshTextureCoords {\n    " << m.vertices.size() << ";\n";
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
      o << "    " << f(m.vertices[i].u) << ";" << f(m.vertices[i].v)
        << (i + 1 < m.vertices.size() ? ";,\n" : ";;\n");
    // Material count, then face count, then one subset index per triangle. Materials are written
    // in index order, so entry i describes subset i.
    o << "   }\n   MeshMaterialList {\n    " << m.materials.size() << ";\n    " << m.subset.size() << ";\n";
    for (std::size_t i = 0; i < m.subset.size(); ++i)
      o << "    " << m.subset[i] << (i + 1 < m.subset.size() ? ",\n" : ";;\n");
    for (const std::string& name : m.materials) {
      const MaterialDef& md = data.materials.at(name);
      // Face colour with alpha, then specular power, a fixed specular colour, and the emissive
      // colour.
      o << "    Material " << name << " {\n     " << f(md.r) << ";" << f(md.g) << ";" << f(md.b) << ";"
        << f(md.a) << ";;\n     " << f(md.power) << ";\n     0.1000;0.1000;0.1000;;\n     " << f(md.er) << ";"
        << f(md.eg) << ";" << f(md.eb) << ";;\n";
      if (!md.texture.empty()) o << "     TextureFilename { \"" << md.texture << "\"; }\n";
      o << "    }\n";
    }
    o << "   }\n  }\n}\n\n";
  }
  return o.str();
}

}  // namespace rigview::modelgen
