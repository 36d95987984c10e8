#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: Rigview developers
# MIT License (see LICENSE in the Rigview repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: rigview_snapshot
short_description: Scan a host's hardware with rigview-cli and return its snapshot
description:
  - Runs C(rigview-cli scan) on the target into a private temporary folder and returns the snapshot it
    writes (every part the scan found, with all its properties, and the machine's identity).
  - The scan only reads the machine; nothing is left behind on the target.
version_added: "1.0.0"
author:
  - Rigview developers
options:
  rigview_cli:
    description:
      - Path of C(rigview-cli) on the target, or a name looked up in the target's C(PATH).
    type: str
    default: rigview-cli
  scan_args:
    description:
      - Extra arguments for C(rigview-cli scan), as a list or as one string split like a shell would,
        for example C(--fixture /path/desktop.fixture.json), C(--sysroot DIR) or C(--host NAME).
      - C(--out) and C(--snapshot-out) are the module's own and cannot be given.
    type: raw
    default: []
  facts:
    description:
      - Also return the snapshot as the fact C(rigview_snapshot).
    type: bool
    default: false
notes:
  - Supports check mode; the scan writes nothing outside its temporary folder.
"""

EXAMPLES = r"""
- name: Scan this host
  rigview.fleet.rigview_snapshot:
  register: scan

- name: Scan a recorded machine instead, and keep the result as a fact
  rigview.fleet.rigview_snapshot:
    scan_args: --fixture /usr/share/doc/rigview/examples/desktop.fixture.json
    facts: true
"""

RETURN = r"""
snapshot:
  description: The snapshot, as the file C(rigview-cli scan) writes holds it.
  returned: success
  type: dict
command:
  description: The command that ran.
  returned: always
  type: list
  elements: str
"""

import json
import os
import shlex
import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule

OWN_OPTIONS = ("--out", "--snapshot-out")


def scan_arguments(value):
    """The extra scan arguments as a list; a string is split as a shell would split it."""
    if value is None:
        return []
    if isinstance(value, (list, tuple)):
        return [str(item) for item in value]
    return shlex.split(str(value))


def run_scan(module, rigview_cli, extra):
    """Runs the scan in a private folder and returns (command, snapshot)."""
    for arg in extra:
        if arg.split("=", 1)[0] in OWN_OPTIONS:
            module.fail_json(msg="scan_args may not set %s: the module chooses where the scan writes" % arg)
    executable = module.get_bin_path(rigview_cli) if "/" not in rigview_cli else rigview_cli
    if not executable or not os.access(executable, os.X_OK):
        module.fail_json(msg="rigview-cli not found at '%s': install the rigview package on this host, or set "
                             "rigview_cli to its path" % rigview_cli, command=[rigview_cli])
    folder = tempfile.mkdtemp(prefix="rigview-", dir=module.tmpdir)
    try:
        snapshot_path = os.path.join(folder, "snapshot.rigview.json")
        command = [executable, "scan"] + extra + ["--out", os.path.join(folder, "report"),
                                                  "--snapshot-out", snapshot_path]
        rc, out, err = module.run_command(command)
        if rc != 0:
            module.fail_json(msg="rigview-cli scan failed (exit status %d): %s" % (rc, (err or out).strip()),
                             rc=rc, stdout=out, stderr=err, command=command)
        try:
            with open(snapshot_path, "rb") as handle:
                snapshot = json.loads(handle.read().decode("utf-8", errors="replace"))
        except (IOError, OSError, ValueError) as e:
            module.fail_json(msg="the scan's snapshot '%s' cannot be read: %s" % (snapshot_path, e), command=command)
        if not isinstance(snapshot, dict) or snapshot.get("format") != "rigview-snapshot":
            module.fail_json(msg="rigview-cli wrote something that is not a Rigview snapshot", command=command)
        return command, snapshot
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            rigview_cli=dict(type="str", default="rigview-cli"),
            scan_args=dict(type="raw", default=[]),
            facts=dict(type="bool", default=False),
        ),
        supports_check_mode=True,
    )
    try:
        extra = scan_arguments(module.params["scan_args"])
    except ValueError as e:
        module.fail_json(msg="scan_args cannot be split: %s" % e)
    command, snapshot = run_scan(module, module.params["rigview_cli"], extra)
    result = dict(changed=False, command=command, snapshot=snapshot)
    if module.params["facts"]:
        result["ansible_facts"] = dict(rigview_snapshot=snapshot)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
