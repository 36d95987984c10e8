/*
 * Wraps three name sources behind DeviceNames and keeps their C handles in a private Impl, so the
 * header needs neither libudev nor libpci. The constructor opens udev and its hardware database
 * only when the root is the live system. It also tries to allocate a libpci context, which is used
 * only for id-database name lookups. The destructor releases whichever handles were obtained.
 * udev() reads through libudev on the live system and parses the recorded database file under the
 * root otherwise. hwdb() and the PCI lookups return empty results when their handle is missing.
 */
#include "scan/linux/device_names.h"
#include "util/text.h"

#include <libudev.h>
extern "C" {
#include <pci/pci.h>
}

#include <cstdlib>

namespace rigview {

struct DeviceNames::Impl {
  ::udev* u = nullptr;
  udev_hwdb* hwdb = nullptr;
  pci_access* pci = nullptr;
};

namespace {
// libpci reports an unreadable id file as a warning; a missing database only means no names.
void pci_silent(char*, ...) {}
// Fatal libpci errors (out of memory) must not return.
__attribute__((noreturn)) void pci_fatal(char*, ...) {
  std::abort();
}
}  // namespace

// Any handle may stay null, either because the root is not live or because allocation failed.
// Every method checks its handle before use, so a failed open only means fewer names.
DeviceNames::DeviceNames(const SysRoot& root) : root_(root), impl_(std::make_unique<Impl>()) {
  if (root_.is_live()) {
    impl_->u = udev_new();
    if (impl_->u) impl_->hwdb = udev_hwdb_new(impl_->u);
  }
  impl_->pci = pci_alloc();
  if (impl_->pci) {
    impl_->pci->error = pci_fatal;
    impl_->pci->warning = pci_silent;
    impl_->pci->debug = pci_silent;
    // Names only: no access method is initialised, so nothing probes the bus.
  }
}

DeviceNames::~DeviceNames() {
  if (impl_->pci) pci_cleanup(impl_->pci);  // with no access method chosen it frees names and parameters only
  if (impl_->hwdb) udev_hwdb_unref(impl_->hwdb);
  if (impl_->u) udev_unref(impl_->u);
}

UdevProperties DeviceNames::udev(const std::string& device_id) const {
  UdevProperties props;
  if (root_.is_live()) {
    if (!impl_->u) return props;
    udev_device* d = udev_device_new_from_device_id(impl_->u, device_id.c_str());
    if (!d) return props;
    for (udev_list_entry* e = udev_device_get_properties_list_entry(d); e; e = udev_list_entry_get_next(e))
      props[udev_list_entry_get_name(e)] = udev_list_entry_get_value(e) ? udev_list_entry_get_value(e) : "";
    // Properties are copied into the map before the device is released.
    udev_device_unref(d);
    return props;
  }
  // Recorded database: "E:KEY=value" lines of /run/udev/data/<id>.
  const auto text = root_.text("/run/udev/data/" + device_id);
  return text ? parse_udev_data(*text) : props;
}

UdevProperties DeviceNames::hwdb(const std::string& modalias) const {
  UdevProperties props;
  if (!impl_->hwdb) return props;
  for (udev_list_entry* e = udev_hwdb_get_properties_list_entry(impl_->hwdb, modalias.c_str(), 0); e;
       e = udev_list_entry_get_next(e))
    props[udev_list_entry_get_name(e)] = udev_list_entry_get_value(e) ? udev_list_entry_get_value(e) : "";
  return props;
}

std::string DeviceNames::pci_vendor(unsigned vendor) const {
  if (!impl_->pci) return {};
  // The count rises before the lookup, whether or not a name is found; the field is mutable so
  // these const methods can count.
  ++id_database_lookups_;
  char buf[256];
  const char* name =
      pci_lookup_name(impl_->pci, buf, sizeof buf, PCI_LOOKUP_VENDOR | PCI_LOOKUP_NO_NUMBERS, vendor);
  return name ? name : "";
}

std::string DeviceNames::pci_device(unsigned vendor, unsigned device) const {
  if (!impl_->pci) return {};
  ++id_database_lookups_;
  char buf[256];
  const char* name =
      pci_lookup_name(impl_->pci, buf, sizeof buf, PCI_LOOKUP_DEVICE | PCI_LOOKUP_NO_NUMBERS, vendor, device);
  return name ? name : "";
}

std::string short_vendor(const std::string& vendor) {
  const auto open = vendor.find('[');
  // The search for ']' starts at '[', so a ']' standing before the '[' is ignored.
  const auto close = vendor.find(']', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos) {
    const std::string inside = vendor.substr(open + 1, close - open - 1);
    return inside.substr(0, inside.find('/'));
  }
  // Without a bracket pair the first word is used, with trailing commas and periods removed:
  // "Acme, Inc." gives "Acme".
  std::string first = vendor.substr(0, vendor.find(' '));
  while (!first.empty() && (first.back() == ',' || first.back() == '.')) first.pop_back();
  return first;
}

std::string marketing_name(const std::string& device) {
  const auto open = device.find('[');
  const auto close = device.rfind(']');
  // Uses the first '[' and the last ']', so repeated brackets keep everything between those two;
  // with no valid pair the whole string is returned.
  if (open == std::string::npos || close == std::string::npos || close < open) return device;
  return device.substr(open + 1, close - open - 1);
}

}  // namespace rigview
