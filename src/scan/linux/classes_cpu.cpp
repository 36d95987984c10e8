// Processors and the computer system: sysfs CPU topology, caches and cpufreq, /proc/cpuinfo, and the
// SMBIOS processor and system records when the table is readable.
#include <array>
#include <map>
#include <set>

#include "scan/linux/cpu_names.h"
#include "scan/linux/device_tree.h"
#include "scan/linux/dmi_identity.h"
#include "scan/linux/hypervisor.h"
#include "scan/linux/proc_text.h"
#include "scan/linux/properties.h"
#include "scan/linux/smbios_fields.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

constexpr const char* kCpuDir = "/sys/devices/system/cpu/";

std::vector<CpuInfo> cpuinfo(LinuxSources& src) {
  return parse_cpuinfo(src.root.text("/proc/cpuinfo").value_or(""));
}

// The logical CPUs sysfs lists with their package ids, in name order.
std::vector<std::pair<std::string, std::string>> logical_cpus(LinuxSources& src) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& cpu : src.root.list(kCpuDir))
    if (is_numbered(cpu, "cpu"))
      if (const auto id = src.root.text(kCpuDir + cpu + "/topology/physical_package_id"))
        out.emplace_back(cpu, *id);
  return out;
}

// Processor packages: the distinct physical package ids of the online CPUs (logical_cpus), in order of
// first appearance; /proc/cpuinfo's when sysfs lists none.
std::vector<std::string> packages(const std::vector<std::pair<std::string, std::string>>& cpus,
                                  const std::vector<CpuInfo>& infos) {
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (const auto& [cpu, id] : cpus)
    if (seen.insert(id).second) ids.push_back(id);
  if (ids.empty())
    for (const CpuInfo& c : infos)
      if (seen.insert(c.package).second) ids.push_back(c.package);
  return ids;
}

// Cores are the distinct sets of hardware threads sharing one core; none when sysfs does not say.
std::optional<long long> core_count(LinuxSources& src, const std::vector<std::string>& cpus) {
  std::set<std::string> cores;
  for (const std::string& cpu : cpus) {
    const std::string topology = kCpuDir + cpu + "/topology/";
    auto threads = src.root.text(topology + "core_cpus_list");
    if (!threads) threads = src.root.text(topology + "thread_siblings_list");
    if (!threads) return std::nullopt;
    cores.insert(*threads);
  }
  return cores.empty() ? std::nullopt : std::optional<long long>(static_cast<long long>(cores.size()));
}

// The package's unified caches by level, in KiB: each cache counted once however many CPUs share it.
std::map<long long, long long> cache_kib_by_level(LinuxSources& src, const std::vector<std::string>& cpus) {
  std::map<long long, long long> total;
  std::set<std::string> seen;
  for (const std::string& cpu : cpus) {
    const std::string cache = kCpuDir + cpu + "/cache/";
    for (const std::string& index : src.root.list(cache)) {
      if (index.rfind("index", 0) != 0) continue;
      const std::string dir = cache + index + "/";
      const auto level = src.root.number(dir + "level");
      const auto size = parse_cache_kib(src.root.text(dir + "size").value_or(""));
      const auto shared = src.root.text(dir + "shared_cpu_list");
      if (!level || !size || !shared || src.root.text(dir + "type") != "Unified") continue;
      if (seen.insert(std::to_string(*level) + "/" + *shared).second) total[*level] += *size;
    }
  }
  return total;
}

std::optional<long long> khz_to_mhz(std::optional<long long> khz) {
  if (!khz || *khz <= 0) return std::nullopt;
  return (*khz + 500) / 1000;
}

// The populated processor sockets of the SMBIOS table, in table order; used only when they match the
// packages one for one.
std::vector<const SmbiosStructure*> populated_sockets(LinuxSources& src) {
  std::vector<const SmbiosStructure*> out;
  for (const SmbiosStructure* s : src.smbios_of_type(smbios::kProcessor))
    if (s->byte(smbios::processor::kStatus).value_or(0) & smbios::processor::kPopulatedBit) out.push_back(s);
  return out;
}

// The /proc/cpuinfo block of a package: its first logical CPU's, else the first of its physical id, else
// the first of all (arm64 writes no physical id; big.LITTLE clusters can be packages of their own).
const CpuInfo* package_info(const std::vector<CpuInfo>& infos, const std::string& package,
                            const std::vector<std::string>& threads) {
  if (!threads.empty())
    for (const CpuInfo& c : infos)
      if ("cpu" + c.processor == threads.front()) return &c;
  for (const CpuInfo& c : infos)
    if (c.package == package) return &c;
  return infos.empty() ? nullptr : &infos.front();
}

// The chip an Arm machine is built on: cpuinfo's "Hardware" line, else the device tree's last
// "compatible" entry ("brcm,bcm2712" -> "bcm2712"); empty when neither says.
std::string system_on_chip(LinuxSources& src, const std::vector<CpuInfo>& infos) {
  for (const CpuInfo& c : infos)
    if (!c.hardware.empty()) return c.hardware;
  std::string last;
  // Kept in a local: the pieces split gives are views into it.
  const std::string compatible = src.root.text("/proc/device-tree/compatible").value_or("");
  for (const std::string_view entry : split(compatible, '\0'))
    if (!trim_spaces(entry).empty()) last = std::string(entry.substr(entry.find(',') + 1));
  return last;
}

struct CpuName {
  std::string maker, name;
};

// Maker and name as lshw and lscpu give them: x86's model name with the maker of its vendor id; on Arm
// the implementer and the core ("ARM Cortex-A76"), else the chip.
CpuName cpu_name(const CpuInfo& info, const std::string& soc) {
  CpuName out;
  if (!info.vendor.empty()) out.maker = cpu_maker(info.vendor);
  if (out.maker.empty() && info.implementer)
    if (const auto maker = arm_implementer(static_cast<unsigned>(*info.implementer))) out.maker = *maker;
  out.name = info.model;
  if (out.name.empty() && info.implementer && info.part)
    if (const auto core =
            arm_part(static_cast<unsigned>(*info.implementer), static_cast<unsigned>(*info.part)))
      out.name = out.maker.empty() ? std::string(*core) : out.maker + " " + std::string(*core);
  if (out.name.empty()) out.name = soc;
  return out;
}

}  // namespace

std::vector<Instance> read_computer_system(LinuxSources& src) {
  const auto cpus = logical_cpus(src);
  const auto ids = packages(cpus, cpus.empty() ? cpuinfo(src) : std::vector<CpuInfo>{});
  Instance system{{"NumberOfProcessors", Value::of(static_cast<int>(ids.size()))}};
  if (!cpus.empty()) add_integer(system, "NumberOfLogicalProcessors", static_cast<long long>(cpus.size()));
  const auto kib = meminfo_kib(src.root.text("/proc/meminfo").value_or(""), "MemTotal");
  add_integer(system, "TotalPhysicalMemory", scaled_positive(kib, 1024));
  constexpr std::array<IdentityField, 2> kSystemFields = {{
      {"Manufacturer", smbios::system_info::kManufacturer, "sys_vendor"},
      {"Model", smbios::system_info::kProductName, "product_name"},
  }};
  add_identity(system, src,
               src.has_smbios(smbios::kSystem) ? src.smbios_of_type(smbios::kSystem).front() : nullptr,
               kSystemFields);
  if (!src.has_smbios(smbios::kSystem) && !src.root.exists(std::string(kDmiId) + "sys_vendor"))
    if (const auto tree = device_tree_board(src)) {
      add_text(system, "Manufacturer", tree->maker);
      add_text(system, "Model", tree->model);
    }
  add_text(system, "SystemFamily", src.root.text(std::string(kDmiId) + "product_family"));
  add_text(system, "Name", src.root.text("/proc/sys/kernel/hostname"));
  const HypervisorFacts hypervisor = detect_hypervisor(src);
  system.set("HypervisorPresent", Value::of(hypervisor.present));
  add_text(system, "Hypervisor", hypervisor.name);
  return {system};
}

std::vector<Instance> read_processors(LinuxSources& src) {
  const auto infos = cpuinfo(src);
  const auto all = logical_cpus(src);
  const auto ids = packages(all, infos);
  const auto sockets = populated_sockets(src);
  std::vector<Instance> out;
  const std::string soc = system_on_chip(src, infos);
  for (std::size_t n = 0; n < ids.size(); ++n) {
    const std::string& package = ids[n];
    std::vector<std::string> threads;
    for (const auto& [name, id] : all)
      if (id == package) threads.push_back(name);
    const CpuInfo* first = package_info(infos, package, threads);
    const CpuName names = first ? cpu_name(*first, soc) : CpuName{};
    Instance cpu{{"Manufacturer", names.maker.empty() ? Value::null() : Value::of(names.maker)},
                 {"Name", names.name.empty() ? Value::null() : Value::of(names.name)}};
    cpu.set("DeviceID", Value::of("CPU" + std::to_string(n)));
    const SmbiosStructure* socket = sockets.size() == ids.size() ? sockets[n] : nullptr;
    if (socket) add_text(cpu, "SocketDesignation", socket->string(smbios::processor::kSocketDesignation));

    const auto cores = threads.empty() ? std::nullopt : core_count(src, threads);
    add_positive(cpu, "NumberOfCores", cores ? cores : first ? first->cores : std::nullopt);
    add_positive(cpu, "NumberOfLogicalProcessors",
                 !threads.empty() ? std::optional<long long>(static_cast<long long>(threads.size()))
                 : first          ? first->threads
                                  : std::nullopt);

    // Clock speeds in MHz: cpufreq's limits and current frequency (kHz), else what the firmware and
    // /proc/cpuinfo state.
    const std::string freq = threads.empty() ? "" : kCpuDir + threads.front() + "/cpufreq/";
    auto max = freq.empty() ? std::nullopt : khz_to_mhz(src.root.number(freq + "cpuinfo_max_freq"));
    if (!max && socket) max = socket->word(smbios::processor::kMaxSpeed);
    add_positive(cpu, "MaxClockSpeed", max);
    auto current = freq.empty() ? std::nullopt : khz_to_mhz(src.root.number(freq + "scaling_cur_freq"));
    if (!current && first) current = first->mhz;
    add_positive(cpu, "CurrentClockSpeed", current);

    const auto caches = cache_kib_by_level(src, threads);
    for (const auto& [level, property] : {std::pair{2LL, "L2CacheSize"}, std::pair{3LL, "L3CacheSize"}})
      if (const auto it = caches.find(level); it != caches.end()) add_positive(cpu, property, it->second);
    out.push_back(std::move(cpu));
  }
  return out;
}

}  // namespace rigview
