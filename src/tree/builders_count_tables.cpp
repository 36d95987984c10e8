// The builders that are pure count tables.
#include <string>

#include "tree/builders.h"
#include "tree/count_table.h"

namespace rigview {
namespace {

constexpr auto First = TextFrom::First;

// Row n of each table holds the steps run when the section lists n instances. A count past the
// last row runs nothing, so three operating systems add no node at all.
const CountTable kOs{"32 node",
                     {
                         {not_detected_node("32a node")},
                         {node("32b node", First, 0, "os")},
                         {node("32c node", First, 1, "os")},  // the first system gets no node
                     }};

const CountTable kBaseboard{"4 node",
                            {
                                {not_detected_node("4a node")},
                                {node("4b node", First, 0, "mb")},
                                {node("4c node", First, 0, "mb")},  // one node, the first board's value
                            }};

// The text is second(k), a space, then first(k). With two entries, only the second gets a node.
const CountTable kBios{"15 node",
                       {
                           {not_detected_node("15a node")},
                           {node("15b node", TextFrom::ManufacturerSpaceName, 0, "bios")},
                           {node("15c node", TextFrom::ManufacturerSpaceName, 1, "bios")},
                       }};

// Both rows use the fixed text "Battery (UPS)". Two batteries add 12b and 12c and light slot_vm963
// once.
const CountTable kBattery{"12 node",
                          {
                              {not_detected_node("12e node")},
                              {fixed_node("12b node", "Battery (UPS)", "ups"), slot_on("slot_vm963")},
                              {fixed_node("12b node", "Battery (UPS)", "ups"), slot_on("slot_vm963"),
                               fixed_node("12c node", "Battery (UPS)", "ups")},
                          }};

// A portable battery replaces the UPS battery in the model.
const CountTable kPBattery{
    "40 node",
    {
        {not_detected_node("40e node")},
        {fixed_node("40b node", "Portable Battery", "ups"), slot_on("slot_vm969"), slot_off("slot_vm963")},
    }};

// Refrigeration nodes carry fixed text, so the count only chooses the key. No slot is lit.
const CountTable kRefrigeration{"25 node",
                                {
                                    {not_detected_node("25a node")},
                                    {fixed_node("25b node", "Refrigeration", "refg")},
                                    {fixed_node("25c node", "Refrigeration", "refg")},
                                }};

// Unlike the floppy-style tables, two heat pipes give two nodes, each with its own text.
// slot_vm206 is lit for one pipe or two.
const CountTable kHeatPipe{
    "26 node",
    {
        {not_detected_node("26a node")},
        {node("26b node", First, 0, "pipe"), slot_on("slot_vm206")},
        {node("26c node", First, 0, "pipe"), node("26d node", First, 1, "pipe"), slot_on("slot_vm206")},
    }};

const CountTable kInfrared{
    "18 node",
    {
        {not_detected_node("18a node")},
        {node("18b node", First, 0, "ir"), slot_on("slot_vm964")},
        {node("18c node", First, 0, "ir"), node("18d node", First, 1, "ir"), slot_on("slot_vm964")},
    }};

// Two drives or controllers: only the second one is listed.
const CountTable kFloppy{"29 node",
                         {
                             {not_detected_node("29a node")},
                             {node("29b node", First, 0, "fd")},
                             {node("29c node", First, 1, "fd")},
                         }};

// As with floppies, two tapes or two SCSI controllers list only the second, under the c key.
const CountTable kTape{"24 node",
                       {
                           {not_detected_node("24a node")},
                           {node("24b node", First, 0, "tape")},
                           {node("24c node", First, 1, "tape")},
                       }};

const CountTable kScsi{"19 node",
                       {
                           {not_detected_node("19a node")},
                           {node("19b node", First, 0, "scsi")},
                           {node("19c node", First, 1, "scsi")},
                       }};

// PC Card sockets light slot_vm971 for one or two, but only one node is added either way.
const CountTable kPcmcia{"23 node",
                         {
                             {not_detected_node("23a node")},
                             {node("23b node", First, 0, "pcmia"), slot_on("slot_vm971")},
                             {node("23c node", First, 1, "pcmia"), slot_on("slot_vm971")},
                         }};

// The first sound device keeps the 14b key whether it is alone or one of two.
const CountTable kSound{
    "14 node",
    {
        {not_detected_node("14a node")},
        {node("14b node", First, 0, "snd"), slot_on("slot_vm314")},
        {node("14b node", First, 0, "snd"), node("14c node", First, 1, "snd"), slot_on("slot_vm314")},
    }};

}  // namespace

// Turns the section's count into one table row and runs that row's steps in order, so a row can
// switch slots and add nodes in whatever sequence it lists.
void PartBuilders::run_count_table(const CountTable& table) {
  const int n = count();
  // Negative counts, and counts with no row, leave the tree and slots untouched; not even a
  // not-detected node is added.
  if (n < 0 || n >= static_cast<int>(table.by_count.size())) return;
  for (const Step& step : table.by_count[n]) {
    switch (step.kind) {
      case Step::On:
        on(step.name);
        break;
      case Step::Off:
        off(step.name);
        break;
      case Step::Node: {
        std::string text;
        switch (step.from) {
          case TextFrom::Fixed:
            text = step.text;
            break;
          case TextFrom::First:
            text = buf_.first(step.k);
            break;
          // For k = 0, a second field "A" and a first field "B" give the node text "A B".
          case TextFrom::ManufacturerSpaceName:
            text = buf_.second(step.k) + " " + buf_.first(step.k);
            break;
        }
        // Fixed steps ignore k. Every node goes under the table's category with the step's image.
        add(table.category, step.name, std::move(text), step.image);
        break;
      }
    }
  }
}

void PartBuilders::build_os() {
  // Each build_ member here only names its table; the behaviour lives in run_count_table and the
  // tables above.
  run_count_table(kOs);
}
void PartBuilders::build_baseboard() {
  run_count_table(kBaseboard);
}
void PartBuilders::build_bios() {
  run_count_table(kBios);
}
void PartBuilders::build_battery() {
  run_count_table(kBattery);
}
void PartBuilders::build_pbattery() {
  run_count_table(kPBattery);
}
void PartBuilders::build_refrigeration() {
  run_count_table(kRefrigeration);
}
void PartBuilders::build_heatpipe() {
  run_count_table(kHeatPipe);
}
void PartBuilders::build_infrared() {
  run_count_table(kInfrared);
}
void PartBuilders::build_floppy() {
  run_count_table(kFloppy);
}
void PartBuilders::build_tape() {
  run_count_table(kTape);
}
void PartBuilders::build_scsi() {
  run_count_table(kScsi);
}
void PartBuilders::build_pcmcia() {
  run_count_table(kPcmcia);
}
void PartBuilders::build_sound() {
  // slot_vm314 is also lit by build_connectors for front audio ports, so it can be on even when
  // this section lists no sound device.
  run_count_table(kSound);
}

}  // namespace rigview
