// The standard templates, written in the format itself and read once; the value cursor; and the
// laying out of an object's values by its template's members.
#include <cctype>
#include <charconv>
#include <map>
#include <string>

#include "engine/xfile/tokens.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine::x {
namespace {

// The standard templates written as a file would declare them, so the ordinary parser turns them
// into Template values; a bracketed part lists the children a template may hold, and [...] leaves
// it open to any.
constexpr std::string_view kStandardTemplates = R"(
template Header { <3D82AB43-62DA-11CF-AB39-0020AF71E433> WORD major; WORD minor; DWORD flags; }
template Vector { <3D82AB5E-62DA-11CF-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { <F6F23F44-7686-11CF-8F52-0040333594A3> FLOAT u; FLOAT v; }
template Matrix4x4 { <F6F23F45-7686-11CF-8F52-0040333594A3> array FLOAT matrix[16]; }
template ColorRGBA { <35FF44E0-6C7C-11CF-8F52-0040333594A3> FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { <D3E16E81-7835-11CF-8F52-0040333594A3> FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { <1630B820-7842-11CF-8F52-0040333594A3> DWORD index; ColorRGBA indexColor; }
template Material { <3D82AB4D-62DA-11CF-AB39-0020AF71E433> ColorRGBA faceColor; FLOAT power;
  ColorRGB specularColor; ColorRGB emissiveColor; [...] }
template TextureFilename { <A42790E1-7810-11CF-8F52-0040333594A3> STRING filename; }
template MeshFace { <3D82AB5F-62DA-11CF-AB39-0020AF71E433> DWORD nFaceVertexIndices;
  array DWORD faceVertexIndices[nFaceVertexIndices]; }
template Mesh { <3D82AB44-62DA-11CF-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices];
  DWORD nFaces; array MeshFace faces[nFaces]; [...] }
template MeshNormals { <F6F23F43-7686-11CF-8F52-0040333594A3> DWORD nNormals; array Vector normals[nNormals];
  DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals]; }
template MeshTextureCoords { <F6F23F40-7686-11CF-8F52-0040333594A3> DWORD nTextureCoords;
  array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList { <F6F23F42-7686-11CF-8F52-0040333594A3> DWORD nMaterials; DWORD nFaceIndexes;
  array DWORD faceIndexes[nFaceIndexes]; [Material <3D82AB4D-62DA-11CF-AB39-0020AF71E433>] }
template MeshVertexColors { <1630B821-7842-11CF-8F52-0040333594A3> DWORD nVertexColors;
  array IndexedColor vertexColors[nVertexColors]; }
template FrameTransformMatrix { <F6F23F41-7686-11CF-8F52-0040333594A3> Matrix4x4 frameMatrix; }
template Frame { <3D82AB46-62DA-11CF-AB39-0020AF71E433> [...] }
template FloatKeys { <10DD46A9-775B-11CF-8F52-0040333594A3> DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { <F406B180-7B3B-11CF-8F52-0040333594A3> DWORD time; FloatKeys tfkeys; }
template AnimationKey { <10DD46A8-775B-11CF-8F52-0040333594A3> DWORD keyType; DWORD nKeys;
  array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { <E2BF56C0-840F-11CF-8F52-0040333594A3> DWORD openclosed; DWORD positionquality; }
template Animation { <3D82AB4F-62DA-11CF-AB39-0020AF71E433> [...] }
template AnimationSet { <3D82AB50-62DA-11CF-AB39-0020AF71E433> [Animation <3D82AB4F-62DA-11CF-AB39-0020AF71E433>] }
)";

// Lowers byte by byte for case-blind comparison; the cast to unsigned char keeps std::tolower
// defined for bytes above 127.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Built once on the first call as a function-local static and shared after that. The format's text
// header is put in front so parse_xfile accepts the text, and each template is keyed by its
// lowered name, so lookups ignore case.
const std::map<std::string, Template>& standard_templates() {
  static const std::map<std::string, Template> templates = [] {
    std::string text = "xof 0303txt 0032";
    text += kStandardTemplates;
    const XFile f = parse_xfile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    std::map<std::string, Template> m;
    for (const Template& t : f.templates) m[lower(t.name)] = t;
    return m;
  }();
  return templates;
}

// Case-blind membership in the primitive type names; Layout::run looks up any other type as a
// template.
bool is_primitive(std::string_view type) {
  for (const char* p : {"WORD", "DWORD", "FLOAT", "DOUBLE", "CHAR", "UCHAR", "BYTE", "SWORD", "SDWORD",
                        "STRING", "LPSTR", "CSTRING", "UNICODE"})
    if (lower(type) == lower(p)) return true;
  return false;
}

// Lays out values member by member; an array's size is a literal or an earlier member's value.
class Layout {
 public:
  // Holds references only, so the object, the file's templates and the output vector must outlive
  // the Layout; the single cursor pos_ runs through the object's values across every nested run.
  Layout(const XObject& o, const std::vector<Template>& file_templates, std::vector<LaidOutValue>& out)
      : o_(o), file_(file_templates), out_(out) {}

  // Appends one entry per primitive value and recurses into template-typed members with the path
  // so far as prefix. It returns false on any mismatch, and the depth cap ends templates that
  // contain themselves. For Mesh with nVertices 8, vertices[nVertices] gets count 8, and each
  // Vector element yields vertices[0].x, vertices[0].y, vertices[0].z.
  bool run(const Template& t, const std::string& prefix, int depth) {
    if (depth > 16) return false;
    std::map<std::string, double> scalars;  // this level's members, for array sizes
    for (const TemplateMember& m : t.members) {
      std::size_t count = 1;
      for (const std::string& d : m.dimensions) {
        std::size_t n = 0;
        // A dimension starting with a digit is a literal. Otherwise it must name an earlier single
        // primitive member of this same template, whose value lies between 0 and the number of
        // values.
        if (!d.empty() && std::isdigit(static_cast<unsigned char>(d[0]))) {
          if (std::from_chars(d.data(), d.data() + d.size(), n).ec != std::errc()) return false;
        } else if (auto it = scalars.find(d); it != scalars.end() && it->second >= 0 &&
                                              it->second <= static_cast<double>(o_.values.size()))
          n = static_cast<std::size_t>(it->second);  // a count beyond the values left cannot be real
        else
          return false;
        // Keeps the product of dimensions from overflowing: with 100 values and dimensions 10 and
        // 20, the count is 10 after the first, and 10 > 100 / 20 = 5 fails. A zero dimension makes
        // the count 0 and skips the member.
        if (n != 0 && count > o_.values.size() / n) return false;
        count *= n;
      }
      // Never more elements than values are left: a count is outside input.
      if (count > o_.values.size() - pos_) return false;
      const bool array = !m.dimensions.empty();
      for (std::size_t k = 0; k < count; ++k) {
        const std::string path = prefix + m.name + (array ? "[" + std::to_string(k) + "]" : "");
        if (is_primitive(m.type)) {
          // Nested elements can consume more values than the bound above counted, so each read
          // checks again.
          if (pos_ >= o_.values.size()) return false;
          out_.push_back({path, o_.values[pos_]});
          // Only single primitive values are remembered as array sizes, under this level's member
          // name.
          if (!array) scalars[m.name] = o_.values[pos_].number;
          ++pos_;
        } else {
          const Template* sub = find(m.type);
          if (!sub || !run(*sub, path + ".", depth + 1)) return false;
        }
      }
    }
    return true;
  }

  // The standard templates win over in-file copies of them; other declared templates are used as found.
  const Template* find(std::string_view name) const {
    if (const Template* t = standard_template(name)) return t;
    // When no standard template matches, the first file template whose name matches without case
    // is used.
    for (const Template& t : file_)
      if (lower(t.name) == lower(name)) return &t;
    return nullptr;
  }

 private:
  const XObject& o_;
  const std::vector<Template>& file_;
  std::vector<LaidOutValue>& out_;
  std::size_t pos_ = 0;
};

}  // namespace

// The result points into the static map and stays valid for the rest of the program; it is null
// for an unknown name.
const Template* standard_template(std::string_view name) {
  const auto& m = standard_templates();
  const auto it = m.find(lower(name));
  return it == m.end() ? nullptr : &it->second;
}

void ValueCursor::fail(const char* what) {
  throw XFileError(what);
}

// A value whose string_index is -1 is a number and throws; otherwise the index selects one of the
// object's own strings.
std::string ValueCursor::next_string() {
  const XValue& v = next();
  if (v.string_index < 0) throw XFileError("expected a string");
  return object_.strings[static_cast<std::size_t>(v.string_index)];
}

// All or nothing: an unknown type or any failed run returns an empty list and discards the entries
// already appended.
std::vector<LaidOutValue> lay_out(const XObject& object, const std::vector<Template>& file_templates) {
  std::vector<LaidOutValue> out;
  Layout layout(object, file_templates, out);
  const Template* t = layout.find(object.type);
  if (!t || !layout.run(*t, "", 0)) return {};
  return out;
}

}  // namespace rigview::engine::x
