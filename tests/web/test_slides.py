"""Slide shows in the browser, on a hand-made folder: the publisher's
pictures of each slide (the whole show with that picture on, its bar
included) come one after another with the player's timing, through the
transition each slide names, and the show's commands move it."""

import json
import os
import shutil
import tempfile
import time

from selenium.webdriver.common.by import By

import fixture
import pngio

W, H = 320, 240
SHOW = (10, 10, 200, 150)   # the object on the page
AREA = (2, 2, 196, 125)     # its picture area, inside the object
BACK = (230, 230, 230)
BLACK = (0, 0, 0)           # the area before the first picture
PAGE_BAR = (128, 128, 128)  # the bar as the page first shows it
PICTURES = [(200, 30, 30), (30, 160, 30), (30, 30, 200)]
BARS = [(250, 200, 0), (0, 200, 250), (250, 0, 200)]
STRIPE = (255, 255, 255)    # down the left edge of every picture, so motion shows
COMMANDS = [("Go next", "Next"), ("Go back", "Prev"), ("Go first", "Back/First"),
            ("Go last", "Step/Last"), ("Halt", "Pause"), ("Go on", "Play")]


def build(folder, transitions=("fade", "fade", "fade"), ms=0, play=True, loop=False,
          interval=400, show_bar=True):
    """A page with one slide show of three slides and a button per command."""
    if os.path.exists(folder):
        shutil.rmtree(folder)
    pics = os.path.join(folder, "pictures")
    os.makedirs(pics)
    x, y, w, h = SHOW
    ax, ay, aw, ah = AREA
    slides = []
    for i, (picture, bar) in enumerate(zip(PICTURES, BARS)):
        for scale, suffix in ((1, ""), (2, "@2x")):
            rows = fixture.fill(w * scale, h * scale, bar)
            fixture.paint(rows, ax, ay, aw, ah, picture, scale)
            fixture.paint(rows, ax, ay, 8, ah, STRIPE, scale)
            pngio.write_png(os.path.join(pics, "p0-o0-s%d%s.png" % (i + 1, suffix)), rows)
        slides.append(dict(fixture.look("pictures/p0-o0-s%d.png" % (i + 1)),
                           name="slide %d" % (i + 1), effect="Fade", transition=transitions[i]))
    show = {"id": "p0o0", "path": "Show", "kind": "SlideShow", "role": "panel", "name": "Show",
            "x": x, "y": y, "w": w, "h": h, "visible": True, "enabled": True, "tab": False,
            "looks": {}, "events": {},
            "slideShow": {"area": {"x": ax, "y": ay, "w": aw, "h": ah}, "bar": show_bar,
                          "play": play, "loop": loop, "interval": interval, "transitionMs": ms,
                          "slides": slides}}
    objects = [show] + [
        fixture.button("p0o%d" % (i + 1), label, label, 10 + 50 * i, 200,
                       [{"kind": kind, "p2": "Show", "target": "p0o0"}], w=48, h=30)
        for i, (label, kind) in enumerate(COMMANDS)]
    proj = {"format": 2, "title": "Slides", "lang": "en", "first": 0, "exitPage": -1,
            "closing": fixture.CLOSING, "onStart": [], "onExit": [],
            "pages": [{"name": "Slides", "caption": "Slides", "w": W, "h": H, "kind": "page",
                       "picture": "pictures/p0.png", "picture2x": "pictures/p0@2x.png",
                       "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
                       "objects": objects}]}
    for scale, suffix in ((1, ""), (2, "@2x")):
        rows = fixture.fill(W * scale, H * scale, BACK)
        fixture.paint(rows, x, y, w, h, PAGE_BAR, scale)
        fixture.paint(rows, x + ax, y + ay, aw, ah, BLACK, scale)
        pngio.write_png(os.path.join(pics, "p0%s.png" % suffix), rows)
    for name in ("orvexa.js", "orvexa.css"):
        shutil.copy(os.path.join(fixture.RUNTIME, name), folder)
    with open(os.path.join(fixture.RUNTIME, "index.html"), encoding="utf-8") as f:
        html = f.read().replace("{{TITLE}}", "Slides").replace("{{LANG}}", "en")
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)
    with open(os.path.join(folder, "project.js"), "w", encoding="utf-8") as f:
        f.write("window.ORVEXA_PROJECT = " + json.dumps(proj) + ";\n")


class Folder:
    def __init__(self, **options):
        self.path = tempfile.mkdtemp(prefix="orvexa-slides-")
        build(os.path.join(self.path, "web"), **options)

    def __enter__(self):
        return os.path.join(self.path, "web")

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


def area_pixels(b, skip=10):
    """The picture area's pixels on the screen (rows of (r, g, b)), without
    the columns of the pictures' left stripe."""
    x, y = SHOW[0] + AREA[0], SHOW[1] + AREA[1]
    return pngio.crop(b.screenshot(), x + skip, y, AREA[2] - skip, AREA[3])


def single(rows):
    colours = {p for row in rows for p in row}
    return colours.pop() if len(colours) == 1 else None


def area_colour(b):
    return single(area_pixels(b))


def bar_colour(b):
    x, y = SHOW[0] + AREA[0], SHOW[1] + AREA[1] + AREA[3]
    return single(pngio.crop(b.screenshot(), x, y, AREA[2], SHOW[3] - AREA[1] - AREA[3]))


def press(b, label):
    b.driver.find_element(By.CSS_SELECTOR, 'button[aria-label="%s"]' % label).click()


def shows(b, n, what):
    """Waits until slide n (1-based) fills the area and its bar is up."""
    b.wait(lambda: area_colour(b) == PICTURES[n - 1] and bar_colour(b) == BARS[n - 1],
           what="slide %d %s (area %s)" % (n, what, area_colour(b)))


def bar_buttons(b):
    """Which of the bar's five buttons are enabled, as "10011"."""
    return b.driver.execute_script(
        "return Array.from(document.querySelectorAll('.orv-slide-button'))"
        ".map(function (x) { return x.disabled ? '0' : '1'; }).join('');")


# ---------------------------------------------------------------- tests


def test_slides_come_with_the_players_timing_and_fade_in(b):
    # A second after the page shows, slide 1 fades in over the black area
    # in a second; the interval after that, slide 2 follows.
    with Folder(ms=1000, interval=700) as folder:
        b.open(folder, "", W, H)
        start = time.time()
        assert area_colour(b) == BLACK and bar_colour(b) == PAGE_BAR
        assert bar_buttons(b) == "10011", bar_buttons(b)
        mixed = None
        while time.time() - start < 5 and area_colour(b) != PICTURES[0]:
            c = area_colour(b)
            # One colour over the whole area, neither black nor the picture:
            # a frame of the fade.
            if c not in (None, BLACK, PICTURES[0]):
                mixed = c
        first = time.time() - start
        assert mixed, "no frame of the fade was seen"
        assert 1.8 <= first <= 3.5, "slide 1 was complete after %.2f s" % first
        # The bar switches at once, with the first picture.
        assert bar_colour(b) == BARS[0]
        shows(b, 2, "after the interval")
        assert time.time() - start >= 1.0 + 1.0 + 0.7 + 1.0 - 0.2


def test_commands_move_the_show_as_the_player_does(b):
    # Not playing: nothing comes by itself, each command shows at once.
    with Folder(play=False) as folder:
        b.open(folder, "", W, H)
        time.sleep(1.3)
        assert area_colour(b) == BLACK
        steps = [
            ("Go next", 1, "10011"),
            ("Go next", 2, "11111"),
            ("Go back", 1, "10011"),
            # Previous on the first picture shows the first again.
            ("Go back", 1, "10011"),
            ("Go last", 3, "11100"),
            # Past the last picture (no loop), Next starts from the first.
            ("Go next", 1, "10011"),
            ("Go first", 1, "10011"),
            # The bar's own buttons do the same.
            ("Next", 2, "11111"),
            ("Last", 3, "11100"),
            ("Previous", 2, "11111"),
            ("First", 1, "10011"),
        ]
        for label, slide, buttons in steps:
            press(b, label)
            shows(b, slide, "after " + label)
            assert bar_buttons(b) == buttons, (label, bar_buttons(b))
        # Play lets the show move on by itself; Pause stops it again.
        press(b, "Go on")
        shows(b, 2, "playing")
        press(b, "Halt")
        time.sleep(0.3)
        shown = area_colour(b)
        time.sleep(1.0)
        assert area_colour(b) == shown


def test_wipe_and_push_move_the_pictures_as_their_effects_do(b):
    # Slide 2 is wiped in from the left edge, slide 3 pushed in from the
    # left, pushing slide 2 out to the right.
    with Folder(play=False, ms=3000, transitions=("fade", "wipe-left", "push-left")) as folder:
        b.open(folder, "", W, H)
        press(b, "Go next")
        b.driver.execute_script("document.getAnimations().forEach(function (a) { a.finish(); });")
        shows(b, 1, "after the fade")

        def halves():
            rows = area_pixels(b)
            left = single([r[:40] for r in rows])
            right = single([r[-40:] for r in rows])
            return left, right

        press(b, "Go next")
        # Part way through: new on the left, old on the right.
        b.wait(lambda: halves() == (PICTURES[1], PICTURES[0]), what="the wipe half way")
        b.driver.execute_script("document.getAnimations().forEach(function (a) { a.finish(); });")
        shows(b, 2, "after the wipe")
        press(b, "Go next")
        b.wait(lambda: halves() == (PICTURES[2], PICTURES[1]), what="the push half way")
        # In a push the old picture moves out: its left stripe follows the
        # new picture's edge instead of staying under it.
        row = area_pixels(b, skip=0)[AREA[3] // 2]
        edge = next(i for i in range(10, AREA[2]) if row[i] != PICTURES[2])
        if row[edge] != STRIPE:  # the new picture's edge blended into the stripe
            edge += 1
        # The stripe is 8 pixels wide; mid-motion it may stand at a fraction
        # of a pixel, so its last column can be a blend.
        assert row[edge:edge + 7] == [STRIPE] * 7, (edge, row[edge:edge + 10])


def shown_slide(b):
    return b.driver.execute_script(
        "var s = document.querySelectorAll('.orv-slide-area [data-slide]');"
        "return s.length ? Number(s[s.length - 1].getAttribute('data-slide')) : 0;")


def test_a_show_without_its_bar_pauses_from_the_keyboard(b):
    # It moves by itself every 0.4 s with no bar to stop it: the first Tab
    # reaches a button that pauses it, named for what it does.
    with Folder(loop=True, show_bar=False) as folder:
        b.open(folder, "", W, H)
        b.wait(lambda: shown_slide(b) >= 1, what="the first slide")
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        ActionChains(b.driver).send_keys(Keys.TAB).perform()
        focused = b.driver.switch_to.active_element
        assert focused.text == "Pause slide show", focused.get_attribute("outerHTML")
        assert focused.is_displayed()
        ActionChains(b.driver).send_keys(Keys.ENTER).perform()
        assert b.driver.switch_to.active_element.text == "Play slide show"
        held = shown_slide(b)
        time.sleep(1.2)
        assert shown_slide(b) == held, "the show went on after the pause"
        ActionChains(b.driver).send_keys(Keys.ENTER).perform()
        b.wait(lambda: shown_slide(b) != held, what="the show to go on")


def test_less_motion_shows_each_slide_at_once(b):
    # Two-second fades; a user who asks for less motion gets each picture
    # at once, with no animation running.
    b.cdp("Emulation.setEmulatedMedia",
          {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
    try:
        with Folder(ms=2000, interval=5000) as folder:
            b.open(folder, "", W, H)
            # No frame of a fade is ever running on the way to slide 1.
            seen = 0
            end = time.time() + 10
            while area_colour(b) != PICTURES[0] and time.time() < end:
                seen = max(seen, b.driver.execute_script("return document.getAnimations().length"))
            shows(b, 1, "a second after the page")
            assert seen == 0, "%d animations ran" % seen
            press(b, "Go next")
            time.sleep(0.2)
            assert area_colour(b) == PICTURES[1], area_colour(b)
            assert b.driver.execute_script("return document.getAnimations().length") == 0
    finally:
        b.cdp("Emulation.setEmulatedMedia", {"features": []})
