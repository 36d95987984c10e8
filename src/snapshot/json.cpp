/*
 * Converts a Snapshot to JSON text and back. Writing goes from to_json, which builds an ordered
 * document field by field and dumps it indented, to write_snapshot, which hands the text to
 * write_file. Reading goes the other way: read_snapshot loads the file under a size cap, and
 * parse_snapshot runs a SAX parse through BoundedDocument, which enforces depth, value-count and
 * duplicate-name limits. snapshot_from_json then walks the result with read_document, read_section
 * and json_value. Those readers report bad shapes by throwing FormatError, which only
 * snapshot_from_json catches and turns into ParseResult::error. Both directions handle "identity"
 * only from format version 2.
 */
#include "snapshot/json.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "snapshot/json_document.h"

#include "util/file_read.h"

namespace rigview::snapshot {
namespace {

using Json = nlohmann::ordered_json;

// Property values are scalars or arrays of them; deeper nesting is no value a scan gives.
constexpr int kMaxValueDepth = 4;
// The report's counts are 16-bit.
constexpr std::int64_t kMaxCount = 32767;
// A snapshot is six levels deep with four more inside a value; far deeper text is no snapshot.
constexpr std::size_t kMaxDepth = 32;
// Values (lists and objects included) in one file. A real machine has a few thousand; a section of
// 32,767 parts with their properties stays well below. The file's size cap alone would let 64 MiB of
// "[" or "0," cost gigabytes as a document.
constexpr std::size_t kMaxValues = std::size_t{1} << 20;

// Null and Missing both become JSON null, and arrays convert item by item. to_json skips Missing
// properties before calling this, but a Missing item inside an array still turns into null here.
Json value_json(const wmi::Value& value) {
  switch (value.kind) {
    case wmi::Value::Kind::String:
      return value.string;
    case wmi::Value::Kind::Integer:
      return value.integer;
    case wmi::Value::Kind::Boolean:
      return value.boolean;
    case wmi::Value::Kind::Array: {
      Json items = Json::array();
      for (const auto& item : value.items) items.push_back(value_json(item));
      return items;
    }
    case wmi::Value::Kind::Null:
    case wmi::Value::Kind::Missing:
      break;
  }
  return nullptr;
}

// A snapshot that does not have the expected shape; the message says where and what.
struct FormatError {
  std::string message;
};

// Only snapshot_from_json catches FormatError, so the readers below must run under it.
[[noreturn]] void fail(std::string message) {
  throw FormatError{std::move(message)};
}

// Builds the document as nlohmann's own parser does, but refuses text nested deeper than kMaxDepth, more
// than kMaxValues values and a name given twice in one object; members are appended in order rather
// than looked up one by one, so a wide object costs what it holds.
class BoundedDocument : public nlohmann::json_sax<Json> {
 public:
  // Filled by place() when no list or object is open, that is, with the top-level value.
  Json document;
  std::string error;  // why the text was refused; empty while it reads

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool v) override { return put(Json(v)); }
  bool number_integer(number_integer_t v) override { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
  bool string(string_t& v) override { return put(Json(std::move(v))); }
  bool binary(binary_t&) override { return refuse("binary values are no JSON text"); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  // Appends the member at once with a null placeholder and keeps its address in member_, so the
  // next value callback can overwrite it. The pointers in member_ and open_ stay valid because
  // only the innermost open container ever grows. An outer container's storage is untouched until
  // everything inside it has closed.
  bool key(string_t& name) override {
    auto& members = open_.back()->get_ref<Json::object_t&>();
    members.emplace_back(std::move(name), nullptr);
    member_ = &members.back().second;
    return true;
  }
  // The string_views point into the member names, which nothing changes during the check. For
  // example, {"a":1,"b":2,"a":3} sorts to a, a, b, and adjacent_find stops on "a". An empty object
  // gives no names and passes.
  bool end_object() override {
    // Names are checked once the object is whole: sorted views, so a wide object costs n log n.
    const auto& members = open_.back()->get_ref<const Json::object_t&>();
    std::vector<std::string_view> names;
    names.reserve(members.size());
    for (const auto& m : members) names.emplace_back(m.first);
    std::sort(names.begin(), names.end());
    if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end())
      return refuse("the name \"" + std::string(*twice) + "\" is given twice in one object");
    return close();
  }
  // refuse() keeps only the first reason, so a limit already hit is reported instead of the later
  // syntax error.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    return refuse("not valid JSON at byte " + std::to_string(position) + ": " + e.what());
  }

 private:
  // Returns false so that every callback can return its result and stop the parser.
  bool refuse(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  bool put(Json&& value) { return place(std::move(value)) != nullptr; }
  // Where the next value goes: the document, the end of the open list, or the member named last.
  Json* place(Json&& value) {
    // Containers count too: "[0,0]" uses three values.
    if (++values_ > kMaxValues) {
      refuse("more than " + std::to_string(kMaxValues) + " values; no snapshot holds that many");
      return nullptr;
    }
    if (open_.empty()) return &(document = std::move(value));
    Json& parent = *open_.back();
    // In an array, the value is appended; otherwise the open container is an object and the value
    // fills the placeholder key() left.
    if (parent.is_array()) return &parent.get_ref<Json::array_t&>().emplace_back(std::move(value));
    return &(*member_ = std::move(value));
  }
  bool open(Json&& container) {
    // open_.size() is the number of containers that enclose this one. Thirty-two nested "[" are
    // accepted, and the thirty-third is refused before it is placed.
    if (open_.size() >= kMaxDepth)
      return refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels; no snapshot is");
    Json* placed = place(std::move(container));
    if (!placed) return false;
    open_.push_back(placed);
    return true;
  }
  // Closing needs no checks for arrays; end_object runs its duplicate check before calling this.
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<Json*> open_;  // the lists and objects not yet closed, innermost last
  // The value slot of the last name read; it is meaningful only while the innermost open container
  // is an object.
  Json* member_ = nullptr;
  std::size_t values_ = 0;
};

// depth is 0 for a property's own value and grows by one for each enclosing list, so an item
// inside five nested lists is refused. Floats and objects fall to the default branch and are
// refused.
wmi::Value json_value(const Json& j, const std::string& where, int depth) {
  if (depth > kMaxValueDepth) fail(where + ": values nested too deeply");
  switch (j.type()) {
    case Json::value_t::string:
      return wmi::Value::of(j.get<std::string>());
    case Json::value_t::boolean:
      return wmi::Value::of(j.get<bool>());
    case Json::value_t::number_integer:
      return wmi::Value::of(j.get<std::int64_t>());
    // Non-negative integers arrive as unsigned. Anything above INT64_MAX cannot be held as an
    // integer Value and is refused.
    case Json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX)) fail(where + ": number too large");
      return wmi::Value::of(static_cast<std::int64_t>(u));
    }
    case Json::value_t::null:
      return wmi::Value::null();
    case Json::value_t::array: {
      std::vector<wmi::Value> items;
      for (std::size_t i = 0; i < j.size(); ++i)
        items.push_back(json_value(j[i], where + "[" + std::to_string(i) + "]", depth + 1));
      return wmi::Value::array(std::move(items));
    }
    default:
      fail(where + ": a value must be a string, a whole number, true, false, null or a list of them");
  }
}

// Callers check is_object() before this, so a missing key is the only failure reported here.
const Json& member(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) fail(where + ": \"" + key + "\" is missing");
  return *it;
}

std::string text_member(const Json& object, const char* key, const std::string& where) {
  const Json& j = member(object, key, where);
  if (!j.is_string()) fail(where + ": \"" + key + "\" must be text");
  return j.get<std::string>();
}

// Every field is required and type-checked, and the error text names the section by its 1-based
// position. Properties keep the document's order; the parser has already refused a name given
// twice.
Section read_section(const Json& j, const std::string& where) {
  if (!j.is_object()) fail(where + " must be an object");
  Section s;
  s.label = text_member(j, "label", where);
  s.collector = text_member(j, "collector", where);
  s.class_name = text_member(j, "class", where);
  const Json& count = member(j, "count", where);
  // The range is checked before the narrowing to int below, so a value such as 40000 fails instead
  // of being truncated.
  if (!count.is_number_integer() || count.get<std::int64_t>() < 0 || count.get<std::int64_t>() > kMaxCount)
    fail(where + ": \"count\" must be a whole number from 0 to " + std::to_string(kMaxCount));
  s.count = count.get<int>();
  const Json& values = member(j, "report", where);
  if (!values.is_array()) fail(where + ": \"report\" must be a list of text lines");
  for (const Json& v : values) {
    if (!v.is_string()) fail(where + ": \"report\" must be a list of text lines");
    s.values.push_back(v.get<std::string>());
  }
  const Json& instances = member(j, "instances", where);
  if (!instances.is_array()) fail(where + ": \"instances\" must be a list");
  for (std::size_t i = 0; i < instances.size(); ++i) {
    // Instances are numbered from 1 in messages, for example "section 2, instance 3, property
    // \"Name\"".
    const std::string at = where + ", instance " + std::to_string(i + 1);
    const Json& ij = instances[i];
    if (!ij.is_object()) fail(at + " must be an object");
    Instance instance;
    const Json& kept = member(ij, "kept", at);
    if (!kept.is_boolean()) fail(at + ": \"kept\" must be true or false");
    instance.kept = kept.get<bool>();
    const Json& properties = member(ij, "properties", at);
    if (!properties.is_object()) fail(at + ": \"properties\" must be an object");
    for (const auto& [name, value] : properties.items())
      instance.properties.emplace_back(name, json_value(value, at + ", property \"" + name + "\"", 0));
    s.instances.push_back(std::move(instance));
  }
  return s;
}

// Every text of the identity may be absent: a scan writes what it could read.
Identity read_identity(const Json& j) {
  // Unknown keys are ignored. A key that is present must be text; an absent one leaves the field
  // default.
  if (!j.is_object()) fail("\"identity\" must be an object");
  Identity identity;
  const auto text = [&](const char* key, std::string& out) {
    if (j.contains(key)) out = text_member(j, key, "\"identity\"");
  };
  text("machine", identity.machine);
  text("system_uuid", identity.system_uuid);
  text("board_serial", identity.board_serial);
  text("hypervisor", identity.hypervisor);
  return identity;
}

Snapshot read_document(const Json& doc) {
  // value() gives null when "format" is absent, and null never equals the format name, so any
  // object without it is refused as well.
  if (!doc.is_object() || doc.value("format", Json()) != kFormatName)
    fail("not a Rigview snapshot (no \"format\": \"" + std::string(kFormatName) + "\")");
  const Json& version = member(doc, "version", "the snapshot");
  if (!version.is_number_integer() || version.get<std::int64_t>() < 1)
    fail("\"version\" must be a whole number from 1");
  // Any version from 1 up to kFormatVersion is read; a version-1 document has no "identity" and
  // keeps the default one.
  if (version.get<std::int64_t>() > kFormatVersion)
    fail("snapshot format version " + std::to_string(version.get<std::int64_t>()) +
         " is newer than this program reads (version " + std::to_string(kFormatVersion) +
         "); open it with a newer Rigview");
  Snapshot snap;
  snap.format_version = version.get<int>();
  // "program" is optional on reading and becomes empty when absent, although to_json always writes
  // it.
  snap.program = doc.contains("program") ? text_member(doc, "program", "the snapshot") : "";
  const Json& host = member(doc, "host", "the snapshot");
  if (!host.is_object()) fail("\"host\" must be an object");
  snap.host_name = text_member(host, "name", "\"host\"");
  snap.host_address = text_member(host, "address", "\"host\"");
  snap.scanned_at = text_member(doc, "scanned_at", "the snapshot");
  snap.name_space = text_member(doc, "namespace", "the snapshot");
  if (snap.format_version >= 2) snap.identity = read_identity(member(doc, "identity", "the snapshot"));
  const Json& sections = member(doc, "sections", "the snapshot");
  if (!sections.is_array()) fail("\"sections\" must be a list");
  for (std::size_t i = 0; i < sections.size(); ++i)
    snap.sections.push_back(read_section(sections[i], "section " + std::to_string(i + 1)));
  return snap;
}

}  // namespace

std::string to_json(const Snapshot& snapshot) {
  Json doc;
  doc["format"] = kFormatName;
  doc["version"] = snapshot.format_version;
  doc["program"] = snapshot.program;
  doc["host"] = {{"name", snapshot.host_name}, {"address", snapshot.host_address}};
  doc["scanned_at"] = snapshot.scanned_at;
  doc["namespace"] = snapshot.name_space;
  // Mirrors read_document: only version 2 and later carry "identity".
  if (snapshot.format_version >= 2)
    doc["identity"] = {{"machine", snapshot.identity.machine},
                       {"system_uuid", snapshot.identity.system_uuid},
                       {"board_serial", snapshot.identity.board_serial},
                       {"hypervisor", snapshot.identity.hypervisor}};
  Json sections = Json::array();
  for (const Section& s : snapshot.sections) {
    Json instances = Json::array();
    for (const Instance& i : s.instances) {
      Json properties = Json::object();
      auto& members = properties.get_ref<Json::object_t&>();
      // A name the instance gives twice is written once, its last value in its first place.
      std::unordered_map<std::string_view, std::size_t> written;
      for (const auto& [name, value] : i.properties) {
        // A skipped Missing property claims no place, so a later present value with the same name
        // takes the first place.
        if (value.kind == wmi::Value::Kind::Missing) continue;
        const auto [at, added] = written.try_emplace(name, members.size());
        if (added)
          members.emplace_back(name, value_json(value));
        else
          (members.begin() + static_cast<std::ptrdiff_t>(at->second))->second = value_json(value);
      }
      instances.push_back({{"kept", i.kept}, {"properties", std::move(properties)}});
    }
    sections.push_back({{"label", s.label},
                        {"collector", s.collector},
                        {"class", s.class_name},
                        {"count", s.count},
                        {"report", s.values},
                        {"instances", std::move(instances)}});
  }
  doc["sections"] = std::move(sections);
  // Text that is not UTF-8 is repaired where it enters the query layer; replace, never throw, here.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Empty text is caught first so the message says so, instead of whatever the parser would report.
ParseResult parse_snapshot(std::string_view text) {
  ParseResult result;
  if (text.empty()) {
    result.error = "not valid JSON: the file is empty";
    return result;
  }
  BoundedDocument doc;
  try {
    if (!Json::sax_parse(text.begin(), text.end(), &doc)) {
      // A handler that returns false can leave error empty only when the parser stopped without
      // giving a reason, so a generic message stands in.
      result.error = doc.error.empty() ? std::string("not valid JSON") : doc.error;
      return result;
    }
  } catch (const Json::exception& e) {
    result.error = std::string("not valid JSON: ") + e.what();
    return result;
  }
  return snapshot_from_json(doc.document);
}

// Both shape errors and nlohmann exceptions raised while reading end up in error, with snapshot
// left empty.
ParseResult snapshot_from_json(const Json& doc) {
  ParseResult result;
  try {
    result.snapshot = read_document(doc);
  } catch (const FormatError& e) {
    result.error = e.message;
  } catch (const Json::exception& e) {
    result.error = std::string("unexpected content: ") + e.what();
  }
  return result;
}

// read_file refuses anything that is not a regular file or is larger than kMaxSnapshotBytes. Parse
// errors get the path prefixed so they name the file.
ParseResult read_snapshot(const std::filesystem::path& path) {
  std::string text;
  if (const std::error_code ec = read_file(path, text, kMaxSnapshotBytes, ReadKind::RegularOnly); ec)
    return {std::nullopt, read_failure(path, ec)};
  ParseResult result = parse_snapshot(text);
  if (!result.snapshot)
    result.error = "'" + path.string() + "' is not a snapshot Rigview can open: " + result.error;
  return result;
}

WriteResult write_snapshot(const Snapshot& snapshot, const std::filesystem::path& path) {
  return write_file(path, to_json(snapshot));
}

}  // namespace rigview::snapshot
