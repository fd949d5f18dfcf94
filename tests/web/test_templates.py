"""The runtime on every starter page template, each made into a one-page
project, published with --web and held against the player: its snapshot
of the page, the objects a visitor can press reached by Tab under the
names written out here by hand from the template generator
(tools/orvexa-templates/starter.cpp), and no request leaving the folder.

The templates folder holds one folder per template (its file name with
"-" for spaces): project/ (the project), web/ (what --web wrote) and
shots/ (the player's snapshots, the first page first)."""

import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import pngio
from test_demo import near_an_edge
from test_fixture import mouse_to

# What a visitor can press on each template and the names the player's
# screen-reader support gives them: a button by its caption without the
# accelerator mark ("I &Agree" is "I Agree"), an effect text link by its
# text.
MENU = {"Install", "Browse the Disc", "Read Me", "Visit the Website", "Exit"}
PRESSABLE = {
    "Button-Menu": MENU,
    "Effect-Text-Menu": MENU,
    "Waves-Splash": set(),
    "Blue-Waves": set(),
    "License-Agreement": {"I Agree", "I Disagree"},
    "Login": {"Log In", "Cancel"},
    "Serial-Number": {"OK", "Cancel"},
    "Thank-You": {"Close"},
}

# Where the browser draws a control of its own (a text field, a check
# box), the rectangle is left out of the comparison with the player's
# snapshot: the two platforms draw their controls differently. Only the
# objects listed here, each in the rectangle the player shows it in
# (border included; the generator's place and size, read again off the
# player's snapshot), and the page must show it as such a control in that
# very rectangle.
BROWSER_CONTROLS = {
    "License-Agreement": {"License": (24, 94, 586, 244), "AcceptCheck": (24, 350, 420, 24)},
    "Login": {"Login": (150, 116, 200, 56)},
    "Serial-Number": {"Serial": (150, 120, 220, 26)},  # grown to fit its 11-point font
}
CONTROL_ROLES = ("input", "password", "memo", "list", "combo", "check", "radio", "tree",
                 "listview", "video", "audio", "frame")


def templates(folder):
    names = sorted(n for n in os.listdir(folder) if os.path.isdir(os.path.join(folder, n)))
    assert names, "no templates in " + folder
    unknown = sorted(set(names) - set(PRESSABLE))
    assert not unknown, "templates this test does not know: %r" % unknown
    return [(n, os.path.join(folder, n, "web")) for n in names]


def first_page(b):
    return b.driver.execute_script(
        "return window.ORVEXA_PROJECT.pages[window.ORVEXA_PROJECT.first];")


def open_template(b, web):
    b.open(web)
    page = first_page(b)
    b.open(web, "", page["w"], page["h"])
    return page


def pressable(page):
    """The objects a visitor can act on: shown, enabled, with actions."""
    return [o for o in page["objects"]
            if o["visible"] and o["enabled"] and
            any(v for v in (o.get("events") or {}).values())]


def away_from_objects(page):
    """A point inside the page over no object that reacts to the pointer."""
    w, h = page["w"], page["h"]
    live = [o for o in page["objects"] if o["visible"] and (
        "hover" in (o.get("looks") or {}) or any(v for v in (o.get("events") or {}).values()))]
    for x, y in ((1, 1), (w - 2, h - 2), (1, h - 2), (w - 2, 1), (w // 2, 1)):
        if not any(o["x"] <= x < o["x"] + o["w"] and o["y"] <= y < o["y"] + o["h"]
                   for o in live):
            return x, y
    return None


def compare(shot, ref, w, h, skip):
    """The share of pixels that differ by more than 8, and the pixels that
    differ by more than 24 away from the reference's edges, outside the
    rectangles in skip."""
    def skipped(x, y):
        return any(sx <= x < sx + sw and sy <= y < sy + sh for sx, sy, sw, sh in skip)

    differ, far, counted = 0, [], 0
    for y in range(h):
        for x in range(w):
            if skip and skipped(x, y):
                continue
            counted += 1
            a, c = shot[y][x], ref[y][x]
            d = max(abs(a[0] - c[0]), abs(a[1] - c[1]), abs(a[2] - c[2]))
            if d > 8:
                differ += 1
            if d > 24 and not near_an_edge(ref, x, y):
                far.append((x, y, a, c))
    return differ / float(max(counted, 1)), far


def test_templates_look_as_the_player_shows_them(b, templates_folder):
    bad = []
    for name, web in templates(templates_folder):
        shots = os.path.join(os.path.dirname(web), "shots")
        pngs = sorted(p for p in os.listdir(shots) if p.endswith(".png")
                      and not p.endswith(".screen.png"))
        if not pngs:
            bad.append("%s: the player wrote no snapshot" % name)
            continue
        ref = pngio.read_png_file(os.path.join(shots, pngs[0]))
        page = open_template(b, web)
        w, h = page["w"], page["h"]
        if (len(ref[0]), len(ref)) != (w, h):
            bad.append("%s: the player's page is %dx%d, the web page %dx%d" % (
                name, len(ref[0]), len(ref), w, h))
            continue
        skip = []
        for path, rect in sorted(BROWSER_CONTROLS.get(name, {}).items()):
            found = [o for o in page["objects"] if o["path"] == path]
            if not found or found[0]["role"] not in CONTROL_ROLES:
                bad.append("%s: %s is listed as a browser control but the page has %s" % (
                    name, path, found[0]["role"] if found else "no such object"))
                continue
            shown = b.driver.execute_script(
                "var r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height];", found[0]["id"])
            if tuple(round(v) for v in shown) != rect:
                bad.append("%s: %s is at %r in the browser, %r in the player" % (
                    name, path, tuple(round(v) for v in shown), rect))
            skip.append(rect)
        point = away_from_objects(page)
        if point:
            mouse_to(b, *point)
        share, far = compare(b.screenshot(), ref, w, h, skip)
        if share > 0.01:
            bad.append("%s: %.2f %% of the pixels differ" % (name, share * 100))
        if far:
            bad.append("%s: %d pixels differ by more than 24 away from edges, first %r" % (
                name, len(far), far[:2]))
    assert not bad, "; ".join(bad)


def focused(b):
    """The DOM id of the focused element and the role and name Chromium's
    accessibility tree gives it."""
    element_id = b.driver.execute_script("""
        var e = document.activeElement;
        if (!e || e === document.body) return '';
        var host = e.closest('[id]');
        if (!host) return e.tagName;
        if (host === e) return e.id;
        // A field inside an object's element (the two of a user name and
        // password object): the object's id and the field's place in it.
        return host.id + '/' + Array.from(host.querySelectorAll('*')).indexOf(e);""")
    for role, name, props in b.ax_nodes():
        if props.get("focused") and role not in ("RootWebArea", "WebArea"):
            return element_id, role, name
    return element_id, "", ""


def tab_round(b, limit=40):
    """Presses Tab until the focus comes back round; the (id, role, name)
    of each element it reached, in order."""
    seen = []
    for _ in range(limit):
        ActionChains(b.driver).send_keys(Keys.TAB).perform()
        now = focused(b)
        if not now[0]:
            continue
        if seen and now[0] == seen[0][0]:
            break
        seen.append(now)
    return seen


def test_templates_pressable_objects_are_reached_by_tab_with_their_names(b, templates_folder):
    bad = []
    for name, web in templates(templates_folder):
        page = open_template(b, web)
        reached = tab_round(b)
        ids = {i.split("/")[0] for i, _, _ in reached}
        unnamed = [i for i, _, n in reached if not n.strip()]
        if unnamed:
            bad.append("%s: reached without a name: %r" % (name, unnamed))
        missed = [o["path"] for o in pressable(page) if o["id"] not in ids]
        if missed:
            bad.append("%s: Tab never reaches %r" % (name, missed))
        names = {n for _, role, n in reached if role in ("button", "link")}
        if names != PRESSABLE[name]:
            bad.append("%s: missing %r, extra %r" % (
                name, sorted(PRESSABLE[name] - names), sorted(names - PRESSABLE[name])))
    assert not bad, "; ".join(bad)


def test_templates_requests_stay_in_the_folder(b, templates_folder):
    """Loading the page, pointing at each object a visitor can act on and
    Tabbing through them asks for nothing outside the folder."""
    bad = []
    for name, web in templates(templates_folder):
        b.requests()
        page = open_template(b, web)
        for o in pressable(page):
            mouse_to(b, o["x"] + o["w"] // 2, o["y"] + o["h"] // 2)
        tab_round(b)
        root = "file://" + os.path.abspath(web) + "/"
        urls = b.requests()
        outside = [u for u in urls if not u.startswith(root)]
        if not urls or outside:
            bad.append("%s: %s" % (name, outside or "no request at all"))
    assert not bad, "; ".join(bad)


def test_templates_splash_closes_on_a_click(b, templates_folder):
    """The splash page's own click list closes it (starter.cpp: the page
    panel's OnClick is ClosePage); on the only page that ends the menu."""
    web = dict(templates(templates_folder))["Waves-Splash"]
    page = open_template(b, web)
    x, y = 300, 40  # the waves above the title, over no object
    ActionChains(b.driver).move_to_element_with_offset(
        b.driver.find_element(By.CSS_SELECTOR, ".orv-page"), x - page["w"] // 2,
        y - page["h"] // 2).click().perform()
    status = b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="status"]'),
                    timeout=5, what="the closing screen after a click on the splash")[0]
    assert status.text == "The menu has ended. You can close this tab.", status.text
