#include "xwriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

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

struct Vertex {
  V3 p, n;
  float u, v;
};

struct MeshBuild {
  std::vector<Vertex> vertices;
  std::vector<std::array<unsigned, 3>> triangles;
  std::vector<unsigned> subset;  // per triangle
  std::vector<std::string> materials;

  unsigned material_index(const std::string& m) {
    for (unsigned i = 0; i < materials.size(); ++i)
      if (materials[i] == m) return i;
    materials.push_back(m);
    return static_cast<unsigned>(materials.size() - 1);
  }
  // A triangle facing along `outward`: its corners are ordered clockwise as seen from outside, the
  // front face of the fixed-function pipeline.
  void triangle(unsigned a, unsigned b, unsigned c, V3 outward, unsigned s) {
    if (dot(cross(vertices[b].p - vertices[a].p, vertices[c].p - vertices[a].p), outward) < 0)
      std::swap(b, c);
    triangles.push_back({a, b, c});
    subset.push_back(s);
  }
};

void add_box(MeshBuild& m, const Primitive& p, unsigned s) {
  const float hx = p.sx / 2, hy = p.sy / 2, hz = p.sz / 2;
  struct Face {
    V3 n, u, v;  // normal and the two in-plane axes (half extents applied below)
  };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) {
    const V3 c{p.cx + f.n.x * hx, p.cy + f.n.y * hy, p.cz + f.n.z * hz};
    const V3 du{f.u.x * hx, f.u.y * hy, f.u.z * hz}, dv{f.v.x * hx, f.v.y * hy, f.v.z * hz};
    const auto base = static_cast<unsigned>(m.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners)
      m.vertices.push_back({{c.x + du.x * k[0] + dv.x * k[1], c.y + du.y * k[0] + dv.y * k[1],
                             c.z + du.z * k[0] + dv.z * k[1]},
                            f.n,
                            (k[0] + 1) / 2,
                            (k[1] + 1) / 2});
    m.triangle(base, base + 1, base + 2, f.n, s);
    m.triangle(base, base + 2, base + 3, f.n, s);
  }
}

void add_cylinder(MeshBuild& m, const Primitive& p, unsigned s) {
  const float r = p.sx, half = p.sy / 2;
  // Local frame: `along` is the axis, `a` and `b` span the circle.
  V3 along{0, 1, 0}, a{1, 0, 0}, b{0, 0, 1};
  if (p.axis == 'x') along = {1, 0, 0}, a = {0, 1, 0}, b = {0, 0, 1};
  if (p.axis == 'z') along = {0, 0, 1}, a = {1, 0, 0}, b = {0, 1, 0};
  const V3 c{p.cx, p.cy, p.cz};
  auto point = [&](float ca, float sb, float t) {
    return V3{c.x + (a.x * ca + b.x * sb) * r + along.x * t, c.y + (a.y * ca + b.y * sb) * r + along.y * t,
              c.z + (a.z * ca + b.z * sb) * r + along.z * t};
  };
  const int n = p.segments;
  for (int i = 0; i < n; ++i) {
    const float t0 = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    const float t1 = 2 * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(n);
    const V3 n0{a.x * std::cos(t0) + b.x * std::sin(t0), a.y * std::cos(t0) + b.y * std::sin(t0),
                a.z * std::cos(t0) + b.z * std::sin(t0)};
    const V3 n1{a.x * std::cos(t1) + b.x * std::sin(t1), a.y * std::cos(t1) + b.y * std::sin(t1),
                a.z * std::cos(t1) + b.z * std::sin(t1)};
    const auto base = static_cast<unsigned>(m.vertices.size());
    const float u0 = static_cast<float>(i) / static_cast<float>(n),
                u1 = static_cast<float>(i + 1) / static_cast<float>(n);
    m.vertices.push_back({point(std::cos(t0), std::sin(t0), -half), n0, u0, 1});
    m.vertices.push_back({point(std::cos(t1), std::sin(t1), -half), n1, u1, 1});
    m.vertices.push_back({point(std::cos(t1), std::sin(t1), half), n1, u1, 0});
    m.vertices.push_back({point(std::cos(t0), std::sin(t0), half), n0, u0, 0});
    const V3 mid{(n0.x + n1.x) / 2, (n0.y + n1.y) / 2, (n0.z + n1.z) / 2};
    m.triangle(base, base + 1, base + 2, mid, s);
    m.triangle(base, base + 2, base + 3, mid, s);
    // The two caps, as fans around their centres.
    for (int end = -1; end <= 1; end += 2) {
      const V3 cn{along.x * static_cast<float>(end), along.y * static_cast<float>(end),
                  along.z * static_cast<float>(end)};
      const auto cb = static_cast<unsigned>(m.vertices.size());
      const float t = half * static_cast<float>(end);
      m.vertices.push_back({{c.x + along.x * t, c.y + along.y * t, c.z + along.z * t}, cn, 0.5f, 0.5f});
      m.vertices.push_back(
          {point(std::cos(t0), std::sin(t0), t), cn, 0.5f + std::cos(t0) / 2, 0.5f + std::sin(t0) / 2});
      m.vertices.push_back(
          {point(std::cos(t1), std::sin(t1), t), cn, 0.5f + std::cos(t1) / 2, 0.5f + std::sin(t1) / 2});
      m.triangle(cb, cb + 1, cb + 2, cn, s);
    }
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
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {fr.x, fr.y, fr.z, 1}};
  // Row-vector rotations, as the engine's rotation about an axis.
  if (fr.rot_axis == 'x') m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
  if (fr.rot_axis == 'y') m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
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
    for (const Primitive& p : data.parts.at(fr.part).primitives) {
      const unsigned s = m.material_index(p.material);
      if (p.kind == Primitive::Box)
        add_box(m, p, s);
      else
        add_cylinder(m, p, s);
    }
    o << "Frame " << (fr.name == "-" ? "" : fr.name) << " {\n";
    write_matrix(o, fr);
    o << "  Mesh {\n   " << m.vertices.size() << ";\n";
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const V3& p = m.vertices[i].p;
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
      o << "    3;" << normal_of[t[0]] << "," << normal_of[t[1]] << "," << normal_of[t[2]]
        << (i + 1 < m.triangles.size() ? ";,\n" : ";;\n");
    }
    o << "   }\n   MeshTextureCoords {\n    " << m.vertices.size() << ";\n";
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
      o << "    " << f(m.vertices[i].u) << ";" << f(m.vertices[i].v)
        << (i + 1 < m.vertices.size() ? ";,\n" : ";;\n");
    o << "   }\n   MeshMaterialList {\n    " << m.materials.size() << ";\n    " << m.subset.size() << ";\n";
    for (std::size_t i = 0; i < m.subset.size(); ++i)
      o << "    " << m.subset[i] << (i + 1 < m.subset.size() ? ",\n" : ";;\n");
    for (const std::string& name : m.materials) {
      const MaterialDef& md = data.materials.at(name);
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
