"""The runtime on the hand-made fixture folder: what a visitor sees and
what the page does when they click, type and press keys."""

import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import fixture
import pngio
from fixture import W, H


def by_name(b, name, tag="button"):
    return b.driver.find_element(By.CSS_SELECTOR, '%s[aria-label="%s"]' % (tag, name))


def mouse_to(b, x, y):
    actions = ActionBuilder(b.driver)
    actions.pointer_action.move_to_location(x, y)
    actions.perform()


def title(b):
    return b.driver.title


def wait_title(b, text):
    b.wait(lambda: title(b) == text, what="the page titled %r (now %r)" % (text, title(b)))


def dialog(b):
    found = b.driver.find_elements(By.CSS_SELECTOR, '[role="alertdialog"]')
    return found[0] if found else None


def dialog_answer(b, expect_text, expect_caption, expect_buttons, answer):
    d = b.wait(lambda: dialog(b), what="a message box")
    text = d.find_element(By.CSS_SELECTOR, ".orv-dialog-text span:last-child").text
    caption = d.find_element(By.CSS_SELECTOR, ".orv-dialog-caption").text
    buttons = [x.text for x in d.find_elements(By.TAG_NAME, "button")]
    assert (text, caption, buttons) == (expect_text, expect_caption, expect_buttons), \
        (text, caption, buttons)
    # The box is named by its caption and described by its text, as a
    # screen reader announces a message box.
    labelled = b.driver.execute_script(
        "var d = arguments[0]; return [document.getElementById(d.getAttribute('aria-labelledby'))"
        ".textContent, document.getElementById(d.getAttribute('aria-describedby')).textContent];",
        d)
    assert labelled == [expect_caption, expect_text], labelled
    if answer == "Escape":
        ActionChains(b.driver).send_keys(Keys.ESCAPE).perform()
    elif answer:
        [x for x in d.find_elements(By.TAG_NAME, "button") if x.text == answer][0].click()
    if answer:
        b.wait(lambda: dialog(b) is None, what="the message box to close")


def region_colour(b, x, y, w, h):
    """The single colour of a region of the screen, or None when mixed."""
    shot = pngio.crop(b.screenshot(), x, y, w, h)
    colours = {p for row in shot for p in row}
    return colours.pop() if len(colours) == 1 else None


def status_colour(b):
    return region_colour(b, 10, 200, 180, 30)


def open_welcome(b, folder, fragment=""):
    b.open(folder, fragment, W, H)
    wait_title(b, "Welcome page" if not fragment else title(b))


# ---------------------------------------------------------------- tests


def test_first_page_shows_its_picture_exactly(b, folder, hidpi_folder):
    """At the page's size the screen is the page picture pixel for pixel:
    the transparent buttons, hidden names and unfocused elements add no
    ink, and there are no scroll bars. At two device pixels per CSS pixel
    the 2x picture is the one drawn."""
    open_welcome(b, folder)
    want = pngio.read_png_file(os.path.join(folder, "pictures", "p0.png"))
    count, largest = pngio.differences(b.screenshot(), want, tolerance=0)
    assert count == 0, "%d pixels differ (by up to %d)" % (count, largest)
    sizes = b.driver.execute_script(
        "var e = document.documentElement; return [e.scrollWidth, e.scrollHeight, "
        "innerWidth, innerHeight, document.activeElement === document.body];")
    assert sizes == [W, H, W, H, True], sizes

    # A folder of its own: Chromium keeps using a 2x picture it has loaded.
    b.open(hidpi_folder, "", W, H, scale=2)
    shot = b.screenshot()
    want2 = pngio.read_png_file(os.path.join(hidpi_folder, "pictures", "p0@2x.png"))
    count, largest = pngio.differences(shot, want2, tolerance=0)
    b.viewport(W, H, 1)
    assert count == 0, "2x: %d pixels differ (by up to %d)" % (count, largest)


def test_hover_and_press_show_the_looks_and_keyboard_focus_shows_a_frame(b, folder):
    open_welcome(b, folder)
    go = by_name(b, "Products >")
    actions = ActionChains(b.driver)
    actions.move_to_element(go).perform()
    assert region_colour(b, 200, 40, 100, 30) == fixture.HOVER
    ActionChains(b.driver).click_and_hold(go).perform()
    assert region_colour(b, 200, 40, 100, 30) == fixture.DOWN
    # Leaving before letting go is no click.
    ActionChains(b.driver).move_by_offset(-150, 0).release().perform()
    assert region_colour(b, 200, 40, 100, 30) == fixture.BUTTON
    assert title(b) == "Welcome page"

    # A look an action shows when the mouse comes stays up while it is there:
    # the object's own hover look does not cover it.
    b.open(folder, "#page=1", W, H)
    wait_title(b, "Products page")
    ActionChains(b.driver).move_to_element(by_name(b, "< Back")).perform()
    b.wait(lambda: region_colour(b, 10, 10, 80, 30) == fixture.STATUS_YES,
           what="the entered look (now %r)" % (region_colour(b, 10, 10, 80, 30),))

    # The first Tab reaches the first tab stop in page order, which gets a
    # visible frame; the rest of the page is unchanged.
    open_welcome(b, folder)
    ActionChains(b.driver).send_keys(Keys.TAB).perform()
    focused = b.driver.execute_script("return document.activeElement.getAttribute('aria-label')")
    assert focused == "Products >", focused
    shot = b.screenshot()
    want = pngio.read_png_file(os.path.join(folder, "pictures", "p0.png"))
    inside = pngio.differences(pngio.crop(shot, 200, 40, 100, 30),
                               pngio.crop(want, 200, 40, 100, 30))[0]
    outside = pngio.differences(pngio.crop(shot, 0, 0, 190, H), pngio.crop(want, 0, 0, 190, H))[0]
    assert inside > 100 and outside == 0, (inside, outside)


def test_tab_order_skips_hidden_disabled_and_follows_the_page(b, folder):
    open_welcome(b, folder)
    names = []
    for _ in range(8):
        ActionChains(b.driver).send_keys(Keys.TAB).perform()
        names.append(b.driver.execute_script(
            "return document.activeElement.getAttribute('aria-label')"))
    want = ["Products >", "Ask me", "Robust", "Three ways", "Members", "About", "Quit",
            "Read me"]
    assert names == want, names


def test_navigation_click_keys_and_the_back_button(b, folder):
    # A click switches the page and the address; Back returns, Forward again.
    open_welcome(b, folder)
    by_name(b, "Products >").click()
    wait_title(b, "Products page")
    assert b.driver.current_url.endswith("#page=1"), b.driver.current_url
    assert region_colour(b, 200, 100, 100, 30) == fixture.PRODUCTS_BACK
    b.driver.back()
    wait_title(b, "Welcome page")
    mouse_to(b, 150, 5)  # off the button: no hover look
    assert region_colour(b, 200, 40, 100, 30) == fixture.BUTTON
    b.driver.forward()
    wait_title(b, "Products page")
    # PreviousPage on the products page goes back to the first.
    by_name(b, "< Back").click()
    wait_title(b, "Welcome page")

    # Enter and Space on a focused button act as a click.
    for key in (Keys.ENTER, " "):
        open_welcome(b, folder)
        ActionChains(b.driver).send_keys(Keys.TAB).send_keys(key).perform()
        wait_title(b, "Products page")

    # An address with #page=N opens that page.
    b.open(folder, "#page=1", W, H)
    wait_title(b, "Products page")
    b.open(folder, "#page=99", W, H)
    wait_title(b, "Welcome page")


def test_message_box_texts_buttons_and_branches(b, folder):
    cases = [
        # button, text, caption, buttons, answer, status colour afterwards
        ("Ask me", "Leave the page?", "Question", ["Yes", "No"], "Yes", fixture.STATUS_YES),
        ("Ask me", "Leave the page?", "Question", ["Yes", "No"], "No", fixture.STATUS_NO),
        ("Three ways", "Save first?", "Three", ["Yes", "No", "Cancel"], "Cancel", fixture.STATUS),
        ("Three ways", "Save first?", "Three", ["Yes", "No", "Cancel"], "Escape", fixture.STATUS),
        ("Three ways", "Save first?", "Three", ["Yes", "No", "Cancel"], "No", fixture.STATUS_NO),
    ]
    for name, text, caption, buttons, answer, colour in cases:
        open_welcome(b, folder)
        by_name(b, name).click()
        dialog_answer(b, text, caption, buttons, answer)
        b.wait(lambda: status_colour(b) == colour,
               what="%s/%s: status colour %r (now %r)" % (name, answer, colour, status_colour(b)))
        hidden = b.driver.find_element(By.CSS_SELECTOR, "#p0o3 .orv-hidden-text")
        want = {fixture.STATUS_YES: "Yes was chosen", fixture.STATUS_NO: "No was chosen"}
        assert hidden.get_attribute("textContent") == want.get(colour, "Ready")

    # While the box is up, the page behind takes no clicks.
    open_welcome(b, folder)
    by_name(b, "Ask me").click()
    b.wait(lambda: dialog(b))
    ActionChains(b.driver).move_by_offset(0, 0).perform()
    b.driver.execute_script("document.elementFromPoint(250, 55).click()")
    assert title(b) == "Welcome page" and dialog(b) is not None


def test_a_failing_action_does_not_stop_the_list(b, folder):
    open_welcome(b, folder)
    assert not by_name(b, "Secret").is_displayed()
    b.driver.get_log("browser")
    by_name(b, "Robust").click()
    b.wait(lambda: by_name(b, "Secret").is_displayed(), what="the hidden button to show")
    log = [e["message"] for e in b.driver.get_log("browser")]
    assert any("failed" in m for m in log), log
    assert any("a browser cannot do" in m for m in log), log


def test_accessibility_tree_names_and_states(b, folder):
    open_welcome(b, folder)
    nodes = b.ax_nodes()
    buttons = {name: props for role, name, props in nodes if role == "button"}
    links = [name for role, name, _ in nodes if role == "link"]
    assert links == ["Read me"], links
    want = {"Products >", "Ask me", "Robust", "Three ways", "Members", "About", "Quit",
            "Unavailable"}
    assert set(buttons) == want, sorted(buttons)
    assert buttons["Unavailable"].get("disabled") is True, buttons["Unavailable"]
    assert not buttons["Quit"].get("disabled")
    assert ("main", "Welcome page") in [(r, n) for r, n, _ in nodes]
    texts = [n for r, n, _ in nodes if r == "StaticText"]
    assert "Ready" in texts, texts


def test_login_page_checks_entries_as_the_player_does(b, folder):
    def login(user, password, tick):
        d = b.driver.find_element(By.CSS_SELECTOR, '[role="dialog"]')
        fields = d.find_elements(By.CSS_SELECTOR, ".orv-pair input")
        for f, v in zip(fields, (user, password)):
            f.clear()
            f.send_keys(v)
        box = d.find_element(By.CSS_SELECTOR, 'input[type="checkbox"]')
        if box.is_selected() != tick:
            box.click()
        by_name(b, "Log in").click()

    # The page compares hashes with the browser's own SHA-256, which it
    # offers to a page opened from a file.
    open_welcome(b, folder)
    assert b.driver.execute_script(
        "return window.isSecureContext && typeof crypto.subtle.digest") == "function"
    # Wrong twice: the retry message each time and the page stays; the third
    # time the failed message, the page closes and the else branch runs.
    by_name(b, "Members").click()
    b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]'))
    assert b.driver.execute_script("return document.querySelector('.orv-page').inert") is True
    for _ in range(2):
        login("demo", "wrong", True)
        dialog_answer(b, "Wrong user name or password.", "Login", ["OK"], "OK")
        assert b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]')
    login("demo", "wrong", True)
    dialog_answer(b, "Access denied.", "Login", ["OK"], "OK")
    b.wait(lambda: status_colour(b) == fixture.STATUS_FAILED, what="the else branch")
    assert not b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]')
    assert title(b) == "Welcome page"

    # The account is checked before the box; an empty line of the list
    # matches nothing; the right entry with the box ticked passes.
    open_welcome(b, folder)
    by_name(b, "Members").click()
    b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]'))
    login("", "", False)
    dialog_answer(b, "Wrong user name or password.", "Login", ["OK"], "OK")
    login("demo", "orvexa", False)
    dialog_answer(b, "Please accept the terms first.", "Terms", ["OK"], "OK")
    login("Demo", "orvexa", True)
    dialog_answer(b, "Wrong user name or password.", "Login", ["OK"], "OK")
    login("demo", "orvexa", True)
    wait_title(b, "Members page")

    # Cancel closes the login page as failed.
    open_welcome(b, folder)
    by_name(b, "Members").click()
    b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="dialog"]'))
    by_name(b, "Cancel").click()
    b.wait(lambda: status_colour(b) == fixture.STATUS_FAILED, what="the else branch")


def test_modal_sub_page_blocks_the_page_until_closed(b, folder):
    open_welcome(b, folder)
    by_name(b, "About").click()
    sub = b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '.orv-sub'))[0]
    # Centred over the page: (320-160)/2, (240-100)/2.
    assert (sub.rect["x"], sub.rect["y"], sub.rect["width"], sub.rect["height"]) == \
        (80, 70, 160, 100), sub.rect
    ActionChains(b.driver).move_by_offset(0, 0).perform()
    go = by_name(b, "Products >")
    ActionChains(b.driver).move_to_element_with_offset(go, 40, 0).click().perform()
    assert title(b) == "Welcome page"
    by_name(b, "Close").click()
    b.wait(lambda: not b.driver.find_elements(By.CSS_SELECTOR, '.orv-sub'), what="the close")
    by_name(b, "Products >").click()
    wait_title(b, "Products page")

    # By the keyboard: the page opens with its first button focused, and
    # closing it gives the keyboard back to the button that opened it.
    open_welcome(b, folder)
    for _ in range(6):
        ActionChains(b.driver).send_keys(Keys.TAB).perform()
    assert b.driver.switch_to.active_element.get_attribute("aria-label") == "About"
    ActionChains(b.driver).send_keys(Keys.ENTER).perform()
    b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '.orv-sub'))
    assert b.driver.switch_to.active_element.get_attribute("aria-label") == "Close"
    ActionChains(b.driver).send_keys(Keys.ENTER).perform()
    b.wait(lambda: not b.driver.find_elements(By.CSS_SELECTOR, '.orv-sub'), what="the close")
    assert b.driver.switch_to.active_element.get_attribute("aria-label") == "About"


def test_exit_shows_the_exit_page_then_the_closing_screen(b, folder, exit_folder,
                                                         on_exit_folder):
    for where, exit_page in ((folder, False), (exit_folder, True), (on_exit_folder, True)):
        open_welcome(b, where)
        by_name(b, "Quit").click()
        if exit_page:
            close = b.wait(lambda: b.driver.find_elements(
                By.CSS_SELECTOR, 'button[aria-label="Close"]'), what="the exit page")[0]
            assert b.driver.find_elements(By.CSS_SELECTOR, '[role="status"]') == []
            close.click()
        status = b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[role="status"]'),
                        what="the closing screen")[0]
        assert status.text == fixture.CLOSING, status.text
        assert not b.driver.find_elements(By.CSS_SELECTOR, ".orv-page")


def test_controls_take_the_page_style_and_run_item_actions(b, folder):
    b.open(folder, "#page=2", W, H)
    wait_title(b, "Members page")
    lst = b.driver.find_element(By.ID, "p2o0")
    name = b.driver.find_element(By.ID, "p2o1")
    assert (lst.rect["x"], lst.rect["y"], lst.rect["width"], lst.rect["height"]) == (10, 10, 120, 80)
    style = b.driver.execute_script(
        "var s = getComputedStyle(arguments[0]), t = getComputedStyle(arguments[1]);"
        "return [s.fontSize, s.fontWeight, s.color, s.backgroundColor, t.fontStyle,"
        " arguments[1].value, arguments[1].getAttribute('aria-label')];", lst, name)
    assert style == ["13px", "700", "rgb(16, 32, 48)", "rgb(255, 238, 204)", "italic", "Anna",
                     "Your name"], style

    # The condition "item 2 is selected" reads the list as it is now.
    cases = [(None, "Welcome page"), ("Blue", "Products page"), ("Red", "Welcome page")]
    for item, want in cases:
        b.open(folder, "#page=2", W, H)
        wait_title(b, "Members page")
        if item:
            b.driver.find_element(By.XPATH, "//option[text()='%s']" % item).click()
        by_name(b, "Is it blue?").click()
        wait_title(b, want)

    # Selecting an item runs that item's list.
    b.open(folder, "#page=2", W, H)
    wait_title(b, "Members page")
    b.driver.find_element(By.XPATH, "//option[text()='Green']").click()
    wait_title(b, "Products page")


def test_no_request_leaves_the_folder(b, folder):
    b.requests()
    open_welcome(b, folder)
    by_name(b, "Products >").click()
    wait_title(b, "Products page")
    urls = b.requests()
    root = "file://" + os.path.abspath(folder) + "/"
    outside = [u for u in urls if not u.startswith(root)]
    assert urls and not outside, outside


def test_a_file_opens_in_a_new_tab_by_its_name(b, folder):
    open_welcome(b, folder)
    before = b.driver.window_handles
    by_name(b, "Read me", "a").click()
    new = b.wait(lambda: [h for h in b.driver.window_handles if h not in before],
                 what="a new tab")[0]
    b.driver.switch_to.window(new)
    try:
        b.wait(lambda: b.driver.find_elements(By.TAG_NAME, "body") and
               b.driver.find_element(By.TAG_NAME, "body").text == fixture.README_TEXT,
               what="the read-me in the new tab")
        assert b.driver.current_url.endswith("/files/docs/read%20me.txt"), b.driver.current_url
        opener = b.driver.execute_script("return window.opener")
        assert opener is None, opener
    finally:
        b.driver.close()
        b.driver.switch_to.window(before[0])


def test_menu_bar_by_keyboard(b, folder):
    """The menu bar adds nothing to the page's pixels (the first test holds
    the whole screen to the picture) until F10 brings it up; it stays with
    the window when the page switches."""
    for keys in ((Keys.F10, Keys.ENTER, Keys.ENTER), (Keys.F10, Keys.ENTER, Keys.ARROW_DOWN,
                                                     Keys.ENTER)):
        open_welcome(b, folder)
        ActionChains(b.driver).send_keys(*keys[:2]).perform()
        items = [e.text for e in b.driver.find_elements(By.CSS_SELECTOR, '[role="menuitem"]')
                 if e.is_displayed()]
        assert items == ["Pages", "Products", "Members"], items
        ActionChains(b.driver).send_keys(*keys[2:]).perform()
        # Down from the first item skips the separator and the disabled item.
        wait_title(b, "Products page")
        assert not [e for e in b.driver.find_elements(By.CSS_SELECTOR, '[role="menuitem"]')
                    if e.is_displayed()]
    # Alt alone brings it up as F10 does; Escape leaves it.
    for key in (Keys.F10, Keys.ALT):
        ActionChains(b.driver).send_keys(key).perform()
        assert b.driver.switch_to.active_element.text == "Pages"
        ActionChains(b.driver).send_keys(Keys.ESCAPE).perform()
        assert b.driver.execute_script("return document.activeElement === document.body")
    # Alt with another key is the browser's (Alt+Left goes back a page).
    ActionChains(b.driver).key_down(Keys.ALT).send_keys(Keys.ARROW_LEFT).key_up(Keys.ALT) \
        .perform()
    assert b.driver.execute_script("return document.activeElement === document.body")


def test_sub_page_beside_the_page_closes_on_a_click_or_by_itself(b, folder):
    def sub_pages():
        return b.driver.find_elements(By.CSS_SELECTOR, ".orv-sub")

    for name in ("Peek", "Glance"):
        b.open(folder, "#page=2", W, H)
        wait_title(b, "Members page")
        by_name(b, name).click()
        b.wait(sub_pages, what="the sub page")
        # The page beside it still takes clicks.
        b.driver.find_element(By.XPATH, "//option[text()='Red']").click()
        assert b.driver.execute_script(
            "return document.querySelector('select').selectedIndex") == 0
        if name == "Peek":
            mouse_to(b, 100, 75)  # on the sub page, off its Close button
            ActionChains(b.driver).click().perform()
            b.wait(lambda: not sub_pages(), timeout=2, what="the click to close it")
        else:
            assert sub_pages(), "closed at once"
            b.wait(lambda: not sub_pages(), timeout=3, what="the sub page to close by itself")


def test_object_actions_change_controls(b, folder):
    cases = [
        # button, script reading the result, expected
        ("Disable name", "return document.getElementById('p2o1').disabled", True),
        ("Tint name", "return getComputedStyle(document.getElementById('p2o1')).backgroundColor",
         "rgb(255, 0, 0)"),
        ("Fade list", "return getComputedStyle(document.getElementById('p2o0')).opacity", "0.4"),
        ("Name Bob", "return document.getElementById('p2o1').value", "Bob"),
        ("Hide list", "return document.getElementById('p2o0').getClientRects().length", 0),
        ("Pick blue", "return document.getElementById('p2o0').selectedIndex", 2),
        ("Pick none", "return document.getElementById('p2o0').selectedIndex", -1),
        ("Pick 7", "return document.getElementById('p2o0').selectedIndex", -1),
    ]
    for name, probe, want in cases:
        b.open(folder, "#page=2", W, H)
        wait_title(b, "Members page")
        b.driver.find_element(By.XPATH, "//option[text()='Green']")  # the list is there
        b.driver.execute_script("document.getElementById('p2o0').selectedIndex = 0")
        by_name(b, name).click()
        b.wait(lambda: b.driver.execute_script(probe) == want,
               what="%s: %r (now %r)" % (name, want, b.driver.execute_script(probe)))
    # A drawn object fades to its pre-drawn faded look.
    b.open(folder, "#page=1", W, H)
    wait_title(b, "Products page")
    assert region_colour(b, 100, 100, 100, 30) == fixture.BUTTON
    by_name(b, "Dim").click()
    b.wait(lambda: region_colour(b, 100, 100, 100, 30) == fixture.FADED, what="the faded look")

    # Selecting the items by the keyboard runs their lists; the first is
    # selected from the start and runs nothing.
    b.open(folder, "#page=2", W, H)
    wait_title(b, "Members page")
    tree = b.driver.find_element(By.CSS_SELECTOR, '[role="tree"]')
    assert [n.get_attribute("aria-selected") for n in
            tree.find_elements(By.CSS_SELECTOR, '[role="treeitem"]')] == ["true", "false", "false"]
    tree.find_elements(By.CSS_SELECTOR, '[role="treeitem"]')[0].click()
    b.driver.execute_script("return new Promise(function (r) { setTimeout(r, 100); })")
    assert title(b) == "Members page"
    ActionChains(b.driver).send_keys(Keys.ARROW_DOWN).perform()
    wait_title(b, "Products page")


def csp_reports(b):
    """The browser's console lines about the page's security policy."""
    return [e["message"] for e in b.driver.get_log("browser")
            if "Content Security Policy" in e["message"]]


def followed(b):
    """Addresses the page's links led to since the last call (links are
    recorded and stopped, so nothing is opened)."""
    return b.driver.execute_script("""
        if (!window.__followed) {
            window.__followed = [];
            document.addEventListener('click', function (e) {
                if (e.target.tagName === 'A' && e.target.target === '_blank') {
                    window.__followed.push(e.target.href);
                    e.preventDefault();
                }
            }, true);
        }
        return window.__followed.splice(0);""")


def test_the_pages_policy_keeps_it_working_and_script_addresses_do_nothing(b, folder):
    # Opened from a file, the page with its policy loads its script, style
    # and pictures without one complaint (the other tests hold what it
    # shows to the pixel).
    csp_reports(b)
    open_welcome(b, folder)
    policy = b.driver.execute_script(
        "var m = document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]');"
        "return m && m.content;")
    assert policy == ("default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
                      "media-src 'self'; frame-src 'self' http: https:; object-src 'none'"), policy
    assert csp_reports(b) == []

    b.open(folder, "#page=5", W, H)
    wait_title(b, "Frames page")
    # A page of the folder shows in its frame.
    frames = b.driver.find_elements(By.TAG_NAME, "iframe")
    assert [f.get_attribute("title") for f in frames] == ["Local", "Script"]
    b.driver.switch_to.frame(frames[0])
    try:
        b.wait(lambda: b.driver.find_element(By.TAG_NAME, "body").text == fixture.INTRO_TEXT,
               what="the folder's page in its frame")
    finally:
        b.driver.switch_to.default_content()
    # A script address gets no frame source and no link is followed for it;
    # a web address is followed, a data address or a way out of the folder
    # is not.
    src = b.driver.execute_script("return arguments[0].getAttribute('src')", frames[1])
    assert src is None, src
    followed(b)
    for name, expect in (("Visit script", []), ("Visit data", []),
                         ("Visit web", ["https://example.org/"]), ("Visit up", [])):
        by_name(b, name).click()
        b.driver.execute_script("return new Promise(function (r) { setTimeout(r, 300); })")
        assert followed(b) == expect, name
    assert title(b) == "Frames page", title(b)
    assert csp_reports(b) == []

    # Should a script address reach the page another way, the policy stops
    # it: a javascript: frame and an inline script run nothing.
    b.driver.execute_script("""
        var f = document.createElement('iframe');
        f.src = "javascript:parent.document.title='taken over'";
        document.body.appendChild(f);
        var s = document.createElement('script');
        s.textContent = "document.title = 'inline ran'";
        document.body.appendChild(s);""")
    b.driver.execute_script("return new Promise(function (r) { setTimeout(r, 500); })")
    assert title(b) == "Frames page", title(b)
    assert len(csp_reports(b)) == 2
