// rigview-cli tree: the output contract on the worked examples, JSON, and argument errors.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/tree_command.h"
#include "report_fixture.h"

namespace rigview::cli {
namespace {

// The test data folder, given by the build, holding the worked reports and their expected tree
// text.
const std::string kData = RIGVIEW_TEST_DATA;

// Reads a whole file in binary so line ends compare byte for byte; a path that cannot be opened
// gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct CliResult {
  int code;
  std::string out, err;
};
// Runs the tree subcommand with both streams captured, so tests see the exit status and each
// stream's text.
CliResult run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = run_tree(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(CliTree, ReproducesTheWorkedExamples) {
  for (const char* example : {"desktop", "laptop"}) {
    const CliResult r =
        run({"--report", kData + "/" + example + ".report", "--host", "EXAMPLE-PC", "--ip", "192.0.2.10"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, slurp(kData + "/" + example + ".tree.txt")) << example;
  }
}

// For the laptop report the root carries key "1 node" and the host as its text, with 32 category
// children, and slots_on lists 20 names.
TEST(CliTree, JsonHoldsTheSameTree) {
  const CliResult r = run({"--report", kData + "/laptop.report", "--host", "H", "--ip", "I", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  ASSERT_EQ(doc["tree"].size(), 1u);
  const auto& root = doc["tree"][0];
  EXPECT_EQ(root["key"], "1 node");
  EXPECT_EQ(root["text"], "H");
  EXPECT_EQ(root["children"].size(), 32u);
  EXPECT_EQ(root["children"][1]["children"][0]["text"], "notebook");
  EXPECT_EQ(doc["slots_on"].front(), "slot_vm1");
  EXPECT_EQ(doc["slots_on"].size(), 20u);
}

TEST(CliTree, ControlCharactersInTextsBecomeSpaces) {
  const auto path = std::filesystem::temp_directory_path() / "rigview-control-chars.report";
  // The literal is cut after \xc2\x9b so the hex escape does not swallow the 2 that follows; those
  // two bytes encode the control character U+009B.
  std::ofstream(path, std::ios::binary) << test::make_report({{SectionId::Fan,
                                                               {{"Fan\tone\x1b]0;title\x07 \xc2\x9b"
                                                                 "2J"}}}});
  const CliResult text = run({"--report", path.string(), "--host", "H", "--ip", "I"});
  EXPECT_EQ(text.code, 0) << text.err;
  // Tab, ESC and BEL each become one space, and the two-byte U+009B becomes a single one too,
  // hence three blanks between title and 2J.
  EXPECT_NE(text.out.find("Fan one ]0;title   2J"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("slots on:", 0) != 0) {
      EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    }
  const CliResult json = run({"--report", path.string(), "--host", "H", "--ip", "I", "--json"});
  // The JSON output keeps the characters, written as escapes.
  EXPECT_NE(json.out.find("Fan\\tone\\u001b]0;title\\u0007"), std::string::npos) << "JSON escapes them";
  std::filesystem::remove(path);
}

// A report that does not exist is no error for tree: it prints the 34 lines of categories and a
// slots line.
TEST(CliTree, MissingReportPrintsCategoriesOnly) {
  const CliResult r = run({"--report", "/nonexistent/report", "--host", "H", "--ip", "I"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 34);
  EXPECT_NE(r.out.find(
                "slots on: slot_vm1 slot_vm_ps2 slot_vm_nbc1 slot_vm121 psu_frame slot_cad_xyz slot_base1\n"),
            std::string::npos);
}

TEST(CliTree, BadArgumentsFailWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {},                                    // no report
      {"--report"},                          // no value
      {"--report", "r", "--colour", "red"},  // unknown option
      {"--report", "r", "stray"},            // stray argument
      {"--report", "a", "--report", "b"},    // given twice
      {"--json=yes", "--report", "r"},       // a flag with a value
  };
  for (const auto& args : bad) {
    const CliResult r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
  // Unlike a missing report, a folder in its place is refused.
  const CliResult dir = run({"--report", kData});
  EXPECT_EQ(dir.code, 2) << "a folder is a bad argument like any other";
  EXPECT_NE(dir.err.find("Is a directory"), std::string::npos);
}

}  // namespace
}  // namespace rigview::cli
