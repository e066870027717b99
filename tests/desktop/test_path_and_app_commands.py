"""The path and application sets as the page calls them: path arithmetic, the well-known
folders of the program's own XDG folders, and the facts about the program and the shell."""

import re
from pathlib import Path

from page_calls import call, check_rows, invalid
from kelvo_harness import IDENTIFIER


def test_path_commands(page):
    home = str(page.home)
    data = f"{home}/.local/share"
    p = "kv/path/"
    check_rows(page, [
        (p + "base_name", "{ path: '/a/b/report.tar.gz' }", "report.tar.gz"),
        (p + "base_name", "{ path: '/a/b/report.txt', suffix: '.txt' }", "report"),
        (p + "base_name", "{ path: '/a/b/' }", "b"),
        (p + "dir_part", "{ path: '/a/b/c' }", "/a/b"),
        (p + "dir_part", "{ path: 'c' }", "."),
        (p + "extension", "{ path: '/a/그림.png' }", "png"),
        (p + "extension", "{ path: '/a/.profile' }", ""),
        (p + "is_rooted", "{ path: '/a' }", True),
        (p + "is_rooted", "{ path: 'a/b' }", False),
        (p + "join_parts", "{ parts: ['a', '', 'b/', '../c'] }", "a/c"),
        (p + "normalise", "{ path: '//a/./b/../c/' }", "/a/c"),
        (p + "normalise", "{ path: '' }", "."),
        (p + "resolve_all", "{ parts: ['x', '/base', 'y/../z'] }", "/base/z"),
        (p + "resolve_all", "{ parts: [] }", lambda a: a["value"].startswith("/")),
        (p + "resolve_known", "{ folder: 'home' }", home),
        (p + "resolve_known", "{ folder: 'app_data', path: 'rooms/1.json' }",
         f"{data}/{IDENTIFIER}/rooms/1.json"),
        (p + "resolve_known", "{ folder: 'app_config' }", f"{home}/.config/{IDENTIFIER}"),
        (p + "resolve_known", "{ folder: 'app_cache', path: null }", f"{home}/.cache/{IDENTIFIER}"),
        (p + "resolve_known", "{ folder: 'runtime' }", str(page.root / "runtime")),
        (p + "resolve_known", "{ folder: 'app' }",
         lambda a: "several folders" in a.get("error", "")),
        (p + "resolve_known", "{ folder: 'nowhere' }", invalid(p + "resolve_known", "folder")),
        (p + "resolve_known", "{ folder: 'home', path: 3 }", invalid(p + "resolve_known", "path")),
        (p + "base_name", "{}", invalid(p + "base_name", "path")),
        (p + "base_name", "{ path: '/a', suffix: 1 }", invalid(p + "base_name", "suffix")),
        (p + "join_parts", "{ parts: 'a/b' }", invalid(p + "join_parts", "parts")),
        (p + "resolve_all", "{ parts: ['a', 2] }", invalid(p + "resolve_all", "parts")),
        (p + "normalise", "{ path: null }", invalid(p + "normalise", "path")),
    ])


def test_application_commands(page):
    a = "kv/app/"
    # The program's version is the project's.
    project = re.search(r"project\(kelvo_messenger VERSION ([0-9.]+)",
                        (Path(__file__).parents[2] / "CMakeLists.txt").read_text()).group(1)
    check_rows(page, [
        (a + "version", "{}", project),
        (a + "name", "{}", "Kelvo Messenger"),
        (a + "identifier", "{}", IDENTIFIER),
        (a + "shell_version", "{}", lambda v: v["value"].count(".") == 2),
        (a + "shell_multiwindow", "{}", True),
        (a + "bundle_kind", "{}", None),
        (a + "observe", "{ event: 'resumed', handler: 1 }", lambda v: isinstance(v.get("value"), int)),
        (a + "observe", "{ event: 'bad name!', handler: 1 }", lambda v: "error" in v),
        (a + "observe", "{ event: 'resumed' }", invalid(a + "observe", "handler")),
        (a + "observe_stop", "{ event: 'resumed', id: 999 }", None),
        (a + "observe_stop", "{ event: 'resumed' }", invalid(a + "observe_stop", "id")),
    ])
