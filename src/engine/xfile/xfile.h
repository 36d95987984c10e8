#pragma once
// Reader of the DirectX ".x" file format: text, binary and their compressed forms. It gives an object
// model: the top-level data objects in file order, each with its template type, name, values, child
// objects and references; templates declared in the file are kept beside the standard ones.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace rigview::engine::x {

class XFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value of an object's data: a number (integers are exact in a double) or a string.
struct XValue {
  double number = 0;
  std::int32_t string_index = -1;  // into XObject::strings; -1 for a number
  bool is_integer = false;
};

struct XObject;

// A child of a data object: a nested object, or a reference to an earlier object by name or GUID.
struct XChild {
  const XObject* object = nullptr;  // the nested object, or the referenced one when it was found
  bool is_reference = false;
  std::string reference;  // the name (or GUID) a reference gave
};

struct XObject {
  std::string type;  // template name as written
  std::string name;  // empty when the object has none
  std::string guid;
  std::vector<XValue> values;
  std::vector<std::string> strings;
  std::vector<XChild> children;
  std::vector<std::unique_ptr<XObject>> owned;  // the nested objects

  // Type names compare without case: real files write "TextureFileName" for "TextureFilename".
  bool is(std::string_view template_name) const;
};

struct TemplateMember {
  std::string type;  // a primitive (DWORD, FLOAT, STRING, ...) or a template name
  std::string name;
  std::vector<std::string> dimensions;  // arrays: a literal count or the name of an earlier member
};

struct Template {
  std::string name;
  std::string guid;
  std::vector<TemplateMember> members;
  bool open = false;  // may hold any child objects
};

struct XFile {
  std::vector<std::unique_ptr<XObject>> objects;  // top level, in file order
  std::vector<Template> templates;                // declared in the file
  int objects_abandoned = 0;                      // top-level objects dropped for an error inside them
  std::vector<std::string> abandoned;             // each of them: what it was, where, and why
};

// The largest file, and the largest content a compressed file may inflate to, that is read: far beyond
// any real model, and small enough that parsing it stays within a few hundred MiB of memory.
inline constexpr std::size_t kMaxContent = 64u << 20;

// Parses a whole file held in memory. Throws XFileError for a bad header, a damaged compressed stream,
// content beyond kMaxContent or memory running out; an error inside one top-level object abandons that
// object only.
XFile parse_xfile(std::span<const std::uint8_t> bytes);
// Reads and parses a regular file; throws XFileError ("cannot read 'FILE': REASON") when it cannot be read.
XFile load_xfile(const std::filesystem::path& path);

// The standard templates (Mesh, Frame, Material, AnimationKey, ...), by name without case.
const Template* standard_template(std::string_view name);

// Pulls an object's values in order, as its template's members ask for them.
class ValueCursor {
 public:
  explicit ValueCursor(const XObject& object) : object_(object) {}
  // Throw XFileError when the object has no further value of that kind. Inline: meshes read
  // hundreds of thousands of values through here.
  std::uint32_t next_dword() {
    const XValue& v = next();
    // Written so that NaN fails too.
    if (v.string_index >= 0 || !(v.number >= 0 && v.number <= 4294967295.0)) fail("expected a whole number");
    return static_cast<std::uint32_t>(v.number);
  }
  float next_float() {
    const XValue& v = next();
    if (v.string_index >= 0) fail("expected a number");
    return static_cast<float>(v.number);
  }
  std::string next_string();
  std::size_t remaining() const { return object_.values.size() - position_; }

 private:
  const XValue& next() {
    if (position_ >= object_.values.size()) fail("fewer values than the template needs");
    return object_.values[position_++];
  }
  [[noreturn]] static void fail(const char* what);
  const XObject& object_;
  std::size_t position_ = 0;
};

// The object's values laid out by its template's members, as "member" / "array[i].member" paths with
// their values; arrays are sized by a literal or by an earlier member. Empty when the template is unknown.
struct LaidOutValue {
  std::string path;
  XValue value;
};
std::vector<LaidOutValue> lay_out(const XObject& object, const std::vector<Template>& file_templates);

}  // namespace rigview::engine::x
