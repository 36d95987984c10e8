#!/usr/bin/env python3
"""Builds the recorded system trees the Linux provider is tested on.

Each tree is laid out as the kernel and udev lay out a real machine (sysfs ABI, procfs texts, udev
database files, an SMBIOS structure table), so the provider reads it exactly as it reads a live
system. Run from this folder; it rewrites desktop/, laptop/, vm/ and container/.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Tree:
    def __init__(self, name):
        self.root = os.path.join(HERE, name)
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)

    def path(self, p):
        return os.path.join(self.root, p.lstrip("/"))

    def write(self, p, text):
        full = self.path(p)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        mode = "wb" if isinstance(text, bytes) else "w"
        with open(full, mode) as f:
            f.write(text)

    def link(self, p, target):
        full = self.path(p)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        os.symlink(target, full)

    def rel_link(self, p, target_abs):
        """A link at p to the absolute in-tree path target_abs, written relative as sysfs does."""
        rel = os.path.relpath(target_abs, os.path.dirname(p))
        self.link(p, rel)

    # --- building blocks -------------------------------------------------------------------------

    def pci(self, parent, addr, cls, vendor, device, vname=None, dname=None, driver=True):
        dev = f"{parent}/{addr}"
        self.write(f"{dev}/class", f"0x{cls:06x}\n")
        self.write(f"{dev}/vendor", f"0x{vendor:04x}\n")
        self.write(f"{dev}/device", f"0x{device:04x}\n")
        if driver:
            name = driver if isinstance(driver, str) else "pcieport"
            self.rel_link(f"{dev}/driver", f"/sys/bus/pci/drivers/{name}")
        self.rel_link(f"/sys/bus/pci/devices/{addr}", dev)
        if isinstance(driver, str):
            self.write(f"/sys/bus/pci/drivers/{driver}/bind", "")
        if vname:
            self.write(f"/run/udev/data/+pci:{addr}",
                       f"E:ID_VENDOR_FROM_DATABASE={vname}\nE:ID_MODEL_FROM_DATABASE={dname}\n")
        return dev

    def block(self, name, device_dir, devnum, attrs=None, udev=None, device_link=True, sectors=None, removable=None):
        bdir = f"{device_dir}/block/{name}"
        self.write(f"{bdir}/dev", devnum + "\n")
        if sectors is not None:
            self.write(f"{bdir}/size", f"{sectors}\n")
        if removable is not None:
            self.write(f"{bdir}/removable", f"{removable}\n")
        if device_link:
            self.rel_link(f"{bdir}/device", device_dir)
        for k, v in (attrs or {}).items():
            self.write(f"{device_dir}/{k}", v + "\n")
        self.rel_link(f"/sys/block/{name}", bdir)
        if udev:
            self.write(f"/run/udev/data/b{devnum}", "".join(f"E:{k}={v}\n" for k, v in udev.items()))

    def net(self, name, device_dir, ifindex, arp_type=1, wlan=False, udev=None, address=None, speed=None):
        ndir = f"{device_dir}/net/{name}" if device_dir else f"/sys/devices/virtual/net/{name}"
        self.write(f"{ndir}/type", f"{arp_type}\n")
        if address:
            self.write(f"{ndir}/address", address + "\n")
        if speed is not None:
            self.write(f"{ndir}/speed", f"{speed}\n")
        self.write(f"{ndir}/ifindex", f"{ifindex}\n")
        self.write(f"{ndir}/uevent", f"INTERFACE={name}\nIFINDEX={ifindex}\n" + ("DEVTYPE=wlan\n" if wlan else ""))
        if device_dir:
            self.rel_link(f"{ndir}/device", device_dir)
        if wlan:
            self.write(f"{device_dir}/ieee80211/phy0/index", "0\n")
            self.rel_link(f"{ndir}/phy80211", f"{device_dir}/ieee80211/phy0")
        self.rel_link(f"/sys/class/net/{name}", ndir)
        if udev:
            self.write(f"/run/udev/data/n{ifindex}", "".join(f"E:{k}={v}\n" for k, v in udev.items()))

    def usb(self, controller_dir, name, device_class, speed, extra=None):
        d = f"{controller_dir}/{name}" if name.startswith("usb") else None
        return d

    def cpus(self, model, vendor, packages, cores, threads=1, mhz="2400.000", caches=None, freq=None, flags=None):
        """caches: (index, level, type, size, shared) with shared "core" or "package"; freq: (max, cur) kHz.
        Without caches the topology lists no thread siblings, as on kernels before 4.x."""
        info = []
        n = 0
        for p in range(packages):
            first = n
            for c in range(cores):
                siblings = [first + c + t * cores for t in range(threads)]
                for t in range(threads):
                    cpu = first + c + t * cores
                    base = f"/sys/devices/system/cpu/cpu{cpu}"
                    self.write(f"{base}/topology/physical_package_id", f"{p}\n")
                    if caches:
                        self.write(f"{base}/topology/core_cpus_list", ",".join(map(str, siblings)) + "\n")
                    for index, level, ctype, size, shared in caches or []:
                        d = f"{base}/cache/index{index}"
                        cpus = siblings if shared == "core" else range(first, first + cores * threads)
                        for k, v in (("level", level), ("type", ctype), ("size", size),
                                     ("shared_cpu_list", ",".join(map(str, cpus)))):
                            self.write(f"{d}/{k}", f"{v}\n")
                    if freq:
                        self.write(f"{base}/cpufreq/cpuinfo_max_freq", f"{freq[0]}\n")
                        self.write(f"{base}/cpufreq/scaling_cur_freq", f"{freq[1]}\n")
            for cpu in range(first, first + cores * threads):
                info.append(f"processor\t: {cpu}\nvendor_id\t: {vendor}\nmodel name\t: {model}\n"
                            f"cpu MHz\t\t: {mhz}\nphysical id\t: {p}\nsiblings\t: {cores * threads}\n"
                            f"core id\t\t: {(cpu - first) % cores}\ncpu cores\t: {cores}\n"
                            + (f"flags\t\t: {flags}\n" if flags else ""))
            n = first + cores * threads
        self.write("/sys/devices/system/cpu/online", f"0-{n - 1}\n")
        self.write("/proc/cpuinfo", "\n".join(info) + "\n")

    def os_release(self, pretty):
        self.write("/etc/os-release", f'PRETTY_NAME="{pretty}"\nNAME="x"\nID=x\n')

    def hwmon(self, index, name, files):
        d = f"/sys/devices/platform/hwmon-host.{index}/hwmon/hwmon{index}"
        self.write(f"{d}/name", name + "\n")
        for k, v in files.items():
            self.write(f"{d}/{k}", f"{v}\n")
        self.rel_link(f"/sys/class/hwmon/hwmon{index}", d)

    def input_devices(self, devices):
        blocks = []
        for d in devices:
            blocks.append(
                f"I: Bus={d['bus']:04x} Vendor=0001 Product=0001 Version=0001\n"
                f"N: Name=\"{d['name']}\"\nP: Phys={d.get('phys', '')}\nS: Sysfs=/devices/x\nU: Uniq={d.get('uniq', '')}\n"
                f"H: Handlers={d['handlers']}\nB: PROP={d.get('prop', '0')}\nB: EV=120013\nB: KEY={d.get('key', '0')}\n")
        self.write("/proc/bus/input/devices", "\n".join(blocks) + "\n")

    def hda_codec(self, controller_dir, card, address, vendor, chip, sof_bus=None):
        """An HD-Audio codec on the hdaudio bus, as snd_hda_intel registers it below its controller
        (named after the card), or as the SOF DSP driver does (named after its bus)."""
        name = f"hdaudioC{card}D{address}" if sof_bus is None else f"ehdaudio{sof_bus}D{address}"
        self.write(f"{controller_dir}/{name}/vendor_name", vendor + "\n")
        self.write(f"{controller_dir}/{name}/chip_name", chip + "\n")
        self.rel_link(f"/sys/bus/hdaudio/devices/{name}", f"{controller_dir}/{name}")

    def sound_card(self, card, device_dir):
        self.write(f"{device_dir}/sound/card{card}/number", f"{card}\n")
        self.rel_link(f"{device_dir}/sound/card{card}/device", device_dir)
        self.rel_link(f"/sys/class/sound/card{card}", f"{device_dir}/sound/card{card}")

    def tty(self, name, device_dir, port_type, line):
        tdir = f"{device_dir}/tty/{name}"
        self.write(f"{tdir}/type", f"{port_type}\n")
        self.write(f"{tdir}/line", f"{line}\n")
        self.rel_link(f"{tdir}/device", device_dir)
        self.rel_link(f"/sys/class/tty/{name}", tdir)


# A full keyboard: KEY bitmap with the letter keys (and more) set.
FULL_KEYBOARD = "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe"
CONSUMER_KEYS = "3fff 0 0 483ffff17aff32d bfd4444600000000 1 130ff38b17c000 677bfad9415fed 9ed68000004400 10000002"
MOUSE_KEYS = "1f0000 0 0 0 0"


def smbios_structure(stype, handle, body, strings):
    data = struct.pack("<BBH", stype, 4 + len(body), handle) + body
    if strings:
        data += b"".join(s.encode() + b"\0" for s in strings) + b"\0"
    else:
        data += b"\0\0"
    return data


def smbios_table(structures):
    handle = 0
    out = b""
    for stype, body, strings in structures:
        out += smbios_structure(stype, handle, body, strings)
        handle += 1
    out += smbios_structure(127, handle, b"", [])
    return out


def bios(vendor, version, date):
    return (0, bytes([1, 2, 0, 0xF0, 3, 0xFF]) + b"\0" * 8, [vendor, version, date])


def baseboard(maker, product):
    return (2, bytes([1, 2, 0, 0]), [maker, product])


def chassis(maker, ctype, lock):
    return (3, bytes([1, ctype | (0x80 if lock else 0), 0, 0, 0]), [maker])


def connector(internal, external, port_type):
    strings = [s for s in (internal, external) if s]
    i = strings.index(internal) + 1 if internal else 0
    e = strings.index(external) + 1 if external else 0
    return (8, bytes([i, 0, e, 0, port_type]), strings)


def slot(designation, slot_type, width, usage):
    return (9, bytes([1, slot_type, width, usage, 4, 1, 0, 0x0C, 0x01]), [designation])


def memory(size_mb, form_factor, locator, speed=0, maker=None, serial=None, part=None, configured=0):
    """A memory device in the 2.7 layout; a size of 32 GiB or more goes in the extended field."""
    strings = [locator, "BANK 0"] + [s for s in (maker, serial, part) if s]
    index = {s: i + 1 for i, s in enumerate(strings)}
    size, extended = (size_mb, 0) if size_mb < 0x7FFF else (0x7FFF, size_mb)
    body = struct.pack("<HHHHHBBBBBH", 0x1000, 0xFFFE, 64, 64, size, form_factor, 0, 1, 2, 0x1A, 0x80)
    body += struct.pack("<HBBBBBIH", speed, index.get(maker, 0), index.get(serial, 0), 0, index.get(part, 0), 1,
                        extended, configured)
    return (17, body, strings)


def cooling(device_type, description):
    body = struct.pack("<HBBIH", 0xFFFF, device_type | 0x60, 1, 0, 0x8000) + bytes([1 if description else 0])
    return (27, body, [description] if description else [])


def probe(description, location, maximum=0x8000, minimum=0x8000, nominal=0x8000):
    """Limits in tenths of a degree Celsius; 0x8000 is unknown."""
    body = bytes([1 if description else 0, location | 0x60])
    body += struct.pack("<HHHHHIH", maximum & 0xFFFF, minimum & 0xFFFF, 0x8000, 0x8000, 0x8000, 0, nominal & 0xFFFF)
    return (28, body, [description] if description else [])


def system(maker, product):
    """A system record without serial number or UUID."""
    return (1, bytes([1, 2, 0, 0]) + b"\0" * 16 + bytes([6]), [maker, product])


def desktop():
    t = Tree("desktop")
    root = "/sys/devices/pci0000:00"
    t.write("/sys/firmware/dmi/tables/DMI", smbios_table([
        bios("American Megatrends International, LLC.", "1.A0", "03/14/2024"),
        system("Micro-Star International Co., Ltd.", "MS-7E06"),
        baseboard("Micro-Star International Co., Ltd.", "PRO Z790-P WIFI (MS-7E06)"),
        chassis("Micro-Star International Co., Ltd.", 0x03, False),
        connector("JUSB1", "USB 3.2 Gen1 Type-A", 0x10),
        connector("LAN1", "RJ45 LAN", 0x1F),
        connector("AUDIO1", "Audio Line Out (Rear)", 0x1D),
        connector("JAUD1", "Audio Mic (Front)", 0x1D),
        connector("SATA1", None, 0x20),
        connector("SATA2", None, 0x20),
        connector("CPU_FAN1", "Processor Fan", 0xFF),
        connector("HDMI1", "HDMI", 0x1C),
        slot("J6B2 - PCI EXPRESS X16", 0xB6, 0x0D, 4),
        slot("J6D1 - PCI EXPRESS X1", 0xA5, 0x08, 3),
        slot("J7B1 - PCI EXPRESS X4", 0xA8, 0x0A, 3),
        slot("J8B4 - PCI", 0x06, 0x05, 4),
        memory(16384, 0x09, "DIMMA1", 5600, "Kingston", None, "KF556C40-16", 4800), memory(0, 0x09, "DIMMA2"),
        memory(16384, 0x09, "DIMMB1"), memory(32768, 0x09, "DIMMB2", 5600, "Kingston", None, "KF556C40-32"),
        cooling(0x05, "CPU Fan"), cooling(0x06, None), cooling(0x08, "VRM Heat Pipe"),
        probe("CPU Thermal Probe", 0x03, maximum=1000, minimum=0, nominal=450), probe(None, 0x07),
    ]))
    for k, v in {"board_vendor": "Micro-Star International Co., Ltd.", "bios_vendor": "American Megatrends International, LLC.",
                 "bios_version": "1.A0", "chassis_type": "3"}.items():
        t.write(f"/sys/class/dmi/id/{k}", v + "\n")
    t.pci(root, "0000:00:00.0", 0x060000, 0x8086, 0xa700, "Intel Corporation", "Raptor Lake-S Host Bridge/DRAM Registers")
    xhci = t.pci(root, "0000:00:14.0", 0x0c0330, 0x8086, 0x7ae0, "Intel Corporation", "Alder Lake-S PCH USB 3.2 Gen 2x2 XHCI Controller")
    sata = t.pci(root, "0000:00:17.0", 0x010601, 0x8086, 0x7ae2, "Intel Corporation", "Alder Lake-S PCH SATA Controller [AHCI Mode]")
    pch_audio = t.pci(root, "0000:00:1f.3", 0x040300, 0x8086, 0x7ad0, "Intel Corporation", "Alder Lake-S HD Audio Controller")
    wifi = t.pci(root, "0000:00:14.3", 0x028000, 0x8086, 0x7af0, "Intel Corporation", "Alder Lake-S PCH CNVi WiFi",
                 driver="iwlwifi")
    gpu_port = t.pci(root, "0000:00:01.0", 0x060400, 0x8086, 0xa70d, "Intel Corporation", "Raptor Lake PCIe 5.0 Graphics Port")
    gpu = t.pci(gpu_port, "0000:01:00.0", 0x030000, 0x10de, 0x2786, "NVIDIA Corporation", "AD104 [GeForce RTX 4070]",
                driver="nvidia")
    t.write("/sys/module/nvidia/version", "550.120\n")
    for output, status, modes in (("DP-1", "disconnected", ""), ("HDMI-A-1", "connected", "2560x1440\n1920x1080\n")):
        t.write(f"{gpu}/drm/card0/card0-{output}/status", status + "\n")
        t.write(f"{gpu}/drm/card0/card0-{output}/modes", modes)
        t.rel_link(f"/sys/class/drm/card0-{output}", f"{gpu}/drm/card0/card0-{output}")
    t.rel_link(f"{gpu}/drm/card0/device", gpu)
    t.rel_link("/sys/class/drm/card0", f"{gpu}/drm/card0")
    gpu_audio = t.pci(gpu_port, "0000:01:00.1", 0x040300, 0x10de, 0x22bc, "NVIDIA Corporation", "AD104 High Definition Audio Controller")
    nvme_port = t.pci(root, "0000:00:1a.0", 0x060400, 0x8086, 0x7ac8, "Intel Corporation", "Alder Lake-S PCH PCI Express Root Port #25")
    nvme = t.pci(nvme_port, "0000:04:00.0", 0x010802, 0x15b7, 0x5030, "Sandisk Corp", "WD Black SN850X NVMe SSD")
    lan_port = t.pci(root, "0000:00:1c.0", 0x060400, 0x8086, 0x7ab8, "Intel Corporation", "Alder Lake-S PCH PCI Express Root Port #1")
    lan = t.pci(lan_port, "0000:05:00.0", 0x020000, 0x8086, 0x15f3, "Intel Corporation", "Ethernet Controller I225-V",
                driver="igc")
    for k, v in (("subsystem_vendor", "0x1462"), ("subsystem_device", "0x7e06"), ("revision", "0x03")):
        t.write(f"{lan}/{k}", v + "\n")

    # Disks: NVMe, a SATA disk behind libata, a four-slot USB card reader, a SATA optical drive.
    t.write(f"{nvme}/nvme/nvme0/model", "WD_BLACK SN850X 2000GB                  \n")
    t.write(f"{nvme}/nvme/nvme0/serial", "23411K800123        \n")
    t.write(f"{nvme}/nvme/nvme0/firmware_rev", "620361WD\n")
    t.block("nvme0n1", f"{nvme}/nvme/nvme0", "259:0", sectors=3907029168, removable=0)
    t.rel_link(f"{nvme}/nvme/nvme0/nvme0n1/device", f"{nvme}/nvme/nvme0")
    ata = f"{sata}/ata3/host2/target2:0:0/2:0:0:0"
    t.block("sda", ata, "8:0", {"vendor": "ATA     ", "model": "ST2000DM008-2FR1", "rev": "0001"},
            {"ID_BUS": "ata", "ID_ATA_SATA": "1", "ID_MODEL": "ST2000DM008-2FR102",
             "ID_MODEL_ENC": "ST2000DM008-2FR102\\x20\\x20\\x20\\x20", "ID_SERIAL_SHORT": "ZFL5ABCD",
             "ID_REVISION": "0001"}, sectors=3907029168, removable=0)
    reader = f"{xhci}/usb1/1-4/1-4:1.0/host6/target6:0:0"
    for lun, (model, letter) in enumerate([("SD/MMC", "b"), ("Compact Flash", "c"), ("SM/xD-Picture", "d"), ("MS/MS-Pro", "e")]):
        t.block(f"sd{letter}", f"{reader}/6:0:0:{lun}", f"8:{16 * (lun + 1)}",
                {"vendor": "Generic-", "model": model.ljust(16)}, {"ID_BUS": "usb"}, sectors=0, removable=1)
    t.block("sr0", f"{sata}/ata5/host4/target4:0:0/4:0:0:0", "11:0", {"vendor": "ASUS    ", "model": "DRW-24F1ST   d  "})
    t.write("/sys/devices/virtual/block/loop0/dev", "7:0\n")
    t.rel_link("/sys/block/loop0", "/sys/devices/virtual/block/loop0")

    # USB: two root hubs of one xHCI controller, a hub, the reader, keyboard and mouse.
    for bus, speed in (("usb1", 480), ("usb2", 10000)):
        t.write(f"{xhci}/{bus}/bDeviceClass", "09\n")
        t.write(f"{xhci}/{bus}/speed", f"{speed}\n")
        t.rel_link(f"/sys/bus/usb/devices/{bus}", f"{xhci}/{bus}")
    for dev, cls, speed in (("1-2", "00", 12), ("1-3", "00", 12), ("1-4", "00", 480), ("1-5", "09", 480)):
        t.write(f"{xhci}/usb1/{dev}/bDeviceClass", cls + "\n")
        t.write(f"{xhci}/usb1/{dev}/speed", f"{speed}\n")
        t.rel_link(f"/sys/bus/usb/devices/{dev}", f"{xhci}/usb1/{dev}")
    t.rel_link("/sys/bus/usb/devices/1-4:1.0", f"{xhci}/usb1/1-4/1-4:1.0")

    t.input_devices([
        {"bus": 0x19, "name": "Power Button", "phys": "PNP0C0C/button/input0", "handlers": "kbd event0", "key": "10000000000000 0"},
        {"bus": 0x03, "name": "Logitech USB Keyboard", "phys": "usb-0000:00:14.0-2/input0", "handlers": "sysrq kbd leds event1", "key": FULL_KEYBOARD},
        {"bus": 0x03, "name": "Logitech USB Keyboard Consumer Control", "phys": "usb-0000:00:14.0-2/input1", "handlers": "kbd event2", "key": CONSUMER_KEYS},
        {"bus": 0x03, "name": "Logitech USB Optical Mouse", "phys": "usb-0000:00:14.0-3/input0", "handlers": "mouse0 event3", "key": MOUSE_KEYS},
    ])
    t.net("enp5s0", lan, 2, udev={"ID_VENDOR_FROM_DATABASE": "Intel Corporation", "ID_MODEL_FROM_DATABASE": "Ethernet Controller I225-V"},
          address="d8:bb:c1:0a:0b:0c", speed=1000)
    t.net("wlp0s20f3", wifi, 3, wlan=True, address="a0:b1:c2:d3:e4:f5", speed=-1)
    t.net("lo", None, 1, arp_type=772)
    t.net("docker0", None, 4)
    t.hwmon(0, "coretemp", {"temp1_input": 41000, "temp1_label": "Package id 0"})
    t.write("/proc/sys/kernel/osrelease", "6.1.0-25-amd64\n")
    t.write("/proc/sys/kernel/arch", "x86_64\n")
    t.write("/proc/sys/kernel/hostname", "tower\n")
    t.hwmon(1, "nct6798", {"temp1_input": 35000, "fan1_input": 1180, "fan2_input": 0})
    t.hwmon(2, "nvme", {"temp1_input": 44850})
    serial = "/sys/devices/pnp0/00:05"
    t.tty("ttyS0", serial, 4, 0)
    t.tty("ttyS1", "/sys/devices/platform/serial8250", 0, 1)
    t.write("/sys/bus/pnp/devices/00:05/id", "PNP0501\n")
    t.write("/sys/bus/pnp/devices/00:05/resources", "state = active\nio 0x3f8-0x3ff\nirq 4\n")
    t.write("/proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
            "                      HDA Intel PCH at 0x6001140000 irq 170\n"
            " 1 [NVidia         ]: HDA-Intel - HDA NVidia\n"
            "                      HDA NVidia at 0x84080000 irq 17\n")
    t.write("/proc/asound/card0/codec#0", "Codec: Realtek ALC897\nAddress: 0\n")
    t.write("/proc/asound/card0/codec#2", "Codec: Intel Raptorlake HDMI\nAddress: 2\n")
    t.write("/proc/asound/card1/codec#0", "Codec: Nvidia ID a3\nAddress: 0\n")
    t.hda_codec(pch_audio, 0, 0, "Realtek", "ALC897")
    t.hda_codec(pch_audio, 0, 2, "Intel", "Raptorlake HDMI")
    t.hda_codec(gpu_audio, 1, 0, "Nvidia", "ID a3")
    t.sound_card(0, pch_audio)
    t.sound_card(1, gpu_audio)
    t.cpus("13th Gen Intel(R) Core(TM) i7-13700K", "GenuineIntel", 1, 4, threads=2, mhz="800.000",
           caches=[(0, 1, "Data", "48K", "core"), (1, 1, "Instruction", "32K", "core"),
                   (2, 2, "Unified", "2048K", "core"), (3, 3, "Unified", "30720K", "package")],
           freq=(5400000, 3400123))
    t.write("/proc/meminfo", "MemTotal:       65536000 kB\nMemFree:         1024000 kB\nMemAvailable:   32768000 kB\n")
    t.os_release("Debian GNU/Linux 12 (bookworm)")


def laptop():
    t = Tree("laptop")
    root = "/sys/devices/pci0000:00"
    # No raw SMBIOS table (a normal user): the kernel's DMI strings and the udev memory data.
    for k, v in {"board_vendor": "LENOVO", "bios_vendor": "LENOVO", "bios_version": "R1MET57W (1.27 )",
                 "chassis_type": "10", "bios_date": "07/19/2023", "board_name": "21A0CTO1WW", "sys_vendor": "LENOVO",
                 "product_name": "21A0CTO1WW", "product_family": "ThinkPad P14s Gen 2a"}.items():
        t.write(f"/sys/class/dmi/id/{k}", v + "\n")
    t.write("/run/udev/data/+dmi:id",
            "E:MEMORY_ARRAY_LOCATION=System Board Or Motherboard\n"
            "E:MEMORY_DEVICE_0_PRESENT=1\nE:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_FORM_FACTOR=SODIMM\n"
            "E:MEMORY_DEVICE_0_SPEED_MTS=3200\nE:MEMORY_DEVICE_0_MANUFACTURER=Samsung\n"
            "E:MEMORY_DEVICE_0_PART_NUMBER=M471A1K43DB1-CWE\nE:MEMORY_DEVICE_0_LOCATOR=ChannelA-DIMM0\n"
            "E:MEMORY_DEVICE_0_BANK_LOCATOR=BANK 0\n"
            "E:MEMORY_DEVICE_1_PRESENT=0\nE:MEMORY_DEVICE_1_FORM_FACTOR=SODIMM\n"
            "E:MEMORY_DEVICE_2_PRESENT=1\nE:MEMORY_DEVICE_2_SIZE=8589934592\nE:MEMORY_DEVICE_2_FORM_FACTOR=SODIMM\n")
    gpu_bridge = t.pci(root, "0000:00:08.1", 0x060400, 0x1022, 0x1635, "Advanced Micro Devices, Inc. [AMD]", "Renoir Internal PCIe GPP Bridge to Bus")
    t.pci(gpu_bridge, "0000:04:00.0", 0x030000, 0x1002, 0x1638, "Advanced Micro Devices, Inc. [AMD/ATI]", "Cezanne [Radeon Vega Series / Radeon Vega Mobile Series]")
    xhci = t.pci(gpu_bridge, "0000:04:00.3", 0x0c0330, 0x1022, 0x1639, "Advanced Micro Devices, Inc. [AMD]", "Renoir/Cezanne USB 3.1")
    wifi_port = t.pci(root, "0000:00:02.3", 0x060400, 0x1022, 0x1634, "Advanced Micro Devices, Inc. [AMD]", "Renoir/Cezanne PCIe GPP Bridge")
    wifi = t.pci(wifi_port, "0000:02:00.0", 0x028000, 0x168c, 0x003e, "Qualcomm Atheros", "QCA6174 802.11ac Wireless Network Adapter")
    nvme_port = t.pci(root, "0000:00:02.4", 0x060400, 0x1022, 0x1634, "Advanced Micro Devices, Inc. [AMD]", "Renoir/Cezanne PCIe GPP Bridge")
    nvme = t.pci(nvme_port, "0000:03:00.0", 0x010802, 0x144d, 0xa80a, "Samsung Electronics Co Ltd", "NVMe SSD Controller PM9A1/PM9A3/980PRO")
    hda = t.pci(gpu_bridge, "0000:04:00.6", 0x040300, 0x1022, 0x15e3, "Advanced Micro Devices, Inc. [AMD]", "Family 17h/19h HD Audio Controller")
    t.write(f"{nvme}/nvme/nvme0/model", "SAMSUNG MZVL2512HCJQ-00BL7              \n")
    t.block("nvme0n1", f"{nvme}/nvme/nvme0", "259:0")
    t.block("sda", f"{xhci}/usb1/1-3/1-3:1.0/host0/target0:0:0/0:0:0:0", "8:0",
            {"vendor": "Generic-", "model": "SD/MMC          "}, {"ID_BUS": "usb"})
    for bus, speed in (("usb1", 480), ("usb2", 10000)):
        t.write(f"{xhci}/{bus}/bDeviceClass", "09\n")
        t.write(f"{xhci}/{bus}/speed", f"{speed}\n")
        t.rel_link(f"/sys/bus/usb/devices/{bus}", f"{xhci}/{bus}")
    t.input_devices([
        {"bus": 0x19, "name": "Lid Switch", "phys": "PNP0C0D/button/input0", "handlers": "event0", "key": "0"},
        {"bus": 0x11, "name": "AT Translated Set 2 keyboard", "phys": "isa0060/serio0/input0", "handlers": "sysrq kbd leds event1", "key": FULL_KEYBOARD},
        {"bus": 0x11, "name": "SynPS/2 Synaptics TouchPad", "phys": "isa0060/serio1/input0", "handlers": "mouse0 event2", "key": MOUSE_KEYS},
        {"bus": 0x11, "name": "TPPS/2 Elan TrackPoint", "phys": "synaptics-pt/serio0/input0", "handlers": "mouse1 event3", "key": MOUSE_KEYS},
        {"bus": 0x03, "name": "Microsoft Basic Optical Mouse", "phys": "usb-0000:04:00.3-2/input0", "handlers": "mouse2 event4", "key": MOUSE_KEYS},
        {"bus": 0x19, "name": "ThinkPad Extra Buttons", "phys": "thinkpad_acpi/input0", "handlers": "kbd event5", "key": "10000 0 0 0"},
    ])
    t.net("wlp2s0", wifi, 2, wlan=True, udev={"ID_VENDOR_FROM_DATABASE": "Qualcomm Atheros",
                                               "ID_MODEL_FROM_DATABASE": "QCA6174 802.11ac Wireless Network Adapter"})
    t.net("lo", None, 1, arp_type=772)
    t.write("/sys/class/power_supply/BAT0/type", "Battery\n")
    t.write("/sys/class/power_supply/BAT0/present", "1\n")
    for k, v in (("energy_full_design", 51000000), ("energy_full", 45900000), ("capacity", 87),
                 ("model_name", "5B10W13975"), ("manufacturer", "SMP")):
        t.write(f"/sys/class/power_supply/BAT0/{k}", f"{v}\n")
    t.write("/sys/class/power_supply/AC/type", "Mains\n")
    t.write("/sys/class/power_supply/hidpp_battery_0/type", "Battery\n")
    t.write("/sys/class/power_supply/hidpp_battery_0/scope", "Device\n")
    t.hwmon(0, "k10temp", {"temp1_input": 52000, "temp1_label": "Tctl"})
    t.hwmon(1, "acpitz", {"temp1_input": 50000})
    t.hwmon(2, "thinkpad", {"fan1_input": 2410, "temp1_input": 50000})
    t.write("/proc/asound/cards", " 0 [Generic        ]: HDA-Intel - HD-Audio Generic\n 1 [acp            ]: acp - acp\n")
    t.write("/proc/asound/card0/codec#0", "Codec: Realtek ALC257\nAddress: 0\n")
    t.hda_codec(hda, 0, 0, "Realtek", "ALC257")
    t.sound_card(0, hda)
    t.write("/proc/asound/card1/id", "acp\n")
    t.cpus("AMD Ryzen 7 PRO 5850U with Radeon Graphics", "AuthenticAMD", 1, 8, mhz="1396.512")
    t.os_release("Ubuntu 24.04.1 LTS")


def vm():
    t = Tree("vm")
    root = "/sys/devices/pci0000:00"
    t.pci(root, "0000:00:00.0", 0x060000, 0x8086, 0x0d57, driver=False)
    blk = t.pci(root, "0000:00:02.0", 0x018000, 0x1af4, 0x1042, "Red Hat, Inc.", "Virtio 1.0 block device",
                driver="virtio-pci")
    net = t.pci(root, "0000:00:03.0", 0x020000, 0x1af4, 0x1041, "Red Hat, Inc.", "Virtio 1.0 network device")
    t.block("vda", f"{blk}/virtio1", "254:0")
    t.net("eth0", f"{net}/virtio2", 2)
    t.net("lo", None, 1, arp_type=772)
    t.tty("ttyS0", "/sys/devices/platform/serial8250", 4, 0)
    t.input_devices([])
    t.cpus("Intel(R) Xeon(R) Processor", "GenuineIntel", 2, 1,  # each vCPU its own socket
           flags="fpu vme de pse tsc msr pae mce cx8 apic sep mtrr sse sse2 ht syscall nx lm rdrand hypervisor lahf_lm")
    t.write("/sys/devices/system/clocksource/clocksource0/available_clocksource", "tsc kvm-clock \n")
    t.write("/proc/sys/kernel/hostname", "vm1\n")
    t.os_release("Debian GNU/Linux 12 (bookworm)")


def container():
    """What a container sees: the host's /sys, no udev database, and files it cannot read."""
    t = Tree("container")
    root = "/sys/devices/pci0000:00"
    # Attributes that are not files: a dangling link, a directory, a link out of the tree.
    t.link("/sys/class/dmi/id/board_vendor", "../../../nowhere/board_vendor")
    t.write("/sys/class/dmi/id/bios_vendor/.keep", "")  # a directory where a file belongs
    t.link("/sys/class/dmi/id/chassis_type", "/etc/hostname")
    t.write("/sys/firmware/dmi/tables/DMI", b"\x02\x02")  # truncated table
    gpu = t.pci(root, "0000:00:02.0", 0x030000, 0x8086, 0x46a6, driver=False)
    t.write(f"{gpu}/vendor", "not a number\n")
    t.link("/sys/bus/pci/devices/0000:00:1f.0", "../../../devices/pci0000:00/gone")
    t.link("/sys/block/sda", "../devices/missing/block/sda")
    t.write("/proc/bus/input/devices", "I: Bus=zz Vendor=0 Product=0\nN: Name=\"broken\nH: Handlers=kbd mouse0\nB: KEY=zz\n")
    t.write("/proc/cpuinfo", "processor\t: 0\nmodel name\t: \n")
    t.write("/proc/asound/cards", "garbage\n")
    t.write("/proc/asound/card0/.keep", "")  # a card with nothing to read
    t.write("/usr/lib/os-release", 'NAME="Alpine Linux"\nVERSION="3.20"\n')


def usb_device(t, controller_dir, name, vid, pid, maker, product, device_class="00", speed=480):
    d = f"{controller_dir}/usb{name.split('-')[0]}/{name}"
    for k, v in (("idVendor", vid), ("idProduct", pid), ("bDeviceClass", device_class), ("speed", speed)):
        t.write(f"{d}/{k}", f"{v}\n")
    if maker:
        t.write(f"{d}/manufacturer", maker + "\n")
    if product:
        t.write(f"{d}/product", product + "\n")
    t.rel_link(f"/sys/bus/usb/devices/{name}", d)
    return d


def root_hubs(t, xhci):
    for bus, speed in (("usb1", 480), ("usb2", 10000)):
        t.write(f"{xhci}/{bus}/bDeviceClass", "09\n")
        t.write(f"{xhci}/{bus}/speed", f"{speed}\n")
        t.rel_link(f"/sys/bus/usb/devices/{bus}", f"{xhci}/{bus}")


def modern_desktop():
    """A 2024 tower scanned as a normal user: NVMe and SATA disks, a Radeon card with HDMI audio,
    onboard Realtek audio, Intel Ethernet and Wi-Fi with Bluetooth, a USB card reader, three fans."""
    t = Tree("modern_desktop")
    root = "/sys/devices/pci0000:00"
    for k, v in {"board_vendor": "ASUSTeK COMPUTER INC.", "bios_vendor": "American Megatrends Inc.",
                 "bios_version": "1813", "chassis_type": "3"}.items():
        t.write(f"/sys/class/dmi/id/{k}", v + "\n")
    t.write("/run/udev/data/+dmi:id",
            "".join(f"E:MEMORY_DEVICE_{n}_PRESENT={p}\nE:MEMORY_DEVICE_{n}_FORM_FACTOR=DIMM\n"
                    + (f"E:MEMORY_DEVICE_{n}_SIZE=17179869184\n" if p else "")
                    for n, p in enumerate((0, 1, 0, 1))))
    intel = "Intel Corporation"
    t.pci(root, "0000:00:00.0", 0x060000, 0x8086, 0x7d1a, intel, "Raptor Lake-S Host Bridge")
    gpu_port = t.pci(root, "0000:00:01.0", 0x060400, 0x8086, 0xa70d, intel, "Raptor Lake PCIe 5.0 Graphics Port")
    amd = "Advanced Micro Devices, Inc. [AMD/ATI]"
    up = t.pci(gpu_port, "0000:01:00.0", 0x060400, 0x1002, 0x1478, amd, "Navi 10 XL Upstream Port of PCI Express Switch")
    down = t.pci(up, "0000:02:00.0", 0x060400, 0x1002, 0x1479, amd, "Navi 10 XL Downstream Port of PCI Express Switch")
    radeon = t.pci(down, "0000:03:00.0", 0x030000, 0x1002, 0x73ff, amd, "Navi 23 [Radeon RX 6600/6600 XT/6600M]",
                   driver="amdgpu")
    t.write(f"{radeon}/mem_info_vram_total", "8589934592\n")
    gpu_audio = t.pci(down, "0000:03:00.1", 0x040300, 0x1002, 0xab28, amd, "Navi 21/23 HDMI/DP Audio Controller")
    xhci = t.pci(root, "0000:00:14.0", 0x0c0330, 0x8086, 0x7a60, intel, "Raptor Lake USB 3.2 Gen 2x2 (20 Gb/s) XHCI Host Controller")
    wifi = t.pci(root, "0000:00:14.3", 0x028000, 0x8086, 0x7a70, intel, "Raptor Lake-S PCH CNVi WiFi")
    sata = t.pci(root, "0000:00:17.0", 0x010601, 0x8086, 0x7a62, intel, "Raptor Lake SATA AHCI Controller")
    nvme_port = t.pci(root, "0000:00:1b.0", 0x060400, 0x8086, 0x7a40, intel, "Raptor Lake PCI Express Root Port #17")
    nvme = t.pci(nvme_port, "0000:05:00.0", 0x010802, 0x144d, 0xa80c, "Samsung Electronics Co Ltd", "NVMe SSD Controller S4LV008[Pascal]")
    lan_port = t.pci(root, "0000:00:1c.2", 0x060400, 0x8086, 0x7a3a, intel, "Raptor Lake PCI Express Root Port #3")
    lan = t.pci(lan_port, "0000:06:00.0", 0x020000, 0x8086, 0x125c, intel, "Ethernet Controller I226-V")
    hda = t.pci(root, "0000:00:1f.3", 0x040300, 0x8086, 0x7a50, intel, "Raptor Lake High Definition Audio Controller")
    t.pci(root, "0000:00:1f.4", 0x0c0500, 0x8086, 0x7a23, intel, "Raptor Lake-S PCH SMBus Controller")

    t.write(f"{nvme}/nvme/nvme0/model", "Samsung SSD 990 PRO 2TB                 \n")
    t.block("nvme0n1", f"{nvme}/nvme/nvme0", "259:0")
    t.block("sda", f"{sata}/ata1/host0/target0:0:0/0:0:0:0", "8:0", {"vendor": "ATA     ", "model": "WDC WD40EZAX-00C"},
            {"ID_BUS": "ata", "ID_ATA_SATA": "1", "ID_MODEL": "WDC_WD40EZAX-00C8UB0",
             "ID_MODEL_ENC": "WDC\\x20WD40EZAX-00C8UB0\\x20\\x20"})
    root_hubs(t, xhci)
    reader = usb_device(t, xhci, "2-4", "0bda", "0328", "Generic", "USB3.0-CRW", speed=5000)
    t.block("sdb", f"{reader}/2-4:1.0/host6/target6:0:0/6:0:0:0", "8:16",
            {"vendor": "Generic-", "model": "SD/MMC          "}, {"ID_BUS": "usb"})
    bt = usb_device(t, xhci, "1-14", "8087", "0033", None, None, device_class="e0", speed=12)
    t.write(f"{bt}/1-14:1.0/bluetooth/hci0/type", "Primary\n")
    usb_device(t, xhci, "1-5", "046d", "c52b", "Logitech", "USB Receiver", speed=12)
    t.input_devices([
        {"bus": 0x19, "name": "Power Button", "phys": "PNP0C0C/button/input0", "handlers": "kbd event0", "key": "10000000000000 0"},
        {"bus": 0x03, "name": "Logitech USB Receiver", "phys": "usb-0000:00:14.0-5/input0", "handlers": "sysrq kbd leds event2", "key": FULL_KEYBOARD},
        {"bus": 0x03, "name": "Logitech USB Receiver Mouse", "phys": "usb-0000:00:14.0-5/input1", "handlers": "mouse0 event3", "key": MOUSE_KEYS},
        {"bus": 0x03, "name": "Logitech USB Receiver Consumer Control", "phys": "usb-0000:00:14.0-5/input1", "handlers": "kbd event4", "key": CONSUMER_KEYS},
        {"bus": 0x06, "name": "HD-Audio Generic HDMI/DP,pcm=3", "phys": "ALSA", "handlers": "event5", "key": "0"},
    ])
    t.net("enp6s0", lan, 2, udev={"ID_VENDOR_FROM_DATABASE": intel, "ID_MODEL_FROM_DATABASE": "Ethernet Controller I226-V"})
    t.net("wlo1", wifi, 3, wlan=True, udev={"ID_VENDOR_FROM_DATABASE": intel, "ID_MODEL_FROM_DATABASE": "Raptor Lake-S PCH CNVi WiFi"})
    t.net("lo", None, 1, arp_type=772)
    t.net("docker0", None, 4)
    t.hwmon(0, "nvme", {"temp1_input": 38850})
    t.hwmon(1, "coretemp", {"temp1_input": 36000, "temp1_label": "Package id 0", "temp1_max": 80000,
                            "temp1_crit": 100000, "temp2_input": 34000, "temp2_label": "Core 0"})
    t.hwmon(2, "nct6799", {"temp1_input": 31000, "fan1_input": 612, "fan1_target": 600, "fan2_input": 1043, "fan3_input": 0,
                           "fan4_input": 0, "fan5_input": 845, "fan6_input": 0, "fan7_input": 0})
    t.hwmon(3, "amdgpu", {"temp1_input": 41000, "fan1_input": 0})
    t.write("/sys/devices/LNXSYSTM:00/LNXSYBUS:00/PNP0C0B:00/thermal_cooling/cooling_device0/type", "Fan\n")
    t.rel_link("/sys/class/thermal/cooling_device0", "/sys/devices/LNXSYSTM:00/LNXSYBUS:00/PNP0C0B:00/thermal_cooling/cooling_device0")
    t.write("/proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
            "                      HDA Intel PCH at 0x6203110000 irq 185\n"
            " 1 [HDMI           ]: HDA-Intel - HDA ATI HDMI\n"
            "                      HDA ATI HDMI at 0x85920000 irq 186\n")
    t.write("/proc/asound/card0/id", "PCH\n")
    t.write("/proc/asound/card1/id", "HDMI\n")
    t.hda_codec(hda, 0, 0, "Realtek", "ALC897")
    t.hda_codec(hda, 0, 2, "Intel", "Raptorlake HDMI")
    t.hda_codec(gpu_audio, 1, 0, "ATI", "R6xx HDMI")
    t.sound_card(0, hda)
    t.sound_card(1, gpu_audio)
    t.cpus("13th Gen Intel(R) Core(TM) i5-13600K", "GenuineIntel", 1, 6)
    t.os_release("Fedora Linux 41 (Workstation Edition)")


def modern_laptop():
    """A 2023 laptop scanned as root: an I2C touchpad, a Bluetooth mouse, a USB Ethernet dongle, a
    webcam, Intel Wi-Fi, and a table without a portable battery (the battery is in power_supply)."""
    t = Tree("modern_laptop")
    root = "/sys/devices/pci0000:00"
    t.write("/sys/firmware/dmi/tables/DMI", smbios_table([
        bios("Dell Inc.", "1.21.0", "09/10/2024"),
        baseboard("Dell Inc.", "0X8DXD"),
        chassis("Dell Inc.", 0x0A, False),
        connector("JUSBC1", "USB-C 1", 0x10),
        connector("JUSBC2", "USB-C 2", 0x10),
        connector("JHP1", "Headphone", 0x1D),
        connector("JFAN1", None, 0xFF),
        slot("M.2 SSD", 0xC4, 0x0A, 4),
        slot("M.2 WLAN/BT", 0xC4, 0x08, 4),
        memory(8192, 0x0D, "DIMM A", 5200, "SK Hynix", "8A1B2C3D", "HMCG66AGBSA095N"), memory(8192, 0x0D, "DIMM B"),
        probe("CPU Thermal Probe", 0x03),
    ]))
    for k, v in {"board_vendor": "Dell Inc.", "bios_vendor": "Dell Inc.", "bios_version": "1.21.0", "chassis_type": "10"}.items():
        t.write(f"/sys/class/dmi/id/{k}", v + "\n")
    intel = "Intel Corporation"
    t.pci(root, "0000:00:00.0", 0x060000, 0x8086, 0xa706, intel, "Raptor Lake-P/U 4p+8e cores Host Bridge/DRAM Controller")
    t.pci(root, "0000:00:02.0", 0x030000, 0x8086, 0xa7a0, intel, "Raptor Lake-P [Iris Xe Graphics]")
    xhci = t.pci(root, "0000:00:14.0", 0x0c0330, 0x8086, 0x51ed, intel, "Alder Lake PCH USB 3.2 xHCI Host Controller")
    wifi = t.pci(root, "0000:00:14.3", 0x028000, 0x8086, 0x51f1, intel, "Raptor Lake PCH CNVi WiFi")
    i2c = t.pci(root, "0000:00:15.0", 0x0c8000, 0x8086, 0x51e8, intel, "Alder Lake PCH Serial IO I2C Controller #0")
    nvme_port = t.pci(root, "0000:00:06.0", 0x060400, 0x8086, 0xa74d, intel, "Raptor Lake PCIe 4.0 Graphics Port")
    nvme = t.pci(nvme_port, "0000:02:00.0", 0x010802, 0x1e0f, 0x0009, "KIOXIA Corporation", "NVMe SSD")
    hda = t.pci(root, "0000:00:1f.3", 0x040380, 0x8086, 0x51ca, intel, "Raptor Lake-P/U/H cAVS")
    t.write(f"{nvme}/nvme/nvme0/model", "KBG50ZNV512G KIOXIA                     \n")
    t.block("nvme0n1", f"{nvme}/nvme/nvme0", "259:0")
    root_hubs(t, xhci)
    dongle = usb_device(t, xhci, "2-1", "0bda", "8153", "Realtek", "USB 10/100/1000 LAN", speed=5000)
    cam = usb_device(t, xhci, "1-6", "0c45", "6730", "CN09GTFMLOG00872B9H2A00", "Integrated_Webcam_HD")
    bt = usb_device(t, xhci, "1-10", "8087", "0033", None, None, device_class="e0", speed=12)
    t.write(f"{bt}/1-10:1.0/bluetooth/hci0/type", "Primary\n")
    t.input_devices([
        {"bus": 0x19, "name": "Lid Switch", "phys": "PNP0C0D/button/input0", "handlers": "event0", "key": "0"},
        {"bus": 0x19, "name": "Power Button", "phys": "LNXPWRBN/button/input0", "handlers": "kbd event1", "key": "10000000000000 0"},
        {"bus": 0x11, "name": "AT Translated Set 2 keyboard", "phys": "isa0060/serio0/input0", "handlers": "sysrq kbd leds event2", "key": FULL_KEYBOARD},
        {"bus": 0x18, "name": "VEN_04F3:00 04F3:31D1 Mouse", "phys": "i2c-VEN_04F3:00", "handlers": "mouse0 event3", "key": MOUSE_KEYS},
        {"bus": 0x18, "name": "VEN_04F3:00 04F3:31D1 Touchpad", "phys": "i2c-VEN_04F3:00", "handlers": "mouse1 event4", "key": MOUSE_KEYS},
        {"bus": 0x03, "name": "Integrated_Webcam_HD: Integrate", "phys": "usb-0000:00:14.0-6/button", "handlers": "kbd event5", "key": "100000 0 0 0"},
        {"bus": 0x05, "name": "MX Anywhere 3", "phys": "f4:26:79:10:20:30", "uniq": "d4:11:22:33:44:55", "handlers": "sysrq kbd leds mouse2 event6", "key": MOUSE_KEYS},
        {"bus": 0x19, "name": "Dell WMI hotkeys", "phys": "", "handlers": "kbd event7", "key": "10000 0 0 0"},
    ])
    t.write(f"{i2c}/i2c-0/i2c-VEN_04F3:00/name", "VEN_04F3:00\n")
    t.net("wlp0s20f3", wifi, 2, wlan=True, udev={"ID_VENDOR_FROM_DATABASE": intel, "ID_MODEL_FROM_DATABASE": "Raptor Lake PCH CNVi WiFi"})
    t.net("enx00e04c680a1b", f"{dongle}/2-1:1.0", 3)
    t.net("lo", None, 1, arp_type=772)
    t.write("/sys/class/power_supply/BAT0/type", "Battery\n")
    t.write("/sys/class/power_supply/BAT0/present", "1\n")
    t.write("/sys/class/power_supply/BAT0/scope", "System\n")
    t.write("/sys/class/power_supply/AC/type", "Mains\n")
    t.write("/sys/class/power_supply/hid-d4:11:22:33:44:55-battery/type", "Battery\n")
    t.write("/sys/class/power_supply/hid-d4:11:22:33:44:55-battery/scope", "Device\n")
    t.hwmon(0, "acpitz", {"temp1_input": 47000})
    t.hwmon(1, "coretemp", {"temp1_input": 49000})
    t.hwmon(2, "dell_smm", {"fan1_input": 2980, "fan1_label": "Processor Fan", "temp1_input": 46000})
    t.write("/proc/asound/cards", " 0 [sofhdadsp      ]: sof-hda-dsp - sof-hda-dsp\n"
            "                      Dell-Latitude5440\n")
    t.write("/proc/asound/card0/id", "sofhdadsp\n")
    # The SOF driver: codecs named after the DSP's bus, the card on a machine driver below the controller.
    t.hda_codec(hda, 0, 0, "Realtek", "ALC3204", sof_bus=0)
    t.hda_codec(hda, 0, 2, "Intel", "Raptorlake HDMI", sof_bus=0)
    t.sound_card(0, f"{hda}/skl_hda_dsp_generic")
    t.cpus("13th Gen Intel(R) Core(TM) i5-1345U", "GenuineIntel", 1, 10)
    t.os_release("Ubuntu 24.04.1 LTS")


# --- variants: one small tree per case, each showing one fault -----------------------------------

def variant(name):
    return Tree(os.path.join("variants", name))


def sound_per_card():
    """Onboard audio with an HDMI codec, a graphics card's HDMI audio and a USB headset: three cards."""
    t = variant("sound_per_card")
    root = "/sys/devices/pci0000:00"
    pch = t.pci(root, "0000:00:1f.3", 0x040300, 0x8086, 0x7ad0, "Intel Corporation", "Alder Lake-S HD Audio Controller")
    port = t.pci(root, "0000:00:01.0", 0x060400, 0x8086, 0xa70d, "Intel Corporation", "PCIe Graphics Port")
    gpu = t.pci(port, "0000:01:00.1", 0x040300, 0x1002, 0xab28, "Advanced Micro Devices, Inc. [AMD/ATI]", "Navi 21/23 HDMI/DP Audio Controller")
    xhci = t.pci(root, "0000:00:14.0", 0x0c0330, 0x8086, 0x7ae0, "Intel Corporation", "USB 3.2 XHCI Controller")
    headset = f"{xhci}/usb1/1-7"
    t.write(f"{headset}/idVendor", "046d\n")
    t.write(f"{headset}/idProduct", "0a87\n")
    t.write(f"{headset}/manufacturer", "Logitech\n")
    t.write(f"{headset}/product", "G935 Gaming Headset\n")
    t.write("/proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
            " 1 [HDMI           ]: HDA-Intel - HDA ATI HDMI\n"
            " 2 [Headset        ]: USB-Audio - G935 Gaming Headset\n")
    # The codec files say something else: they must not be read (reading one wakes the codec).
    for card in range(2):
        for codec in range(3):
            t.write(f"/proc/asound/card{card}/codec#{codec}", "Codec: Woken Codec\n")
    t.write("/proc/asound/card2/id", "Headset\n")
    t.hda_codec(pch, 0, 0, "Realtek", "ALC1220")
    t.hda_codec(pch, 0, 2, "Intel", "Alderlake HDMI")
    t.hda_codec(gpu, 1, 0, "ATI", "R6xx HDMI")
    t.sound_card(0, pch)
    t.sound_card(1, gpu)
    t.sound_card(2, f"{headset}/1-7:1.0")


def touchpad_bluetooth():
    """A laptop's I2C touchpad (two nodes), an SMBus touchpad, two Bluetooth mice and a Bluetooth keyboard."""
    t = variant("touchpad_bluetooth")
    adapter = "c8:3d:d4:10:20:30"
    t.input_devices([
        {"bus": 0x18, "name": "ELAN0670:00 04F3:3150 Mouse", "phys": "i2c-ELAN0670:00", "handlers": "mouse0 event5", "key": MOUSE_KEYS},
        {"bus": 0x18, "name": "ELAN0670:00 04F3:3150 Touchpad", "phys": "i2c-ELAN0670:00", "handlers": "mouse1 event6", "key": MOUSE_KEYS},
        {"bus": 0x1D, "name": "Synaptics TM3276-022", "phys": "rmi4-00/input0", "handlers": "mouse2 event7", "key": MOUSE_KEYS},
        {"bus": 0x05, "name": "MX Master 3", "phys": adapter, "uniq": "d4:11:22:33:44:55", "handlers": "mouse3 event8", "key": MOUSE_KEYS},
        {"bus": 0x05, "name": "Travel Mouse", "phys": adapter, "uniq": "e0:66:77:88:99:aa", "handlers": "mouse4 event9", "key": MOUSE_KEYS},
        {"bus": 0x05, "name": "K380 Keyboard", "phys": adapter, "uniq": "f4:01:02:03:04:05", "handlers": "sysrq kbd leds event10", "key": FULL_KEYBOARD},
    ])


def usb_network():
    """A USB Ethernet dongle and a USB Wi-Fi stick, without udev data, below an Intel xHCI controller."""
    t = variant("usb_network")
    root = "/sys/devices/pci0000:00"
    xhci = t.pci(root, "0000:00:14.0", 0x0c0330, 0x8086, 0x7ae0, "Intel Corporation", "Alder Lake-S PCH USB 3.2 Gen 2x2 XHCI Controller")
    for dev, vid, pid, maker, product, iface, index, wlan in (
            ("2-1", "0bda", "8153", "Realtek", "USB 10/100/1000 LAN", "enx00e04c680001", 3, False),
            ("1-3", "2357", "011e", "TP-Link", "802.11ac NIC", "wlx5091e3000002", 4, True)):
        d = f"{xhci}/usb{dev[0]}/{dev}"
        t.write(f"{d}/idVendor", vid + "\n")
        t.write(f"{d}/idProduct", pid + "\n")
        t.write(f"{d}/manufacturer", maker + "\n")
        t.write(f"{d}/product", product + "\n")
        t.net(iface, f"{d}/{dev}:1.0", index, wlan=wlan)


def connector_without_designator():
    """An RJ45 port followed by internal headers whose external designator is absent (string 0)."""
    t = variant("connector_without_designator")
    t.write("/sys/firmware/dmi/tables/DMI", smbios_table([
        connector("LAN1", "RJ45 LAN", 0x1F),
        connector("JUSB1", None, 0x10),
        connector("SATA1", None, 0x20),
    ]))


def smbios_without_battery():
    """Root's view of a laptop whose table has no portable battery and no memory devices."""
    t = variant("smbios_without_battery")
    t.write("/sys/firmware/dmi/tables/DMI", smbios_table([
        bios("LENOVO", "R1MET57W (1.27 )", "01/01/2024"),
        baseboard("LENOVO", "21A0"),
        chassis("LENOVO", 0x0A, False),
    ]))
    t.write("/sys/class/power_supply/BAT0/type", "Battery\n")
    t.write("/sys/class/power_supply/BAT0/present", "1\n")
    t.write("/run/udev/data/+dmi:id",
            "E:MEMORY_DEVICE_0_PRESENT=1\nE:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_FORM_FACTOR=SODIMM\n")
    t.hwmon(0, "k10temp", {"temp1_input": 52000})


def fans_counted_once():
    """Three spinning fans on the board's monitoring chip, and the firmware's ACPI fan twice over."""
    t = variant("fans_counted_once")
    t.hwmon(0, "nct6798", {"fan1_input": 1180, "fan2_input": 870, "fan3_input": 640, "fan4_input": 0})
    t.hwmon(1, "acpi_fan", {"fan1_input": 1200})
    t.write("/sys/devices/LNXSYSTM:00/PNP0C0B:00/thermal_cooling/cooling_device0/type", "Fan\n")
    t.rel_link("/sys/class/thermal/cooling_device0", "/sys/devices/LNXSYSTM:00/PNP0C0B:00/thermal_cooling/cooling_device0")


def parallel_ports():
    """An ECP port at 0x278 listed before a standard port at 0x378."""
    t = variant("parallel_ports")
    for dev, pnp_id, io in (("00:07", "PNP0401", "0x278-0x27f"), ("00:08", "PNP0400", "0x378-0x37f")):
        t.write(f"/sys/bus/pnp/devices/{dev}/id", pnp_id + "\n")
        t.write(f"/sys/bus/pnp/devices/{dev}/resources", f"state = active\nio {io}\nirq 7\n")


def scsi_other_storage():
    """A modern virtio block device: PCI class 01 80."""
    t = variant("scsi_other_storage")
    t.pci("/sys/devices/pci0000:00", "0000:00:05.0", 0x018000, 0x1af4, 0x1042, "Red Hat, Inc.", "Virtio 1.0 block device")


def serial_root_only():
    """A kernel before 5.7 scanned as a normal user: the port attributes cannot be read."""
    t = variant("serial_root_only")
    for name, device, line in (("ttyS0", "/sys/devices/pnp0/00:05", 0), ("ttyS1", "/sys/devices/platform/serial8250", 1)):
        tdir = f"{device}/tty/{name}"
        t.write(f"{tdir}/dev", f"4:{64 + line}\n")
        t.rel_link(f"{tdir}/device", device)
        t.rel_link(f"/sys/class/tty/{name}", tdir)
    t.write("/sys/devices/pnp0/00:05/id", "PNP0501\n")
    t.write("/sys/devices/pnp0/00:05/resources", "state = active\nio 0x3f8-0x3ff\nirq 4\n")
    t.rel_link("/sys/bus/pnp/devices/00:05", "/sys/devices/pnp0/00:05")


def server_nics():
    """Five wired adapters of three makers beside a bridge, a veth pair, a tunnel and docker0."""
    t = variant("server_nics")
    root = "/sys/devices/pci0000:00"
    nics = [("0000:02:00.0", 0x10ec, 0x8168, "Realtek Semiconductor Co., Ltd.", "RTL8111/8168/8211/8411 PCI Express Gigabit Ethernet Controller", "enp2s0"),
            ("0000:03:00.0", 0x14e4, 0x165f, "Broadcom Inc. and subsidiaries", "NetXtreme BCM5720 Gigabit Ethernet PCIe", "eno1"),
            ("0000:03:00.1", 0x14e4, 0x165f, "Broadcom Inc. and subsidiaries", "NetXtreme BCM5720 Gigabit Ethernet PCIe", "eno2"),
            ("0000:04:00.0", 0x1d6a, 0x07b1, "Aquantia Corp.", "AQC107 NBase-T/IEEE 802.3an Ethernet Controller [AQtion]", "enp4s0"),
            ("0000:05:00.0", 0x1969, 0xe0b1, "Qualcomm Atheros", "Killer E2500 Gigabit Ethernet Controller", "enp5s0")]
    for index, (addr, vid, did, vname, dname, iface) in enumerate(nics):
        dev = t.pci(root, addr, 0x020000, vid, did, vname, dname)
        t.net(iface, dev, index + 2, udev={"ID_VENDOR_FROM_DATABASE": vname, "ID_MODEL_FROM_DATABASE": dname})
    for index, iface in enumerate(("br0", "veth1a2b3c", "tun0", "docker0")):
        t.net(iface, None, index + 10)
    t.net("lo", None, 1, arp_type=772)


def usb_disks():
    """A USB SSD and a USB hard disk (media that cannot be removed) beside a USB stick and a card reader."""
    t = variant("usb_disks")
    xhci = t.pci("/sys/devices/pci0000:00", "0000:00:14.0", 0x0c0330, 0x8086, 0x7ae0, "Intel Corporation", "USB 3.2 xHCI")
    for n, (dev, vendor, model, removable) in enumerate([("2-1", "Samsung ", "PSSD T7         ", 0),
                                                        ("2-2", "WD      ", "Elements 25A3    ", 0),
                                                        ("1-3", "SanDisk ", "Cruzer Blade    ", 1),
                                                        ("1-4", "Generic-", "SD/MMC          ", 1)]):
        lun = f"{xhci}/usb{dev[0]}/{dev}/{dev}:1.0/host{n}/target{n}:0:0/{n}:0:0:0"
        t.block(f"sd{'abcd'[n]}", lun, f"8:{16 * n}", {"vendor": vendor, "model": model}, {"ID_BUS": "usb"},
                sectors=1953525168 if removable == 0 else 60062500, removable=removable)


def many_disks():
    """Four SATA disks on an AHCI controller and a PATA disk on an IDE controller without udev data."""
    t = variant("many_disks")
    root = "/sys/devices/pci0000:00"
    ahci = t.pci(root, "0000:00:17.0", 0x010601, 0x8086, 0xa352, "Intel Corporation", "Cannon Lake PCH SATA AHCI Controller")
    ide = t.pci(root, "0000:00:1f.1", 0x01018a, 0x8086, 0x27df, "Intel Corporation", "82801G (ICH7 Family) IDE Controller")
    for n, model in enumerate(["ST4000DM004-2CV1", "ST4000DM004-2CV1", "WDC WD40EFRX-68N", "Samsung SSD 870 "]):
        t.block(f"sd{'abcd'[n]}", f"{ahci}/ata{n + 1}/host{n}/target{n}:0:0/{n}:0:0:0", f"8:{16 * n}",
                {"vendor": "ATA     ", "model": model}, sectors=7814037168, removable=0)
    t.block("sde", f"{ide}/ata7/host6/target6:0:0/6:0:0:0", "8:64", {"vendor": "ATA     ", "model": "Maxtor 6Y080L0  "},
            sectors=160086528, removable=0)
    t.write("/sys/class/ata_link/link7/sata_spd", "<unknown>\n")


def soldered_memory():
    """A laptop with LPDDR5 soldered on the board: two rows of chips in the firmware's table."""
    t = variant("soldered_memory")
    t.write("/sys/firmware/dmi/tables/DMI", smbios_table([
        memory(8192, 0x0B, "Controller0-ChannelA", 6400, "Micron"), memory(8192, 0x0B, "Controller1-ChannelA", 6400, "Micron"),
    ]))


def soldered_memory_udev():
    """The same as a normal user sees it: the udev helper's names, a chip and a die."""
    t = variant("soldered_memory_udev")
    t.write("/run/udev/data/+dmi:id",
            "E:MEMORY_DEVICE_0_PRESENT=1\nE:MEMORY_DEVICE_0_SIZE=4294967296\nE:MEMORY_DEVICE_0_FORM_FACTOR=Row Of Chips\n"
            "E:MEMORY_DEVICE_1_PRESENT=1\nE:MEMORY_DEVICE_1_SIZE=4294967296\nE:MEMORY_DEVICE_1_FORM_FACTOR=Chip\n"
            "E:MEMORY_DEVICE_2_PRESENT=1\nE:MEMORY_DEVICE_2_SIZE=4294967296\nE:MEMORY_DEVICE_2_FORM_FACTOR=Die\n")


def eight_dimms():
    """A workstation with eight DIMMs."""
    t = variant("eight_dimms")
    t.write("/sys/firmware/dmi/tables/DMI", smbios_table([memory(16384, 0x09, f"DIMM_{n}") for n in range(8)]))


def stopped_laptop_fan():
    """A laptop at idle: the embedded controller's fan reads 0 rpm."""
    t = variant("stopped_laptop_fan")
    t.hwmon(0, "thinkpad", {"fan1_input": 0, "temp1_input": 41000})


def acpi_fan_behind_idle_headers():
    """A board whose monitoring chip sees no fan on its headers, and the firmware's ACPI fan."""
    t = variant("acpi_fan_behind_idle_headers")
    t.hwmon(0, "nct6687", {"fan1_input": 0, "fan2_input": 0})
    t.write("/sys/devices/LNXSYSTM:00/PNP0C0B:00/thermal_cooling/cooling_device0/type", "Fan\n")
    t.rel_link("/sys/class/thermal/cooling_device0", "/sys/devices/LNXSYSTM:00/PNP0C0B:00/thermal_cooling/cooling_device0")


def charge_battery():
    """A battery that counts charge (µAh) and states its design voltage (µV), as many ASUS and HP do."""
    t = variant("charge_battery")
    for k, v in (("type", "Battery"), ("present", "1"), ("charge_full_design", 4800000), ("charge_full", 4500000),
                 ("voltage_min_design", 11550000), ("capacity", 64)):
        t.write(f"/sys/class/power_supply/BAT1/{k}", f"{v}\n")


def emmc_and_sd():
    """A small laptop: soldered eMMC with its boot areas, and an SD card in a PCIe card reader."""
    t = variant("emmc_and_sd")
    root = "/sys/devices/pci0000:00"
    sdhci = t.pci(root, "0000:00:1c.0", 0x080501, 0x8086, 0x4dc4, "Intel Corporation", "Jasper Lake eMMC Controller")
    reader = t.pci(root, "0000:01:00.0", 0xff0000, 0x10ec, 0x5227, "Realtek Semiconductor Co., Ltd.", "RTS5227 PCI Express Card Reader")
    card = f"{sdhci}/mmc_host/mmc0/mmc0:0001"
    for k, v in (("type", "MMC"), ("name", "DA4064"), ("serial", "0x1a2b3c4d")):
        t.write(f"{card}/{k}", v + "\n")
    t.block("mmcblk0", card, "179:0", sectors=122142720, removable=0)
    for area in ("boot0", "boot1"):
        t.block(f"mmcblk0{area}", card, f"179:{8 if area == 'boot0' else 16}", sectors=8192, removable=0)
    sd = f"{reader}/rtsx_pci_sdmmc.0/mmc_host/mmc1/mmc1:aaaa"
    for k, v in (("type", "SD"), ("name", "SL32G")):
        t.write(f"{sd}/{k}", v + "\n")
    t.block("mmcblk1", sd, "179:32", sectors=62333952, removable=0)


def arm64_board():
    """A Raspberry Pi 5: arm64's /proc/cpuinfo (no model name), its clusters as packages, the board in
    the device tree, and graphics that are platform devices, beside the firmware's framebuffer."""
    t = variant("arm64_board")
    blocks = []
    for cpu in range(4):
        blocks.append(f"processor\t: {cpu}\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd evtstrm aes pmull sha1 sha2 crc32\n"
                      f"CPU implementer\t: 0x41\nCPU architecture: 8\nCPU variant\t: 0x4\nCPU part\t: 0xd0b\nCPU revision\t: 1\n")
        t.write(f"/sys/devices/system/cpu/cpu{cpu}/topology/physical_package_id", "0\n")
    t.write("/proc/cpuinfo", "\n".join(blocks) + "\nRevision\t: d04170\nSerial\t\t: 0000000012345678\nModel\t\t: Raspberry Pi 5 Model B Rev 1.0\n")
    t.write("/proc/device-tree/model", b"Raspberry Pi 5 Model B Rev 1.0\0")
    t.write("/proc/device-tree/compatible", b"raspberrypi,5-model-b\0brcm,bcm2712\0")
    soc = "/sys/devices/platform/axi/1002000000.v3d"
    for name, dev, driver in (("card0", "/sys/devices/platform/axi/1002000000.v3d", "v3d"),
                              ("card1", "/sys/devices/platform/axi/axi:gpu", "vc4-drm"),
                              ("card2", "/sys/devices/platform/simple-framebuffer.0", "simple-framebuffer")):
        t.rel_link(f"{dev}/driver", f"/sys/bus/platform/drivers/{driver}")
        t.write(f"/sys/bus/platform/drivers/{driver}/bind", "")
        t.rel_link(f"{dev}/drm/{name}/device", dev)
        t.rel_link(f"/sys/class/drm/{name}", f"{dev}/drm/{name}")


def big_little():
    """A phone-class SoC whose kernel gives its two clusters package ids of their own."""
    t = variant("big_little")
    blocks = []
    for cpu, part in enumerate([0xd05] * 4 + [0xd0b] * 4):
        blocks.append(f"processor\t: {cpu}\nCPU implementer\t: 0x41\nCPU part\t: 0x{part:03x}\n")
        t.write(f"/sys/devices/system/cpu/cpu{cpu}/topology/physical_package_id", f"{cpu // 4}\n")
    t.write("/proc/cpuinfo", "\n".join(blocks) + "\nHardware\t: Qualcomm Technologies, Inc SM8150\n")


def touchscreen_thunderbolt():
    """A convertible: an I2C touchpad and touch screen, a Thunderbolt dock's router and a network link
    to another computer over Thunderbolt."""
    t = variant("touchscreen_thunderbolt")
    t.input_devices([
        {"bus": 0x18, "name": "ELAN2514:00 04F3:2AF7", "phys": "i2c-ELAN2514:00", "handlers": "mouse0 event6", "key": MOUSE_KEYS, "prop": "2"},
        {"bus": 0x18, "name": "ELAN2514:00 04F3:2AF7 Stylus", "phys": "i2c-ELAN2514:00", "handlers": "mouse1 event7", "key": MOUSE_KEYS, "prop": "2"},
        {"bus": 0x18, "name": "SYNA2B2C:01 06CB:CE2D Touchpad", "phys": "i2c-SYNA2B2C:01", "handlers": "mouse2 event8", "key": MOUSE_KEYS, "prop": "5"},
    ])
    nhi = t.pci("/sys/devices/pci0000:00", "0000:00:0d.2", 0x0c0340, 0x8086, 0x9a1b, "Intel Corporation", "Tiger Lake-LP Thunderbolt 4 NHI #0")
    host = f"{nhi}/domain0/0-0"
    peer = f"{host}/0-1"
    for d, vendor, name in ((host, "Dell", "XPS 13 9310 2-in-1"), (peer, "Apple Inc.", "MacBook Pro")):
        t.write(f"{d}/vendor_name", vendor + "\n")
        t.write(f"{d}/device_name", name + "\n")
        t.rel_link(f"/sys/bus/thunderbolt/devices/{d.rsplit('/', 1)[1]}", d)
    t.net("thunderbolt0", f"{peer}/0-1.0", 5, address="02:5e:aa:bb:cc:01")


def qemu_kvm_guest():
    """A QEMU machine accelerated by KVM: the firmware says QEMU, the clock says KVM."""
    t = variant("qemu_kvm_guest")
    for k, v in {"sys_vendor": "QEMU", "product_name": "Standard PC (Q35 + ICH9, 2009)", "bios_vendor": "SeaBIOS"}.items():
        t.write(f"/sys/class/dmi/id/{k}", v + "\n")
    t.write("/sys/devices/system/clocksource/clocksource0/available_clocksource", "kvm-clock tsc acpi_pm \n")


def hyperv_guest():
    """A Hyper-V virtual machine: Microsoft's firmware with the product name Virtual Machine."""
    t = variant("hyperv_guest")
    for k, v in {"sys_vendor": "Microsoft Corporation", "product_name": "Virtual Machine",
                 "bios_vendor": "Microsoft Corporation"}.items():
        t.write(f"/sys/class/dmi/id/{k}", v + "\n")


if __name__ == "__main__":
    desktop()
    laptop()
    vm()
    container()
    modern_desktop()
    modern_laptop()
    for make in (sound_per_card, touchpad_bluetooth, usb_network, connector_without_designator,
                 smbios_without_battery, fans_counted_once, parallel_ports, scsi_other_storage, serial_root_only,
                 qemu_kvm_guest, hyperv_guest, server_nics, usb_disks, many_disks, soldered_memory,
                 soldered_memory_udev, eight_dimms, stopped_laptop_fan, acpi_fan_behind_idle_headers, charge_battery,
                 emmc_and_sd, arm64_board, big_little, touchscreen_thunderbolt):
        make()
