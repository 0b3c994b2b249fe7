"""A headless Chromium driven over its DevTools pipe, with the standard library only.

Chromium reads commands from fd 3 and writes answers and events to fd 4 (--remote-debugging-pipe):
JSON messages, each ended by a NUL byte. One page is opened and attached in flat mode, so every
command carries the page's session id.
"""
import base64
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


class DevToolsError(Exception):
    pass


def find_chromium():
    """The browser named by $CHROMIUM, else chromium (or chromium-browser) on PATH."""
    named = os.environ.get("CHROMIUM")
    if named:
        found = shutil.which(named)
        if not found:
            raise DevToolsError("CHROMIUM=%s is not a program" % named)
        return found
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise DevToolsError("no chromium on PATH (install Debian's chromium, or set CHROMIUM)")


class Browser:
    def __init__(self, program=None, timeout=30.0, swiftshader=False):
        """swiftshader: draw WebGL with ANGLE over SwiftShader in the GPU process, the software
        renderer a machine without a GPU has, instead of --disable-gpu's slower path (there a bare
        WebGL clear of a 2532x1170 canvas takes 50 ms)."""
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="orvo-chromium-")
        self.events = queue.Queue()
        self.console = []       # (level, text) of every console message and uncaught exception
        self._answers = {}
        self._answered = threading.Condition()
        self._next_id = 0
        self.session = None
        self.closed = False
        graphics = (["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"]
                    if swiftshader else ["--disable-gpu"])
        args = [program or find_chromium(), "--headless"] + graphics + ["--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                # The page plays its music on the first tap; a headless run has no one to tap for it.
                "--autoplay-policy=no-user-gesture-required"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def in_child():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=in_child, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._stderr = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_stderr, daemon=True).start()

    # --- the pipe -------------------------------------------------------------------------------

    def _read(self):
        buffer = b""
        with os.fdopen(self._from_browser, "rb", buffering=0) as pipe:
            while True:
                chunk = pipe.read(1 << 16)
                if not chunk:
                    break
                buffer += chunk
                while b"\0" in buffer:
                    raw, buffer = buffer.split(b"\0", 1)
                    self._dispatch(json.loads(raw.decode("utf-8")))
        with self._answered:
            self.closed = True
            self._answered.notify_all()

    def _read_stderr(self):
        for line in self.process.stderr:
            self._stderr.append(line.decode("utf-8", "replace").rstrip())

    def _dispatch(self, message):
        if "id" in message:
            with self._answered:
                self._answers[message["id"]] = message
                self._answered.notify_all()
            return
        method = message.get("method", "")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type", "log"), text))
        elif method == "Page.javascriptDialogOpening":
            # An alert would hold the page (and every evaluation) until it is answered.
            self.console.append(("dialog", params.get("message", "")))
            session = message.get("sessionId")
            threading.Thread(target=self._answer_dialog, args=(session,), daemon=True).start()
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(("exception", text))
        self.events.put(message)

    def _answer_dialog(self, session):
        try:
            self.send("Page.handleJavaScriptDialog", {"accept": True}, session=False, session_id=session)
        except DevToolsError:
            pass

    def send(self, method, params=None, session=True, timeout=None, session_id=None):
        """Sends one command and waits for its answer; a DevTools error raises."""
        with self._answered:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session_id:
            message["sessionId"] = session_id
        elif session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode("utf-8") + b"\0")
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._answered:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    raise DevToolsError("%s: no answer from the browser%s" %
                                        (method, " (it ended)" if self.closed else ""))
                self._answered.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"].get("message", answer["error"])))
        return answer.get("result", {})

    # --- the page -------------------------------------------------------------------------------

    def open_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page.enable", "Runtime.enable"):
            self.send(domain)

    def viewport(self, width, height, scale, mobile=True):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile,
                   "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def navigate(self, url, reload=False):
        self.console.clear()
        if reload:
            self.send("Page.reload", {"ignoreCache": False})
        else:
            self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=None):
        """The value of a JavaScript expression in the page (promises are awaited)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError("evaluating %r: %s" % (expression[:80], details.get("exception", {})
                                                        .get("description", details.get("text", ""))))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        """Polls an expression until it is truthy; returns its value or raises naming `what`."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError("waited %g s for %s" % (timeout, what))
            time.sleep(0.1)

    def tap(self, x, y):
        """A finger down and up at CSS pixel x, y."""
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        time.sleep(0.08)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        """A left mouse button pressed and released at CSS pixel x, y."""
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 1 if kind == "mousePressed" else 0,
                                                   "clickCount": 1})
            time.sleep(0.08)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def stderr_tail(self, lines=20):
        return "\n".join(self._stderr[-lines:])

    def close(self):
        if self.process.returncode is not None and self._to_browser is None:
            return
        try:
            if not self.closed:
                self.send("Browser.close", session=False, timeout=5)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        self._to_browser = None
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
