"""Every command identifier of the shell and the ones granted to window main, read from the
places that spell them once (the command catalogue and the permission table's grant list)."""

import re
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def _catalogue():
    source = (REPO / "src/shell/core/command_catalogue.cpp").read_text()
    sets = dict(re.findall(r"\{S::(\w+), \"(\w+)\", (?:true|false)\}", source))
    rows = re.findall(r"\{C::(\w+), S::(\w+), \"(\w+)\"\}", source)
    # A row spelt in a way the pattern misses would drop out of every sweep unnoticed.
    assert len(rows) == source.count("{C::"), "a row of the command catalogue was not read"
    return {role: f"kv/{sets[set_role]}/{name}" for role, set_role, name in rows}


def all_commands():
    return sorted(_catalogue().values())


def granted_commands():
    roles = _catalogue()
    table = (REPO / "config/permission_table.cpp").read_text()
    grants = table[table.index("kMainWindowGrants"):]
    grants = grants[:grants.index("};")]
    granted = re.findall(r"\{Command::(\w+), \d\}", grants)
    assert len(granted) == grants.count("{Command::"), "a row of the grant list was not read"
    return sorted(roles[role] for role in granted)
