/*
 * For each listed field, adds the text at its offset in the given SMBIOS record, or, when the
 * record is null, the text of that field's DMI file.
 */
#include "scan/linux/dmi_identity.h"

#include <string>

#include "scan/linux/properties.h"

namespace rigview {

void add_identity(wmi::Instance& instance, LinuxSources& src, const SmbiosStructure* record,
                  std::span<const IdentityField> fields) {
  for (const IdentityField& f : fields)
    add_text(instance, f.property,
             record ? record->string(f.offset) : src.root.text(std::string(kDmiId) + std::string(f.file)));
}

}  // namespace rigview
