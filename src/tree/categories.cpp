/*
 * Builds the fixed top of the hardware tree: a root named after the host with one child per entry
 * of kCategories, added in table order under the root. It also sets the status captions and the
 * builder state that later readers of a report start from, so it must run before any section
 * builder adds nodes.
 */
#include "tree/categories.h"

#include <string>

namespace rigview {

// Keys must be unique, or add throws TreeError; images need not be, as "ups" serves two
// categories.
const std::array<Category, 32> kCategories = {{
    {"32 node", "OS", "os"},
    {"37 node", "Enclosure", "tower"},
    {"5 node", "Processor", "cpu"},
    {"6 node", "Physical Memory", "mem"},
    {"2 node", "Keyboard", "kb"},
    {"3 node", "Pointing Device", "ms"},
    {"4 node", "Motherboard", "mb"},
    {"7 node", "System Slot", "slots"},
    {"15 node", "Bios", "bios"},
    {"9 node", "Video Controller", "agp"},
    {"8 node", "Hard Drive", "hd"},
    {"28 node", "DVD/CD Drive", "dvd"},
    {"29 node", "Floppy Disk Drive", "fd"},
    {"30 node", "Memory Cards", "mc"},
    {"24 node", "Tape Drive", "tape"},
    {"34 node", "USB ports", "usb"},
    {"17 node", "1394 Controller", "fw"},
    {"20 node", "Network Adapter", "nw"},
    {"19 node", "SCSI Controller", "scsi"},
    {"44 node", "Wireless", "wireless"},
    {"10 node", "Serial Port", "ser"},
    {"11 node", "Parallel Port", "par"},
    {"14 node", "Sound Device", "snd"},
    {"16 node", "Fan", "fan"},
    {"40 node", "Portable Battery", "ups"},
    {"18 node", "Infrared Device", "ir"},
    {"23 node", "PCMCIA Controller", "pcmia"},
    {"25 node", "Refrigeration", "refg"},
    {"26 node", "Heat Pipe", "pipe"},
    {"27 node", "Temperature Probe", "temp"},
    {"38 node", "Lock", "lock"},
    {"12 node", "Battery (UPS)", "ups"},
}};

void make_categories(HardwareTree& tree, std::string_view host_name, std::string_view ip,
                     StatusCaptions& captions, BuilderState& state) {
  // Clearing first is needed because re-adding the root key into a filled tree would throw
  // TreeError as a duplicate.
  tree.clear();
  tree.add_root(std::string(kRootKey), std::string(host_name), "pc");
  captions.label2 = host_name;
  captions.label3 = ip;
  for (const Category& c : kCategories)
    tree.add(kRootKey, Relationship::Child, std::string(c.key), std::string(c.text), std::string(c.image));
  // Back to 0 so the next report's USB devices are placed from the first position, not after the
  // last report's.
  state.usb_device_position = 0;
}

}  // namespace rigview
