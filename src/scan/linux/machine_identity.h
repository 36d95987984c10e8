#pragma once
// A machine identity that is stable and cannot be turned back into /etc/machine-id: the id hashed with
// Rigview's own application id, as systemd derives application-specific ids
// (sd_id128_get_machine_app_specific), so it matches `systemd-id128 machine-id --app-specific=...`.
#include <optional>
#include <string>
#include <string_view>

#include "scan/linux/sysroot.h"

namespace rigview {

// Rigview's application id: fixed for good, or every machine's identity changes.
inline constexpr std::string_view kRigviewAppId = "99a7ec7cd51745b0b3ecd76b49387b69";

// The application-specific id of a machine id (32 hex digits, as /etc/machine-id holds it), as 32 lower
// case hex digits; none when the text is not a machine id (empty, "uninitialized", all zero).
std::optional<std::string> app_specific_id(std::string_view machine_id,
                                           std::string_view app_id = kRigviewAppId);

// The root's /etc/machine-id read and hashed; none when it is absent or not a machine id.
std::optional<std::string> machine_identity(const SysRoot& root);

}  // namespace rigview
