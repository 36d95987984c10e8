# -*- coding: utf-8 -*-
# Copyright: Rigview developers
# MIT License (see LICENSE in the Rigview repository)
"""The module against stand-in rigview-cli programs: what it returns, and how each failure is told."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import stat

import pytest

from ansible.module_utils import basic
from ansible.module_utils.common.text.converters import to_bytes

from ansible_collections.rigview.fleet.plugins.modules import rigview_snapshot

SNAPSHOT = {"format": "rigview-snapshot", "version": 2, "host": {"name": "pc1", "address": "10.0.0.1"},
            "scanned_at": "2026-12-13T09:30:00Z", "namespace": "", "identity": {"machine": "ab" * 16},
            "sections": []}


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
        rigview_snapshot.main()
    return raised.type, raised.value.args[0]


def stand_in(tmp_path, body):
    """A rigview-cli that runs `body` (sh) with its arguments; it logs them to args.txt."""
    path = tmp_path / "rigview-cli"
    path.write_text("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + str(tmp_path / "args.txt") + "\n" + body)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)
    return str(path)


def writes_snapshot(tmp_path, document):
    (tmp_path / "doc.json").write_text(document)
    return stand_in(tmp_path, 'while [ $# -gt 0 ]; do [ "$1" = --snapshot-out ] && cp ' + str(tmp_path / "doc.json")
                    + ' "$2"; shift; done\n')


@pytest.mark.parametrize("scan_args, passed", [
    ([], []),
    ("--fixture '/data/a b.json'", ["--fixture", "/data/a b.json"]),
    (["--host", "pc 1"], ["--host", "pc 1"]),
])
def test_returns_the_snapshot_and_passes_the_arguments(monkeypatch, tmp_path, scan_args, passed):
    cli = writes_snapshot(tmp_path, json.dumps(SNAPSHOT))
    kind, result = run(monkeypatch, rigview_cli=cli, scan_args=scan_args)
    assert kind is Exit
    assert result["snapshot"] == SNAPSHOT
    assert result["changed"] is False
    assert "ansible_facts" not in result
    args = (tmp_path / "args.txt").read_text().splitlines()
    assert args[0] == "scan"
    assert args[1:1 + len(passed)] == passed
    assert args[1 + len(passed)] == "--out"
    # The private folder is gone afterwards.
    assert not os.path.exists(os.path.dirname(args[-1]))


def test_facts_on_request(monkeypatch, tmp_path):
    cli = writes_snapshot(tmp_path, json.dumps(SNAPSHOT))
    kind, result = run(monkeypatch, rigview_cli=cli, facts=True)
    assert kind is Exit
    assert result["ansible_facts"]["rigview_snapshot"] == SNAPSHOT


@pytest.mark.parametrize("case, body, document, message", [
    ("no program", None, None, "rigview-cli not found at"),
    ("scan fails", "echo 'cannot read fixture' >&2; exit 1\n", None, "exit status 1): cannot read fixture"),
    ("no snapshot written", "exit 0\n", None, "cannot be read"),
    ("damaged snapshot", None, '{"format": "rigview-snap', "cannot be read"),
    ("not a snapshot", None, '{"format": "other"}', "not a Rigview snapshot"),
    ("own option", None, json.dumps(SNAPSHOT), "may not set --out"),
])
def test_failures_say_why(monkeypatch, tmp_path, case, body, document, message):
    if case == "no program":
        cli = str(tmp_path / "missing" / "rigview-cli")
    elif document is not None:
        cli = writes_snapshot(tmp_path, document)
    else:
        cli = stand_in(tmp_path, body)
    params = dict(rigview_cli=cli)
    if case == "own option":
        params["scan_args"] = ["--out=/etc/passwd"]
    kind, result = run(monkeypatch, **params)
    assert kind is Fail, case
    assert message in result["msg"], (case, result["msg"])
