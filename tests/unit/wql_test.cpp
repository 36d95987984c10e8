// The WQL parser, WHERE evaluation and the locator's connection rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scan/wmi/fixture_provider.h"
#include "scan/wmi/locator.h"
#include "scan/wmi/wql.h"

namespace rigview::wmi {
namespace {

TEST(Wql, ParsesSelectListsWithoutCase) {
  const auto q = parse_wql("select  InterfaceType ,Model FROM win32_diskdrive");
  EXPECT_FALSE(q.all_properties);
  EXPECT_EQ(q.properties, (std::vector<std::string>{"InterfaceType", "Model"}));
  EXPECT_EQ(q.class_name, "win32_diskdrive");
  EXPECT_EQ(q.where, nullptr);
  EXPECT_TRUE(parse_wql("SELECT * FROM Win32_Fan").all_properties);
}

// Each string fails at a different stage: empty input, a missing or empty select list, a dangling
// comma, extra text after the class, an incomplete or unclosed WHERE, an unterminated string, LIKE
// with a number, another verb, a statement separator, a keyword used as a property, and digits
// running into letters.
TEST(Wql, RejectsWhatItCannotParse) {
  for (const char* bad :
       {"", "SELECT", "SELECT FROM X", "SELECT a FROM", "SELECT a, FROM X", "SELECT a FROM X Y",
        "SELECT a FROM X WHERE", "SELECT a FROM X WHERE b =", "SELECT a FROM X WHERE (b = 1",
        "SELECT a FROM X WHERE b = 'open", "SELECT a FROM X WHERE b LIKE 3", "DELETE FROM X",
        "SELECT a FROM X; DROP", "SELECT from FROM X", "SELECT a FROM X WHERE b = 12abc"})
    EXPECT_THROW(parse_wql(bad), WqlError) << bad;
  // Ten thousand open parentheses must end in WqlError, so the parser has to stop at a nesting
  // limit before it reaches the end of the input.
  std::string deep = "SELECT a FROM X WHERE ";
  for (int i = 0; i < 10000; ++i) deep += "(";
  EXPECT_THROW(parse_wql(deep), WqlError) << "nesting is bounded";
  // NOT is a prefix that nests each time it repeats, so a long chain must hit the same limit even
  // with no parenthesis in it.
  std::string nots = "SELECT a FROM X WHERE ";
  for (int i = 0; i < 10000; ++i) nots += "NOT ";
  EXPECT_THROW(parse_wql(nots + "a = 1"), WqlError);
}

TEST(Wql, WhereClauseEvaluation) {
  // The instance holds a string, a number, a boolean, a null and an array; Missing is not a
  // property at all, so the cases can tell an absent name from a null value.
  const Instance disk{{"InterfaceType", Value::of("USB")},
                      {"Size", Value::of(512)},
                      {"Removable", Value::of(true)},
                      {"Serial", Value::null()},
                      {"Types", Value::array({Value::of(3)})}};
  // matches reads properties only through this callback, by name.
  auto lookup = [&](std::string_view name) { return disk.get(name); };
  struct Case {
    const char* where;
    bool expected;
  };
  // The string comparison 'usb' = "USB" holds, so string equality ignores case. '512' and 0x200
  // both equal the number 512, and a literal may stand on the left. IS NULL holds for both the
  // null Serial and the absent Missing, while = NULL is false. LIKE understands %, _ and bracket
  // ranges, and an array never equals a single number.
  const Case cases[] = {
      {"interfacetype = 'usb'", true},
      {"InterfaceType <> \"USB\"", false},
      {"Size > 500", true},
      {"Size <= 511", false},
      {"500 < Size", true},
      {"Size = '512'", true},
      {"Removable = TRUE", true},
      {"Serial IS NULL", true},
      {"Missing IS NULL", true},
      {"Size IS NOT NULL", true},
      {"Serial = NULL", false},
      {"InterfaceType LIKE 'u%'", true},
      {"InterfaceType LIKE '_S_'", true},
      {"InterfaceType LIKE '[a-u]SB'", true},
      {"InterfaceType NOT LIKE '%B'", false},
      {"Size > 1 AND (InterfaceType = 'IDE' OR NOT Removable = FALSE)", true},
      {"Types = 3", false},
      {"Size = 0x200", true},
      {"Size = -512", false},
  };
  // Each clause is wrapped in a full query, so parse_wql and matches are tested together; a
  // failing clause is printed with its row.
  for (const Case& c : cases)
    EXPECT_EQ(matches(parse_wql(std::string("SELECT * FROM X WHERE ") + c.where), lookup), c.expected)
        << c.where;
}

// The namespace check ignores case and accepts / for \, and an empty namespace means root\cimv2.
TEST(Locator, ConnectsLocallyOnlyAndNeverEchoesThePassword) {
  auto provider = FixtureProvider::from_text(
      R"({"namespaces": {"root\\cimv2": {"Win32_Fan": [{"Description": "F", "Speed": 5}]}}})");
  SWbemLocator locator(provider);
  // Returns either the error text or "connected", so one helper checks both outcomes and lets the
  // message be searched for the password.
  auto message_of = [&](std::string_view server, std::string_view ns, std::string_view user) {
    try {
      locator.ConnectServer(server, ns, user, "hunter2");
    } catch (const WmiError& e) {
      return std::string(e.what());
    }
    return std::string("connected");
  };
  EXPECT_EQ(message_of("", "root\\cimv2", ""), "connected");
  EXPECT_EQ(message_of("", "Root/CIMv2", ""), "connected");
  EXPECT_EQ(message_of("", "", ""), "connected") << "an empty namespace is the default one";
  // A remote server, a named user and an unknown namespace must each fail, and no message may
  // repeat the password that was passed in.
  for (const auto& msg : {message_of("server1", "root\\cimv2", ""), message_of("", "root\\cimv2", "admin"),
                          message_of("", "root\\other", "")}) {
    EXPECT_NE(msg, "connected");
    EXPECT_EQ(msg.find("hunter2"), std::string::npos);
  }
  // An empty password does not stop a local connection.
  auto services = locator.ConnectServer("", "root\\cimv2", "", "");
  EXPECT_THROW(services->ExecQuery("Select From"), WmiError);
  // The result has only the selected properties, and text() finds them by name without regard to
  // case.
  auto set = services->ExecQuery("Select Description From Win32_Fan");
  auto fan = set.next();
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->text("description"), "F");
  EXPECT_EQ(fan->text("Speed"), std::nullopt) << "not selected";
  // Once the set is used up, next stays empty on later calls instead of starting over.
  EXPECT_FALSE(set.next());
  EXPECT_FALSE(set.next()) << "enumerated once";
  // A class the fixture lacks gives an empty set, not an error.
  EXPECT_FALSE(services->ExecQuery("Select * From Win32_Nothing").next());
}

// Cases include numbers too large for a double, an unpaired surrogate escape, a raw control
// character inside a string, and deep array nesting that never closes.
TEST(FixtureProvider, RejectsMalformedFiles) {
  for (const char* bad :
       {"", "[]", "{}", R"({"namespaces": []})", R"({"namespaces": {"root": []}})",
        R"({"namespaces": {"root": {"C": {}}}})", R"({"namespaces": {"root": {"C": [1]}}})",
        R"({"namespaces": {"root": {"C": [{"Speed": 1e999}]}}})", R"({"namespaces": {"root": 1e999}})",
        "-1e999", "[[[[[[[[[[[[[[[[[[[[", "\"\\ud800\"", "{\"a\": \"\x01\"}"})
    EXPECT_THROW(FixtureProvider::from_text(bad), FixtureError) << bad;
}

TEST(FixtureProvider, FileThatCannotBeReadIsAClearError) {
  struct Case {
    std::string path;
    std::string reason;
  };
  // The desktop report exists but is not JSON, so from_file must name the cause in each case: a
  // directory, a missing path, or contents that won't parse.
  const Case cases[] = {
      {"/", "Is a directory"},
      {"/nonexistent/fixture.json", "No such file or directory"},
      {std::string(RIGVIEW_TEST_DATA) + "/desktop.report", "not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      FixtureProvider::from_file(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const FixtureError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.reason)) << c.path;
    }
  }
}

// Booleans become True and False with a capital letter; null, missing and array values have no
// text at all.
TEST(ValueText, TextRules) {
  EXPECT_EQ(as_text(Value::of("x")), "x");
  EXPECT_EQ(as_text(Value::of(0)), "0");
  EXPECT_EQ(as_text(Value::of(true)), "True");
  EXPECT_EQ(as_text(Value::of(false)), "False");
  EXPECT_EQ(as_text(Value::null()), std::nullopt);
  EXPECT_EQ(as_text(Value::missing()), std::nullopt);
  EXPECT_EQ(as_text(Value::array({Value::of("a")})), std::nullopt);
}

}  // namespace
}  // namespace rigview::wmi
