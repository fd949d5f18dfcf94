"""A menu whose texts and names are in every script, published under
Wine by wintest_webpub (tests/web/run): the page shows each text exactly as
typed, and each file's address is its name in UTF-8, percent-encoded, and
loads. The strings are those of the editor's script tests."""

import os
import re
import urllib.parse

from selenium.webdriver.common.by import By

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WEB_FOLDER = "Web Καλημέρα 😀"
# The rows whose text also names a file of the menu (Polish, French,
# Russian, Hebrew, Japanese, emoji).
FILES = (0, 2, 4, 5, 7, 10)


def script_table():
    """The texts of the script tests' table drawn in the stored default
    character set, in order."""
    with open(os.path.join(ROOT, "tests", "win", "effecttext", "script_ink.h"),
              encoding="utf-8") as f:
        source = f.read()
    rows = re.findall(r'\{"[^"]+", "((?:[^"\\]|\\.)*)", DEFAULT_CHARSET\}', source)
    return [re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), r) for r in rows]


def test_texts_and_file_names_in_every_script(b, scripts_web):
    folder = os.path.join(scripts_web, WEB_FOLDER)
    b.open(folder, "", 640, 480)
    b.wait(lambda: b.driver.title == "Scripts", what="the page")
    table = script_table()
    assert len(table) == 11, table
    shown = b.driver.execute_script(
        "return Orvexa.project.pages[0].objects"
        ".filter(function (o) { return /^Text/.test(o.path); })"
        ".map(function (o) { return document.getElementById(o.id).textContent; });")
    assert shown == table, shown
    # The accessibility tree names each text as typed.
    names = {name for role, name, props in b.ax_nodes()}
    missing = [t for t in table if t not in names]
    assert not missing, missing
    links = b.driver.execute_script(
        "return Orvexa.project.pages[0].objects"
        ".filter(function (o) { return /^Open/.test(o.path); })"
        ".map(function (o) { return o.events.click[0].href; });")
    named = [table[i] for i in FILES]
    expected = [urllib.parse.quote("files/docs/%s.txt" % t, safe="/-._~") for t in named]
    assert links == expected, links
    base = b.driver.current_url.split("#")[0].rsplit("/", 1)[0] + "/"
    for href, text in zip(links, named):
        b.driver.get(base + href)
        body = b.driver.find_element(By.TAG_NAME, "body").text
        assert body == text, (href, body)
