"""Runs the web tests in one headless Chromium: one line per test,
"ok NAME" or "FAILED NAME: why", then "N passed, N failed".

    /usr/bin/python3 tests/web/run_tests.py [-k SUBSTRING]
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
import test_fixture  # noqa: E402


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

    tests = [(n, f) for n, f in inspect.getmembers(test_fixture, inspect.isfunction)
             if n.startswith("test_") and only in n]
    tests.sort(key=lambda t: t[1].__code__.co_firstlineno)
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
    finally:
        b.close()
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
