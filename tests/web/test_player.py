"""The page plays as the player does where the two once differed: radio
groups, pages switched in place, sub pages that close on input, pages
behind a login, and what the page says when it cannot play."""

import json
import os
import shutil
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import fixture
from fixture import W, H
from test_fixture import by_name, region_colour, title, wait_title


def radios(b):
    """Which radio buttons are checked, by their accessible name."""
    return b.driver.execute_script(
        "return Array.from(document.querySelectorAll('input[type=radio]'))"
        ".filter(function (r) { return r.checked; })"
        ".map(function (r) { return r.getAttribute('aria-label'); });")


def radio(b, name):
    return b.driver.find_element(By.CSS_SELECTOR, 'input[type=radio][aria-label="%s"]' % name)


def test_radio_buttons_with_one_parent_form_one_group(b, folder):
    # Two on the page itself, two in a panel, one named "A - B": a click
    # clears the others of its group only, by mouse and by keyboard.
    b.open(folder, "#page=6", W, H)
    wait_title(b, "Choices page")
    assert radios(b) == ["Yes"], radios(b)
    radio(b, "No").click()
    assert radios(b) == ["No"], radios(b)
    radio(b, "A - B").click()
    assert radios(b) == ["No", "A - B"], radios(b)
    radio(b, "C").click()
    assert radios(b) == ["No", "C"], radios(b)
    # The arrow keys move within the group, as in any radio group.
    ActionChains(b.driver).send_keys(Keys.ARROW_UP).perform()
    assert radios(b) == ["No", "A - B"], radios(b)


def test_a_page_switched_in_place_keeps_the_window_size(b, folder):
    # Wide (360 wide) is switched into the window of Choices (320): it
    # shows at 320, cut on the right, as in the player.
    b.open(folder, "#page=6", W + 80, H)
    wait_title(b, "Choices page")
    by_name(b, "Wider").click()
    wait_title(b, "Wide page")
    b.wait_painted()
    width = b.driver.execute_script(
        "return document.querySelector('.orv-page').getBoundingClientRect().width")
    assert width == W, width
    assert region_colour(b, W - 10, 10, 10, 10) == fixture.WIDE_BACK
    assert region_colour(b, W, 10, 40, 10) == (255, 255, 255), "the page was not cut"
    # Opened by its address, the page has a window of its own size.
    b.open(folder, "#page=7", W + 80, H)
    assert region_colour(b, W, 10, 40, 10) == fixture.WIDE_BACK


def layers(b):
    return len(b.driver.find_elements(By.CSS_SELECTOR, ".orv-sub"))


def test_a_sub_page_that_closes_on_input_closes_on_any_key(b, folder):
    # Peek opens About beside the page, to close on input. The keyboard is
    # still on the Members page: a key there closes it, but not the Enter
    # that opened it.
    b.open(folder, "#page=2", W, H)
    wait_title(b, "Members page")
    peek = by_name(b, "Peek")
    peek.send_keys(Keys.ENTER)
    b.wait(lambda: layers(b) == 1, what="the sub page")
    ActionChains(b.driver).pause(0.3).perform()
    assert layers(b) == 1, "the key that opened it closed it"
    ActionChains(b.driver).send_keys("x").perform()
    b.wait(lambda: layers(b) == 0, what="the sub page to close on a key")
    # With the mouse: opened by a click, a key closes it all the same.
    peek.click()
    b.wait(lambda: layers(b) == 1, what="the sub page")
    b.driver.execute_script("document.activeElement.blur()")
    ActionChains(b.driver).send_keys(Keys.SHIFT).perform()
    b.wait(lambda: layers(b) == 0, what="the sub page to close on Shift")


def log_in(b):
    b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, '[aria-label="Account: user name"]'),
           what="the login page")
    b.driver.find_element(By.CSS_SELECTOR, '[aria-label="Account: user name"]').send_keys("demo")
    b.driver.find_element(By.CSS_SELECTOR, '[aria-label="Account: password"]').send_keys("orvexa")
    b.driver.find_element(By.CSS_SELECTOR, 'input[type=checkbox]').click()
    by_name(b, "Log in").click()


def test_a_page_behind_a_login_asks_for_it_once_per_tab(b, folder):
    b.driver.get("about:blank")
    b.open(folder, "")
    b.driver.execute_script("sessionStorage.clear()")
    # By its address, Vault asks for the login first; cancelled, the
    # first page stays.
    b.open(folder, "#page=8", W, H)
    b.wait(lambda: layers(b) == 1, what="the login page")
    assert title(b) == "Welcome page", title(b)
    by_name(b, "Cancel").click()
    b.wait(lambda: layers(b) == 0, what="the login page to close")
    assert title(b) == "Welcome page"
    # Passed, the page comes, and the login is not asked again in this tab.
    b.open(folder, "#page=8", W, H)
    log_in(b)
    wait_title(b, "Vault page")
    assert b.driver.current_url.endswith("#page=8"), b.driver.current_url
    b.open(folder, "#page=8", W, H)
    wait_title(b, "Vault page")
    assert layers(b) == 0


def test_the_login_page_as_the_main_page_goes_on_to_the_page_it_protects(b, folder):
    b.open(folder, "")
    b.driver.execute_script("sessionStorage.clear()")
    b.open(folder, "#page=3", W, H)
    wait_title(b, "Members' login")
    log_in(b)
    wait_title(b, "Members page")
    assert not b.driver.execute_script("return Orvexa.closed")


def write_folder(root, name, script, pages=None):
    """A copy of the fixture whose project.js is replaced by script, or
    whose pages lose their pictures."""
    folder = os.path.join(root, name)
    proj = fixture.build(folder)
    if pages == "no pictures":
        for page in proj["pages"]:
            page.pop("picture")
            page.pop("picture2x")
        script = "window.ORVEXA_PROJECT = " + json.dumps(proj) + ";\n"
    with open(os.path.join(folder, "project.js"), "w", encoding="utf-8") as f:
        f.write(script)
    return folder


def shown_problem(b):
    found = b.driver.find_elements(By.CSS_SELECTOR, '[role="alert"]')
    return found[0].text if found else None


def test_what_fails_says_so_and_what_is_missing_does_not_stop_the_page(b):
    root = tempfile.mkdtemp(prefix="orvexa-web-fails-")
    try:
        damaged = write_folder(root, "damaged", "window.ORVEXA_PROJECT = {\"format\": 2, \"pa")
        b.open(damaged, "", W, H)
        problem = b.wait(lambda: shown_problem(b), what="a message")
        assert "project.js" in problem and "damaged" in problem, problem

        older = write_folder(root, "older", "window.ORVEXA_PROJECT = " + json.dumps(
            dict(fixture.project(), format=1)) + ";\n")
        b.open(older, "", W, H)
        problem = b.wait(lambda: shown_problem(b), what="a message")
        assert "format 1" in problem, problem
        assert not b.driver.find_elements(By.CSS_SELECTOR, ".orv-page")

        bare = write_folder(root, "bare", "", pages="no pictures")
        b.open(bare, "", W, H)
        wait_title(b, "Welcome page")
        assert shown_problem(b) is None
        by_name(b, "Products >").click()
        wait_title(b, "Products page")
    finally:
        shutil.rmtree(root, ignore_errors=True)


def test_a_text_named_proto_keeps_its_picture(b, folder):
    b.open(folder, "#page=6", W, H)
    wait_title(b, "Choices page")
    by_name(b, "Odd").click()
    b.wait(lambda: region_colour(b, 10, 200, 180, 30) == fixture.STATUS_YES,
           what="the look of the text __proto__")
    assert b.driver.execute_script(
        "return document.getElementById('p6o6').textContent") == "__proto__"

