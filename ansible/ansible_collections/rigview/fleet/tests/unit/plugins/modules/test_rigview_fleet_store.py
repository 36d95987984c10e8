# -*- coding: utf-8 -*-
# Copyright: Rigview developers
# MIT License (see LICENSE in the Rigview repository)
"""Storing a play's results: snapshots with the previous one kept, failures where the fleet table reads them."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

import pytest

from ansible.module_utils import basic
from ansible.module_utils.common.text.converters import to_bytes

from ansible_collections.rigview.fleet.plugins.modules import rigview_fleet_store


class Exit(Exception):
    pass


class Fail(Exception):
    pass


def exit_json(*args, **kwargs):
    raise Exit(kwargs)


def fail_json(*args, **kwargs):
    raise Fail(kwargs)


@pytest.fixture(autouse=True)
def module_calls(monkeypatch):
    monkeypatch.setattr(basic.AnsibleModule, "exit_json", exit_json)
    monkeypatch.setattr(basic.AnsibleModule, "fail_json", fail_json)


def run(monkeypatch, **params):
    monkeypatch.setattr(basic, "_ANSIBLE_ARGS", to_bytes(json.dumps({"ANSIBLE_MODULE_ARGS": params})))
    with pytest.raises((Exit, Fail)) as raised:
        rigview_fleet_store.main()
    return raised.type, raised.value.args[0]


def snapshot(n):
    return {"changed": False, "snapshot": {"format": "rigview-snapshot", "version": 2, "scan": n}}


def test_two_runs_keep_the_previous_snapshot_and_record_failures(monkeypatch, tmp_path):
    fleet = tmp_path / "fleet"
    hosts = ["pc1", "pc2", "down", "never"]
    first = [snapshot(1), snapshot(1), {"unreachable": True, "msg": "Failed to connect"}, None]
    kind, result = run(monkeypatch, fleet_dir=str(fleet), hosts=hosts, results=first)
    assert kind is Exit
    assert result["stored"] == ["pc1", "pc2"]
    assert json.loads((fleet / "pc1.rigview.json").read_text())["scan"] == 1
    assert not (fleet / "pc1.rigview.json.previous").exists()
    assert json.loads((fleet / "down").read_text()) == {"unreachable": True, "msg": "Failed to connect"}
    assert json.loads((fleet / "never").read_text())["failed"] is True

    second = [snapshot(2), {"failed": True, "msg": "rigview-cli not found"}, snapshot(2), {}]
    kind, result = run(monkeypatch, fleet_dir=str(fleet), hosts=hosts, results=second)
    assert kind is Exit
    assert result["stored"] == ["pc1", "down"]
    assert json.loads((fleet / "pc1.rigview.json").read_text())["scan"] == 2
    assert json.loads((fleet / "pc1.rigview.json.previous").read_text())["scan"] == 1
    # A failed scan keeps the last snapshot and records why; a later success clears the record.
    assert json.loads((fleet / "pc2.rigview.json").read_text())["scan"] == 1
    assert "rigview-cli not found" in (fleet / "pc2").read_text()
    assert not (fleet / "down").exists()
    assert sorted(p.name for p in fleet.iterdir()) == sorted([
        "pc1.rigview.json", "pc1.rigview.json.previous", "pc2.rigview.json", "pc2", "down.rigview.json", "never"])


@pytest.mark.parametrize("hosts, results, message", [
    (["a"], [], "differ in length"),
])
def test_refusals(monkeypatch, tmp_path, hosts, results, message):
    kind, result = run(monkeypatch, fleet_dir=str(tmp_path), hosts=hosts, results=results)
    assert kind is Fail
    assert message in result["msg"]


def test_names_that_are_no_file_names(monkeypatch, tmp_path):
    kind, result = run(monkeypatch, fleet_dir=str(tmp_path), hosts=["../etc", ".hidden"],
                       results=[snapshot(1), snapshot(1)])
    assert kind is Exit
    assert result["stored"] == []
    assert set(result["failures"]) == {"../etc", ".hidden"}
    assert "failed" not in result
    assert list(tmp_path.iterdir()) == []
