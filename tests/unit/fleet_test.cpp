// The fleet table's pure pieces: which serials are no identity, the time of a scan, the page's links,
// sizes in the units their makers count in, and what an Ansible result file holds.
#include <gtest/gtest.h>

#include "fleet/flags.h"
#include "fleet/read.h"
#include "fleet/report.h"
#include "fleet/summary.h"

namespace rigview::fleet {
namespace {

// Every string in the first list must be refused as an identity, including whitespace-only and
// whitespace-padded ones; the second list holds near misses, such as eight digits with one nonzero
// or just two letters, that must be accepted.
TEST(Fleet, PlaceholderIdentifiers) {
  for (const char* placeholder :
       {"", "  ", "To be filled by O.E.M.", "Default string", "0123456789", "00000000", "XXXXXXXX",
        "ffffffff-ffff-ffff-ffff-ffffffffffff", "03000200-0400-0500-0006-000700080009", " None "})
    EXPECT_TRUE(is_placeholder_identifier(placeholder)) << '"' << placeholder << '"';
  for (const char* real :
       {"ZFL2ABCD", "23123K800123", "4c4c4544-0042-3510-8052-b7c04f4e3332", "00000001", "ab"})
    EXPECT_FALSE(is_placeholder_identifier(real)) << real;
}

TEST(Fleet, ScanTimes) {
  EXPECT_EQ(parse_iso_utc("1970-01-01T00:00:00Z"), 0);
  // 20800 whole days of 86400 seconds plus 34200 seconds for the time of day give the expected
  // count, so both leap years and month lengths are exercised.
  EXPECT_EQ(parse_iso_utc("2026-12-13T09:30:00Z"), 1'797'154'200);
  // Each bad string breaks one rule: a space for T, no Z, month 13, hour 24, a sign before the
  // year, or a trailing space.
  for (const char* bad : {"", "2026-12-13 09:30:00Z", "2026-12-13T09:30:00", "2026-13-13T09:30:00Z",
                          "2026-12-13T24:00:00Z", "+026-12-13T09:30:00Z", "2026-12-13T09:30:00Z "})
    EXPECT_EQ(parse_iso_utc(bad), std::nullopt) << bad;
}

TEST(Fleet, ReportLinksAreEncoded) {
  EXPECT_EQ(report_link("pc-1.example.org"), "pc-1.example.org.html");
  // Dots and hyphens pass unchanged, and every other character shown, colon and parentheses
  // included, becomes an upper-case %XX escape before .html is appended.
  EXPECT_EQ(report_link("<b>x&y \"z\""), "%3Cb%3Ex%26y%20%22z%22.html");
  EXPECT_EQ(report_link("javascript:alert(1)"), "javascript%3Aalert%281%29.html");
}

TEST(Fleet, Sizes) {
  // Decimal sizes count in powers of 1000 and binary ones in powers of 1024; in these cases a
  // value below 10 units keeps one decimal and larger ones are whole.
  EXPECT_EQ(decimal_size(2'000'398'934'016), "2.0 TB");
  EXPECT_EQ(decimal_size(512'110'190'592), "512 GB");
  EXPECT_EQ(binary_size(68'719'476'736), "64 GiB");
  EXPECT_EQ(binary_size(8'589'934'592), "8.0 GiB");
  EXPECT_EQ(binary_size(512), "512 B");
}

// A version-1 snapshot under ansible_facts is accepted without an identity field, while a
// version-2 one lacking it is Damaged; a JSON array and an object with no snapshot are both
// NotOurs.
TEST(Fleet, AnsibleResults) {
  using Kind = TreeResult::Kind;
  // An empty message fragment matches any message, since find of an empty string returns 0.
  const struct {
    const char* text;
    Kind kind;
    const char* message;  // a part of it
  } cases[] = {
      {R"({"unreachable": true, "msg": "Failed to connect\u001b[2J"})", Kind::Failure,
       "unreachable: Failed to connect"},
      {R"({"failed": true, "msg": "rigview-cli not found"})", Kind::Failure, "failed: rigview-cli not found"},
      {R"({"failed": true})", Kind::Failure, "failed: no message"},
      {R"({"changed": false, "snapshot": {"format": "other"}})", Kind::Damaged,
       "its snapshot: not a Rigview snapshot"},
      {R"({"changed": false, "snapshot": {"format": "rigview-snapshot", "version": 2, "host": {"name": "a",
          "address": ""}, "scanned_at": "", "namespace": "", "sections": []}})",
       Kind::Damaged, "\"identity\" is missing"},
      {R"({"changed": false, "ansible_facts": {"rigview_snapshot": {"format": "rigview-snapshot", "version": 1,
          "host": {"name": "a", "address": ""}, "scanned_at": "", "namespace": "", "sections": []}}})",
       Kind::Snapshot, ""},
      {R"({"changed": false, "ping": "pong"})", Kind::NotOurs, ""},
      {R"([1, 2])", Kind::NotOurs, ""},
      {R"({"failed": tru)", Kind::Damaged, "not valid JSON"},
  };
  for (const auto& c : cases) {
    const TreeResult r = parse_tree_result(c.text);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.text << " -> " << r.message;
    EXPECT_EQ(r.message.find('\x1b'), std::string::npos) << "control characters pass: " << c.text;
  }
}

}  // namespace
}  // namespace rigview::fleet
