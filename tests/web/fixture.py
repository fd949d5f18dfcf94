"""A small hand-made web folder, laid out as the publisher lays it out:
index.html, the runtime, project.js and flat-coloured page pictures whose
colours the tests know, so that what the browser shows can be checked
pixel by pixel without the publisher."""

import hashlib
import json
import os
import shutil

import pngio

RUNTIME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "webpub",
                       "runtime")

WELCOME_BACK = (221, 230, 240)
WELCOME_BACK_2X = (200, 210, 250)  # the 2x picture differs, so its use shows
BUTTON = (48, 96, 160)
HOVER = (64, 128, 192)
DOWN = (32, 48, 80)
PRODUCTS_BACK = (240, 220, 200)
STATUS = (250, 250, 250)
STATUS_YES = (0, 160, 0)
STATUS_NO = (200, 0, 0)
STATUS_FAILED = (120, 0, 120)
FADED = (170, 190, 220)  # a note faded over the products page
CLOSING = "The menu has ended. You can close this tab."

W, H = 320, 240


def look(path):
    """A look's pictures as the publisher names them: 1x and 2x."""
    return {"picture": path, "picture2x": path.replace(".png", "@2x.png")}


def looks(**names):
    return {name: look(path) for name, path in names.items()}


def rect(o):
    return (o["x"], o["y"], o["w"], o["h"])


def button(oid, path, name, x, y, click, w=100, h=30, **extra):
    o = {"id": oid, "path": path, "kind": "FadeButton", "role": "button", "name": name,
         "x": x, "y": y, "w": w, "h": h, "visible": True, "enabled": True, "tab": True,
         "looks": {}, "events": {"click": click}}
    o.update(extra)
    o["events"].setdefault("click", click)
    return o


def text_shown(look, text):
    return {"kind": "ObjectShowText", "p1": text, "p2": "Status", "target": "p0o3", "look": look}


def welcome_objects():
    return [
        button("p0o0", "GoNext", "Products >", 200, 40, [{"kind": "GoToPage", "p1": "Products",
                                                          "page": 1}],
               looks=looks(normal="pictures/p0-o0-normal.png", hover="pictures/p0-o0-hover.png",
                            down="pictures/p0-o0-down.png")),
        button("p0o1", "Ask", "Ask me", 200, 80, [{
            "kind": "ShowMessage", "p1": "Leave the page?", "p2": "Question", "number": 3,
            "then": [text_shown("t1", "Yes was chosen")],
            "else": [text_shown("t2", "No was chosen")]}]),
        button("p0o2", "Hidden", "Secret", 200, 120, [], visible=False),
        {"id": "p0o3", "path": "Status", "kind": "Label", "role": "text", "name": "Ready",
         "text": "Ready", "x": 10, "y": 200, "w": 180, "h": 30, "visible": True, "enabled": True,
         "tab": False,
         "looks": looks(t1="pictures/p0-o3-t1.png", t2="pictures/p0-o3-t2.png",
                        t3="pictures/p0-o3-t3.png")},
        # A list that breaks in the middle: the broken record and the skipped
        # one must not stop the last action.
        button("p0o4", "Robust", "Robust", 200, 160, [
            None,
            {"kind": "OpenRunFile", "p1": "setup.exe", "skip": "Runs a program, which a browser "
                                                            "cannot do."},
            {"kind": "SetObjectVisible", "p2": "Hidden", "target": "p0o2", "flag": True}]),
        button("p0o5", "ThreeWays", "Three ways", 10, 40, [{
            "kind": "ShowMessage", "p1": "Save first?", "p2": "Three", "number": 4,
            "then": [text_shown("t1", "Yes was chosen")],
            "else": [text_shown("t2", "No was chosen")]}], w=80),
        button("p0o6", "Login", "Members", 10, 80, [{
            "kind": "ShowLoginPage", "p1": "Login", "page": 3,
            "then": [{"kind": "GoToPage", "p1": "Members", "page": 2}],
            "else": [text_shown("t3", "Login failed")]}], w=80),
        button("p0o7", "AboutButton", "About", 10, 120, [{
            "kind": "ShowSubPageModal", "p1": "About", "page": 4}], w=80),
        button("p0o8", "Quit", "Quit", 10, 160, [{"kind": "Exit"}], w=80),
        button("p0o9", "Off", "Unavailable", 110, 10, [{"kind": "Exit"}], w=60, h=20,
               enabled=False),
        # The publisher writes file addresses already escaped.
        button("p0o10", "ReadMe", "Read me", 100, 40, [{
            "kind": "OpenRunFile", "p1": "docs\\read me.txt", "href": "files/docs/read%20me.txt",
            "download": False}],
               w=60, h=20, role="link"),
    ]


README_TEXT = "Read me first."


def project(exit_page=-1, on_exit=()):
    objects = welcome_objects()
    return {
        "format": 2, "title": "Fixture menu", "lang": "en", "first": 0, "exitPage": exit_page,
        "closing": CLOSING, "onStart": [], "onExit": list(on_exit),
        "pages": [
            {"name": "Welcome", "caption": "Welcome page", "w": W, "h": H, "kind": "page",
             "picture": "pictures/p0.png", "picture2x": "pictures/p0@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "objects": objects,
             "menu": [{"caption": "&Pages", "enabled": True, "actions": [], "items": [
                 {"caption": "&Products", "enabled": True, "items": [],
                  "actions": [{"kind": "GoToPage", "p1": "Products", "page": 1}]},
                 {"caption": "-", "enabled": True, "actions": [], "items": []},
                 {"caption": "&Members", "enabled": False, "items": [],
                  "actions": [{"kind": "GoToPage", "p1": "Members", "page": 2}]}]}]},
            {"name": "Products", "caption": "Products page", "w": W, "h": H, "kind": "page",
             "picture": "pictures/p1.png", "picture2x": "pictures/p1@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
             # Lights up under the mouse by an action, over its own hover look.
             "objects": [button("p1o0", "Back", "< Back", 10, 10, [{"kind": "PreviousPage"}],
                                w=80, looks=looks(c1="pictures/p1-o0-c1.png",
                                                   hover="pictures/p1-o0-hover.png"),
                                events={"click": [{"kind": "PreviousPage"}],
                                        "enter": [{"kind": "SetObjectBackColor",
                                                   "number": 0x00A000, "p2": "Back",
                                                   "target": "p1o0", "look": "c1"}]}),
                         {"id": "p1o1", "path": "Note", "kind": "Label", "role": "text",
                          "name": "A note", "text": "A note", "x": 100, "y": 100, "w": 100,
                          "h": 30, "visible": True, "enabled": True, "tab": False,
                          "looks": looks(faded="pictures/p1-o1-faded.png")},
                         button("p1o2", "Dim", "Dim", 10, 50, [{
                             "kind": "SetObjectAlpha", "p2": "Note", "target": "p1o1",
                             "number": 30, "look": "faded"}], w=80)]},
            {"name": "Members", "caption": "Members page", "w": W, "h": H, "kind": "page",
             "picture": "pictures/p2.png", "picture2x": "pictures/p2@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
             "objects": members_objects()},
            {"name": "Login", "caption": "Members' login", "w": 200, "h": 120, "kind": "login",
             "protects": 2,
             "picture": "pictures/p3.png", "picture2x": "pictures/p3@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
             "objects": login_objects()},
            {"name": "About", "caption": "About", "w": 160, "h": 100, "kind": "page",
             "picture": "pictures/p4.png", "picture2x": "pictures/p4@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
             "objects": [button("p4o0", "Close", "Close", 40, 60, [{"kind": "ClosePage"}],
                                w=80)]},
            {"name": "Frames", "caption": "Frames page", "w": W, "h": H, "kind": "page",
             "picture": "pictures/p5.png", "picture2x": "pictures/p5@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
             "objects": frames_objects()},
            {"name": "Choices", "caption": "Choices page", "w": W, "h": H, "kind": "page",
             "picture": "pictures/p6.png", "picture2x": "pictures/p6@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [],
             "objects": choices_objects()},
            # Wider than the window it is switched into.
            {"name": "Wide", "caption": "Wide page", "w": WIDE_W, "h": H, "kind": "page",
             "picture": "pictures/p7.png", "picture2x": "pictures/p7@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [], "objects": []},
            # Shown only after the members' login.
            {"name": "Vault", "caption": "Vault page", "w": W, "h": H, "kind": "page",
             "behindLogin": 3,
             "picture": "pictures/p8.png", "picture2x": "pictures/p8@2x.png",
             "fadeIn": 0, "fadeOut": 0, "onShow": [], "onClose": [], "menu": [], "objects": []},
        ]}


WIDE_W = 360
WIDE_BACK = (90, 200, 90)


def radio(oid, path, name, x, y, group, checked=False):
    return {"id": oid, "path": path, "kind": "RadioButton", "role": "radio", "name": name,
            "text": name, "checked": checked, "group": group, "x": x, "y": y, "w": 120,
            "h": 20, "visible": True, "enabled": True, "tab": True}


def choices_objects():
    """Radio buttons on the page and in a panel (names with " - " among
    them), a page wider than this one, a label an action gives the text
    "__proto__", and a tree whose items do nothing."""
    return [
        radio("p6o0", "Yes", "Yes", 10, 10, "page", checked=True),
        radio("p6o1", "No", "No", 10, 35, "page"),
        {"id": "p6o2", "path": "Box", "kind": "Panel", "role": "panel", "name": "Box",
         "x": 150, "y": 5, "w": 160, "h": 60, "visible": True, "enabled": True, "tab": False},
        radio("p6o3", "Box - A - B", "A - B", 160, 10, "p6o2"),
        radio("p6o4", "Box - C", "C", 160, 35, "p6o2"),
        button("p6o5", "Wider", "Wider", 10, 70, [{"kind": "GoToPage", "p1": "Wide", "page": 7}]),
        {"id": "p6o6", "path": "Status", "kind": "Label", "role": "text", "name": "Status",
         "text": "Status", "x": 10, "y": 200, "w": 180, "h": 30, "visible": True,
         "enabled": True, "tab": False, "looks": looks(t1="pictures/p6-o6-t1.png")},
        button("p6o7", "Odd", "Odd", 150, 70, [{
            "kind": "ObjectShowText", "p1": "__proto__", "p2": "Status", "target": "p6o6",
            "look": "t1"}]),
        {"id": "p6o8", "path": "Plain", "kind": "TreeView", "role": "tree", "name": "Plain",
         "x": 10, "y": 110, "w": 140, "h": 60, "visible": True, "enabled": True, "tab": True,
         "items": ["Alpha", "Beta", "Gamma"], "events": {"select": [[], [], []]}},
    ]


INTRO_TEXT = "The intro page of the menu's folder."
SCRIPT_ADDRESS = "javascript:parent.document.title='taken over'"


def frames_objects():
    """Frames and links as an older or altered project.js might carry
    them: the page itself must refuse script addresses."""
    def frame(oid, path, src, x):
        return {"id": oid, "path": path, "kind": "Browser", "role": "frame", "name": path,
                "x": x, "y": 10, "w": 140, "h": 100, "visible": True, "enabled": True,
                "tab": True, "src": src}
    return [
        frame("p5o0", "Local", "files/pages/intro.html", 10),
        frame("p5o1", "Script", SCRIPT_ADDRESS, 170),
        button("p5o2", "VisitScript", "Visit script", 10, 130,
               [{"kind": "VisitWebsite", "p1": SCRIPT_ADDRESS, "href": SCRIPT_ADDRESS}], w=140),
        button("p5o3", "VisitData", "Visit data", 170, 130,
               [{"kind": "VisitWebsite", "p1": "x", "href": " data:text/html,<b>x</b>"}], w=140),
        button("p5o4", "VisitWeb", "Visit web", 10, 170,
               [{"kind": "VisitWebsite", "p1": "https://example.org/",
                 "href": "https://example.org/"}], w=140),
        button("p5o5", "VisitUp", "Visit up", 170, 170,
               [{"kind": "VisitWebsite", "p1": "..\\x.html", "href": "../x.html"}], w=140),
    ]


def members_objects():
    colours = {"id": "p2o0", "path": "Colours", "kind": "ListBox", "role": "list",
               "name": "Colours", "x": 10, "y": 10, "w": 120, "h": 80, "visible": True,
               "enabled": True, "tab": True, "items": ["Red", "Green", "Blue"],
               "font": {"family": "Arial", "px": 13, "color": "#102030", "bold": True,
                        "italic": False},
               "back": "#ffeecc",
               "events": {"select": [[], [{"kind": "GoToPage", "p1": "Products", "page": 1}],
                                     []]}}
    name = {"id": "p2o1", "path": "Panel1 - Name", "kind": "Edit", "role": "input",
            "name": "Your name", "text": "Anna", "x": 150, "y": 10, "w": 150, "h": 22,
            "visible": True, "enabled": True, "tab": True,
            "font": {"family": "Arial", "px": 12, "color": "#000000", "bold": False,
                     "italic": True}, "back": "#ffffff"}
    # Goes to the products page when the third colour is selected, else to
    # the welcome page.
    check = button("p2o2", "IsBlue", "Is it blue?", 150, 50, [{
        "kind": "IfThenElse", "number": 9, "p1": "Colours", "p2": "2", "target": "p2o0",
        "then": [{"kind": "GoToPage", "page": 1}], "else": [{"kind": "GoToPage", "page": 0}]}])
    # Sub pages beside the page: one closed by a click on it, one that
    # closes by itself after half a second.
    peek = button("p2o3", "Peek", "Peek", 150, 90, [{
        "kind": "ShowSubPage", "p1": "About", "page": 4, "flag": True, "number": 0}], w=70)
    glance = button("p2o4", "Glance", "Glance", 230, 90, [{
        "kind": "ShowSubPage", "p1": "About", "page": 4, "flag": False, "number": 500}], w=70)
    # One button per object action, each on the list or the name field.
    acts = [("Disable name", {"kind": "SetObjectEnable", "target": "p2o1", "flag": False}),
            ("Tint name", {"kind": "SetObjectBackColor", "target": "p2o1", "number": 0x0000FF}),
            ("Fade list", {"kind": "SetObjectAlpha", "target": "p2o0", "number": 40}),
            ("Name Bob", {"kind": "ObjectShowText", "target": "p2o1", "p1": "Bob"}),
            ("Hide list", {"kind": "SetObjectVisible", "target": "p2o0", "flag": False}),
            ("Pick blue", {"kind": "SelectObjectOrItem", "target": "p2o0", "number": 2}),
            ("Pick none", {"kind": "UnselectObjectOrItem", "target": "p2o0"}),
            ("Pick 7", {"kind": "SelectObjectOrItem", "target": "p2o0", "number": 7})]
    buttons = [button("p2o%d" % (5 + i), "Act%d" % i, label, 10 + 75 * (i % 4),
                      130 + 30 * (i // 4), [act], w=70, h=25)
               for i, (label, act) in enumerate(acts)]
    tree = {"id": "p2o13", "path": "Topics", "kind": "TreeView", "role": "tree",
            "name": "Topics", "x": 10, "y": 195, "w": 140, "h": 40, "visible": True,
            "enabled": True, "tab": True, "items": ["Start", "Products", "Help"],
            "events": {"select": [[], [{"kind": "GoToPage", "page": 1}], []]}}
    return [colours, name, check, peek, glance] + buttons + [tree]


LOGIN_SALT = "5f1c0e2a9b7d4c3e8a6f0b1d2c3e4f50"


def hashed(lines, salt=LOGIN_SALT):
    """The accepted lines as the publisher writes them: SHA-256 of salt +
    line (UTF-8) in hex, for each line that is not empty."""
    return [hashlib.sha256((salt + line).encode("utf-8")).hexdigest() for line in lines if line]


def login_objects():
    return [
        {"id": "p3o0", "path": "Account", "kind": "UserPassword", "role": "input",
         "name": "Account", "x": 10, "y": 10, "w": 180, "h": 48, "visible": True,
         "enabled": True, "tab": True,
         "font": {"family": "Arial", "px": 12, "color": "#000000", "bold": False,
                  "italic": False}, "back": "#e2e8f4",
         "login": {"salt": LOGIN_SALT, "hashes": hashed(["", "demo,orvexa", "guest,guest"]),
                   "retry": 2,
                   "retryMessage": "Wrong user name or password.", "retryCaption": "Login",
                   "failedMessage": "Access denied.", "failedCaption": "Login"}},
        {"id": "p3o1", "path": "Terms", "kind": "CheckBox", "role": "check",
         "name": "I accept", "text": "I accept", "checked": False, "x": 10, "y": 62, "w": 180,
         "h": 20, "visible": True, "enabled": True, "tab": True,
         "login": {"needCheck": True, "needCheckMessage": "Please accept the terms first.",
                   "needCheckCaption": "Terms"}},
        button("p3o2", "LogIn", "Log in", 10, 86, [{"kind": "SubmitLoginPage"}], w=80, h=26),
        button("p3o3", "CancelLogin", "Cancel", 100, 86, [{"kind": "ClosePage"}], w=80, h=26),
    ]


def fill(w, h, colour):
    return [[colour] * w for _ in range(h)]


def paint(rows, x, y, w, h, colour, scale=1):
    for yy in range(y * scale, (y + h) * scale):
        for xx in range(x * scale, (x + w) * scale):
            rows[yy][xx] = colour


def page_picture(page, back, scale):
    rows = fill(page["w"] * scale, page["h"] * scale, back)
    for o in page["objects"]:
        if o.get("visible", True):
            paint(rows, *rect(o), STATUS if o["path"] == "Status" else BUTTON, scale)
    return rows


def build(folder, exit_page=-1, on_exit=()):
    """Writes the fixture folder and returns the project description."""
    if os.path.exists(folder):
        shutil.rmtree(folder)
    pics = os.path.join(folder, "pictures")
    os.makedirs(pics)
    os.makedirs(os.path.join(folder, "files", "docs"))
    with open(os.path.join(folder, "files", "docs", "read me.txt"), "w") as f:
        f.write(README_TEXT)
    os.makedirs(os.path.join(folder, "files", "pages"))
    with open(os.path.join(folder, "files", "pages", "intro.html"), "w") as f:
        f.write("<!DOCTYPE html><p>%s</p>" % INTRO_TEXT)
    proj = project(exit_page, on_exit)
    backs = [WELCOME_BACK, PRODUCTS_BACK, (236, 246, 250), (240, 244, 250), (250, 250, 210),
             (230, 230, 230), (246, 240, 230), WIDE_BACK, (200, 180, 240)]
    for i, page in enumerate(proj["pages"]):
        pngio.write_png(os.path.join(pics, "p%d.png" % i), page_picture(page, backs[i], 1))
        back2 = WELCOME_BACK_2X if i == 0 else backs[i]
        pngio.write_png(os.path.join(pics, "p%d@2x.png" % i), page_picture(page, back2, 2))
    looks = {"p0-o0-normal": BUTTON, "p0-o0-hover": HOVER, "p0-o0-down": DOWN,
             "p0-o3-t1": STATUS_YES, "p0-o3-t2": STATUS_NO, "p0-o3-t3": STATUS_FAILED,
             "p1-o0-hover": HOVER, "p1-o0-c1": STATUS_YES, "p1-o1-faded": FADED,
             "p6-o6-t1": STATUS_YES}
    sizes = {"p0-o0": (100, 30), "p0-o3": (180, 30), "p1-o0": (80, 30), "p1-o1": (100, 30),
             "p6-o6": (180, 30)}
    for name, colour in looks.items():
        w, h = sizes[name[:5]]
        pngio.write_png(os.path.join(pics, name + ".png"), fill(w, h, colour))
        pngio.write_png(os.path.join(pics, name + "@2x.png"), fill(2 * w, 2 * h, colour))
    for name in ("orvexa.js", "orvexa.css"):
        shutil.copy(os.path.join(RUNTIME, name), folder)
    with open(os.path.join(RUNTIME, "index.html"), encoding="utf-8") as f:
        html = f.read().replace("{{TITLE}}", proj["title"]).replace("{{LANG}}", proj["lang"])
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)
    with open(os.path.join(folder, "project.js"), "w", encoding="utf-8") as f:
        f.write("window.ORVEXA_PROJECT = " + json.dumps(proj, indent=1) + ";\n")
    return proj
