"""The keyboard and screen readers: a modal page or message box holds the
keyboard until it closes, a submenu closes on its own, and a tree's
selected item is the one the keyboard is on."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from fixture import W, H
from test_fixture import by_name, dialog, open_welcome, title, wait_title


def focused(b):
    """The focused element as (role or tag, accessible name or text)."""
    return b.driver.execute_script(
        "var e = document.activeElement;"
        "return [e.getAttribute('role') || e.tagName.toLowerCase(),"
        " e.getAttribute('aria-label') || e.textContent];")


def keys(b, *sequence):
    ActionChains(b.driver).send_keys(*sequence).perform()


def back_tab(b):
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()


def test_a_modal_page_holds_the_keyboard_menu_bar_included(b, folder):
    # About is modal over Welcome, whose menu bar lies outside both: Tab
    # never leaves About, F10 and Alt bring up no menu behind it, and
    # Enter cannot switch the page behind it.
    open_welcome(b, folder)
    by_name(b, "About").click()
    b.wait(lambda: b.driver.find_elements(By.CSS_SELECTOR, ".orv-sub"), what="the modal page")
    seen = set()
    for _ in range(6):
        keys(b, Keys.TAB)
        seen.add(tuple(focused(b)))
    assert seen == {("button", "Close")}, seen
    inert = b.driver.execute_script(
        "return document.querySelector('.orv-menubar').closest('[inert]') !== null")
    assert inert, "the main page's menu bar is not inert"
    keys(b, Keys.F10)
    keys(b, Keys.ENTER)  # on Close, not on the menu's Pages
    b.wait(lambda: not b.driver.find_elements(By.CSS_SELECTOR, ".orv-sub"),
           what="the modal page to close")
    assert title(b) == "Welcome page", title(b)


def test_a_message_box_keeps_the_focus_and_escape_closes_it(b, folder):
    open_welcome(b, folder)
    by_name(b, "Three ways").click()
    box = b.wait(lambda: dialog(b), what="a message box")
    # A click beside the buttons, on the box's backdrop, and on its text.
    ActionChains(b.driver).move_to_element_with_offset(box, 0, -box.size["height"] // 2 - 5) \
        .click().perform()
    assert focused(b) == ["button", "Yes"], focused(b)
    box.find_element(By.CSS_SELECTOR, ".orv-dialog-text").click()
    assert focused(b) == ["button", "Yes"], focused(b)
    # Tab goes round its three buttons only.
    names = []
    for _ in range(4):
        keys(b, Keys.TAB)
        names.append(focused(b)[1])
    assert names == ["No", "Cancel", "Yes", "No"], names
    back_tab(b)
    assert focused(b) == ["button", "Yes"], focused(b)
    keys(b, Keys.ESCAPE)
    b.wait(lambda: dialog(b) is None, what="Escape to close the box")


def test_escape_in_a_submenu_closes_only_that_submenu(b, folder):
    open_welcome(b, folder)
    keys(b, Keys.F10)
    assert focused(b) == ["menuitem", "Pages"], focused(b)
    keys(b, Keys.ENTER)
    assert focused(b) == ["menuitem", "Products"], focused(b)
    keys(b, Keys.ESCAPE)
    # Back on Pages in the open bar, the submenu shut.
    assert focused(b) == ["menuitem", "Pages"], focused(b)
    state = b.driver.execute_script(
        "var bar = document.querySelector('.orv-menubar');"
        "return [bar.querySelector('.orv-menu').hidden,"
        " bar.querySelector('[aria-haspopup]').getAttribute('aria-expanded')];")
    assert state == [True, "false"], state
    keys(b, Keys.ESCAPE)
    assert focused(b)[0] != "menuitem", focused(b)


def announced(b):
    """The innermost focused node of Chromium's accessibility tree: (role,
    name)."""
    found = [(role, name) for role, name, props in b.ax_nodes() if props.get("focused")]
    return found[-1] if found else None


def test_the_tree_item_the_arrows_select_is_the_one_announced(b, folder):
    b.open(folder, "#page=6", W, H)
    wait_title(b, "Choices page")
    tree = b.driver.find_element(By.CSS_SELECTOR, '[role="tree"]')
    b.driver.execute_script("arguments[0].querySelector('[aria-selected=true]').focus()", tree)
    assert announced(b) == ("treeitem", "Alpha"), announced(b)
    keys(b, Keys.ARROW_DOWN)
    assert announced(b) == ("treeitem", "Beta"), announced(b)
    keys(b, Keys.ARROW_DOWN, Keys.ARROW_UP)
    assert announced(b) == ("treeitem", "Beta"), announced(b)
    # Tab leaves the tree and Shift+Tab comes back to the selected item.
    keys(b, Keys.TAB)
    back_tab(b)
    assert announced(b) == ("treeitem", "Beta"), announced(b)
