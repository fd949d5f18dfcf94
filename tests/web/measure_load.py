"""How long the first page of a web folder takes to appear in headless
Chromium from a file: address: navigation start to the largest contentful
paint (the page picture), and to the picture's load plus the next frame.

    /usr/bin/python3 tests/web/measure_load.py FOLDER [RUNS]
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402

PROBE = """
var done = arguments[arguments.length - 1];
var lcp = null;
new PerformanceObserver(function (list) {
    list.getEntries().forEach(function (e) { lcp = e.renderTime || e.startTime; });
}).observe({ type: 'largest-contentful-paint', buffered: true });
var img = document.querySelector('.orv-picture');
function finish() {
    requestAnimationFrame(function () {
        var painted = performance.now();
        setTimeout(function () { done([lcp, painted]); }, 50);
    });
}
if (!img) done([null, null]);
else if (img.complete) finish();
else img.addEventListener('load', finish);
"""


def measure(b, folder, runs):
    lcps, paints = [], []
    url = "file://" + os.path.abspath(os.path.join(folder, "index.html"))
    for _ in range(runs):
        b.driver.get("about:blank")
        b.driver.get(url)
        lcp, painted = b.driver.execute_async_script(PROBE)
        if lcp is not None:
            lcps.append(lcp)
        if painted is not None:
            paints.append(painted)
    return lcps, paints


def describe(lcps, paints):
    if not lcps and not paints:
        return "no picture was painted"
    parts = []
    if lcps:
        parts.append("largest contentful paint median %.1f ms (min %.1f, max %.1f)"
                     % (statistics.median(lcps), min(lcps), max(lcps)))
    if paints:
        parts.append("picture loaded and drawn median %.1f ms" % statistics.median(paints))
    return ", ".join(parts) + " over %d runs" % max(len(lcps), len(paints))


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    b = browser.Browser()
    try:
        print(describe(*measure(b, folder, runs)))
    finally:
        b.close()


if __name__ == "__main__":
    main()
