"""Headless Chromium for the web tests: offline, a fresh profile, one
device pixel per CSS pixel unless a test asks for more."""

import base64
import json
import os
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

import pngio

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="orvexa-web-profile-")
        opts = webdriver.ChromeOptions()
        opts.binary_location = CHROMIUM
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                    "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync",
                    "--force-device-scale-factor=1", "--proxy-server=127.0.0.1:9",
                    "--window-size=800,600",
                    "--autoplay-policy=no-user-gesture-required",
                    "--user-data-dir=" + self.profile):
            opts.add_argument(arg)
        opts.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=opts)
        self.driver.set_script_timeout(20)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, cmd, args=None):
        return self.driver.execute_cdp_cmd(cmd, args or {})

    def viewport(self, w, h, scale=1):
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": w, "height": h, "deviceScaleFactor": scale, "mobile": False})

    def open(self, folder, fragment="", w=None, h=None, scale=1):
        """Opens index.html of folder from a file: address and waits until
        the page's picture has loaded and been painted."""
        if w:
            self.viewport(w, h, scale)
        url = "file://" + os.path.abspath(os.path.join(folder, "index.html")) + fragment
        self.driver.get("about:blank")
        self.driver.get(url)
        self.wait_painted()

    def wait_painted(self, timeout=10):
        self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1], start = Date.now();
            (function check() {
                var imgs = Array.from(document.querySelectorAll('.orv-page img'));
                var page = document.querySelector('.orv-page');
                var ready = page && imgs.every(function (i) { return i.complete; }) &&
                    getComputedStyle(page).opacity === '1';
                if (ready || Date.now() - start > %d)
                    requestAnimationFrame(function () { requestAnimationFrame(function () { done(ready); }); });
                else setTimeout(check, 20);
            })();""" % (timeout * 1000))

    def screenshot(self):
        data = self.cdp("Page.captureScreenshot", {"format": "png"})["data"]
        return pngio.read_png(base64.b64decode(data))

    def wait(self, condition, timeout=5, what="condition"):
        end = time.time() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() > end:
                raise AssertionError("timed out waiting for " + what)
            time.sleep(0.05)

    def requests(self):
        """URLs of every request the page made since the log was last read."""
        urls = []
        for entry in self.driver.get_log("performance"):
            msg = json.loads(entry["message"])["message"]
            if msg.get("method") == "Network.requestWillBeSent":
                urls.append(msg["params"]["request"]["url"])
        return urls

    def ax_nodes(self):
        """The accessibility tree Chromium builds, as (role, name, props)."""
        nodes = self.cdp("Accessibility.getFullAXTree")["nodes"]
        out = []
        for n in nodes:
            if n.get("ignored"):
                continue
            role = n.get("role", {}).get("value", "")
            name = n.get("name", {}).get("value", "")
            props = {p["name"]: p.get("value", {}).get("value") for p in n.get("properties", [])}
            out.append((role, name, props))
        return out
