// Plays a published menu in a browser. The page pictures carry everything
// the player draws; this script lays pressable elements and form controls
// over them at the objects' rectangles and runs the objects' actions.
// It reads window.ORVEXA_PROJECT (written by project.js) and loads nothing
// itself, so the menu works from a file: address.
(function () {
    'use strict';

    // The page description this script plays; project.js says which it is.
    const FORMAT = 2;

    // How a layer shows its page.
    const Mode = Object.freeze({ MAIN: 0, SUB: 1, MODAL: 2, LOGIN: 3 });
    // The message box's icon and buttons (the ShowMessage action's number).
    const MessageOption = Object.freeze({
        WARNING: 0, INFORMATION: 1, ERROR: 2, YES_NO: 3, YES_NO_CANCEL: 4,
    });
    // The If conditions a browser answers itself; the publisher decides the rest.
    const Condition = Object.freeze({ SELECTED: 9, NOT_SELECTED: 10 });

    const EVENT_NAMES = ['click', 'dblclick', 'enter', 'leave', 'down', 'up'];
    const DOM_EVENTS = { dblclick: 'dblclick', enter: 'mouseenter', leave: 'mouseleave',
                         down: 'mousedown', up: 'mouseup' };

    const project = window.ORVEXA_PROJECT;
    const stage = document.getElementById('orv-stage');
    const Orvexa = (window.Orvexa = { project, page: -1, closed: false });
    let main = null; // the layer of the main page
    let layers = []; // sub pages on top of it, topmost last
    const channels = [null, null, null]; // background sounds
    let exitStarted = false; // no more page switches or sub pages of the menu itself
    let layerCount = 0;

    // ---- small helpers

    const reducedMotion = window.matchMedia ? matchMedia('(prefers-reduced-motion: reduce)') : null;
    // Fades and transitions take no time for a user who asked for less motion.
    function motionMs(ms) {
        return reducedMotion && reducedMotion.matches ? 0 : ms;
    }

    function pageAt(i) {
        return Number.isInteger(i) && i >= 0 && i < project.pages.length ? project.pages[i] : null;
    }
    function make(tag, cls, parent) {
        const e = document.createElement(tag);
        if (cls) e.className = cls;
        if (parent) parent.appendChild(e);
        return e;
    }
    // A path relative to index.html as an address: each part encoded so
    // that spaces, '#' and '?' in file names stay part of the name. A part
    // that is already encoded is taken as it is.
    function fileUrl(path) {
        return String(path)
            .split('/')
            .map((part) => {
                try {
                    return encodeURIComponent(decodeURIComponent(part));
                } catch {
                    return encodeURIComponent(part); // a lone '%' is part of the name
                }
            })
            .join('/');
    }
    // A picture at its place, with the 2x picture for screens that have
    // the pixels. A page or look without a picture is an empty box.
    function picture(files, w, h, cls) {
        if (!files || !files.picture) {
            const box = make('div', cls);
            box.style.width = w + 'px';
            box.style.height = h + 'px';
            return box;
        }
        const img = make('img', cls);
        img.alt = '';
        img.draggable = false;
        img.width = w;
        img.height = h;
        img.src = fileUrl(files.picture);
        if (files.picture2x)
            img.srcset = fileUrl(files.picture) + ' 1x, ' + fileUrl(files.picture2x) + ' 2x';
        return img;
    }
    function place(el, o) {
        el.style.left = o.x + 'px';
        el.style.top = o.y + 'px';
        el.style.width = o.w + 'px';
        el.style.height = o.h + 'px';
    }
    // A stored colour (0x00BBGGRR) as CSS; the system colours at their usual values.
    const systemColors = new Map([[5, '#ffffff'], [8, '#000000'], [15, '#f0f0f0'],
                                  [13, '#0078d7'], [14, '#ffffff']]);
    function cssColor(n) {
        n >>>= 0;
        if (n >>> 24) return systemColors.get(n & 0xff) || null;
        return `rgb(${n & 255},${(n >> 8) & 255},${(n >> 16) & 255})`;
    }
    function sleep(ms) {
        return new Promise((done) => setTimeout(done, ms));
    }
    function fade(el, ms, to) {
        ms = motionMs(ms);
        if (!(ms > 0)) {
            el.style.opacity = to;
            return Promise.resolve();
        }
        el.style.transitionDuration = ms + 'ms';
        void el.offsetWidth; // start from the current opacity
        el.style.opacity = to;
        return sleep(ms);
    }
    // An address the page may open, as the browser resolves it, or null: a
    // web address of one of the schemes allowed, or a file of the page's
    // own folder (a relative address that stays below it). Script, data
    // and other schemes are never followed, however they are written.
    const folderUrl = location.href.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
    const schemePattern = /^\s*[a-z][a-z0-9+.-]*:/i;
    function allowed(address, schemes) {
        let url;
        try {
            url = new URL(String(address), folderUrl);
        } catch {
            return null;
        }
        if (schemes.includes(url.protocol)) return url.href;
        const own = !schemePattern.test(address) && url.protocol === location.protocol &&
            url.href.startsWith(folderUrl);
        return own ? url.href : null;
    }
    const linkSchemes = ['http:', 'https:', 'mailto:'];
    const frameSchemes = ['http:', 'https:'];

    // Opens an address the way a link does: a new tab, or a download for a
    // file the publisher found a browser cannot show.
    function follow(href, download) {
        const a = make('a', '', document.body);
        a.href = href;
        a.target = '_blank';
        a.rel = 'noopener';
        if (download) a.download = '';
        a.click();
        a.remove();
    }

    // What the page shows when it cannot play the menu.
    function fail(text) {
        stage.textContent = '';
        const note = make('div', 'orv-closing orv-problem', stage);
        note.setAttribute('role', 'alert');
        note.textContent = text;
    }

    // ---- layers: the main page and the sub pages over it

    class Layer {
        constructor(mode) {
            this.mode = mode;
            this.uid = ++layerCount;
            this.el = make('div', 'orv-page' + (mode === Mode.MAIN ? '' : ' orv-sub'));
            this.el.setAttribute('data-kind', mode === Mode.MAIN ? 'main' : 'sub');
            this.objects = new Map(); // object id -> { def, el, control }
            this.failures = new Map(); // object id -> wrong login entries
            this.running = new Set(); // event lists still running on this layer
            this.cleanup = [];
            this.loginPassed = false;
            this.index = -1;
            this.frame = null; // the window's size, kept when pages switch in place
            this.done = new Promise((resolve) => {
                this.resolve = resolve;
            });
        }
    }
    // The runner of the project's start and exit lists: no page of its own.
    const windowless = new Layer(Mode.MAIN);

    function topLayer() {
        return layers.length ? layers[layers.length - 1] : main;
    }

    function build(layer, index) {
        const page = pageAt(index);
        const el = layer.el;
        layer.index = index;
        layer.page = page;
        layer.objects = new Map();
        // A page switched in place keeps the window's frame and size, and
        // is cut to it as in the player.
        layer.frame = layer.frame || { w: page.w, h: page.h };
        el.textContent = '';
        el.style.width = layer.frame.w + 'px';
        el.style.height = layer.frame.h + 'px';
        el.setAttribute('role', layer.mode === Mode.MAIN ? 'main' : 'dialog');
        el.setAttribute('aria-label', page.caption || page.name);
        if (layer.mode >= Mode.MODAL) el.setAttribute('aria-modal', 'true');
        const back = picture(page, page.w, page.h, 'orv-picture');
        el.appendChild(back);
        // The page's own click lists run for a click where no object is.
        const pageEvents = page.events || {};
        for (const name of ['click', 'dblclick']) {
            if (pageEvents[name])
                back.addEventListener(name, () => runEvent(pageEvents[name], layer));
        }
        for (const o of page.objects) {
            const e = buildObject(layer, o);
            if (!document.getElementById(o.id)) e.id = o.id;
            place(e, o);
            if (o.visible === false) e.hidden = true;
            el.appendChild(e);
            layer.objects.set(o.id, { def: o, el: e, control: e.orvControl || null });
        }
        if (layer === main) {
            document.title = page.caption || page.name || project.title || '';
            Orvexa.page = index;
        }
    }

    function events(o) {
        return o.events || {};
    }
    function hasActions(o) {
        const ev = events(o);
        return EVENT_NAMES.some((k) => ev[k] && ev[k].length);
    }
    // The pictures of an object's looks, named as the publisher names
    // them (hover, down, disabled, t1, i1, c1, faded..).
    function addLooks(el, o) {
        for (const [name, files] of Object.entries(o.looks || {})) {
            const cls = 'orv-look orv-' + (name === 'disabled' ? 'disabled-look' : name);
            const img = picture(files, o.w, o.h, cls);
            img.setAttribute('data-look', name);
            if (name === 'normal') img.classList.add('orv-current');
            el.appendChild(img);
        }
    }
    function showLook(t, name) {
        const imgs = Array.from(t.el.querySelectorAll('[data-look]'));
        if (!imgs.some((img) => img.getAttribute('data-look') === name)) return;
        for (const img of imgs)
            img.classList.toggle('orv-current', img.getAttribute('data-look') === name);
        // A look an action chose stays under the mouse too: the hover and
        // down pictures show the object as it first was.
        t.el.classList.toggle('orv-changed', name !== 'normal');
    }
    function bindEvents(layer, el, o) {
        const ev = events(o);
        el.addEventListener('click', (e) => {
            if (el.getAttribute('data-direct')) return; // the link itself opens the file
            e.preventDefault();
            if (el.classList.contains('orv-disabled')) return;
            runEvent(ev.click, layer);
        });
        for (const [name, domEvent] of Object.entries(DOM_EVENTS)) {
            if (ev[name]) el.addEventListener(domEvent, () => runEvent(ev[name], layer));
        }
    }

    // A windowless object with actions: a transparent button or link over
    // its place in the picture, named as the player names it.
    function pressable(layer, o) {
        const click = events(o).click || [];
        let el;
        if (o.role === 'link') {
            el = make('a', 'orv-obj');
            el.href = '#';
            const only = click.length === 1 ? click[0] : null;
            if (only && !only.skip && only.href && /^(OpenRunFile|PrintDocument)$/.test(only.kind)) {
                el.href = fileUrl(only.href);
                el.target = '_blank';
                el.rel = 'noopener';
                if (only.download) el.download = '';
                el.setAttribute('data-direct', '1');
            }
            el.addEventListener('keydown', (e) => {
                if (e.key === ' ') {
                    e.preventDefault();
                    el.click();
                }
            });
        } else {
            el = make('button', 'orv-obj');
            el.type = 'button';
        }
        if (o.name) el.setAttribute('aria-label', o.name);
        if (o.description && o.description !== o.name)
            el.setAttribute('aria-description', o.description);
        if (o.tab === false) el.tabIndex = -1;
        addLooks(el, o);
        bindEvents(layer, el, o);
        setEnabled(el, o.enabled !== false);
        return el;
    }

    // Buttons and form controls are disabled as such; links, trees and
    // drawn objects are marked.
    function setEnabled(el, on) {
        const ctl = el.orvControl || el;
        if (ctl.tagName === 'BUTTON' || ctl.tagName === 'INPUT' || ctl.tagName === 'SELECT' ||
            ctl.tagName === 'TEXTAREA')
            ctl.disabled = !on;
        if (el.orvPair) for (const input of el.orvPair) input.disabled = !on;
        if (el.tagName === 'A' || el.tagName === 'DIV' || el.tagName === 'UL') {
            el.classList.toggle('orv-disabled', !on);
            if (on) el.removeAttribute('aria-disabled');
            else el.setAttribute('aria-disabled', 'true');
        }
    }

    function isControl(el) {
        return el.classList.contains('orv-control') || el.classList.contains('orv-check') ||
            Boolean(el.orvPair);
    }

    function styleControl(el, o) {
        const f = o.font;
        if (f) {
            el.style.fontFamily = `"${f.family}", sans-serif`;
            el.style.fontSize = f.px + 'px';
            el.style.color = f.color;
            el.style.fontWeight = f.bold ? 'bold' : 'normal';
            el.style.fontStyle = f.italic ? 'italic' : 'normal';
        }
        if (o.back) el.style.backgroundColor = o.back;
    }

    function selectControl(layer, o, size) {
        const el = make('select', 'orv-obj orv-control');
        const items = o.items || [];
        if (size) el.size = Math.max(2, items.length);
        if (o.role === 'listview') el.multiple = true;
        for (const text of items) make('option', '', el).textContent = text;
        el.selectedIndex = size ? -1 : 0;
        el.addEventListener('change', () => {
            const lists = events(o).select || [];
            runEvent(lists[el.selectedIndex], layer);
        });
        return el;
    }

    function selectedNode(nodes) {
        return nodes.findIndex((n) => n.getAttribute('aria-selected') === 'true');
    }

    // A tree list: the selected item is the one the keyboard is on and the
    // one a screen reader announces (a roving tab stop).
    function treeControl(layer, o) {
        const el = make('ul', 'orv-obj orv-control orv-tree');
        el.setAttribute('role', 'tree');
        const nodes = (o.items || []).map((text, i) => {
            const li = make('li', '', el);
            li.setAttribute('role', 'treeitem');
            li.setAttribute('aria-selected', String(i === 0));
            li.tabIndex = i === 0 ? 0 : -1;
            li.textContent = text;
            li.addEventListener('click', () => choose(i));
            return li;
        });
        function choose(i) {
            if (el.classList.contains('orv-disabled') || !nodes[i]) return;
            const hadFocus = el.contains(document.activeElement);
            const changed = selectedNode(nodes) !== i;
            nodes.forEach((n, k) => {
                n.setAttribute('aria-selected', String(k === i));
                n.tabIndex = k === i ? 0 : -1;
            });
            if (hadFocus) nodes[i].focus();
            if (changed) runEvent((events(o).select || [])[i], layer);
        }
        el.addEventListener('keydown', (e) => {
            const step = { ArrowDown: 1, ArrowUp: -1 }[e.key];
            if (!step) return;
            e.preventDefault();
            choose(selectedNode(nodes) + step);
        });
        el.orvNodes = nodes;
        return el;
    }

    // ---- slide shows
    // The publisher paints each picture of a show with the whole show on it
    // (its control bar as that picture leaves it). The picture area takes
    // the next picture through a transition; the bar switches at once. The
    // timing and the commands are the player's: the first picture a second
    // after the page shows, the next one the interval after a transition
    // ends, while the show plays.

    const BAR_BUTTONS = [['Slide Show', 2, 'Toggle'], ['First', 24, 'Back/First'],
                         ['Previous', 46, 'Prev'], ['Next', 68, 'Next'], ['Last', 90, 'Step/Last']];
    const FIRST_SLIDE_MS = 1000;
    const whole = 'inset(0 0 0 0)';
    const SLIDE_MOTIONS = {
        fade: [{ opacity: 0 }, { opacity: 1 }],
        'wipe-left': [{ clipPath: 'inset(0 100% 0 0)' }, { clipPath: whole }],
        'wipe-right': [{ clipPath: 'inset(0 0 0 100%)' }, { clipPath: whole }],
        'wipe-top': [{ clipPath: 'inset(0 0 100% 0)' }, { clipPath: whole }],
        'wipe-bottom': [{ clipPath: 'inset(100% 0 0 0)' }, { clipPath: whole }],
        'slide-right': [{ transform: 'translateX(100%)' }, { transform: 'none' }],
        'slide-left': [{ transform: 'translateX(-100%)' }, { transform: 'none' }],
        'slide-bottom': [{ transform: 'translateY(100%)' }, { transform: 'none' }],
        'slide-top': [{ transform: 'translateY(-100%)' }, { transform: 'none' }],
        'push-right': [{ transform: 'translateX(100%)' }, { transform: 'none' }],
        'push-left': [{ transform: 'translateX(-100%)' }, { transform: 'none' }],
        'push-bottom': [{ transform: 'translateY(100%)' }, { transform: 'none' }],
        'push-top': [{ transform: 'translateY(-100%)' }, { transform: 'none' }],
    };
    // Where a push moves the old picture.
    const PUSHED_OUT = { 'push-right': 'translateX(-100%)', 'push-left': 'translateX(100%)',
                         'push-bottom': 'translateY(-100%)', 'push-top': 'translateY(100%)' };

    class SlideShow {
        constructor(layer, o) {
            const s = o.slideShow, a = s.area;
            this.o = o;
            this.s = s;
            this.count = s.slides.length;
            this.index = 0;
            this.play = s.play !== false;
            this.timer = null;
            this.running = null;
            const el = (this.el = make('div', 'orv-obj orv-slideshow'));
            el.setAttribute('role', 'group');
            el.setAttribute('aria-roledescription', 'slide show');
            if (o.name) el.setAttribute('aria-label', o.name);
            el.style.pointerEvents = hasActions(o) ? 'auto' : 'none';
            this.area = make('div', 'orv-slide-area', el);
            place(this.area, a);
            this.bar = make('div', 'orv-slide-bar', el);
            place(this.bar, { x: a.x, y: a.y + a.h, w: a.w, h: o.h - a.y - a.h });
            this.bar.hidden = !s.bar;
            this.said = make('span', 'orv-hidden-text', el);
            this.buttons = BAR_BUTTONS.map(([label, left, kind]) => {
                const b = make('button', 'orv-slide-button', this.bar);
                b.type = 'button';
                b.setAttribute('aria-label', label);
                b.style.left = left + 'px';
                b.addEventListener('click', (e) => {
                    e.stopPropagation();
                    this.command(kind, true);
                });
                return b;
            });
            // With its bar hidden, a show that moves by itself still has a
            // button to pause it, seen only when the keyboard is on it.
            if (!s.bar) {
                this.pause = make('button', 'orv-slide-pause', el);
                this.pause.type = 'button';
                this.pause.addEventListener('click', (e) => {
                    e.stopPropagation();
                    this.command('Toggle', true);
                });
            }
            el.orvSlides = this;
            this.buttonStates(0);
            bindEvents(layer, el, o);
            this.startTimer(FIRST_SLIDE_MS);
        }

        // Clipped to the area or the bar: the painted show offset so that
        // its part under the box is the part shown.
        piece(i, box) {
            const d = make('div', 'orv-slide');
            const img = picture(this.s.slides[i], this.o.w, this.o.h, '');
            img.style.left = -box.x + 'px';
            img.style.top = -box.y + 'px';
            d.appendChild(img);
            return d;
        }

        buttonStates(shown) {
            const last = this.count - 1;
            const on = [this.count > 0, shown !== 0, shown !== 0, shown !== last, shown !== last];
            this.buttons.forEach((b, i) => {
                b.disabled = !on[i];
            });
            this.showPlaying();
        }

        stopTimer() {
            clearInterval(this.timer);
            this.timer = null;
        }

        startTimer(ms) {
            this.stopTimer();
            this.timer = setInterval(() => {
                if (!this.el.isConnected) this.stopTimer();
                else if (this.play) this.showPicture();
            }, Math.max(ms, 1));
        }

        finishTransition() {
            const running = this.running;
            this.running = null;
            if (running) for (const an of running) an.finish();
        }

        showPicture() {
            this.stopTimer();
            this.finishTransition();
            const count = this.count, a = this.s.area;
            this.index = ((this.index % count) + count) % count;
            const i = this.index, slide = this.s.slides[i];
            const before = Array.from(this.area.children);
            const next = this.piece(i, a);
            next.setAttribute('data-slide', String(i + 1));
            this.area.appendChild(next);
            for (const x of this.bar.querySelectorAll('.orv-slide')) x.remove();
            this.bar.insertBefore(this.piece(i, { x: a.x, y: a.y + a.h }), this.bar.firstChild);
            this.said.textContent = `${i + 1}/${count} ${slide.name}`;
            this.index = i + 1;
            if (this.index >= count && !this.s.loop) this.play = false;
            this.buttonStates(i);
            const ms = this.s.transitionMs > 0 && next.animate ? motionMs(this.s.transitionMs) : 0;
            const running = [];
            // The timer starts again when this transition ends, unless
            // another has taken its place.
            const done = () => {
                for (const x of before) x.remove();
                if (this.running !== running) return;
                this.running = null;
                if (this.el.isConnected) this.startTimer(this.s.interval);
            };
            this.running = running;
            if (!ms) return done();
            const timing = { duration: ms, easing: 'linear' };
            running.push(next.animate(SLIDE_MOTIONS[slide.transition] || SLIDE_MOTIONS.fade, timing));
            const out = PUSHED_OUT[slide.transition];
            if (out) {
                for (const x of before)
                    running.push(x.animate([{ transform: 'none' }, { transform: out }], timing));
            }
            running[0].finished.then(done, done);
        }

        command(kind, byUser) {
            if (byUser) this.said.setAttribute('aria-live', 'polite');
            const moves = {
                'Back/First': () => { this.index = this.count; },
                Prev: () => { this.index = Math.max(this.index - 2, 0); },
                Next: () => {},
                'Step/Last': () => { this.index = this.count - 1; },
            };
            if (moves[kind]) {
                moves[kind]();
                this.showPicture();
                return;
            }
            if (kind === 'Toggle') this.play = !this.play;
            else this.play = kind === 'Play';
            this.showPlaying();
        }

        showPlaying() {
            this.buttons[0].setAttribute('aria-pressed', String(this.play));
            if (this.pause)
                this.pause.textContent = this.play ? 'Pause slide show' : 'Play slide show';
        }
    }

    // The HTML element an object of each role becomes.
    const BUILDERS = {
        input: (layer, o) => textField(o, 'text'),
        password: (layer, o) => textField(o, 'password'),
        memo: (layer, o) => {
            const el = make('textarea', 'orv-obj orv-control');
            el.value = o.text || '';
            return el;
        },
        list: (layer, o) => selectControl(layer, o, true),
        listview: (layer, o) => selectControl(layer, o, true),
        combo: (layer, o) => selectControl(layer, o, false),
        tree: (layer, o) => treeControl(layer, o),
        check: (layer, o) => checkControl(layer, o, 'checkbox'),
        radio: (layer, o) => checkControl(layer, o, 'radio'),
        video: (layer, o) => mediaControl(o, 'video'),
        audio: (layer, o) => mediaControl(o, 'audio'),
        frame: (layer, o) => {
            const el = make('iframe', 'orv-obj');
            const shown = o.src &&
                allowed(schemePattern.test(o.src) ? o.src : fileUrl(o.src), frameSchemes);
            if (shown) el.src = shown;
            el.title = o.name || '';
            return el;
        },
    };

    function textField(o, type) {
        const el = make('input', 'orv-obj orv-control');
        el.type = type;
        el.value = o.text || '';
        return el;
    }

    // A user name field above a masked password field.
    function userPassword(o) {
        const el = make('div', 'orv-obj orv-pair');
        const user = make('input', '', el), pass = make('input', '', el);
        user.type = 'text';
        pass.type = 'password';
        const prefix = o.name ? o.name + ': ' : '';
        user.setAttribute('aria-label', prefix + 'user name');
        pass.setAttribute('aria-label', prefix + 'password');
        el.orvPair = [user, pass];
        return el;
    }

    // Radio buttons exclude each other within the group the publisher
    // names (those with one parent); each page shown has groups of its own.
    function checkControl(layer, o, type) {
        const el = make('label', 'orv-obj orv-check');
        const box = make('input', '', el);
        box.type = type;
        if (type === 'radio') box.name = `orv-${layer.uid}-${o.group}`;
        box.checked = Boolean(o.checked);
        make('span', '', el).textContent = o.text || o.name || '';
        box.addEventListener('change', () => {
            if (box.checked) runEvent((events(o).select || [])[0], layer);
        });
        el.orvControl = box;
        return el;
    }

    // A media player plays in the page when the browser plays its file;
    // otherwise it is a link that opens the file.
    function mediaControl(o, tag) {
        if (o.src && o.plays) {
            const el = make(tag, 'orv-obj');
            el.controls = true;
            el.src = fileUrl(o.src);
            el.preload = 'metadata';
            return el;
        }
        const el = make('a', 'orv-obj');
        if (o.src) el.href = fileUrl(o.src);
        el.target = '_blank';
        el.rel = 'noopener';
        el.setAttribute('data-direct', '1');
        addLooks(el, o);
        return el;
    }

    // Drawn in the picture: only its name for a screen reader, and the
    // pictures that actions may show in its place.
    function drawnObject(layer, o) {
        const el = make('div', 'orv-obj');
        if (o.role === 'image' && o.name) {
            el.setAttribute('role', 'img');
            el.setAttribute('aria-label', o.name);
        } else if (o.role === 'text' && (o.text || o.name)) {
            make('span', 'orv-hidden-text', el).textContent = o.text || o.name;
        }
        el.style.pointerEvents = hasActions(o) ? 'auto' : 'none';
        addLooks(el, o);
        bindEvents(layer, el, o);
        return el;
    }

    function buildObject(layer, o) {
        if (o.slideShow && o.slideShow.slides.length) return new SlideShow(layer, o).el;
        let el;
        if (o.kind === 'UserPassword') el = userPassword(o);
        else if (BUILDERS[o.role]) el = BUILDERS[o.role](layer, o);
        else if (o.role === 'button' || o.role === 'link' || (hasActions(o) && o.tab !== false))
            return pressable(layer, o);
        else return drawnObject(layer, o);
        if (isControl(el)) styleControl(el, o);
        const ctl = el.orvControl || el;
        if (o.tab === false) ctl.tabIndex = -1;
        if (o.name && !el.orvPair && el.tagName !== 'IFRAME') ctl.setAttribute('aria-label', o.name);
        setEnabled(el, o.enabled !== false);
        return el;
    }

    // ---- the page's menu bar
    // The page fills the window as the player's client area does, so the
    // menu bar, which the player shows above that area, lies over the page
    // and shows only while the keyboard is in it: F10 or Alt brings it up,
    // Tab past the page's last object reaches it, Escape leaves it (in a
    // submenu, Escape closes only that submenu).

    function spoken(caption) {
        return String(caption).replace(/&(&?)/g, '$1');
    }
    function menuItem(layer, list, item, role, bar) {
        const b = make('button', 'orv-menuitem', list);
        b.type = 'button';
        b.setAttribute('role', 'menuitem');
        b.textContent = spoken(item.caption);
        b.disabled = item.enabled === false;
        const sub = item.items && item.items.length ?
            menuList(layer, item.items, 'menu', bar || list) : null;
        if (sub) {
            b.setAttribute('aria-haspopup', 'menu');
            b.setAttribute('aria-expanded', 'false');
            sub.orvOpener = b;
            list.appendChild(sub);
        }
        b.addEventListener('click', () => {
            if (!sub) {
                leaveMenu(bar || list);
                runEvent(item.actions, layer);
                return;
            }
            const open = sub.hidden;
            closeMenus(list);
            sub.hidden = !open;
            if (role === 'menubar') sub.style.left = b.offsetLeft + 'px';
            b.setAttribute('aria-expanded', String(open));
            const first = sub.querySelector('button:not([disabled])');
            if (open && first) first.focus();
        });
    }
    function menuList(layer, items, role, bar) {
        const list = make('div', role === 'menubar' ? 'orv-menubar' : 'orv-menu');
        list.setAttribute('role', role);
        if (role === 'menubar') list.setAttribute('aria-label', 'Menu');
        else list.hidden = true;
        for (const item of items) {
            if (item.caption === '-')
                make('div', 'orv-menu-separator', list).setAttribute('role', 'separator');
            else menuItem(layer, list, item, role, bar);
        }
        list.addEventListener('keydown', (e) => {
            const own = Array.from(list.children).filter((c) => c.tagName === 'BUTTON' && !c.disabled);
            const at = own.indexOf(document.activeElement);
            const keys = role === 'menu' ? { ArrowDown: 1, ArrowUp: -1 } : { ArrowRight: 1, ArrowLeft: -1 };
            const step = keys[e.key];
            if (step && at >= 0) {
                own[(at + step + own.length) % own.length].focus();
            } else if (e.key === 'Escape' && role === 'menu') {
                list.hidden = true;
                list.orvOpener.setAttribute('aria-expanded', 'false');
                list.orvOpener.focus();
            } else if (e.key === 'Escape') {
                leaveMenu(list);
            } else return;
            e.preventDefault();
            e.stopPropagation();
        });
        return list;
    }
    function closeMenus(root) {
        for (const m of root.querySelectorAll('.orv-menu')) m.hidden = true;
        for (const b of root.querySelectorAll('[aria-expanded]')) b.setAttribute('aria-expanded', 'false');
    }
    function leaveMenu(bar) {
        closeMenus(bar);
        bar.classList.remove('orv-open');
        if (bar.contains(document.activeElement)) document.activeElement.blur();
    }
    function buildMenu(layer) {
        const items = layer.page.menu || [];
        if (!items.length) return;
        layer.menuBar = menuList(layer, items, 'menubar', null);
        layer.el.after(layer.menuBar);
    }

    // ---- running event lists
    // Page switches, closing a page and the exit take effect when the list
    // that asked for them has run to its end, as in the player, where they
    // come through the window's timers once the event has been handled: the
    // rest of the list still acts on the old page. The last switch asked
    // for wins.

    async function runEvent(list, layer) {
        if (!list || !list.length) return;
        const run = { switchTo: null, close: false, exit: false };
        const running = runList(list, layer, run);
        layer.running.add(running);
        try {
            await running;
        } finally {
            layer.running.delete(running);
        }
        if (run.exit) exitMenu();
        else if (run.close) closeLayer(layer);
        else if (run.switchTo !== null) switchPage(layer, run.switchTo, false);
    }

    // Runs a list in order. An action that fails is logged and the list
    // goes on: a page never stops working because of one action.
    async function runList(list, layer, run) {
        for (const a of list || []) {
            try {
                await runAction(a, layer, run);
            } catch (e) {
                console.error('Orvexa: ' + (a && a.kind) + ' failed:', e);
            }
        }
    }

    // Once every list running on the layer has ended.
    function whenIdle(layer) {
        return Promise.allSettled(Array.from(layer.running));
    }

    // ---- page switching and sub pages

    function go(layer, run, index) {
        if (pageAt(index) && !exitStarted && layer !== windowless) run.switchTo = index;
    }

    function switchPage(layer, index, fromHistory) {
        if (exitStarted || layer.closed || layer.closing || !pageAt(index)) return;
        build(layer, index);
        if (layer === main && !fromHistory && (!history.state || history.state.orvexaPage !== index))
            history.pushState({ orvexaPage: index }, '', '#page=' + index);
    }

    const FOCUSABLE = 'button:not([disabled]), a[href], input:not([disabled]), ' +
        'select:not([disabled]), textarea:not([disabled]), iframe, [tabindex="0"]';
    // Tab and Shift+Tab go round the keyboard's places inside containers.
    function cycleFocus(backwards, containers) {
        const own = containers.flatMap((c) => Array.from(c.querySelectorAll(FOCUSABLE)))
            .filter((x) => x.getClientRects().length > 0);
        if (!own.length) return;
        const at = own.indexOf(document.activeElement);
        const step = backwards ? own.length - 1 : 1;
        own[at < 0 ? (backwards ? own.length - 1 : 0) : (at + step) % own.length].focus();
    }

    // The keyboard stays in the topmost modal page (the message box keeps
    // it itself).
    function holdKeyboardInModalPages() {
        document.addEventListener('keydown', (e) => {
            const top = topLayer();
            if (e.key !== 'Tab' || !top || top.mode < Mode.MODAL || top.closing ||
                document.querySelector('.orv-dialog-back'))
                return;
            e.preventDefault();
            cycleFocus(e.shiftKey, [top.el, top.menuBar].filter(Boolean));
        });
    }

    // Everything below the topmost modal page is inert, menu bars included.
    function refreshInert() {
        let top = null;
        for (const l of layers) if (l.mode >= Mode.MODAL) top = l;
        let below = Boolean(top);
        for (const l of [main].concat(layers)) {
            if (l === top) below = false;
            l.el.inert = below;
            if (l.menuBar) l.menuBar.inert = below;
        }
    }

    // A sub page that closes on input: a click on it, after the clicked
    // object has done its part, or any key pressed and released while it
    // is the topmost page (a key already down when it opened does not count).
    function closeOnInput(layer) {
        let pressed = false;
        const down = () => {
            pressed = topLayer() === layer;
        };
        const up = () => {
            if (pressed && topLayer() === layer && !document.querySelector('.orv-dialog-back'))
                closeLayer(layer);
        };
        document.addEventListener('keydown', down, true);
        document.addEventListener('keyup', up, true);
        layer.cleanup.push(() => {
            document.removeEventListener('keydown', down, true);
            document.removeEventListener('keyup', up, true);
        });
        layer.el.addEventListener('click', () => {
            whenIdle(layer).then(() => closeLayer(layer));
        });
    }

    function openSub(index, mode, closeInput, closeAfter) {
        const page = pageAt(index);
        if (!page || exitStarted) return Promise.resolve(false);
        const layer = new Layer(mode);
        layer.opener = document.activeElement;
        build(layer, index);
        layer.el.style.left = Math.max(0, Math.floor((main.frame.w - page.w) / 2)) + 'px';
        layer.el.style.top = Math.max(0, Math.floor((main.frame.h - page.h) / 2)) + 'px';
        layer.el.style.opacity = motionMs(page.fadeIn) > 0 ? 0 : 1;
        stage.appendChild(layer.el);
        buildMenu(layer);
        if (layer.menuBar) {
            layer.menuBar.style.left = layer.el.style.left;
            layer.menuBar.style.top = layer.el.style.top;
            layer.menuBar.style.position = 'absolute';
        }
        layers.push(layer);
        refreshInert();
        if (mode >= Mode.MODAL) {
            const first = layer.el.querySelector(
                'button:not([disabled]), a[href], input, select, textarea, [tabindex="0"]');
            if (first) first.focus({ focusVisible: false });
        }
        // A login page waits for its answer, whatever the action asked.
        if (mode !== Mode.LOGIN && closeInput) closeOnInput(layer);
        if (mode !== Mode.LOGIN && closeAfter > 100) setTimeout(() => closeLayer(layer), closeAfter);
        runEvent(page.onShow, layer);
        fade(layer.el, page.fadeIn, 1);
        return layer.done;
    }

    async function closeLayer(layer) {
        if (layer === main) return exitMenu();
        if (layer.closing || layer === windowless) return;
        layer.closing = true;
        for (const undo of layer.cleanup) undo();
        await fade(layer.el, layer.page.fadeOut, 0);
        await runEvent(layer.page.onClose, layer);
        layer.el.remove();
        if (layer.menuBar) layer.menuBar.remove();
        layers = layers.filter((l) => l !== layer);
        refreshInert();
        // The keyboard goes back to where it was when a modal page opened.
        const back = layer.opener;
        const usable = back && back.isConnected && back !== document.body && !back.closest('[inert]');
        if (layer.mode >= Mode.MODAL && usable) back.focus();
        if (layer.mode === Mode.LOGIN && layer.loginPassed) rememberLogin(layer.index);
        layer.resolve(layer.mode === Mode.LOGIN && layer.loginPassed);
    }

    // Exit: the main page fades and closes, the project's exit page is
    // shown if it has one, then the closing screen.
    async function exitMenu() {
        if (exitStarted || !main || main.closed) return;
        exitStarted = true;
        for (const sound of channels) if (sound) sound.pause();
        if (main.menuBar) main.menuBar.remove();
        for (const l of layers.slice().reverse()) {
            l.closing = true;
            for (const undo of l.cleanup) undo();
            l.el.remove();
            if (l.menuBar) l.menuBar.remove();
            l.resolve(false);
        }
        layers = [];
        await fade(main.el, main.page.fadeOut, 0);
        await runEvent(main.page.onClose, main);
        main.el.remove();
        // The exit list and the exit page may open pages of their own.
        exitStarted = false;
        main.closed = true;
        await runEvent(project.onExit, windowless);
        if (pageAt(project.exitPage)) await openSub(project.exitPage, Mode.MODAL, true, 10000);
        exitStarted = true;
        stage.textContent = '';
        const note = make('div', 'orv-closing', stage);
        note.setAttribute('role', 'status');
        note.textContent = project.closing || '';
        Orvexa.closed = true;
    }

    // ---- logins
    // A page that the menu shows only after a login asks for that login
    // when it is opened by its address; a login passed once is not asked
    // again in the same browser tab.

    function loginKey(index) {
        return 'orvexa-login-' + index;
    }
    function rememberLogin(index) {
        try {
            sessionStorage.setItem(loginKey(index), '1');
        } catch {
            // storage refused (a private window): the login is asked again
        }
    }
    function loginRemembered(index) {
        try {
            return sessionStorage.getItem(loginKey(index)) === '1';
        } catch {
            return false;
        }
    }
    // Shows a page in the main window, asking for its login first when it
    // is behind one; false when the login was not passed.
    async function mayShow(index) {
        const login = pageAt(index).behindLogin;
        if (!pageAt(login) || loginRemembered(login)) return true;
        return openSub(login, Mode.LOGIN, false, 0);
    }

    // ---- the message box

    let dialogCount = 0;
    const ICONS = new Map([[MessageOption.WARNING, '\u26a0'], [MessageOption.INFORMATION, '\u2139'],
                           [MessageOption.ERROR, '\u26d4'], [MessageOption.YES_NO, '?'],
                           [MessageOption.YES_NO_CANCEL, '?']]);
    const BUTTONS = new Map([[MessageOption.YES_NO, ['Yes', 'No']],
                             [MessageOption.YES_NO_CANCEL, ['Yes', 'No', 'Cancel']]]);
    // The answer Escape gives: none where the box has no Cancel or OK.
    const ESCAPE_ANSWER = new Map([[MessageOption.YES_NO, null],
                                   [MessageOption.YES_NO_CANCEL, 'Cancel']]);

    function dialogBox(text, caption, option) {
        const back = make('div', 'orv-dialog-back', document.body);
        const box = make('div', 'orv-dialog', back);
        const id = 'orv-dialog-' + ++dialogCount;
        box.setAttribute('role', 'alertdialog');
        box.setAttribute('aria-modal', 'true');
        box.setAttribute('aria-labelledby', id + 'c');
        box.setAttribute('aria-describedby', id + 't');
        const cap = make('div', 'orv-dialog-caption', box);
        cap.id = id + 'c';
        cap.textContent = caption;
        const body = make('div', 'orv-dialog-text', box);
        if (ICONS.has(option)) {
            const icon = make('span', 'orv-dialog-icon', body);
            icon.setAttribute('aria-hidden', 'true');
            icon.textContent = ICONS.get(option);
        }
        const t = make('span', '', body);
        t.id = id + 't';
        t.textContent = text;
        return { back, row: make('div', 'orv-dialog-buttons', box) };
    }

    // A modal message box; resolves with the caption of the button chosen.
    // The keyboard stays in it: Tab goes round its buttons, and a click
    // beside them leaves the focus where it was.
    function messageBox(text, caption, option) {
        const buttons = BUTTONS.get(option) || ['OK'];
        const escape = ESCAPE_ANSWER.has(option) ? ESCAPE_ANSWER.get(option) : 'OK';
        const { back, row } = dialogBox(text, caption, option);
        const before = document.activeElement;
        stage.inert = true;
        return new Promise((resolve) => {
            const keys = (e) => {
                if (Array.from(document.querySelectorAll('.orv-dialog-back')).pop() !== back) return;
                if (e.key === 'Escape' && escape) answer(escape);
                else if (e.key === 'Tab') cycleFocus(e.shiftKey, [row]);
                else return;
                e.preventDefault();
                e.stopPropagation();
            };
            function answer(a) {
                document.removeEventListener('keydown', keys, true);
                back.remove();
                if (!document.querySelector('.orv-dialog-back')) stage.inert = false;
                if (before && before.isConnected) before.focus({ focusVisible: false });
                resolve(a);
            }
            for (const b of buttons) {
                const btn = make('button', '', row);
                btn.type = 'button';
                btn.textContent = b;
                btn.addEventListener('click', () => answer(b));
            }
            back.addEventListener('mousedown', (e) => {
                if (e.target.tagName !== 'BUTTON') e.preventDefault();
            });
            document.addEventListener('keydown', keys, true);
            row.firstChild.focus();
        });
    }

    // ---- actions

    function target(layer, a) {
        return (a && a.target && layer.objects.get(a.target)) || null;
    }

    // A login check's message, with the information icon, when it has one.
    function say(text, caption) {
        return text ? messageBox(text, caption || '', MessageOption.INFORMATION) : Promise.resolve();
    }

    // SHA-256 of salt + text (UTF-8) as lower-case hex, as the publisher
    // writes the accepted lines. The browser offers it from file: and
    // https: addresses; elsewhere nothing passes.
    async function hashed(salt, text) {
        if (!window.crypto || !crypto.subtle) {
            console.error('Orvexa: this browser cannot check the login here (no crypto.subtle)');
            return null;
        }
        const bytes = new TextEncoder().encode(String(salt || '') + text);
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    }

    // One object's login check: 0 passed, 1 stay on the page, 2 failed.
    async function checkOne(layer, t) {
        const o = t.def, login = o.login;
        let entry = null;
        if (o.kind === 'UserPassword') entry = t.el.orvPair[0].value + ',' + t.el.orvPair[1].value;
        else if (login.hashes && t.el.tagName === 'INPUT') entry = t.el.value;
        if (login.hashes && entry !== null) {
            // The list holds the hashes of its non-empty lines only, so
            // an empty entry never passes, as in the player.
            if (entry !== '' && login.hashes.includes(await hashed(login.salt, entry))) return 0;
            const n = (layer.failures.get(o.id) || 0) + 1;
            layer.failures.set(o.id, n);
            if (login.retry > 0 && n > login.retry) {
                await say(login.failedMessage, login.failedCaption);
                return 2;
            }
            await say(login.retryMessage, login.retryCaption);
            return 1;
        }
        if (login.needCheck && t.control && !t.control.checked) {
            await say(login.needCheckMessage, login.needCheckCaption);
            return 1;
        }
        return 0;
    }

    // The login checks over a list of objects, in page order.
    async function validate(layer, list) {
        for (const t of list) {
            if (!t.def.login) continue;
            const r = await checkOne(layer, t);
            if (r !== 0) return r;
        }
        return 0;
    }
    function objectsBelow(layer, t) {
        const prefix = t.def.path + ' - ';
        return Array.from(layer.objects.values()).filter((x) => String(x.def.path).startsWith(prefix));
    }

    // Whether an object or one of its items is selected; undefined when
    // the browser cannot tell (the action then does nothing).
    function condition(a, layer) {
        if (typeof a.result === 'boolean') return a.result;
        if (a.number !== Condition.SELECTED && a.number !== Condition.NOT_SELECTED) return undefined;
        const t = target(layer, a);
        if (!t) return undefined;
        const ctl = t.control || t.el, idx = Number(a.p2);
        let r;
        if (ctl.type === 'checkbox' || ctl.type === 'radio') {
            r = ctl.checked;
        } else if (ctl.tagName === 'SELECT') {
            const valid = String(a.p2).trim() !== '' && Number.isInteger(idx) && idx >= 0 &&
                idx < ctl.options.length;
            if (!valid) return undefined;
            r = ctl.multiple ? ctl.options[idx].selected : ctl.selectedIndex === idx;
        } else return undefined;
        return a.number === Condition.NOT_SELECTED ? !r : r;
    }

    function setText(t, text) {
        const el = t.el;
        if (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA') el.value = text;
        else if (t.control) el.querySelector('span').textContent = text;
        else {
            const hidden = el.querySelector('.orv-hidden-text');
            if (hidden) hidden.textContent = text;
        }
    }

    const MEDIA_COMMANDS = {
        Play: (m) => m.play().catch(() => {}),
        Pause: (m) => m.pause(),
        Stop: (m) => {
            m.pause();
            m.currentTime = 0;
        },
        Prev: () => {},
        Next: () => {},
        'Back/First': (m) => {
            m.currentTime = 0;
        },
        'Step/Last': (m) => {
            if (Number.isFinite(m.duration)) m.currentTime = m.duration;
        },
    };
    function media(a, layer) {
        const t = target(layer, a);
        if (!t) return;
        if (t.el.orvSlides) t.el.orvSlides.command(a.kind, false);
        else if (t.el.play) MEDIA_COMMANDS[a.kind](t.el);
    }

    const SOUND_CHANNEL = new Map([['[DefaultPlayer3]', 2], ['[DefaultPlayer2]', 1]]);
    const STOP_CHANNEL = new Map([['[DefaultPlayer1]', 0], ['[DefaultPlayer2]', 1],
                                  ['[DefaultPlayer3]', 2]]);

    function openFile(a) {
        if (a.href) follow(fileUrl(a.href), a.download === true);
    }

    function pickItem(a, layer) {
        const t = target(layer, a);
        if (!t) return;
        const on = a.kind === 'SelectObjectOrItem';
        const ctl = t.control || t.el;
        if (ctl.type === 'checkbox' || ctl.type === 'radio') {
            ctl.checked = on;
        } else if (ctl.tagName === 'SELECT') {
            const inRange = a.number >= 0 && a.number < ctl.options.length;
            if (!on) ctl.selectedIndex = -1;
            else if (!ctl.multiple) ctl.selectedIndex = inRange ? a.number : -1;
            else if (inRange) ctl.options[a.number].selected = true;
        }
    }

    async function doSelectActions(a, layer, run) {
        const t = target(layer, a);
        if (!t) return;
        const lists = events(t.def).select || [];
        const ctl = t.control || t.el;
        if (ctl.type === 'checkbox' || ctl.type === 'radio') {
            if (ctl.checked) await runList(lists[0], layer, run);
        } else if (ctl.tagName === 'SELECT') {
            for (let i = 0; i < ctl.options.length; ++i)
                if (ctl.options[i].selected) await runList(lists[i], layer, run);
        } else if (t.el.orvNodes) {
            const k = selectedNode(t.el.orvNodes);
            if (k >= 0) await runList(lists[k], layer, run);
        }
    }

    // The login page checks what was typed; passed, it closes with its
    // result, or, shown as the main page, goes on to the page it protects.
    async function submitLoginPage(a, layer, run) {
        const r = await validate(layer, Array.from(layer.objects.values()));
        if (r === 0) layer.loginPassed = true;
        if (r === 0 && layer === main && pageAt(layer.page.protects)) {
            rememberLogin(layer.index);
            run.switchTo = layer.page.protects;
        } else if (r !== 1) {
            run.close = true;
        }
    }

    // One handler per action kind: (action, layer, run). A kind with no
    // handler does nothing in a browser.
    const ACTIONS = {
        GoToPage: (a, layer, run) => go(layer, run, a.page),
        NextPage: (a, layer, run) => go(layer, run, layer.index + 1),
        PreviousPage: (a, layer, run) => go(layer, run, layer.index - 1),
        FirstPage: (a, layer, run) => {
            if (layer.index > 0) go(layer, run, 0);
        },
        LastPage: (a, layer, run) => {
            const last = project.pages.length - 1;
            if (layer.index !== last) go(layer, run, last);
        },
        ShowSubPage: (a) => {
            openSub(a.page, Mode.SUB, a.flag, a.number);
        },
        ShowSubPageModal: (a) => openSub(a.page, Mode.MODAL, a.flag, a.number),
        ShowLoginPage: async (a, layer, run) => {
            if (!pageAt(a.page)) return;
            const passed = await openSub(a.page, Mode.LOGIN, false, 0);
            await runList(passed ? a.then : a.else, layer, run);
        },
        ClosePage: (a, layer, run) => {
            run.close = true;
        },
        // In a modal page Exit closes that page; elsewhere it ends the menu.
        Exit: (a, layer, run) => {
            if (layer.mode >= Mode.MODAL) run.close = true;
            else run.exit = true;
        },
        VisitWebsite: (a) => {
            const site = a.href && allowed(a.href, linkSchemes);
            if (site) follow(site, false);
            else if (a.href) console.info('Orvexa: not an address the page opens: ' + a.href);
        },
        SendEmail: (a) => {
            if (!a.href) return;
            const mail = make('a', '', document.body);
            mail.href = a.href;
            mail.click();
            mail.remove();
        },
        OpenRunFile: openFile,
        PrintDocument: openFile,
        Browse: openFile,
        ShowImage: openFile,
        LaunchMedia: openFile,
        PlaySound: (a) => {
            if (!a.href) return;
            const ch = SOUND_CHANNEL.get(a.p2) || 0;
            if (channels[ch]) channels[ch].pause();
            const sound = (channels[ch] = new Audio(fileUrl(a.href)));
            sound.loop = Boolean(a.flag);
            sound.play().catch((e) => console.info('Orvexa: sound not played: ' + e.message));
        },
        StopSound: (a) => {
            const ch = STOP_CHANNEL.get(a.p2);
            if (ch !== undefined && channels[ch]) channels[ch].pause();
        },
        ShowMessage: async (a, layer, run) => {
            const answer = await messageBox(a.p1 || '', a.p2 || '', a.number);
            if (answer === 'Yes') await runList(a.then, layer, run);
            else if (answer === 'No') await runList(a.else, layer, run);
        },
        IfThenElse: async (a, layer, run) => {
            const c = condition(a, layer);
            if (c === true) await runList(a.then, layer, run);
            else if (c === false) await runList(a.else, layer, run);
        },
        ObjectShowText: (a, layer) => {
            const t = target(layer, a);
            if (!t) return;
            if (a.look) showLook(t, a.look);
            setText(t, a.p1 || '');
        },
        ObjectShowImage: (a, layer) => {
            const t = target(layer, a);
            if (t && a.look) showLook(t, a.look);
        },
        ObjectLoadFile: (a, layer) => {
            const t = target(layer, a);
            if (!t || !a.href) return;
            if (t.el.tagName === 'VIDEO' || t.el.tagName === 'AUDIO') {
                t.el.src = fileUrl(a.href);
                t.el.play().catch(() => {});
            } else if (t.el.tagName === 'IFRAME') {
                t.el.src = fileUrl(a.href);
            }
        },
        SetObjectVisible: (a, layer) => {
            const t = target(layer, a);
            if (t) t.el.hidden = !a.flag;
        },
        SetObjectEnable: (a, layer) => {
            const t = target(layer, a);
            if (t) setEnabled(t.el, Boolean(a.flag));
        },
        SetObjectBackColor: (a, layer) => {
            const t = target(layer, a);
            if (!t) return;
            if (a.look) showLook(t, a.look);
            const css = isControl(t.el) && cssColor(a.number);
            if (css) t.el.style.backgroundColor = css;
        },
        // The object as it looks faded over what is behind it, drawn by
        // the publisher; a control fades itself.
        SetObjectAlpha: (a, layer) => {
            const t = target(layer, a);
            if (!t) return;
            if (a.look) {
                showLook(t, a.look);
                return;
            }
            t.el.style.transition = `opacity ${motionMs(300)}ms linear`;
            t.el.style.opacity = Math.max(0, Math.min(100, a.number)) / 100;
        },
        Play: media,
        Pause: media,
        Stop: media,
        Prev: media,
        Next: media,
        'Back/First': media,
        'Step/Last': media,
        DoSelectActions: doSelectActions,
        SubmitLoginPage: submitLoginPage,
        SubmitLogin: async (a, layer, run) => {
            const t = target(layer, a);
            if (!t) return;
            const s = await validate(layer, objectsBelow(layer, t));
            if (s === 0) await runList(a.then, layer, run);
            else if (s === 2) await runList(a.else, layer, run);
        },
        SelectObjectOrItem: pickItem,
        UnselectObjectOrItem: pickItem,
    };

    async function runAction(a, layer, run) {
        if (a.skip) {
            console.info('Orvexa: ' + a.kind + ' does nothing here: ' + a.skip);
            return;
        }
        const handler = Object.hasOwn(ACTIONS, a.kind) ? ACTIONS[a.kind] : null;
        if (handler) await handler(a, layer, run);
    }

    // ---- start

    function hashPage() {
        const m = /^#page=(\d+)$/.exec(location.hash);
        return m && pageAt(Number(m[1])) ? Number(m[1]) : null;
    }

    // F10, or Alt pressed and let go on its own (Alt with another key is
    // the browser's), brings up the menu bar of the topmost page.
    function listenForMenuKeys() {
        let altAlone = false;
        function menuKey(e) {
            const top = topLayer();
            const bar = top.menuBar || (top.mode < Mode.MODAL ? main.menuBar : null);
            if (!bar || exitStarted || bar.inert) return;
            e.preventDefault();
            bar.classList.add('orv-open');
            const first = bar.querySelector('button:not([disabled])');
            if (first) first.focus();
        }
        document.addEventListener('keydown', (e) => {
            altAlone = e.key === 'Alt' && !e.repeat;
            if (e.key === 'F10') menuKey(e);
        });
        document.addEventListener('keyup', (e) => {
            if (e.key === 'Alt' && altAlone) menuKey(e);
            altAlone = false;
        });
    }

    // Back and forward go to the pages of the main window's history, each
    // behind its login as when opened by its address.
    function listenForHistory() {
        window.addEventListener('popstate', async (e) => {
            let i = e.state && Number.isInteger(e.state.orvexaPage) ? e.state.orvexaPage : hashPage();
            if (i === null) i = firstPage();
            if (!main || exitStarted || !pageAt(i) || i === main.index) return;
            if (await mayShow(i)) switchPage(main, i, true);
        });
    }

    function firstPage() {
        return pageAt(project.first) ? project.first : 0;
    }

    // Why the page cannot play this description, or '' when it can.
    function problemWith(p) {
        if (!p || typeof p !== 'object')
            return 'This menu cannot be played: its page description (project.js) is missing or ' +
                'damaged. Publish the menu again.';
        if (p.format !== FORMAT)
            return `This menu cannot be played: its page description is of format ${p.format}, ` +
                `and this page plays format ${FORMAT}. Publish the menu again.`;
        if (!Array.isArray(p.pages) || !p.pages.length)
            return 'This menu cannot be played: it has no page.';
        return '';
    }

    async function start() {
        const problem = problemWith(project);
        if (problem) return fail(problem);
        document.documentElement.lang = project.lang;
        const asked = hashPage();
        let first = asked === null ? firstPage() : asked;
        const behind = asked !== null && pageAt(pageAt(asked).behindLogin) &&
            !loginRemembered(pageAt(asked).behindLogin);
        if (behind) first = firstPage();
        main = new Layer(Mode.MAIN);
        build(main, first);
        stage.appendChild(main.el);
        buildMenu(main);
        listenForMenuKeys();
        holdKeyboardInModalPages();
        history.replaceState({ orvexaPage: first }, '', behind ? location.pathname : location.href);
        listenForHistory();
        main.el.style.opacity = motionMs(main.page.fadeIn) > 0 ? 0 : 1;
        // The start list runs first (a splash page shows over the page and
        // closes before the page starts), then the page's own show list.
        await runEvent(project.onStart, windowless);
        runEvent(main.page.onShow, main);
        await fade(main.el, main.page.fadeIn, 1);
        // A page opened by its address that is behind a login: the login
        // first, then the page.
        if (behind && (await mayShow(asked))) switchPage(main, asked, false);
    }

    start();
})();
