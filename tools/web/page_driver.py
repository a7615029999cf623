#!/usr/bin/env python3
"""Drives the web page in Debian's headless Chromium over the DevTools protocol (with Debian's
python3-websocket), for the checks of tests/web.

    page_driver.py BUILD_WEB_DIR CHECK [ARGS...]

Checks (each exits 0 when it holds, 1 with a message when it does not, 2 when the page cannot
be tried at all):
    title OUT.png NATIVE.png  the title draws; its picture against the native one, PSNR >= 30 dB
                              (the quit button's corner, which the page hides, left out)
    density                   with a device pixel ratio of 2 the canvas's backing store is twice
                              its CSS size
    play                      a click on "tap to start" presses no game button, and the title's
                              music sounds (its samples reach the browser); taps then go
                              through the level grid into a battle whose clock advances; the
                              back key opens no quit dialog on the title (and closes the grid)
    win [OUT.png]             in a letterboxed 4:3 window, taps alone go from "tap to start"
                              through the level grid into level 0 and press the speed switch
                              and the deploy buttons until the battle is won; the result
                              screen shows the win (its picture kept in OUT.png, by default
                              web-win.png in BUILD_WEB_DIR) and level 0 is stored as passed,
                              also after a reload
    reload                    a value stored before a reload is there after it
    nostorage                 with indexedDB.open throwing, the save notice shows and the game
                              plays
    secondtab                 a second tab of the page plays with its saves off and says so
    replay FILE SUMMARY       the replay FILE (in BUILD_WEB_DIR) given in the address, then
                              dropped on the page, plays to the recorded battle's SUMMARY line
    screenshot OUT.png [QUERY [WIDTH HEIGHT [RATIO]]]
                              not a check: the page (address query QUERY, default "tap=0") at
                              that window size, 2 s after its first scene shows
    frametime [LEVEL [SEED]]  not a check: plays a heavy battle with the built-in player at 4x
                              speed for 40 s and prints the frame intervals and the game's own
                              time per frame
"""
import base64
import functools
import http.server
import json
import math
import os
import pathlib
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

try:
    import websocket
except ImportError:
    sys.exit("page_driver: python3-websocket is missing (apt-get install python3-websocket)")

WIDTH, HEIGHT = 1280, 720


class Failed(Exception):
    pass


def serve(folder):
    """Serves FOLDER on 127.0.0.1 in a thread; returns the server (its port in server_address)."""
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium; its first tab is `page`, new_page() opens another."""

    def __init__(self, scale=1, size=(WIDTH, HEIGHT)):
        chromium = shutil.which("chromium")
        if not chromium:
            raise SystemExit("page_driver: chromium is missing (apt-get install chromium)")
        self.scale = scale
        self.size = size
        self.profile = tempfile.mkdtemp(prefix="houseguard-chromium-")
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                 "--window-size=%d,%d" % size, "--hide-scrollbars",
                 "--autoplay-policy=no-user-gesture-required",
                 "--force-device-scale-factor=%g" % scale, "about:blank"]
        if os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")
        self.process = subprocess.Popen([chromium] + flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.port = self._devtools_port()
        self.pages = []
        self.page = self._attach(self._first_page())

    def _devtools_port(self):
        port_file = pathlib.Path(self.profile) / "DevToolsActivePort"
        for _ in range(300):
            if port_file.exists() and port_file.read_text().strip():
                return int(port_file.read_text().split()[0])
            time.sleep(0.1)
        raise SystemExit("page_driver: chromium did not start")

    def _first_page(self):
        for _ in range(100):
            pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port))
            pages = [p for p in pages if p.get("type") == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.1)
        raise SystemExit("page_driver: chromium opened no page")

    def _attach(self, socket_url):
        page = Page(socket_url, self.scale, self.size)
        self.pages.append(page)
        return page

    def new_page(self):
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port,
                                         method="PUT")
        target = json.load(urllib.request.urlopen(request))
        return self._attach(target["webSocketDebuggerUrl"])

    def close(self):
        try:
            for page in self.pages:
                page.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, driven over its DevTools socket."""

    def __init__(self, socket_url, scale, size):
        self.socket = websocket.create_connection(socket_url, timeout=60)
        self.next_id = 0
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.call("Emulation.setDeviceMetricsOverride", width=size[0], height=size[1],
                  deviceScaleFactor=scale, mobile=False)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failed("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failed("the page threw: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def wait_for(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if self.evaluate(expression):
                return
            time.sleep(0.1)
        raise Failed("waited %g s for %s" % (seconds, what))

    def open(self, url, before_load=None):
        if before_load:
            self.call("Page.addScriptToEvaluateOnNewDocument", source=before_load)
        self.call("Page.navigate", url=url)
        self.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 60,
                      "the game to load")

    def probe(self, name):
        return self.evaluate("Module.ccall('hg_web_probe', 'string', ['string'], [%s])"
                             % json.dumps(name))

    def probes(self, names):
        """Several probes read in one call: {name: value}."""
        values = self.evaluate("%s.map(function (name) { return Module.ccall('hg_web_probe',"
                               " 'string', ['string'], [name]); })" % json.dumps(names))
        return dict(zip(names, values))

    def wait_for_probe(self, name, wanted, seconds):
        end = time.time() + seconds
        value = None
        while time.time() < end:
            value = self.probe(name)
            if wanted(value):
                return value
            time.sleep(0.1)
        raise Failed("waited %g s for probe %s; it reads %r" % (seconds, name, value))

    def tap(self, x, y):
        """A touch at (x, y) CSS pixels of the window."""
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.05)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(0.2)

    def click(self, x, y):
        """A press of the left mouse button at (x, y) CSS pixels of the window."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)
            time.sleep(0.05)
        time.sleep(0.2)

    def window_point(self, canvas_x, canvas_y):
        """The window's CSS point showing a point of the game's 1280 x 720 canvas (pixels from
        its top-left corner): the game letterboxes its 16:9 picture, centred, in the page's
        canvas element."""
        left, top, width, height = self.evaluate(
            "(function () { const r = Module.canvas.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        scale = min(width / 1280, height / 720)
        return (left + (width - 1280 * scale) / 2 + canvas_x * scale,
                top + (height - 720 * scale) / 2 + canvas_y * scale)

    def tap_canvas(self, canvas_x, canvas_y):
        self.tap(*self.window_point(canvas_x, canvas_y))

    def tap_object(self, path):
        """A touch where the game draws the object at PATH (its canvas probes say where)."""
        where = self.probes(["canvasx:" + path, "canvasy:" + path])
        try:
            x, y = (float(where[k]) for k in ("canvasx:" + path, "canvasy:" + path))
        except ValueError:
            raise Failed("cannot tell where %s is: %s" % (path, where))
        self.tap_canvas(x, y)

    def key(self, name, code):
        """A press of a key (DOM key name and Windows key code)."""
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=name, code=name,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)
        time.sleep(0.3)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        pathlib.Path(path).write_bytes(base64.b64decode(data))


def psnr(first, second, left_out):
    from PIL import Image, ImageChops
    a = Image.open(first).convert("RGB")
    b = Image.open(second).convert("RGB")
    if a.size != b.size:
        raise Failed("the pictures differ in size: %s and %s" % (a.size, b.size))
    for picture in (a, b):
        picture.paste((0, 0, 0), left_out)
    histogram = ImageChops.difference(a, b).histogram()
    squared = sum((i % 256) ** 2 * n for i, n in enumerate(histogram))
    mse = squared / (a.size[0] * a.size[1] * 3)
    return math.inf if mse == 0 else 10 * math.log10(255 * 255 / mse)


def check_title(page, base, out, native):
    page.open(base + "?tap=0&lang=0")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    time.sleep(2)  # the title's fade-in
    page.screenshot(out)
    quit_corner = (0, 0, 180, 90)  # the page has no quit button there
    value = psnr(out, native, quit_corner)
    print("title: PSNR %.1f dB against %s" % (value, native))
    if value < 30:
        raise Failed("the title differs from the native one: PSNR %.1f dB < 30" % value)


def check_density(page, base):
    page.open(base + "?tap=0")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    sizes = page.evaluate("[Module.canvas.width, Module.canvas.height,"
                             " Module.canvas.clientWidth, Module.canvas.clientHeight,"
                             " window.devicePixelRatio]")
    print("density: backing store %dx%d, CSS %dx%d, ratio %g" % tuple(sizes))
    if sizes[0] != 2 * sizes[2] or sizes[1] != 2 * sizes[3]:
        raise Failed("the backing store is not twice the CSS size")


def pass_tap_screen(page, with_mouse=False):
    """Taps (or clicks) "tap to start" away; no game button under it is pressed."""
    page.wait_for("getComputedStyle(document.getElementById('tap')).display === 'flex'", 30,
                  "the tap screen")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    time.sleep(1)
    language = page.probe("pref:language")
    # On the tap screen, above a game button.
    where = page.probes(["canvasx:PanelMain/btnLanguage", "canvasy:PanelMain/btnLanguage"])
    point = page.window_point(*(float(v) for v in where.values()))
    (page.click if with_mouse else page.tap)(*point)
    page.wait_for("getComputedStyle(document.getElementById('tap')).display === 'none'", 5,
                  "the tap screen to go")
    time.sleep(1)
    if page.probe("scene") != "MainMenu" or page.probe("pref:language") != language:
        raise Failed("the tap that started the page pressed a game button")


def open_level_grid(page):
    page.tap_object("PanelMain/btnStart")  # the level grid opens through the fade
    page.wait_for_probe("active:LevelPanel", lambda v: v == "true", 10)
    time.sleep(1.5)


def enter_first_level(page):
    """From the open level grid into the battle of level 0, its tutorial paged through."""
    page.tap_object("LevelPanel/0")
    page.wait_for_probe("scene", lambda v: v == "Game", 15)
    # Level 0 opens with the tutorial, which holds the battle: "next" pages through it, "play"
    # on its last page closes it.
    for _ in range(12):
        time.sleep(1)
        if page.probe("active:PanelTutorial") != "true":
            return
        if page.probe("active:PanelTutorial/btnPlay") == "true":
            page.tap_object("PanelTutorial/btnPlay")
        else:
            page.tap_object("PanelTutorial/btnNext")
    raise Failed("the tutorial did not close")


# Run before the page loads: keeps in window.hgLoudest the loudest sample the game's sound
# output (SDL's script processor) has handed to the browser.
SOUND_METER = """
(function () {
  window.hgLoudest = 0;
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function () {
    const node = make.apply(this, arguments);
    let handler = null;
    Object.defineProperty(node, "onaudioprocess", {
      get: function () { return handler; },
      set: function (fill) {
        handler = function (event) {
          fill.call(node, event);
          const out = event.outputBuffer;
          for (let c = 0; c < out.numberOfChannels; ++c)
            for (const sample of out.getChannelData(c))
              window.hgLoudest = Math.max(window.hgLoudest, Math.abs(sample));
        };
        node.addEventListener("audioprocess", handler);
      }
    });
    return node;
  };
})();
"""


def check_sound(page):
    """The title's music plays: its clip was decoded, and sound reaches the browser."""
    page.wait_for_probe("music.playing", lambda v: v == "true", 5)
    page.wait_for("window.hgLoudest > 0.01", 5, "the game's sound to reach the browser")
    print("play: the title's music %s plays; loudest sample %.3f" %
          (page.probe("music.name"), page.evaluate("window.hgLoudest")))


def check_play(page, base):
    page.open(base + "?lang=0", before_load=SOUND_METER)
    pass_tap_screen(page, with_mouse=True)  # a desktop browser's click; the rest are touches
    check_sound(page)
    # A page is not quit: the title has no quit button, and the back key asks nothing.
    page.key("Escape", 27)
    time.sleep(0.5)
    if page.probe("active:PanelExit") != "false" or page.probe("active:btnQuit") != "false":
        raise Failed("the title shows its quit button or the quit dialog")
    open_level_grid(page)
    page.key("Escape", 27)  # the back key reaches the game: it closes the grid
    page.wait_for_probe("active:LevelPanel", lambda v: v == "false", 5)
    time.sleep(1)
    open_level_grid(page)
    enter_first_level(page)
    first = float(page.wait_for_probe("timeelaspe", lambda v: float(v) >= 1, 15))
    time.sleep(3)
    later = float(page.probe("timeelaspe"))
    print("play: in the battle, its clock went from %g to %g s" % (first, later))
    if later < first + 1:
        raise Failed("the battle clock does not advance (%g, then %g)" % (first, later))


# The deploy buttons a tap player tries, best first: the strikes (rage), then the heroes (coins),
# and the locks the level may keep over them.
DEPLOY_SLOTS = [("s2", "lock5"), ("s1", "lock4"), ("s3", "lock6"), ("h3", "lock1"),
                ("h2", None), ("h4", "lock2"), ("h1", None)]
WIN_WINDOW = (1024, 768)  # 4:3, so the game's picture is letterboxed inside the canvas
WIN_SECONDS = 240  # real time for the battle, at twice its speed


def ready_slot(page):
    """The first deploy button that is unlocked, cooled down and affordable, or None."""
    names = []
    for slot, lock in DEPLOY_SLOTS:
        names += ["tappable:deployBar/" + slot, "alpha:deployBar/" + slot,
                  "fill:deployBar/%s/iconmask" % slot]
        if lock:
            names.append("active:deployBar/%s/%s" % (slot, lock))
    values = page.probes(names)
    for slot, lock in DEPLOY_SLOTS:
        if lock and values["active:deployBar/%s/%s" % (slot, lock)] == "true":
            continue
        if (values["tappable:deployBar/" + slot] == "true" and
                float(values["alpha:deployBar/" + slot]) == 1 and
                float(values["fill:deployBar/%s/iconmask" % slot]) == 0):
            return slot
    return None


def play_battle_by_taps(page, seconds):
    """Taps the deploy buttons until the battle ends; returns the presses made."""
    presses = {}
    end = time.time() + seconds
    while time.time() < end:
        state = page.probes(["isWin", "isFail", "active:PanelConfirmSupport",
                             "active:PanelTutorial"])
        if state["isWin"] == "true" or state["isFail"] == "true":
            return presses
        if state["active:PanelConfirmSupport"] == "true":
            page.tap_object("PanelConfirmSupport/btnNo")
            continue
        if state["active:PanelTutorial"] == "true":
            raise Failed("the tutorial came back during the battle")
        slot = ready_slot(page)
        if slot:
            page.tap_object("deployBar/" + slot)
            presses[slot] = presses.get(slot, 0) + 1
        else:
            time.sleep(0.2)
    raise Failed("the battle did not end within %d s (presses %s)" % (seconds, presses))


def check_win(page, base, out):
    page.open(base + "?lang=0&seed=1")
    if page.probe("pref:levelPassed") not in ("", "0"):
        raise Failed("a fresh page has passed levels already")
    pass_tap_screen(page)
    open_level_grid(page)
    enter_first_level(page)
    page.tap_object("PanelTopBar/ToggleSpeed")  # the speed switch: twice as fast
    page.wait_for_probe("timescale", lambda v: float(v) == 2, 5)
    presses = play_battle_by_taps(page, WIN_SECONDS)
    page.wait_for_probe("active:PanelGameOver", lambda v: v == "true", 15)
    time.sleep(1.5)  # the result's fade-in
    page.screenshot(out)
    result = page.probes(["scene", "isWin", "isFail", "timeelaspe", "pref:levelPassed",
                          "text:PanelGameOver/txt_title", "house.hp"])
    print("win: %s after %s s of battle by %d taps %s; the result reads %r, level passed %s;"
          " screenshot %s" % ("won" if result["isWin"] == "true" else "lost",
                              result["timeelaspe"], sum(presses.values()), presses,
                              result["text:PanelGameOver/txt_title"],
                              result["pref:levelPassed"], out))
    if result["isWin"] != "true" or result["isFail"] != "false":
        raise Failed("the battle was lost (house %s)" % result["house.hp"])
    if result["scene"] != "Game":
        raise Failed("the result shows in scene %r, not in the battle" % result["scene"])
    if result["pref:levelPassed"] != "1":
        raise Failed("the win was not stored: levelPassed reads %r" % result["pref:levelPassed"])
    time.sleep(1.5)  # the page copies the store out at most once a second
    page.open(base + "?tap=0&lang=0")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    if page.probe("pref:levelPassed") != "1":
        raise Failed("the win was lost in a reload: levelPassed reads %r"
                     % page.probe("pref:levelPassed"))
    print("win: after a reload level 0 is still passed")


def check_reload(page, base):
    page.open(base + "?tap=0")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    before = page.probe("pref:language")
    page.tap(755, 500)  # the language button: the next language is stored
    after = page.wait_for_probe("pref:language", lambda v: v != before, 10)
    time.sleep(1.5)  # the page copies the store out at most once a second
    page.open(base + "?tap=0")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    kept = page.probe("pref:language")
    print("reload: stored language %s -> %s, after the reload %s" % (before, after, kept))
    if kept != after:
        raise Failed("the stored value was lost in the reload (%s, not %s)" % (kept, after))


def check_no_storage(page, base):
    page.open(base + "?tap=0&lang=0",
                 before_load="indexedDB.open = function () { throw new Error('blocked'); };")
    page.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    notice = page.wait_for_probe("text:PanelTip", lambda v: "storage" in v, 10)
    steps = int(page.probe("steps"))
    page.tap(640, 380)  # Start: the level grid opens all the same
    page.wait_for_probe("active:LevelPanel", lambda v: v == "true", 10)
    later = int(page.probe("steps"))
    print("nostorage: the notice reads %r; the game ran %d steps on" % (notice, later - steps))
    if later <= steps:
        raise Failed("the game stopped without storage")


def check_second_tab(browser, base):
    first = browser.page
    first.open(base + "?tap=0&lang=0")
    first.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    second = browser.new_page()
    second.open(base + "?tap=0&lang=0")
    second.wait_for_probe("scene", lambda v: v == "MainMenu", 30)
    notice = second.wait_for_probe("text:PanelTip", lambda v: "another tab" in v, 10)
    print("secondtab: the second tab says %r" % notice)
    if "another tab" in first.probe("text:PanelTip"):
        raise Failed("the first tab was told it is the second")


FRAME_SAMPLER = """
new Promise(function (done) {
  const gaps = [], work = [];
  let last = performance.now();
  const end = last + 5000;
  function tick(now) {
    gaps.push(now - last);
    last = now;
    if (now < end) requestAnimationFrame(tick); else done({gaps: gaps});
  }
  requestAnimationFrame(tick);
})
"""


def check_replay(page, base, folder, name, summary):
    """A replay given in the address, then one dropped on the page (it waits in the session
    storage), plays to the summary of the battle it recorded."""
    want = json.loads(summary)
    text = (folder / name).read_text()
    for route in ("address", "drop"):
        if route == "address":
            page.open(base + "?tap=0&speed=4&replay=" + name)
        else:
            page.evaluate("sessionStorage.setItem('hgReplay', %s), true" % json.dumps(text))
            page.open(base + "?tap=0&speed=4&replay=dropped")
        page.wait_for_probe("scene", lambda v: v == "Game", 30)
        page.wait_for_probe("steps", lambda v: v not in ("", None) and int(v) >= want["steps"],
                            120)
        time.sleep(0.5)
        for probe, field in (("steps", "steps"), ("timeelaspe", "seconds"),
                             ("heroBuild", "heroBuild"), ("enemyKilled", "enemyKilled"),
                             ("unitScore", "unitScore"), ("otherScore", "otherScore")):
            got = page.probe(probe)
            if int(got) != want[field]:
                raise Failed("the replay by %s ends with %s %s, the battle with %s"
                             % (route, probe, got, want[field]))
        print("replay by %s: %d steps, as recorded" % (route, want["steps"]))


def check_frame_time(page, base, level, seed):
    page.open(base + "?tap=0&lang=0&autoplay=1&level=%s&seed=%s" % (level, seed))
    page.wait_for_probe("scene", lambda v: v == "Game", 30)
    page.evaluate("Module.ccall('hg_web_set_time_scale', null, ['number'], [4])")
    time.sleep(40)
    units = page.probe("count:Player"), page.probe("count:enemy")
    gaps = sorted(page.evaluate(FRAME_SAMPLER)["gaps"][1:])
    cost = page.evaluate("Module.ccall('hg_web_frame_ms', 'number', [], [])")
    print("frametime: level %s seed %s, game time %s s, house and heroes %s, zombies %s" %
          ((level, seed, page.probe("timeelaspe")) + units))
    print("frametime: %d frames in 5 s, interval median %.1f ms, 95th %.1f ms, worst %.1f ms;"
          " the game's own work %.2f ms a frame (mean of the last second)" %
          (len(gaps), gaps[len(gaps) // 2], gaps[int(len(gaps) * 0.95)], gaps[-1], cost))


def take_screenshot(page, base, out, query):
    page.open(base + "?" + query)
    page.wait_for_probe("scene", lambda v: v != "", 30)
    time.sleep(2)
    page.screenshot(out)
    print("screenshot: %s (scene %s)" % (out, page.probe("scene")))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    check = sys.argv[2]
    if not (folder / "houseguard.html").exists():
        print("page_driver: no page in %s (build it with scripts/build-web.sh)" % folder)
        return 2
    scale = 2 if check == "density" else 1
    size = WIN_WINDOW if check == "win" else (WIDTH, HEIGHT)
    if check == "screenshot" and len(sys.argv) >= 7:
        size = int(sys.argv[5]), int(sys.argv[6])
        scale = float(sys.argv[7]) if len(sys.argv) >= 8 else 1
    server = serve(folder)
    base = "http://127.0.0.1:%d/houseguard.html" % server.server_address[1]
    browser = Browser(scale=scale, size=size)
    try:
        if check == "title":
            check_title(browser.page, base, sys.argv[3], sys.argv[4])
        elif check == "density":
            check_density(browser.page, base)
        elif check == "play":
            check_play(browser.page, base)
        elif check == "win":
            check_win(browser.page, base, sys.argv[3] if len(sys.argv) >= 4 else
                      str(folder / "web-win.png"))
        elif check == "reload":
            check_reload(browser.page, base)
        elif check == "nostorage":
            check_no_storage(browser.page, base)
        elif check == "secondtab":
            check_second_tab(browser, base)
        elif check == "screenshot":
            take_screenshot(browser.page, base, sys.argv[3],
                            sys.argv[4] if len(sys.argv) >= 5 else "tap=0")
        elif check == "replay":
            check_replay(browser.page, base, folder, sys.argv[3], sys.argv[4])
        elif check == "frametime":
            args = sys.argv[3:] + ["30", "2"][len(sys.argv[3:]):]
            check_frame_time(browser.page, base, args[0], args[1])
        else:
            sys.exit("page_driver: unknown check %s" % check)
    except Failed as failure:
        shot = folder / ("failed-%s.png" % check)
        browser.page.screenshot(shot)
        print("page_driver %s: FAILED: %s (the page as it was: %s)" % (check, failure, shot))
        return 1
    finally:
        browser.close()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
