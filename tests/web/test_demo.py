"""The runtime on the demo project as the Windows publisher writes it,
held against the player: its snapshot of the first page, and the names its
screen-reader support gives, written out here by hand from the demo's
source (tools/orvexa-demo/demo.cpp)."""

import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import pngio
from test_fixture import csp_reports, dialog, dialog_answer, mouse_to, title, wait_title

WELCOME = "Orvexa Demo - Welcome"
PRODUCTS = "Orvexa Demo - Products"
CLOSING = "The menu has ended. You can close this tab."

# What the player says of the Welcome page's objects that act on a click,
# as (role, name, description): each is pressed as a button; a button by
# its caption without the accelerator mark, a navigation tile (a panel) by
# the caption it shows with its hint after, the logo picture by its hint.
WELCOME_PRESSABLE = sorted([
    ("button", "Plays a chime", ""),
    ("button", "Products >", "Our products on tabs"),
    ("button", "Gradients >", "Every gradient and border style"),
    ("button", "About...", "Opens a sub page"),
    ("button", "Members...", "Log in to the members' area"),
    ("button", "Exit", "Asks, then closes the menu"),
    ("button", "Products", ""),  # "&Products"
    ("button", "About...", ""),  # "&About..."
    ("button", "Exit", ""),  # "E&xit"
])
MEMBERS = "Orvexa Demo - Members"
# Where the "Products >" tile is on the page (demo.cpp: 500, 156, 160 x 44).
PRODUCTS_TILE = (500, 156, 160, 44)
MEMBERS_TILE = (500, 294, 160, 44)


def page_size(b):
    return b.driver.execute_script(
        "var p = window.ORVEXA_PROJECT.pages[window.ORVEXA_PROJECT.first]; return [p.w, p.h];")


def open_demo(b, folder):
    b.open(folder)
    w, h = page_size(b)
    b.open(folder, "", w, h)
    wait_title(b, WELCOME)
    return w, h


def click_at(b, x, y):
    page = b.driver.find_element(By.CSS_SELECTOR, ".orv-page")
    rect = page.rect
    ActionChains(b.driver).move_to_element_with_offset(
        page, x - rect["width"] / 2, y - rect["height"] / 2).click().perform()


def near_an_edge(ref, x, y, contrast=64):
    """Whether the reference has strong local contrast around (x, y): the
    anti-aliased edge of a glyph or line, where two renderers may differ."""
    h, w = len(ref), len(ref[0])
    lum = []
    for yy in range(max(0, y - 1), min(h, y + 2)):
        for xx in range(max(0, x - 1), min(w, x + 2)):
            r, g, b_ = ref[yy][xx]
            lum.append((r * 299 + g * 587 + b_ * 114) // 1000)
    return max(lum) - min(lum) >= contrast


def test_demo_first_page_looks_as_the_player_shows_it(b, demo_web, demo_snapshot):
    w, h = open_demo(b, demo_web)
    mouse_to(b, 2, 2)  # over the banner, which has no hover look
    shot = b.screenshot()
    ref = pngio.read_png_file(demo_snapshot)
    assert (len(ref[0]), len(ref)) == (w, h), "the player's page is %dx%d, the web page %dx%d" % (
        len(ref[0]), len(ref), w, h)
    tolerance = 24
    differ, far = 0, []
    for y in range(h):
        for x in range(w):
            a, c = shot[y][x], ref[y][x]
            d = max(abs(a[0] - c[0]), abs(a[1] - c[1]), abs(a[2] - c[2]))
            if d > 8:
                differ += 1
            if d > tolerance and not near_an_edge(ref, x, y):
                far.append((x, y, a, c))
    share = differ / float(w * h)
    assert share <= 0.01, "%.2f %% of the pixels differ" % (share * 100)
    assert not far, "%d pixels differ by more than %d away from text edges, first %r" % (
        len(far), tolerance, far[:3])


def test_demo_every_page_shows_its_picture(b, demo_web):
    """Opened by its address, each page shows its picture untouched: the
    elements over drawn objects add nothing. Controls the browser draws
    itself are left out of the comparison. The page's security policy
    lets every page load all it needs: the browser reports nothing."""
    csp_reports(b)
    open_demo(b, demo_web)
    pages = b.driver.execute_script(
        "return window.ORVEXA_PROJECT.pages.map(function (p) { return [p.w, p.h, p.picture,"
        " p.objects.filter(function (o) { return o.visible && ['input', 'password', 'memo',"
        " 'list', 'combo', 'check', 'radio', 'tree', 'listview', 'video', 'audio', 'frame']"
        ".indexOf(o.role) >= 0; }).map(function (o) { return [o.x, o.y, o.w, o.h]; })]; });")
    # A tab that has passed the logins: the pages behind them open
    # directly (the tests of the fixture check that they ask first).
    b.driver.execute_script(
        "window.ORVEXA_PROJECT.pages.forEach(function (p) {"
        " if (p.behindLogin !== undefined) sessionStorage.setItem('orvexa-login-' + p.behindLogin,"
        " '1'); });")
    bad = []
    for i, (w, h, picture, controls) in enumerate(pages):
        b.open(demo_web, "#page=%d" % i, w, h)
        mouse_to(b, 0, 0)
        shot = b.screenshot()
        want = pngio.read_png_file(os.path.join(demo_web, picture))
        for x, y, cw, ch in controls:
            for yy in range(max(0, y), min(h, y + ch)):
                for xx in range(max(0, x), min(w, x + cw)):
                    shot[yy][xx] = want[yy][xx]
        count, largest = pngio.differences(shot, want, tolerance=0)
        if count:
            bad.append("page %d: %d pixels (by up to %d)" % (i, count, largest))
    assert not bad, "; ".join(bad)
    assert csp_reports(b) == []


def test_demo_products_by_click_by_keys_and_back(b, demo_web):
    open_demo(b, demo_web)
    x, y, w, h = PRODUCTS_TILE
    click_at(b, x + w // 2, y + h // 2)
    wait_title(b, PRODUCTS)
    b.driver.back()
    wait_title(b, WELCOME)

    # Tab until the tile has focus, then Enter: the same page.
    open_demo(b, demo_web)
    for _ in range(20):
        ActionChains(b.driver).send_keys(Keys.TAB).perform()
        r = b.driver.execute_script("var r = document.activeElement.getBoundingClientRect();"
                                    "return [r.left, r.top, r.width, r.height];")
        if [round(v) for v in r] == list(PRODUCTS_TILE):
            break
    else:
        raise AssertionError("Tab never reached the Products tile")
    ActionChains(b.driver).send_keys(Keys.ENTER).perform()
    wait_title(b, PRODUCTS)


def test_demo_exit_question_yes_closes_the_menu(b, demo_web):
    open_demo(b, demo_web)
    click_at(b, 500 + 80, 340 + 22)  # the "Exit" tile: asks first
    dialog_answer(b, "Do you want to leave the demo?", "Orvexa Demo", ["Yes", "No"], "Yes")
    status = b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="status"]'),
                    timeout=10, what="the closing screen")[0]
    assert status.text == CLOSING, status.text


def test_demo_login_takes_only_the_demo_account(b, demo_web):
    """The login page checks the account in the browser as the player does
    (demo.cpp: the user "demo" with the password "orvexa", and the terms
    ticked)."""
    def log_in(user, password):
        open_demo(b, demo_web)
        x, y, w, h = MEMBERS_TILE
        click_at(b, x + w // 2, y + h // 2)
        login = b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]'),
                       what="the login page")[0]
        fields = login.find_elements(By.CSS_SELECTOR, 'input:not([type="checkbox"])')
        assert len(fields) == 2, "%d text fields" % len(fields)
        fields[0].send_keys(user)
        fields[1].send_keys(password)
        login.find_element(By.CSS_SELECTOR, 'input[type="checkbox"]').click()
        login.find_element(By.CSS_SELECTOR, 'button[aria-label="Log in"]').click()

    # A wrong password: the user-and-password field's retry message (its
    # default text, which the demo keeps), and the login page stays.
    log_in("demo", "wrong")
    b.wait(lambda: dialog(b) or title(b) == MEMBERS or
           not b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]'),
           what="an answer to the login")
    assert title(b) != MEMBERS, "a wrong password opened the members' page"
    assert dialog(b), "no retry message; the login page %s" % (
        "stayed" if b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]') else "closed")
    dialog_answer(b, "Invalid Username or Password, please retry.", "Invalid", ["OK"], "OK")
    assert b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]')
    log_in("demo", "orvexa")
    wait_title(b, MEMBERS)


def test_demo_accessible_names_are_the_players(b, demo_web):
    open_demo(b, demo_web)
    got = []
    for n in b.cdp("Accessibility.getFullAXTree")["nodes"]:
        role = n.get("role", {}).get("value", "")
        if n.get("ignored") or role not in ("button", "link"):
            continue
        got.append((role, n.get("name", {}).get("value", ""),
                    n.get("description", {}).get("value", "")))
    got.sort()
    assert got == WELCOME_PRESSABLE, "missing %r, extra %r" % (
        [g for g in WELCOME_PRESSABLE if g not in got], [g for g in got if g not in WELCOME_PRESSABLE])
    assert title(b) == WELCOME


def test_demo_requests_stay_in_the_folder(b, demo_web):
    b.requests()
    open_demo(b, demo_web)
    x, y, w, h = PRODUCTS_TILE
    click_at(b, x + w // 2, y + h // 2)
    wait_title(b, PRODUCTS)
    root = "file://" + os.path.abspath(demo_web) + "/"
    urls = b.requests()
    outside = [u for u in urls if not u.startswith(root)]
    assert urls and not outside, outside
