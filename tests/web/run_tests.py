"""Runs the web tests in one headless Chromium: one line per test,
"ok NAME" or "FAILED NAME: why", then "N passed, N failed". With --demo,
also the tests on a published demo folder against the player's snapshot
of its first page.

    /usr/bin/python3 tests/web/run_tests.py [-k SUBSTRING] [--demo WEB_FOLDER SNAPSHOT.png]
                                            [--templates TEMPLATES_FOLDER] [--scripts FOLDER]

With --templates, also the tests on the starter page templates published
by tests/web/run (see test_templates.py for the folder's layout).
"""

import inspect
import os
import shutil
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import fixture  # noqa: E402
import measure_load  # noqa: E402
import test_demo  # noqa: E402
import test_fixture  # noqa: E402
import test_keyboard  # noqa: E402
import test_player  # noqa: E402
import test_scripts  # noqa: E402
import test_slides  # noqa: E402
import test_templates  # noqa: E402


def main():
    only = sys.argv[sys.argv.index("-k") + 1] if "-k" in sys.argv else ""
    work = tempfile.mkdtemp(prefix="orvexa-web-")
    resources = {
        "folder": os.path.join(work, "fixture"),
        "exit_folder": os.path.join(work, "fixture-exit"),
        "hidpi_folder": os.path.join(work, "fixture-2x"),
        "on_exit_folder": os.path.join(work, "fixture-on-exit"),
    }
    fixture.build(resources["folder"])
    fixture.build(resources["exit_folder"], exit_page=4)
    fixture.build(resources["hidpi_folder"])
    fixture.build(resources["on_exit_folder"], on_exit=[
        {"kind": "ShowSubPageModal", "p1": "About", "page": 4, "flag": True, "number": 10000}])

    modules = [test_fixture, test_player, test_keyboard, test_slides]
    if "--demo" in sys.argv:
        at = sys.argv.index("--demo")
        resources["demo_web"], resources["demo_snapshot"] = sys.argv[at + 1:at + 3]
        modules.append(test_demo)
    if "--templates" in sys.argv:
        resources["templates_folder"] = sys.argv[sys.argv.index("--templates") + 1]
        modules.append(test_templates)
    if "--scripts" in sys.argv:
        resources["scripts_web"] = sys.argv[sys.argv.index("--scripts") + 1]
        modules.append(test_scripts)
    tests = [(n, f) for m in modules for n, f in inspect.getmembers(m, inspect.isfunction)
             if n.startswith("test_") and f.__module__ == m.__name__ and only in n]
    tests.sort(key=lambda t: (modules.index(sys.modules[t[1].__module__]),
                              t[1].__code__.co_firstlineno))
    passed = failed = 0
    b = browser.Browser()
    try:
        for name, fn in tests:
            params = list(inspect.signature(fn).parameters)
            try:
                fn(b, *[resources[p] for p in params[1:]])
                print("ok " + name, flush=True)
                passed += 1
            except Exception as e:  # noqa: BLE001 - every failure is reported the same way
                why = str(e).splitlines()[0] if str(e) else type(e).__name__
                print("FAILED %s: %s" % (name, why), flush=True)
                if os.environ.get("ORVEXA_WEB_VERBOSE"):
                    traceback.print_exc()
                failed += 1
        if not only:
            for what in ("demo_web", "folder"):
                if what in resources:
                    b.viewport(800, 600)
                    print("measured: first page of %s: %s" % (
                        "the demo" if what == "demo_web" else "the fixture",
                        measure_load.describe(*measure_load.measure(b, resources[what], 7))))
                    break
    finally:
        b.close()
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
