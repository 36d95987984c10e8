#pragma once
// Making a snapshot of the scan that just ran, and turning a snapshot back into report text.
#include <string>

#include "scan/repwmi.h"
#include "snapshot/snapshot.h"

namespace rigview::snapshot {

struct HostInfo {
  std::string name;
  std::string address;
  std::string scanned_at;  // ISO 8601, UTC
};

// Every record of the scanner with the instances of its class, read from the provider the scan used
// (its instances are the ones the collectors saw: the provider keeps one reading per scan). Each instance
// is listed once: in the section that kept it, else in the first section of its class.
Snapshot capture(const ReportScanner& scanner, wmi::Provider& provider, const HostInfo& host);

// The machine's identity as the provider reads it: the machine id hashed and the system UUID from the
// system product, the board's serial number, the hypervisor from the computer system.
Identity read_identity(wmi::Provider& provider, const std::string& name_space);

// The report file's text for the snapshot's sections, as the scan wrote it: label, count, value lines,
// each ended by CR LF, then one more line end. A value that holds a line break is written on one line,
// so a damaged snapshot cannot shift the sections after it.
std::string report_text(const Snapshot& snapshot);

}  // namespace rigview::snapshot
