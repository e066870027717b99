"""Every command identifier of the shell and the ones granted to window main, read from the
places that spell them once (the command catalogue and the permission table's grant list)."""

import re
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def _catalogue():
    source = (REPO / "src/shell/core/command_catalogue.cpp").read_text()
    sets = dict(re.findall(r"\{S::(\w+), \"(\w+)\", (?:true|false)\}", source))
    return {role: f"kv/{sets[set_role]}/{name}"
            for role, set_role, name in re.findall(r"\{C::(\w+), S::(\w+), \"(\w+)\"\}", source)}


def all_commands():
    return sorted(_catalogue().values())


def granted_commands():
    roles = _catalogue()
    table = (REPO / "config/permission_table.cpp").read_text()
    grants = table[table.index("kMainWindowGrants"):]
    grants = grants[:grants.index("};")]
    return sorted(roles[role] for role in re.findall(r"\{Command::(\w+), \d\}", grants))
