#pragma once
// One host's row of the fleet table: what an administrator compares at a glance, read from every
// instance a snapshot holds (not only the ones the report kept).
#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/snapshot.h"

namespace rigview::fleet {

struct Disk {
  std::string model;
  std::string serial;
  std::int64_t bytes = 0;  // 0: unknown
};

struct Summary {
  std::string processor;  // "2 x Intel(R) Xeon(R) ..." for several packages
  std::int64_t memory_bytes = 0;
  std::vector<Disk> disks;
  std::vector<std::string> graphics;
  std::vector<std::string> network;
  std::string os;
  std::string board;     // maker and product of the board, else of the computer system
  std::string firmware;  // the firmware's version
};

Summary summarize(const snapshot::Snapshot& snapshot);

// "1.0 TB" / "512 GB" (decimal, as disk makers count) and "16 GiB" (binary, as memory is made).
std::string decimal_size(std::int64_t bytes);
std::string binary_size(std::int64_t bytes);

}  // namespace rigview::fleet
