// The scan with administrator rights: the helper's output filter, its output format, and pkexec's
// answers, with a stand-in for pkexec.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "scan/linux/smbios.h"
#include "scan/privileged/admin_read.h"
#include "scan/privileged/smbios_dump.h"

namespace rigview::test {
namespace {

const std::string kSysroots = std::string(RIGVIEW_TEST_DATA) + "/sysroots/";

std::vector<std::uint8_t> slurp_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> structure(std::uint8_t type, const std::vector<std::uint8_t>& body,
                                    const std::vector<std::string>& strings) {
  std::string s = {static_cast<char>(type), static_cast<char>(4 + body.size()), 0, 0};
  for (const std::uint8_t b : body) s += static_cast<char>(b);
  for (const std::string& text : strings) s += text + '\0';
  if (strings.empty()) s += '\0';
  s += '\0';
  return {s.begin(), s.end()};
}

TEST(SmbiosDump, SerialNumbersAndUuidsAreBlanked) {
  std::vector<std::uint8_t> table;
  // type 1: manufacturer 1, product 2, version 0, serial 3, UUID, then wake-up type.
  std::vector<std::uint8_t> system = {1, 2, 0, 3};
  for (int i = 0; i < 16; ++i) system.push_back(static_cast<std::uint8_t>(0xA0 + i));
  system.push_back(6);
  for (auto b : structure(1, system, {"Maker", "Model X", "SN-12345"})) table.push_back(b);
  // type 2: manufacturer 1, product 2, version 0, serial 3, asset tag 0.
  for (auto b : structure(2, {1, 2, 0, 3, 0}, {"Board Maker", "B650", "BSN999"})) table.push_back(b);
  // type 11: OEM strings, as a virtual machine's provisioning passes them.
  for (auto b : structure(11, {2}, {"io.systemd.credential:password=hunter2", "cloud-init:ds=nocloud"}))
    table.push_back(b);
  for (auto b : structure(127, {}, {})) table.push_back(b);
  const auto before = parse_smbios(table);
  const std::size_t size = table.size();

  blank_identifiers(table);
  const auto after = parse_smbios(table);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].string(0x04), "Maker");
  EXPECT_EQ(after[0].string(0x05), "Model X");
  EXPECT_EQ(after[0].string(0x07), "") << "serial number";
  for (std::size_t i = 0x08; i < 0x18; ++i) EXPECT_EQ(after[0].byte(i), 0) << "UUID byte " << i;
  EXPECT_EQ(after[0].byte(0x18), 6) << "the field after the UUID";
  EXPECT_EQ(after[1].string(0x04), "Board Maker");
  EXPECT_EQ(after[1].string(0x07), "") << "serial number";
  EXPECT_EQ(table.size(), size) << "the table keeps its size and layout";
  const std::string text(table.begin(), table.end());
  EXPECT_EQ(text.find("SN-12345"), std::string::npos);
  EXPECT_EQ(text.find("BSN999"), std::string::npos);
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << "OEM strings";
  EXPECT_EQ(text.find("nocloud"), std::string::npos);
  EXPECT_EQ(after[2].byte(0x04), 2) << "the OEM string count stays";
  EXPECT_EQ(before[1].handle, after[1].handle);
}

// A string set that starts with an empty string: the filter walks it as the decoder does, so the serial
// the decoder would read is the one blanked.
TEST(SmbiosDump, BlanksWhatTheDecoderReadsInAnOddStringSet) {
  std::vector<std::uint8_t> table = structure(2, {1, 2, 0, 2, 0}, {"", "BSN-LEAK"});
  for (auto b : structure(127, {}, {})) table.push_back(b);
  ASSERT_EQ(parse_smbios(table).at(0).string(0x07), "BSN-LEAK");
  blank_identifiers(table);
  EXPECT_EQ(parse_smbios(table).at(0).string(0x07), "");
  EXPECT_EQ(std::string(table.begin(), table.end()).find("LEAK"), std::string::npos);
}

// The recorded desktop's table holds no identifiers: the filter leaves it byte for byte.
TEST(SmbiosDump, RecordedTableWithoutIdentifiersIsUnchanged) {
  auto table = slurp_bytes(kSysroots + "desktop/sys/firmware/dmi/tables/DMI");
  ASSERT_GT(table.size(), 100u);
  const auto original = table;
  blank_identifiers(table);
  EXPECT_EQ(table, original);
  // Truncated and broken tables end the walk without touching anything past them.
  for (std::size_t cut : {1u, 5u, 37u, 200u}) {
    auto part = std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<long>(cut));
    blank_identifiers(part);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), original.begin())) << cut;
  }
}

TEST(SmbiosDump, OutputFormatRoundTripsAndRejectsDamage) {
  const SmbiosDump dump{{'_', 'S', 'M', '3', '_'}, {2, 4, 0, 0, 0, 0}};
  const std::string bytes = encode_dump(dump);
  std::string error;
  const auto back = decode_dump(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->entry_point, dump.entry_point);
  EXPECT_EQ(back->table, dump.table);
  const struct {
    std::string bytes;
    std::string reason;
  } bad[] = {
      {"", "header"},
      {"RIGVIEW-SMBIOS 2 0 0\n", "header"},
      {"RIGVIEW-SMBIOS 1 x 0\n", "two sizes"},
      {"RIGVIEW-SMBIOS 1 0 99999999999\n", "more data"},
      {bytes.substr(0, bytes.size() - 1), "instead of"},
      {bytes + "x", "instead of"},
  };
  for (const auto& b : bad) {
    error.clear();
    EXPECT_FALSE(decode_dump(b.bytes, error)) << b.bytes;
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

// A stand-in for pkexec or the helper: a shell script in a scratch folder.
class Scripts {
 public:
  Scripts() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rigview-pkexec-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Scripts() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string make(const std::string& name, const std::string& body) const {
    const auto path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0700);
    return path.string();
  }

 private:
  std::filesystem::path dir_;
};

TEST(AdminRead, PkexecAnswers) {
  Scripts s;
  const std::string pass_through = s.make("pkexec", "exec \"$@\"");
  const std::string helper = s.make("helper", "printf 'RIGVIEW-SMBIOS 1 0 2\\nab'");
  const struct {
    AdminCommand command;
    std::string error;  // a part of the reason; empty when the table arrives
  } cases[] = {
      {{pass_through, helper}, ""},
      {{"/nonexistent/pkexec", helper}, "'/nonexistent/pkexec' is not installed"},
      {{s.make("dismissing", "exit 126"), helper}, "the request was dismissed"},
      {{s.make("refusing", "echo 'Error executing command as another user: Not authorized' >&2; exit 127"),
        helper},
       "refused: Error executing command as another user: Not authorized"},
      {{pass_through, s.make("failing", "echo 'cannot open DMI' >&2; exit 1")},
       "(exit status 1): cannot open DMI"},
      {{pass_through, s.make("garbled", "echo hello")}, "does not start with its header"},
  };
  for (const auto& c : cases) {
    const AdminReadResult r = read_smbios_as_admin(c.command);
    if (c.error.empty()) {
      ASSERT_TRUE(r.dump) << r.error;
      EXPECT_EQ(r.dump->table, (std::vector<std::uint8_t>{'a', 'b'}));
    } else {
      EXPECT_FALSE(r.dump) << c.command.pkexec;
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
  }
}

// pkexec runs only a helper that no user but root could have replaced: not one in a user's prefix, nor
// under a folder everyone may write (/tmp).
TEST(AdminRead, OnlyAHelperOnlyRootCanChangeIsRun) {
  EXPECT_EQ(helper_refusal("/bin/sh"), "");
  EXPECT_EQ(helper_refusal("/usr/libexec/no-such-folder/helper"), "") << "missing: pkexec says so";
  Scripts s;
  const std::string helper = s.make("helper", "exit 0");
  const std::string refusal = helper_refusal(helper);
  EXPECT_NE(refusal.find("can be changed by users other than root"), std::string::npos) << refusal;
  if (::geteuid() == 0) {
    EXPECT_EQ(refusal, "'" + std::filesystem::temp_directory_path().string() +
                           "' can be changed by users other than root")
        << "root's own script, but in the shared temporary folder";
  }
}

// Without pkexec the scan goes on as a normal user's scan, and says why.
TEST(AdminRead, FallsBackToTheNormalScan) {
  std::string warning;
  const auto provider = make_admin_provider(warning, {"/nonexistent/pkexec", "/nonexistent/helper"});
  ASSERT_NE(provider, nullptr);
  EXPECT_NE(warning.find("fell back to a normal scan"), std::string::npos) << warning;
  EXPECT_NE(warning.find("is not installed"), std::string::npos) << warning;
  EXPECT_FALSE(provider->instances("root\\cimv2", "Win32_MotherboardDevice").empty());
}

}  // namespace
}  // namespace rigview::test
