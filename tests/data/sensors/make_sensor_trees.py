#!/usr/bin/env python3
"""Builds the recorded trees the live sensor reader is tested on: a 2024 desktop and a 2023 laptop, with
their hwmon chips below the devices they belong to, batteries, ACPI thermal zones, cpufreq and RAPL
energy counters, as the kernel lays them out. Run from this folder; it rewrites desktop/ and laptop/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sysroots"))
from make_sysroots import Tree  # noqa: E402  (the same tree writer as the scan's recorded trees)

PCI = "/sys/devices/pci0000:00"


def tree(name):
    return Tree(os.path.join("..", "sensors", name))


def hwmon(t, index, device, name, files, device_link=True, class_parent=False):
    """An hwmon chip registered below `device` (its parent), as hwmon_device_register does: in an "hwmon"
    folder below a bus device, straight below a class device (an NVMe controller, a zone, a supply)."""
    d = f"{device}/hwmon{index}" if class_parent else f"{device}/hwmon/hwmon{index}"
    t.write(f"{d}/name", name + "\n")
    for k, v in files.items():
        t.write(f"{d}/{k}", f"{v}\n")
    if device_link:
        t.rel_link(f"{d}/device", device)
    t.rel_link(f"/sys/class/hwmon/hwmon{index}", d)


def coretemp(t, index, cores, package=36000):
    files = {"temp1_input": package, "temp1_label": "Package id 0", "temp1_max": 80000, "temp1_crit": 100000,
             "temp1_crit_alarm": 0}
    for n, (core, value) in enumerate(cores, start=2):
        files.update({f"temp{n}_input": value, f"temp{n}_label": f"Core {core}", f"temp{n}_max": 80000,
                      f"temp{n}_crit": 100000})
    hwmon(t, index, "/sys/devices/platform/coretemp.0", "coretemp", files)


def nvme(t, index, pci_dir, model, composite):
    ctrl = f"{pci_dir}/nvme/nvme0"
    t.write(f"{ctrl}/model", f"{model:<40}\n")
    hwmon(t, index, ctrl, "nvme", {"temp1_input": composite, "temp1_label": "Composite", "temp1_max": 81850,
                                   "temp1_min": -273150, "temp1_crit": 84850, "temp1_alarm": 0,
                                   "temp2_input": composite + 3000, "temp2_label": "Sensor 1",
                                   "temp2_max": 65261850, "temp2_min": -273150}, class_parent=True)
    t.rel_link("/sys/class/nvme/nvme0", ctrl)


def thermal_zone(t, n, kind, temp, trips=()):
    z = f"/sys/devices/virtual/thermal/thermal_zone{n}"
    t.write(f"{z}/type", kind + "\n")
    t.write(f"{z}/temp", f"{temp}\n")
    t.write(f"{z}/mode", "enabled\n")
    for i, (trip, value) in enumerate(trips):
        t.write(f"{z}/trip_point_{i}_type", trip + "\n")
        t.write(f"{z}/trip_point_{i}_temp", f"{value}\n")
    t.rel_link(f"/sys/class/thermal/thermal_zone{n}", z)
    return z


def cpufreq(t, clocks, min_khz, max_khz):
    """One cpufreq policy a logical CPU; cpuN/cpufreq is a link to its policy, as on intel_pstate."""
    for cpu, khz in enumerate(clocks):
        policy = f"/sys/devices/system/cpu/cpufreq/policy{cpu}"
        for k, v in (("scaling_cur_freq", khz), ("cpuinfo_min_freq", min_khz), ("cpuinfo_max_freq", max_khz),
                     ("scaling_governor", "powersave")):
            t.write(f"{policy}/{k}", f"{v}\n")
        t.rel_link(f"/sys/devices/system/cpu/cpu{cpu}/cpufreq", policy)
        t.write(f"/sys/devices/system/cpu/cpu{cpu}/topology/physical_package_id", "0\n")
    t.write("/sys/devices/system/cpu/online", f"0-{len(clocks) - 1}\n")


def rapl(t, zones, mmio=True):
    """zones: (zone name, counter, limit in µW or None) for the package, then its subzones."""
    top = "/sys/devices/virtual/powercap/intel-rapl"
    t.write(f"{top}/enabled", "1\n")
    for i, (name, energy, limit) in enumerate(zones):
        zone = "intel-rapl:0" if i == 0 else f"intel-rapl:0:{i - 1}"
        d = f"{top}/intel-rapl:0" if i == 0 else f"{top}/intel-rapl:0/{zone}"
        if name == "psys":
            zone, d = "intel-rapl:1", f"{top}/intel-rapl:1"
        t.write(f"{d}/name", name + "\n")
        t.write(f"{d}/energy_uj", f"{energy}\n")
        t.write(f"{d}/max_energy_range_uj", "262143328850\n")
        if limit:
            t.write(f"{d}/constraint_0_name", "long_term\n")
            t.write(f"{d}/constraint_0_power_limit_uw", f"{limit}\n")
        t.rel_link(f"/sys/class/powercap/{zone}", d)
    if mmio:  # the same package counter again through MMIO: left out by the reader
        d = "/sys/devices/virtual/powercap/intel-rapl-mmio/intel-rapl-mmio:0"
        t.write(f"{d}/name", "package-0\n")
        t.write(f"{d}/energy_uj", "0\n")
        t.rel_link("/sys/class/powercap/intel-rapl-mmio:0", d)


def desktop():
    """The modern desktop of the scan's recorded trees (i5-13600K, Radeon RX 6600, Samsung NVMe and a WD
    SATA disk, an nct6799 Super-I/O chip, DDR5 modules with their own sensors) as a normal user sees it:
    the RAPL counters readable (an older kernel) to show them."""
    t = tree("desktop")
    coretemp(t, 1, [(c, 34000 + 1000 * (c % 5)) for c in (0, 4, 8, 12, 16, 20, 24, 25, 26, 27, 28, 29, 30, 31)])
    nvme(t, 0, f"{PCI}/0000:00:1b.0/0000:05:00.0", "Samsung SSD 990 PRO 2TB", 38850)
    nct = {f"in{i}_input": v for i, v in enumerate((1104, 1000, 3392, 3344, 1008, 1128, 512))}
    nct.update({f"in{i}_min": 0 for i in range(7)})
    nct.update({"in0_max": 1744, "in2_max": 3632, "in3_max": 3632})
    for i, (label, value) in enumerate((("SYSTIN", 31000), ("CPUTIN", 35500), ("AUXTIN0", 28000),
                                        ("PECI Agent 0 Calibration", 36000)), start=1):
        nct.update({f"temp{i}_input": value, f"temp{i}_label": label, f"temp{i}_max": 80000,
                    f"temp{i}_max_hyst": 75000, f"temp{i}_type": 4})
    for i, rpm in enumerate((612, 1043, 0, 0, 845, 0, 0), start=1):
        nct.update({f"fan{i}_input": rpm, f"fan{i}_min": 0, f"fan{i}_alarm": 0})
        nct.update({f"pwm{i}": (89, 128, 255, 255, 102, 255, 255)[i - 1], f"pwm{i}_enable": 5, f"pwm{i}_mode": 1})
    nct.update({"intrusion0_alarm": 1, "beep_enable": 0, "cpu0_vid": 0})
    hwmon(t, 2, "/sys/devices/platform/nct6775.656", "nct6799", nct)
    gpu = f"{PCI}/0000:00:01.0/0000:01:00.0/0000:02:00.0/0000:03:00.0"
    t.write("/run/udev/data/+pci:0000:03:00.0", "E:ID_VENDOR_FROM_DATABASE=Advanced Micro Devices, Inc. [AMD/ATI]\n"
            "E:ID_MODEL_FROM_DATABASE=Navi 23 [Radeon RX 6600/6600 XT/6600M]\n")
    hwmon(t, 3, gpu, "amdgpu", {
        "temp1_input": 41000, "temp1_label": "edge", "temp1_crit": 100000, "temp1_crit_hyst": -273150,
        "temp1_emergency": 105000,
        "temp2_input": 43000, "temp2_label": "junction", "temp2_crit": 110000, "temp2_emergency": 115000,
        "temp3_input": 46000, "temp3_label": "mem", "temp3_crit": 100000, "temp3_emergency": 105000,
        "fan1_input": 0, "fan1_min": 0, "fan1_max": 3300, "fan1_enable": 1, "fan1_target": 0,
        "pwm1": 0, "pwm1_enable": 2, "pwm1_min": 0, "pwm1_max": 255,
        "in0_input": 806, "in0_label": "vddgfx", "power1_average": 12000000, "power1_cap": 100000000,
        "power1_cap_max": 100000000, "power1_cap_min": 0, "power1_label": "PPT",
        "freq1_input": 500000000, "freq1_label": "sclk", "freq2_input": 96000000, "freq2_label": "mclk"})
    disk = f"{PCI}/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0"
    t.write(f"{disk}/model", "WDC WD40EZAX-00C\n")
    t.write(f"{disk}/vendor", "ATA     \n")
    t.write(f"{disk}/block/sda/dev", "8:0\n")
    hwmon(t, 4, disk, "drivetemp", {"temp1_input": 33000, "temp1_lowest": 21000, "temp1_highest": 45000,
                                    "temp1_min": 0, "temp1_max": 60000, "temp1_lcrit": -5000, "temp1_crit": 70000})
    for n, addr in enumerate(("0-0051", "0-0053"), start=5):
        hwmon(t, n, f"{PCI}/0000:00:1f.4/i2c-0/{addr}", "spd5118",
              {"temp1_input": 35250 + 500 * n, "temp1_max": 55000, "temp1_crit": 85000, "temp1_min": 0,
               "temp1_lcrit": 0, "temp1_enable": 1})
    zone = thermal_zone(t, 0, "acpitz", 27800, (("critical", 105000),))
    # The zone's own chip, read through the zone.
    hwmon(t, 7, zone, "acpitz", {"temp1_input": 27800, "temp1_crit": 105000}, class_parent=True)
    thermal_zone(t, 1, "x86_pkg_temp", 36000, (("passive", 0),))
    cpufreq(t, [800000 + 100000 * (c % 7) for c in range(20)], 800000, 5100000)
    rapl(t, [("package-0", 91234567890, 181000000), ("core", 61234567890, None), ("uncore", 1234567, None)])


def laptop():
    """The modern laptop of the scan's recorded trees (i5-1345U, Dell firmware fan and temperatures,
    KIOXIA NVMe, a battery reporting energy, a Bluetooth mouse's battery and USB-C supplies)."""
    t = tree("laptop")
    coretemp(t, 3, [(c, 45000 + 500 * c) for c in (0, 1, 8, 9, 10, 11, 12, 13, 14, 15)], package=49000)
    nvme(t, 2, f"{PCI}/0000:00:06.0/0000:02:00.0", "KBG50ZNV512G KIOXIA", 36850)
    dell = {"fan1_input": 2980, "fan1_label": "Processor Fan", "fan1_min": 0, "fan1_max": 5300,
            "pwm1": 128}
    for i, (label, value) in enumerate((("CPU", 48000), ("Ambient", 40000), ("SODIMM", 44000),
                                        ("Other", 39000), ("Other", 42000)), start=1):
        dell.update({f"temp{i}_input": value, f"temp{i}_label": label})
    hwmon(t, 4, "/sys/devices/platform/dell_smm_hwmon", "dell_smm", dell)
    hwmon(t, 5, f"{PCI}/0000:00:14.3", "iwlwifi_1", {"temp1_input": 42000})
    bat = "/sys/devices/LNXSYSTM:00/LNXSYBUS:00/PNP0C0A:00/power_supply/BAT0"
    for k, v in {"type": "Battery", "present": 1, "status": "Discharging", "technology": "Li-poly",
                 "model_name": "DELL 9JRV0", "manufacturer": "BYD", "voltage_now": 12545000,
                 "voltage_min_design": 11400000, "power_now": 7345000, "energy_now": 38120000,
                 "energy_full": 47990000, "energy_full_design": 54000000, "capacity": 79,
                 "capacity_level": "Normal", "cycle_count": 212}.items():
        t.write(f"{bat}/{k}", f"{v}\n")
    t.rel_link("/sys/class/power_supply/BAT0", bat)
    # The battery's own chip, read through power_supply.
    hwmon(t, 1, bat, "BAT0", {"in0_input": 12545}, class_parent=True)
    ac = "/sys/devices/LNXSYSTM:00/LNXSYBUS:00/ACPI0003:00/power_supply/AC"
    t.write(f"{ac}/type", "Mains\n")
    t.write(f"{ac}/online", "0\n")
    t.rel_link("/sys/class/power_supply/AC", ac)
    mouse = "/sys/devices/virtual/misc/uhid/0005:046D:B025.0001/power_supply/hid-d4:11:22:33:44:55-battery"
    for k, v in {"type": "Battery", "scope": "Device", "present": 1, "capacity": 70, "model_name": "MX Anywhere 3"}.items():
        t.write(f"{mouse}/{k}", f"{v}\n")
    t.rel_link("/sys/class/power_supply/hid-d4:11:22:33:44:55-battery", mouse)
    zone = thermal_zone(t, 0, "acpitz", 47000, (("critical", 107000), ("hot", 97000)))
    hwmon(t, 0, zone, "acpitz", {"temp1_input": 47000, "temp1_crit": 107000}, class_parent=True)
    thermal_zone(t, 1, "INT3400 Thermal", 20000)
    thermal_zone(t, 2, "TSKN", 38000, (("critical", 95000),))
    thermal_zone(t, 3, "x86_pkg_temp", 49000, (("passive", 0),))
    thermal_zone(t, 4, "iwlwifi_1", 42000)
    cpufreq(t, [400000 + 250000 * (c % 5) for c in range(12)], 400000, 4700000)
    rapl(t, [("package-0", 24125834127, 15000000), ("core", 9125834127, None), ("uncore", 812345, None),
             ("psys", 51234567123, None)], mmio=True)


if __name__ == "__main__":
    desktop()
    laptop()
