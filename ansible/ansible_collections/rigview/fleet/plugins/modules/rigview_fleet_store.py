#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: Rigview developers
# MIT License (see LICENSE in the Rigview repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: rigview_fleet_store
short_description: Store the snapshots of a whole play in a fleet folder, in one task
description:
  - Writes each host's snapshot (a C(rigview_snapshot) result) to C(<fleet_dir>/<host>.rigview.json), keeping
    the file it replaces as C(<host>.rigview.json.previous), each file replaced whole.
  - For a host whose scan failed or that could not be reached, writes the reason to C(<fleet_dir>/<host>)
    in the form C(ansible --tree) uses, so C(rigview-cli fleet) flags it, and keeps its last snapshot.
  - Meant to run once, on the controller, after the scan of every host; one task for the whole play
    instead of several a host.
version_added: "1.0.0"
author:
  - Rigview developers
options:
  fleet_dir:
    description: The fleet folder; made when it does not exist.
    type: path
    required: true
  hosts:
    description: The hosts' inventory names.
    type: list
    elements: str
    required: true
  results:
    description:
      - The C(rigview_snapshot) result of each host, in the order of O(hosts); an empty one for a host that
        never got to its scan.
    type: list
    elements: raw
    required: true
"""

EXAMPLES = r"""
- name: Store every host's snapshot
  rigview.fleet.rigview_fleet_store:
    fleet_dir: /srv/fleet
    hosts: "{{ ansible_play_hosts_all }}"
    results: "{{ ansible_play_hosts_all | map('extract', hostvars, 'rigview_scan') | map('default', {}) | list }}"
  delegate_to: localhost
  run_once: true
"""

RETURN = r"""
stored:
  description: The hosts whose snapshot was stored.
  returned: always
  type: list
  elements: str
failures:
  description: The hosts whose failure was recorded, with the reason.
  returned: always
  type: dict
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule


def write_whole(path, text):
    """Writes a file through a temporary file beside it, renamed over it: never half a file."""
    folder = os.path.dirname(path)
    handle, temporary = tempfile.mkstemp(prefix=".rigview-", dir=folder)
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(text.encode("utf-8"))
            out.flush()
            os.fsync(out.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def failure_of(result):
    """The failure a result tells of, as the --tree file holds it; None for a scan that worked."""
    if not isinstance(result, dict) or not result:
        return {"failed": True, "msg": "not scanned: the host left the play before its scan"}
    if result.get("unreachable"):
        return {"unreachable": True, "msg": str(result.get("msg", "no message"))}
    if result.get("failed") or not isinstance(result.get("snapshot"), dict):
        return {"failed": True, "msg": str(result.get("msg", "the scan returned no snapshot"))}
    return None


def store(fleet_dir, hosts, results):
    stored, failures = [], {}
    for host, result in zip(hosts, results):
        if not host or "/" in host or host.startswith(".") or "\0" in host:
            failures[host] = "not a name a file can have in the fleet folder"
            continue
        snapshot_path = os.path.join(fleet_dir, host + ".rigview.json")
        failure_path = os.path.join(fleet_dir, host)
        failure = failure_of(result)
        if failure:
            write_whole(failure_path, json.dumps(failure) + "\n")
            failures[host] = failure["msg"]
            continue
        if os.path.exists(snapshot_path):
            os.replace(snapshot_path, snapshot_path + ".previous")
        write_whole(snapshot_path, json.dumps(result["snapshot"], indent=2, ensure_ascii=False) + "\n")
        if os.path.lexists(failure_path):
            os.unlink(failure_path)
        stored.append(host)
    return stored, failures


def main():
    module = AnsibleModule(
        argument_spec=dict(
            fleet_dir=dict(type="path", required=True),
            hosts=dict(type="list", elements="str", required=True),
            results=dict(type="list", elements="raw", required=True),
        ),
        supports_check_mode=False,
    )
    hosts, results = module.params["hosts"], module.params["results"]
    if len(hosts) != len(results):
        module.fail_json(msg="hosts and results differ in length (%d and %d)" % (len(hosts), len(results)))
    fleet_dir = module.params["fleet_dir"]
    try:
        if not os.path.isdir(fleet_dir):
            os.makedirs(fleet_dir)
        stored, failures = store(fleet_dir, hosts, results)
    except (IOError, OSError) as e:
        module.fail_json(msg="cannot write in the fleet folder '%s': %s" % (fleet_dir, e))
    # Not "failed": Ansible reads that key as the task's own failure.
    module.exit_json(changed=True, stored=stored, failures=failures)


if __name__ == "__main__":
    main()
