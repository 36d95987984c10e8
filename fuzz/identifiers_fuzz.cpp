// libFuzzer target: any text searched for identifiers. The input up to its first NUL is a list of known
// identifiers, one a line; the rest is the text. Properties: spans lie in the text, in order, without
// overlapping; anonymizing a snapshot holding the text, in both modes, never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "snapshot/anonymize.h"
#include "snapshot/identifiers.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview;
  using namespace rigview::snapshot;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view text = nul == std::string_view::npos ? input : input.substr(nul + 1);
  KnownIdentifiers known;
  if (nul != std::string_view::npos)
    for (const std::string_view line : split(input.substr(0, nul), '\n')) known.add(line, 2);
  std::size_t from = 0;
  for (const IdentifierSpan& span : find_identifiers(text, known)) {
    if (span.begin < from || span.end <= span.begin || span.end > text.size()) std::abort();
    from = span.end;
  }
  (void)looks_like_identifier(text);
  (void)canonical_identifier(text);

  Snapshot snap;
  snap.host_name = std::string(text);
  Instance instance;
  instance.properties.emplace_back("Description", wmi::Value::of(std::string(text)));
  snap.sections.push_back({"OS", "c", "Win32_OperatingSystem", 1, {std::string(text)}, {instance}});
  Snapshot hashed = snap;
  anonymize(snap);
  anonymize(hashed, {AnonymizeOptions::Mode::Hash, "salt"});
  return 0;
}
