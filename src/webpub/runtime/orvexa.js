// Plays a published menu in a browser. The page pictures carry everything
// the player draws; this script lays pressable elements and form controls
// over them at the objects' rectangles and runs the objects' actions.
// It reads window.ORVEXA_PROJECT (written by project.js) and loads nothing
// itself, so the menu works from a file: address.
(function () {
    'use strict';

    var project = window.ORVEXA_PROJECT;
    var stage = document.getElementById('orv-stage');
    var Orvexa = (window.Orvexa = { project: project, page: -1, closed: false });
    var main = null; // the layer of the main page
    var layers = []; // sub pages on top of it, topmost last
    var channels = [null, null, null]; // background sounds
    var exitStarted = false; // no more page switches or sub pages of the menu itself
    var windowless = { mode: 0, objects: {}, failures: {}, index: -1, page: { objects: [] } };

    // ---- small helpers

    function pageAt(i) {
        return typeof i === 'number' && i >= 0 && project.pages[i] ? project.pages[i] : null;
    }
    function make(tag, cls, parent) {
        var e = document.createElement(tag);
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
            .map(function (part) {
                try {
                    part = decodeURIComponent(part);
                } catch (e) {
                    // a lone '%' is part of the name
                }
                return encodeURIComponent(part);
            })
            .join('/');
    }
    function twoX(path) {
        return path.replace(/(\.[a-z0-9]+)$/i, '@2x$1');
    }
    function picture(path, w, h, cls) {
        var img = make('img', cls);
        img.alt = '';
        img.draggable = false;
        img.width = w;
        img.height = h;
        img.src = fileUrl(path);
        img.srcset = fileUrl(path) + ' 1x, ' + fileUrl(twoX(path)) + ' 2x';
        return img;
    }
    function place(el, o) {
        el.style.left = o.x + 'px';
        el.style.top = o.y + 'px';
        el.style.width = o.w + 'px';
        el.style.height = o.h + 'px';
    }
    function extension(path) {
        var m = /\.([a-z0-9]+)$/i.exec(String(path).split(/[?#]/)[0]);
        return m ? m[1].toLowerCase() : '';
    }
    var browserOpens = /^(pdf|html?|txt|png|jpe?g|gif|bmp|svg|webp|mp4|webm|ogg|ogv|mp3|wav|xml)$/;
    var browserPlays = /^(mp4|webm|ogg|ogv|oga|mp3|wav)$/;
    // A stored colour (0x00BBGGRR) as CSS; the system colours at their usual values.
    var systemColors = { 5: '#ffffff', 8: '#000000', 15: '#f0f0f0', 13: '#0078d7', 14: '#ffffff' };
    function cssColor(n) {
        n = n >>> 0;
        if (n >>> 24) return systemColors[n & 0xff] || null;
        return 'rgb(' + (n & 255) + ',' + ((n >> 8) & 255) + ',' + ((n >> 16) & 255) + ')';
    }
    function sleep(ms) {
        return new Promise(function (done) {
            setTimeout(done, ms);
        });
    }
    function fade(el, ms, to) {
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
    var folderUrl = location.href.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
    function allowed(address, schemes) {
        var url;
        try {
            url = new URL(String(address), folderUrl);
        } catch (e) {
            return null;
        }
        if (schemes.indexOf(url.protocol) >= 0) return url.href;
        var own = !/^\s*[a-z][a-z0-9+.-]*:/i.test(address) && url.protocol === location.protocol &&
            url.href.indexOf(folderUrl) === 0;
        return own ? url.href : null;
    }
    var linkSchemes = ['http:', 'https:', 'mailto:'];
    var frameSchemes = ['http:', 'https:'];

    // Opens an address the way a link does: a new tab for web pages and
    // documents, a download for files a browser cannot show.
    function follow(href, asFile) {
        var a = make('a', '', document.body);
        a.href = href;
        a.target = '_blank';
        a.rel = 'noopener';
        if (asFile && !browserOpens.test(extension(href))) a.download = '';
        a.click();
        a.remove();
    }

    // ---- layers: the main page and the sub pages over it

    function Layer(mode) {
        var self = this;
        this.mode = mode; // 0 main, 1 sub page, 2 modal sub page, 3 login page
        this.el = make('div', 'orv-page' + (mode ? ' orv-sub' : ''));
        this.el.setAttribute('data-kind', mode ? 'sub' : 'main');
        this.objects = {};
        this.failures = {};
        this.loginPassed = false;
        this.index = -1;
        this.done = new Promise(function (resolve) {
            self.resolve = resolve;
        });
    }

    function build(layer, index) {
        var page = pageAt(index);
        var el = layer.el;
        layer.index = index;
        layer.page = page;
        layer.objects = {};
        el.textContent = '';
        el.style.width = page.w + 'px';
        el.style.height = page.h + 'px';
        el.setAttribute('role', layer.mode ? 'dialog' : 'main');
        el.setAttribute('aria-label', page.caption || page.name);
        if (layer.mode >= 2) el.setAttribute('aria-modal', 'true');
        var back = picture(page.picture, page.w, page.h, 'orv-picture');
        el.appendChild(back);
        // The page's own click lists run for a click where no object is.
        var pageEvents = page.events || {};
        if (pageEvents.click) back.addEventListener('click', function () { runList(pageEvents.click, layer); });
        if (pageEvents.dblclick) back.addEventListener('dblclick', function () { runList(pageEvents.dblclick, layer); });
        (page.objects || []).forEach(function (o) {
            var e = buildObject(layer, o);
            if (!document.getElementById(o.id)) e.id = o.id;
            place(e, o);
            if (o.visible === false) e.hidden = true;
            el.appendChild(e);
            layer.objects[o.id] = { def: o, el: e, control: e.orvControl || null };
        });
        if (layer === main) {
            document.title = page.caption || page.name || project.title || '';
            Orvexa.page = index;
        }
    }

    function events(o) {
        return o.events || {};
    }
    function hasActions(o) {
        var ev = events(o);
        return ['click', 'dblclick', 'enter', 'leave', 'down', 'up'].some(function (k) {
            return ev[k] && ev[k].length;
        });
    }
    // Look names of an object with their pictures: hover, down, ... and the
    // t1.., i1.. pictures that actions show.
    function lookPaths(o) {
        var out = {};
        Object.keys(o.looks || {}).forEach(function (k) {
            out[k] = o.looks[k];
        });
        [o.texts || {}, o.images || {}].forEach(function (map) {
            Object.keys(map).forEach(function (key) {
                var m = /-([a-z]+[0-9]+)\.[a-z]+$/i.exec(map[key]);
                if (m) out[m[1]] = map[key];
            });
        });
        return out;
    }
    function addLooks(el, o) {
        var paths = lookPaths(o);
        Object.keys(paths).forEach(function (name) {
            var cls = 'orv-look orv-' + (name === 'disabled' ? 'disabled-look' : name);
            var img = picture(paths[name], o.w, o.h, cls);
            img.setAttribute('data-look', name);
            if (name === 'normal') img.classList.add('orv-current');
            el.appendChild(img);
        });
    }
    function showLook(t, name) {
        var imgs = t.el.querySelectorAll('img[data-look]');
        var found = Array.prototype.some.call(imgs, function (img) {
            return img.getAttribute('data-look') === name;
        });
        if (!found) return;
        Array.prototype.forEach.call(imgs, function (img) {
            img.classList.toggle('orv-current', img.getAttribute('data-look') === name);
        });
        // A look an action chose stays under the mouse too: the hover and
        // down pictures show the object as it first was.
        t.el.classList.toggle('orv-changed', name !== 'normal');
    }
    function bindEvents(layer, el, o) {
        var ev = events(o);
        el.addEventListener('click', function (e) {
            if (el.getAttribute('data-direct')) return; // the link itself opens the file
            e.preventDefault();
            if (el.classList.contains('orv-disabled')) return;
            runList(ev.click, layer);
        });
        if (ev.dblclick) el.addEventListener('dblclick', function () { runList(ev.dblclick, layer); });
        if (ev.enter) el.addEventListener('mouseenter', function () { runList(ev.enter, layer); });
        if (ev.leave) el.addEventListener('mouseleave', function () { runList(ev.leave, layer); });
        if (ev.down) el.addEventListener('mousedown', function () { runList(ev.down, layer); });
        if (ev.up) el.addEventListener('mouseup', function () { runList(ev.up, layer); });
    }

    // A windowless object with actions: a transparent button or link over
    // its place in the picture, named as the player names it.
    function pressable(layer, o) {
        var click = events(o).click || [];
        var el;
        if (o.role === 'link') {
            el = make('a', 'orv-obj');
            el.href = '#';
            var only = click.length === 1 ? click[0] : null;
            if (only && !only.skip && only.href && /^(OpenRunFile|PrintDocument)$/.test(only.kind)) {
                el.href = fileUrl(only.href);
                el.target = '_blank';
                el.rel = 'noopener';
                if (!browserOpens.test(extension(only.href))) el.download = '';
                el.setAttribute('data-direct', '1');
            }
            el.addEventListener('keydown', function (e) {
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

    function setEnabled(el, on) {
        var ctl = el.orvControl || el;
        if ('disabled' in ctl && ctl.tagName !== 'A' && ctl.tagName !== 'DIV') ctl.disabled = !on;
        if (el.orvPair) el.orvPair.forEach(function (i) { i.disabled = !on; });
        if (el.tagName === 'A' || el.tagName === 'DIV' || el.tagName === 'UL') {
            el.classList.toggle('orv-disabled', !on);
            if (on) el.removeAttribute('aria-disabled');
            else el.setAttribute('aria-disabled', 'true');
        }
    }

    function isControl(el) {
        return el.classList.contains('orv-control') || el.classList.contains('orv-check') ||
            !!el.orvPair;
    }

    function styleControl(el, o) {
        var f = o.font;
        if (f) {
            el.style.fontFamily = '"' + f.family + '", sans-serif';
            el.style.fontSize = f.px + 'px';
            el.style.color = f.color;
            el.style.fontWeight = f.bold ? 'bold' : 'normal';
            el.style.fontStyle = f.italic ? 'italic' : 'normal';
        }
        if (o.back) el.style.backgroundColor = o.back;
    }

    function selectControl(layer, o, size) {
        var el = make('select', 'orv-obj orv-control');
        if (size) el.size = Math.max(2, (o.items || []).length);
        if (o.role === 'listview') el.multiple = true;
        (o.items || []).forEach(function (text) {
            make('option', '', el).textContent = text;
        });
        el.selectedIndex = size ? -1 : 0;
        el.addEventListener('change', function () {
            var lists = events(o).select || [];
            runList(lists[el.selectedIndex], layer);
        });
        return el;
    }

    function selectedNode(nodes) {
        return nodes.findIndex(function (n) {
            return n.getAttribute('aria-selected') === 'true';
        });
    }

    function treeControl(layer, o) {
        var el = make('ul', 'orv-obj orv-control orv-tree');
        el.setAttribute('role', 'tree');
        el.tabIndex = 0;
        var nodes = (o.items || []).map(function (text, i) {
            var li = make('li', '', el);
            li.setAttribute('role', 'treeitem');
            li.setAttribute('aria-selected', i === 0 ? 'true' : 'false');
            li.textContent = text;
            li.addEventListener('click', function () { choose(i); });
            return li;
        });
        function choose(i) {
            if (el.classList.contains('orv-disabled') || !nodes[i]) return;
            if (nodes[i].getAttribute('aria-selected') === 'true') return;
            nodes.forEach(function (n, k) {
                n.setAttribute('aria-selected', k === i ? 'true' : 'false');
            });
            runList((events(o).select || [])[i], layer);
        }
        el.addEventListener('keydown', function (e) {
            var cur = selectedNode(nodes);
            if (e.key === 'ArrowDown') choose(cur + 1);
            else if (e.key === 'ArrowUp') choose(cur - 1);
            else return;
            e.preventDefault();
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

    var barButtons = [['Slide Show', 2], ['First', 24], ['Previous', 46], ['Next', 68],
                      ['Last', 90]];
    var slideMotions = {
        fade: [{ opacity: 0 }, { opacity: 1 }],
        'wipe-left': [{ clipPath: 'inset(0 100% 0 0)' }, { clipPath: 'inset(0 0 0 0)' }],
        'wipe-right': [{ clipPath: 'inset(0 0 0 100%)' }, { clipPath: 'inset(0 0 0 0)' }],
        'wipe-top': [{ clipPath: 'inset(0 0 100% 0)' }, { clipPath: 'inset(0 0 0 0)' }],
        'wipe-bottom': [{ clipPath: 'inset(100% 0 0 0)' }, { clipPath: 'inset(0 0 0 0)' }],
        'slide-right': [{ transform: 'translateX(100%)' }, { transform: 'none' }],
        'slide-left': [{ transform: 'translateX(-100%)' }, { transform: 'none' }],
        'slide-bottom': [{ transform: 'translateY(100%)' }, { transform: 'none' }],
        'slide-top': [{ transform: 'translateY(-100%)' }, { transform: 'none' }],
        'push-right': [{ transform: 'translateX(100%)' }, { transform: 'none' }],
        'push-left': [{ transform: 'translateX(-100%)' }, { transform: 'none' }],
        'push-bottom': [{ transform: 'translateY(100%)' }, { transform: 'none' }],
        'push-top': [{ transform: 'translateY(-100%)' }, { transform: 'none' }]
    };
    // Where a push moves the old picture.
    var pushedOut = { 'push-right': 'translateX(-100%)', 'push-left': 'translateX(100%)',
                      'push-bottom': 'translateY(-100%)', 'push-top': 'translateY(100%)' };

    function slideShow(layer, o) {
        var s = o.slideShow, slides = s.slides, count = slides.length, a = s.area;
        var el = make('div', 'orv-obj orv-slideshow');
        el.setAttribute('role', 'group');
        el.setAttribute('aria-roledescription', 'slide show');
        if (o.name) el.setAttribute('aria-label', o.name);
        el.style.pointerEvents = hasActions(o) ? 'auto' : 'none';
        var area = make('div', 'orv-slide-area', el);
        place(area, a);
        var bar = make('div', 'orv-slide-bar', el);
        place(bar, { x: a.x, y: a.y + a.h, w: a.w, h: o.h - a.y - a.h });
        bar.hidden = !s.bar;
        var said = make('span', 'orv-hidden-text', el);
        var st = { index: 0, play: s.play !== false, timer: null, running: null, pending: [] };
        var buttons = barButtons.map(function (d, i) {
            var b = make('button', 'orv-slide-button', bar);
            b.type = 'button';
            b.setAttribute('aria-label', d[0]);
            b.style.left = d[1] + 'px';
            b.addEventListener('click', function (e) {
                e.stopPropagation();
                command(['Toggle', 'Back/First', 'Prev', 'Next', 'Step/Last'][i], true);
            });
            return b;
        });
        // Clipped to the area or the bar: the painted show offset so that
        // its part under the box is the part shown.
        function piece(i, box) {
            var d = make('div', 'orv-slide');
            var img = picture(slides[i].picture, o.w, o.h, '');
            img.style.left = -box.x + 'px';
            img.style.top = -box.y + 'px';
            d.appendChild(img);
            return d;
        }
        function buttonStates(shown) {
            var on = [count > 0, shown !== 0, shown !== 0, shown !== count - 1, shown !== count - 1];
            buttons.forEach(function (b, i) { b.disabled = !on[i]; });
            buttons[0].setAttribute('aria-pressed', String(st.play));
        }
        function stopTimer() {
            clearInterval(st.timer);
            st.timer = null;
        }
        function startTimer(ms) {
            stopTimer();
            st.timer = setInterval(function () {
                if (!el.isConnected) return stopTimer();
                if (st.play) showPicture();
            }, Math.max(ms, 1));
        }
        function finishTransition() {
            var running = st.running;
            st.running = null;
            if (running) running.forEach(function (an) { an.finish(); });
        }
        function showPicture() {
            stopTimer();
            finishTransition();
            if (st.index >= count) st.index -= count;
            if (st.index < 0) st.index += count;
            if (st.index >= count || st.index < 0) st.index = 0;
            var i = st.index, slide = slides[i];
            var before = Array.prototype.slice.call(area.children);
            var next = piece(i, a);
            next.setAttribute('data-slide', String(i + 1));
            area.appendChild(next);
            bar.querySelectorAll('.orv-slide').forEach(function (x) { x.remove(); });
            bar.insertBefore(piece(i, { x: a.x, y: a.y + a.h }), bar.firstChild);
            said.textContent = (i + 1) + '/' + count + ' ' + slide.name;
            st.index = i + 1;
            if (st.index >= count && !s.loop) st.play = false;
            buttonStates(i);
            var motion = slideMotions[slide.transition] || slideMotions.fade;
            var ms = s.transitionMs > 0 && next.animate ? s.transitionMs : 0;
            var running = [];
            // The timer starts again when this transition ends, unless
            // another has taken its place.
            var done = function () {
                before.forEach(function (x) { x.remove(); });
                if (st.running !== running) return;
                st.running = null;
                if (el.isConnected) startTimer(s.interval);
            };
            st.running = running;
            if (!ms) return done();
            var timing = { duration: ms, easing: 'linear' };
            running.push(next.animate(motion, timing));
            var out = pushedOut[slide.transition];
            if (out) before.forEach(function (x) {
                running.push(x.animate([{ transform: 'none' }, { transform: out }], timing));
            });
            running[0].finished.then(done, done);
        }
        function command(kind, byUser) {
            if (byUser) said.setAttribute('aria-live', 'polite');
            if (kind === 'Toggle') st.play = !st.play;
            else if (kind === 'Play') st.play = true;
            else if (kind === 'Pause' || kind === 'Stop') st.play = false;
            else {
                if (kind === 'Back/First') st.index = count;
                else if (kind === 'Prev') st.index = Math.max(st.index - 2, 0);
                else if (kind === 'Step/Last') st.index = count - 1;
                return showPicture();
            }
            buttons[0].setAttribute('aria-pressed', String(st.play));
        }
        el.orvSlides = { command: command };
        buttonStates(0);
        bindEvents(layer, el, o);
        startTimer(1000);
        return el;
    }

    function buildObject(layer, o) {
        var el, role = o.role;
        if (o.slideShow && o.slideShow.slides && o.slideShow.slides.length)
            return slideShow(layer, o);
        if (o.kind === 'UserPassword') {
            // A user name field above a masked password field.
            el = make('div', 'orv-obj orv-pair');
            var user = make('input', '', el), pass = make('input', '', el);
            user.type = 'text';
            pass.type = 'password';
            user.setAttribute('aria-label', (o.name ? o.name + ': ' : '') + 'user name');
            pass.setAttribute('aria-label', (o.name ? o.name + ': ' : '') + 'password');
            el.orvPair = [user, pass];
            styleControl(el, o);
        } else if (role === 'input' || role === 'password') {
            el = make('input', 'orv-obj orv-control');
            el.type = role === 'password' ? 'password' : 'text';
            el.value = o.text || '';
        } else if (role === 'memo') {
            el = make('textarea', 'orv-obj orv-control');
            el.value = o.text || '';
        } else if (role === 'list' || role === 'listview' || role === 'combo') {
            el = selectControl(layer, o, role !== 'combo');
        } else if (role === 'tree') {
            el = treeControl(layer, o);
        } else if (role === 'check' || role === 'radio') {
            el = make('label', 'orv-obj orv-check');
            var box = make('input', '', el);
            box.type = role === 'check' ? 'checkbox' : 'radio';
            box.name = 'orv-' + String(o.path).replace(/ - [^-]*$/, '');
            box.checked = !!o.checked;
            make('span', '', el).textContent = o.text || o.name || '';
            box.addEventListener('change', function () {
                if (box.checked) runList((events(o).select || [])[0], layer);
            });
            el.orvControl = box;
        } else if ((role === 'video' || role === 'audio') && o.src &&
                   browserPlays.test(extension(o.src))) {
            el = make(role, 'orv-obj');
            el.controls = true;
            el.src = fileUrl(o.src);
            el.preload = 'metadata';
        } else if (role === 'frame' && o.src) {
            el = make('iframe', 'orv-obj');
            var shown = allowed(/^\s*[a-z][a-z0-9+.-]*:/i.test(o.src) ? o.src : fileUrl(o.src),
                                frameSchemes);
            if (shown) el.src = shown;
            el.title = o.name || '';
        } else if (role === 'video' || role === 'audio') {
            el = make('a', 'orv-obj');
            if (o.src) el.href = fileUrl(o.src);
            el.target = '_blank';
            el.rel = 'noopener';
            el.setAttribute('data-direct', '1');
            if (o.name) el.setAttribute('aria-label', o.name);
            addLooks(el, o);
            return el;
        } else if (role === 'button' || role === 'link' || (hasActions(o) && o.tab !== false)) {
            return pressable(layer, o);
        } else {
            // Drawn in the picture: only its name for a screen reader, and
            // the pictures that actions may show in its place.
            el = make('div', 'orv-obj');
            if (role === 'image' && o.name) {
                el.setAttribute('role', 'img');
                el.setAttribute('aria-label', o.name);
            } else if (role === 'text' && (o.text || o.name)) {
                make('span', 'orv-hidden-text', el).textContent = o.text || o.name;
            }
            el.style.pointerEvents = hasActions(o) ? 'auto' : 'none';
            addLooks(el, o);
            bindEvents(layer, el, o);
            return el;
        }
        if (isControl(el)) styleControl(el, o);
        if (o.tab === false) (el.orvControl || el).tabIndex = -1;
        if (o.name && !el.orvPair && el.tagName !== 'IFRAME')
            (el.orvControl || el).setAttribute('aria-label', o.name);
        setEnabled(el, o.enabled !== false);
        return el;
    }

    // ---- the page's menu bar
    // The page fills the window as the player's client area does, so the
    // menu bar, which the player shows above that area, lies over the page
    // and shows only while the keyboard is in it: F10 or Alt brings it up,
    // Tab past the page's last object reaches it, Escape leaves it.

    function spoken(caption) {
        return String(caption).replace(/&(&?)/g, '$1');
    }
    function menuList(layer, items, role, bar) {
        var list = make('div', role === 'menubar' ? 'orv-menubar' : 'orv-menu');
        list.setAttribute('role', role);
        if (role === 'menubar') list.setAttribute('aria-label', 'Menu');
        else list.hidden = true;
        items.forEach(function (item) {
            if (item.caption === '-') {
                make('div', 'orv-menu-separator', list).setAttribute('role', 'separator');
                return;
            }
            var b = make('button', 'orv-menuitem', list);
            b.type = 'button';
            b.setAttribute('role', 'menuitem');
            b.textContent = spoken(item.caption);
            b.disabled = item.enabled === false;
            var sub = item.items && item.items.length ?
                menuList(layer, item.items, 'menu', bar || list) : null;
            if (sub) {
                b.setAttribute('aria-haspopup', 'menu');
                b.setAttribute('aria-expanded', 'false');
                list.appendChild(sub);
            }
            b.addEventListener('click', function () {
                if (sub) {
                    var open = sub.hidden;
                    closeMenus(list);
                    sub.hidden = !open;
                    if (role === 'menubar') sub.style.left = b.offsetLeft + 'px';
                    b.setAttribute('aria-expanded', String(open));
                    var first = sub.querySelector('button:not([disabled])');
                    if (open && first) first.focus();
                    return;
                }
                leaveMenu(bar || list);
                runList(item.actions, layer);
            });
        });
        list.addEventListener('keydown', function (e) {
            var own = Array.prototype.filter.call(list.children, function (c) {
                return c.tagName === 'BUTTON' && !c.disabled;
            });
            var at = own.indexOf(document.activeElement);
            var step = { ArrowRight: 1, ArrowLeft: -1 }[e.key];
            if (role === 'menu') step = { ArrowDown: 1, ArrowUp: -1 }[e.key];
            if (step && at >= 0) {
                own[(at + step + own.length) % own.length].focus();
            } else if (e.key === 'Escape') {
                leaveMenu(bar || list);
            } else return;
            e.preventDefault();
            e.stopPropagation();
        });
        return list;
    }
    function closeMenus(root) {
        root.querySelectorAll('.orv-menu').forEach(function (m) {
            m.hidden = true;
        });
        root.querySelectorAll('[aria-expanded]').forEach(function (b) {
            b.setAttribute('aria-expanded', 'false');
        });
    }
    function leaveMenu(bar) {
        closeMenus(bar);
        bar.classList.remove('orv-open');
        if (bar.contains(document.activeElement)) document.activeElement.blur();
    }
    function buildMenu(layer) {
        var items = layer.page.menu || [];
        if (!items.length) return;
        layer.menuBar = menuList(layer, items, 'menubar', null);
        layer.el.parentNode.insertBefore(layer.menuBar, layer.el.nextSibling);
    }

    // ---- page switching and sub pages

    function go(layer, index, fromHistory) {
        if (!pageAt(index) || exitStarted || layer === windowless || layer.closed) return;
        // Like the player, the switch happens just after the running list
        // has handed over; the rest of the list still acts on the old page.
        clearTimeout(layer.switchTimer);
        layer.switchTimer = setTimeout(function () {
            if (exitStarted || layer.closed || layer.closing) return;
            build(layer, index);
            if (layer === main && !fromHistory && (!history.state || history.state.orvexaPage !== index))
                history.pushState({ orvexaPage: index }, '', '#page=' + index);
        }, 10);
    }

    function refreshInert() {
        var top = null;
        layers.forEach(function (l) {
            if (l.mode >= 2) top = l;
        });
        var all = [main].concat(layers);
        var below = !!top;
        all.forEach(function (l) {
            if (l === top) below = false;
            l.el.inert = below;
        });
    }

    function openSub(index, mode, closeOnInput, closeAfter) {
        var page = pageAt(index);
        if (!page || exitStarted) return Promise.resolve(false);
        var layer = new Layer(mode);
        layer.opener = document.activeElement;
        build(layer, index);
        var w = main ? main.page.w : page.w, h = main ? main.page.h : page.h;
        layer.el.style.left = Math.max(0, Math.floor((w - page.w) / 2)) + 'px';
        layer.el.style.top = Math.max(0, Math.floor((h - page.h) / 2)) + 'px';
        layer.el.style.opacity = page.fadeIn > 0 ? 0 : 1;
        stage.appendChild(layer.el);
        buildMenu(layer);
        if (layer.menuBar) {
            layer.menuBar.style.left = layer.el.style.left;
            layer.menuBar.style.top = layer.el.style.top;
            layer.menuBar.style.position = 'absolute';
        }
        layers.push(layer);
        refreshInert();
        if (mode >= 2) {
            var first = layer.el.querySelector(
                'button:not([disabled]), a[href], input, select, textarea, [tabindex="0"]');
            if (first) first.focus({ focusVisible: false });
        }
        if (mode !== 3 && closeOnInput) {
            layer.el.addEventListener('click', function () {
                setTimeout(function () { closeLayer(layer); }, 10);
            });
            layer.el.addEventListener('keyup', function () { closeLayer(layer); });
        }
        if (mode !== 3 && closeAfter > 100) setTimeout(function () { closeLayer(layer); }, closeAfter);
        runList(page.onShow, layer);
        fade(layer.el, page.fadeIn, 1);
        return layer.done;
    }

    async function closeLayer(layer) {
        if (layer === main) return exitMenu();
        if (layer.closing || layer === windowless) return;
        layer.closing = true;
        await fade(layer.el, layer.page.fadeOut, 0);
        await runList(layer.page.onClose, layer);
        layer.el.remove();
        if (layer.menuBar) layer.menuBar.remove();
        if (layers.indexOf(layer) >= 0) layers.splice(layers.indexOf(layer), 1);
        refreshInert();
        // The keyboard goes back to where it was when a modal page opened.
        var back = layer.opener;
        var usable = back && back.isConnected && back !== document.body && !back.closest('[inert]');
        if (layer.mode >= 2 && usable) back.focus();
        layer.resolve(layer.mode === 3 && layer.loginPassed);
    }

    // Exit: the main page fades and closes, the project's exit page is
    // shown if it has one, then the closing screen.
    async function exitMenu() {
        if (exitStarted || !main || main.closed) return;
        exitStarted = true;
        channels.forEach(function (a) { if (a) a.pause(); });
        if (main.menuBar) main.menuBar.remove();
        layers.slice().reverse().forEach(function (l) {
            l.closing = true;
            l.el.remove();
            if (l.menuBar) l.menuBar.remove();
            l.resolve(false);
        });
        layers = [];
        await fade(main.el, main.page.fadeOut, 0);
        await runList(main.page.onClose, main);
        main.el.remove();
        // The exit list and the exit page may open pages of their own.
        exitStarted = false;
        main.closed = true;
        await runList(project.onExit, windowless);
        if (pageAt(project.exitPage)) await openSub(project.exitPage, 2, true, 10000);
        exitStarted = true;
        stage.textContent = '';
        var note = make('div', 'orv-closing', stage);
        note.setAttribute('role', 'status');
        note.textContent = project.closing || '';
        Orvexa.closed = true;
    }

    // ---- the message box

    var dialogCount = 0;
    var icons = { 0: '\u26a0', 1: '\u2139', 2: '\u26d4', 3: '?', 4: '?' };
    function messageBox(text, caption, option) {
        var buttons = option === 3 ? ['Yes', 'No'] : option === 4 ? ['Yes', 'No', 'Cancel'] : ['OK'];
        var escape = option === 3 ? null : option === 4 ? 'Cancel' : 'OK';
        var back = make('div', 'orv-dialog-back', document.body);
        var box = make('div', 'orv-dialog', back);
        var id = 'orv-dialog-' + ++dialogCount;
        box.setAttribute('role', 'alertdialog');
        box.setAttribute('aria-modal', 'true');
        box.setAttribute('aria-labelledby', id + 'c');
        box.setAttribute('aria-describedby', id + 't');
        var cap = make('div', 'orv-dialog-caption', box);
        cap.id = id + 'c';
        cap.textContent = caption;
        var body = make('div', 'orv-dialog-text', box);
        if (icons[option]) {
            var icon = make('span', 'orv-dialog-icon', body);
            icon.setAttribute('aria-hidden', 'true');
            icon.textContent = icons[option];
        }
        var t = make('span', '', body);
        t.id = id + 't';
        t.textContent = text;
        var row = make('div', 'orv-dialog-buttons', box);
        var before = document.activeElement;
        stage.inert = true;
        return new Promise(function (resolve) {
            function answer(a) {
                back.remove();
                if (!document.querySelector('.orv-dialog-back')) stage.inert = false;
                if (before && before.isConnected) before.focus({ focusVisible: false });
                resolve(a);
            }
            buttons.forEach(function (b) {
                var btn = make('button', '', row);
                btn.type = 'button';
                btn.textContent = b;
                btn.addEventListener('click', function () { answer(b); });
            });
            back.addEventListener('keydown', function (e) {
                if (e.key === 'Escape' && escape) answer(escape);
            });
            row.firstChild.focus();
        });
    }

    // ---- actions

    function target(layer, a) {
        return (a && a.target && layer.objects[a.target]) || null;
    }

    // A login check's message, with the information icon, when it has one.
    function say(text, caption) {
        return text ? messageBox(text, caption || '', 1) : Promise.resolve();
    }

    // SHA-256 of salt + text (UTF-8) as lower-case hex, as the publisher
    // writes the accepted lines. The browser offers it from file: and
    // https: addresses; elsewhere nothing passes.
    async function hashed(salt, text) {
        if (!window.crypto || !crypto.subtle) {
            console.error('Orvexa: this browser cannot check the login here (no crypto.subtle)');
            return null;
        }
        var bytes = new TextEncoder().encode(String(salt || '') + text);
        var digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return Array.prototype.map.call(digest, function (b) {
            return (b < 16 ? '0' : '') + b.toString(16);
        }).join('');
    }

    // The login checks over a list of objects, in page order: 0 passed,
    // 1 stay on the page, 2 failed.
    async function validate(layer, list) {
        for (var i = 0; i < list.length; ++i) {
            var t = list[i], o = t.def, login = o.login;
            if (!login) continue;
            var entry = null;
            if (o.kind === 'UserPassword') entry = t.el.orvPair[0].value + ',' + t.el.orvPair[1].value;
            else if (login.hashes && t.el.tagName === 'INPUT') entry = t.el.value;
            if (login.hashes && entry !== null) {
                // The list holds the hashes of its non-empty lines only, so
                // an empty entry never passes, as in the player.
                if (entry !== '' && login.hashes.indexOf(await hashed(login.salt, entry)) >= 0)
                    continue;
                var n = (layer.failures[o.id] = (layer.failures[o.id] || 0) + 1);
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
        }
        return 0;
    }
    function objectsBelow(layer, t) {
        var prefix = t.def.path + ' - ';
        return Object.keys(layer.objects)
            .map(function (k) { return layer.objects[k]; })
            .filter(function (x) { return String(x.def.path).indexOf(prefix) === 0; });
    }
    function allObjects(layer) {
        return (layer.page.objects || []).map(function (o) { return layer.objects[o.id]; });
    }

    // Conditions a browser can answer itself: whether an object or one of
    // its items is selected. The publisher resolves the others.
    function condition(a, layer) {
        if (typeof a.result === 'boolean') return a.result;
        if (a.number !== 9 && a.number !== 10) return undefined;
        var t = target(layer, a);
        if (!t) return undefined;
        var r, ctl = t.control || t.el, idx = Number(a.p2);
        if (ctl.type === 'checkbox' || ctl.type === 'radio') r = ctl.checked;
        else if (ctl.tagName === 'SELECT') {
            var valid = String(a.p2).trim() !== '' && idx === Math.floor(idx) && idx >= 0 &&
                idx < ctl.options.length;
            if (!valid) return undefined;
            r = ctl.multiple ? ctl.options[idx].selected : ctl.selectedIndex === idx;
        } else return undefined;
        return a.number === 10 ? !r : r;
    }

    function setText(t, text) {
        var el = t.el;
        if ('value' in el && /^(INPUT|TEXTAREA)$/.test(el.tagName)) el.value = text;
        else if (t.control) el.querySelector('span').textContent = text;
        else {
            var hidden = el.querySelector('.orv-hidden-text');
            if (hidden) hidden.textContent = text;
        }
    }

    function media(t, kind) {
        if (t && t.el.orvSlides) return t.el.orvSlides.command(kind);
        var m = t && t.el;
        if (!m || !m.play) return;
        if (kind === 'Play') m.play().catch(function () {});
        else if (kind === 'Pause') m.pause();
        else if (kind === 'Stop') {
            m.pause();
            m.currentTime = 0;
        } else if (kind === 'Back/First') m.currentTime = 0;
        else if (kind === 'Step/Last' && isFinite(m.duration)) m.currentTime = m.duration;
    }

    var soundChannel = { '[DefaultPlayer3]': 2, '[DefaultPlayer2]': 1 };
    var stopChannel = { '[DefaultPlayer1]': 0, '[DefaultPlayer2]': 1, '[DefaultPlayer3]': 2 };

    async function runAction(a, layer) {
        if (a.skip) {
            console.info('Orvexa: ' + a.kind + ' does nothing here: ' + a.skip);
            return;
        }
        var t = target(layer, a), pages = project.pages.length, ctl, ch;
        switch (a.kind) {
            case 'GoToPage': return go(layer, a.page);
            case 'NextPage': return layer.index + 1 < pages && go(layer, layer.index + 1);
            case 'PreviousPage': return layer.index > 0 && go(layer, layer.index - 1);
            case 'FirstPage': return layer.index > 0 && go(layer, 0);
            case 'LastPage': return layer.index !== pages - 1 && go(layer, pages - 1);
            case 'ShowSubPage': openSub(a.page, 1, a.flag, a.number); return;
            case 'ShowSubPageModal': await openSub(a.page, 2, a.flag, a.number); return;
            case 'ShowLoginPage':
                if (!pageAt(a.page)) return;
                return runList((await openSub(a.page, 3)) ? a.then : a.else, layer);
            case 'ClosePage': setTimeout(function () { closeLayer(layer); }, 10); return;
            case 'Exit':
                if (layer.mode >= 2) setTimeout(function () { closeLayer(layer); }, 10);
                else setTimeout(exitMenu, 10);
                return;
            case 'VisitWebsite': {
                var site = a.href && allowed(a.href, linkSchemes);
                if (site) follow(site, false);
                else if (a.href) console.info('Orvexa: not an address the page opens: ' + a.href);
                return;
            }
            case 'SendEmail':
                if (a.href || a.p1) {
                    var address = a.href || a.p1;
                    var mail = make('a', '', document.body);
                    mail.href = /^mailto:/i.test(address) ? address : 'mailto:' + address;
                    mail.click();
                    mail.remove();
                }
                return;
            case 'OpenRunFile':
            case 'PrintDocument':
            case 'Browse':
            case 'ShowImage':
            case 'LaunchMedia':
                if (a.href) follow(fileUrl(a.href), true);
                return;
            case 'PlaySound': {
                if (!a.href) return;
                ch = soundChannel[a.p2] || 0;
                if (channels[ch]) channels[ch].pause();
                var sound = (channels[ch] = new Audio(fileUrl(a.href)));
                sound.loop = !!a.flag;
                sound.play().catch(function (e) {
                    console.info('Orvexa: sound not played: ' + e.message);
                });
                return;
            }
            case 'StopSound':
                ch = stopChannel[a.p2];
                if (ch !== undefined && channels[ch]) channels[ch].pause();
                return;
            case 'ShowMessage': {
                var answer = await messageBox(a.p1 || '', a.p2 || '', a.number);
                if (a.number === 3 || a.number === 4) {
                    if (answer === 'Yes') return runList(a.then, layer);
                    if (answer === 'No') return runList(a.else, layer);
                }
                return;
            }
            case 'IfThenElse': {
                var c = condition(a, layer);
                if (c === true) return runList(a.then, layer);
                if (c === false) return runList(a.else, layer);
                return;
            }
            case 'ObjectShowText':
                if (!t) return;
                if (a.look) showLook(t, a.look);
                setText(t, a.p1 || '');
                return;
            case 'ObjectShowImage': if (t && a.look) showLook(t, a.look); return;
            case 'ObjectLoadFile':
                if (t && a.href && (t.el.tagName === 'VIDEO' || t.el.tagName === 'AUDIO')) {
                    t.el.src = fileUrl(a.href);
                    t.el.play().catch(function () {});
                } else if (t && a.href && t.el.tagName === 'IFRAME') t.el.src = fileUrl(a.href);
                return;
            case 'SetObjectVisible': if (t) t.el.hidden = !a.flag; return;
            case 'SetObjectEnable': if (t) setEnabled(t.el, !!a.flag); return;
            case 'SetObjectBackColor':
                if (t && a.look) showLook(t, a.look);
                if (t && isControl(t.el)) {
                    var css = cssColor(a.number);
                    if (css) t.el.style.backgroundColor = css;
                }
                return;
            case 'SetObjectAlpha':
                if (!t) return;
                // The object as it looks faded over what is behind it, drawn
                // by the publisher; a control fades itself.
                if (a.look) return showLook(t, a.look);
                t.el.style.transition = 'opacity 300ms linear';
                t.el.style.opacity = Math.max(0, Math.min(100, a.number)) / 100;
                return;
            case 'Play':
            case 'Pause':
            case 'Stop':
            case 'Prev':
            case 'Next':
            case 'Back/First':
            case 'Step/Last':
                return media(t, a.kind);
            case 'DoSelectActions': {
                if (!t) return;
                var lists = events(t.def).select || [];
                ctl = t.control || t.el;
                if (ctl.type === 'checkbox' || ctl.type === 'radio')
                    return ctl.checked && runList(lists[0], layer);
                if (ctl.tagName === 'SELECT') {
                    for (var i = 0; i < ctl.options.length; ++i)
                        if (ctl.options[i].selected) await runList(lists[i], layer);
                } else if (t.el.orvNodes) {
                    var k = selectedNode(t.el.orvNodes);
                    if (k >= 0) return runList(lists[k], layer);
                }
                return;
            }
            case 'SubmitLoginPage': {
                var r = await validate(layer, allObjects(layer));
                if (r === 0) layer.loginPassed = true;
                if (r !== 1) closeLayer(layer);
                return;
            }
            case 'SubmitLogin': {
                if (!t) return;
                var s = await validate(layer, objectsBelow(layer, t));
                if (s === 0) return runList(a.then, layer);
                if (s === 2) return runList(a.else, layer);
                return;
            }
            case 'SelectObjectOrItem':
            case 'UnselectObjectOrItem': {
                if (!t) return;
                var on = a.kind === 'SelectObjectOrItem';
                ctl = t.control || t.el;
                if (ctl.type === 'checkbox' || ctl.type === 'radio') ctl.checked = on;
                else if (ctl.tagName === 'SELECT') {
                    var inRange = a.number >= 0 && a.number < ctl.options.length;
                    if (!on) ctl.selectedIndex = -1;
                    else if (ctl.multiple) {
                        if (inRange) ctl.options[a.number].selected = true;
                    } else ctl.selectedIndex = inRange ? a.number : -1;
                }
                return;
            }
            default:
                return; // nothing a browser does for it
        }
    }

    // Runs a list in order. An action that fails is logged and the list
    // goes on: a page never stops working because of one action.
    async function runList(list, layer) {
        if (!list || !list.length) return;
        for (var i = 0; i < list.length; ++i) {
            try {
                await runAction(list[i], layer);
            } catch (e) {
                console.error('Orvexa: ' + (list[i] && list[i].kind) + ' failed:', e);
            }
        }
    }

    // ---- start

    function hashPage() {
        var m = /^#page=(\d+)$/.exec(location.hash);
        return m && pageAt(Number(m[1])) ? Number(m[1]) : null;
    }

    async function start() {
        if (!project || !project.pages || !project.pages.length) return;
        document.documentElement.lang = project.lang || document.documentElement.lang;
        var first = hashPage();
        if (first === null) first = pageAt(project.first) ? project.first : 0;
        main = new Layer(0);
        build(main, first);
        stage.appendChild(main.el);
        buildMenu(main);
        // F10, or Alt pressed and let go on its own (Alt with another key
        // is the browser's), brings up the menu bar of the topmost page.
        var altAlone = false;
        function menuKey(e) {
            var top = layers.length ? layers[layers.length - 1] : main;
            var bar = top.menuBar || (top.mode < 2 ? main.menuBar : null);
            if (!bar || exitStarted) return;
            e.preventDefault();
            bar.classList.add('orv-open');
            var first = bar.querySelector('button:not([disabled])');
            if (first) first.focus();
        }
        document.addEventListener('keydown', function (e) {
            altAlone = e.key === 'Alt' && !e.repeat;
            if (e.key === 'F10') menuKey(e);
        });
        document.addEventListener('keyup', function (e) {
            if (e.key === 'Alt' && altAlone) menuKey(e);
            altAlone = false;
        });
        history.replaceState({ orvexaPage: first }, '');
        window.addEventListener('popstate', function (e) {
            var i = e.state && typeof e.state.orvexaPage === 'number' ? e.state.orvexaPage : hashPage();
            if (i === null) i = pageAt(project.first) ? project.first : 0;
            if (main && !exitStarted && pageAt(i) && i !== main.index) {
                clearTimeout(main.switchTimer);
                build(main, i);
            }
        });
        main.el.style.opacity = main.page.fadeIn > 0 ? 0 : 1;
        // The start list runs first (a splash page shows over the page and
        // closes before the page starts), then the page's own show list.
        await runList(project.onStart, windowless);
        runList(main.page.onShow, main);
        fade(main.el, main.page.fadeIn, 1);
    }

    start();
})();
