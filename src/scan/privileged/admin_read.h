#pragma once
// Reading the SMBIOS table with the user's consent: runs the helper through pkexec, which asks for an
// administrator's password (polkit). Only ever called when the user chose a scan with administrator
// rights; without it, or when it fails, the scan reads what a normal user can.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "scan/linux/linux_provider.h"
#include "scan/privileged/smbios_dump.h"

namespace rigview {

struct AdminCommand {
  std::string pkexec = "/usr/bin/pkexec";
  std::string helper;  // the installed helper; kHelperPath unless a test says otherwise
};

// Where the install puts the helper (the polkit action names this path).
extern const char* const kHelperPath;

struct AdminReadResult {
  std::optional<SmbiosDump> dump;
  std::string error;  // why there is no dump: pkexec missing, refused, or the helper failed
};

// Why pkexec must not run `helper`: it, or a folder above it, belongs to a user other than root or may be
// written by a group or by everyone. Empty when only root can change it, or when it does not exist (pkexec
// then says so). The installed helper is checked before every run.
std::string helper_refusal(const std::filesystem::path& helper);

AdminReadResult read_smbios_as_admin(const AdminCommand& command = {});

// The provider of a scan with administrator rights: this machine with the table the helper read.
// When that fails, the normal scan's provider, with the reason in `warning` for the user to see.
std::unique_ptr<LinuxProvider> make_admin_provider(std::string& warning, const AdminCommand& command = {});

}  // namespace rigview
