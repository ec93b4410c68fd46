// The page around the game: it takes the site's game lock, fetches the instructions,
// starts the program (which runs on a thread of its own), draws its frames on the canvas
// with the PC's font and colours, and the moves beside it where the window has room
// (that room told to the program as the window changes), hands it keys, clicks and
// touches, plays its sounds through Web Audio and keeps its files in the site's storage.
'use strict';
(function () {
  const FILES = ['VELMORAN.SET', 'VELMORAN.SCR', 'VELMORAN.TMP', 'VELMORAN.MOV', 'VELMORAN.REC',
    'VELMORAN.MRK'];
  const STORE = 'velmoran/';
  const COLS = 80, ROWS = 25;
  const MARGIN = 8;  // pixels of border colour around the screen
  const WIDTH = COLS * 8 + 2 * MARGIN, HEIGHT = ROWS * 16 + 2 * MARGIN;
  // The side panel (the moves of the game) stands one cell right of the screen's border,
  // on a border of its own; the frame carries up to PANEL_COLS cells of each of its lines.
  const PANEL_COLS = 80, PANEL_GAP = 8;
  // Where the frame's parts lie in the program's memory (web_terminal.h).
  const FRAME_CELLS = 24, FRAME_PANEL = FRAME_CELLS + COLS * ROWS * 2;
  // The PC's sixteen text colours.
  const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500,
    0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
  // As a VGA card at 70 frames a second: characters blink every 16 frames, the cursor 8.
  const BLINK_SECONDS = 16 / 70, CURSOR_BLINK_SECONDS = 8 / 70;

  // The query's letters are the command line (?MS: monochrome, no sound); "test" opens
  // the hook the browser tests use.
  const parts = location.search.slice(1).split('&').filter((p) => p !== '');
  const testing = parts.includes('test');
  const commandLine = parts.filter((p) => p !== 'test' && !p.includes('=')).join(' ');

  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const context = canvas.getContext('2d', { alpha: false });
  const panelCanvas = document.getElementById('panel');
  const panelContext = panelCanvas.getContext('2d', { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = PALETTE.map((rgb) =>
    (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0);

  const frame = { revision: 0, border: 0, cursorRow: 0, cursorCol: 0,
                  cells: new Uint8Array(COLS * ROWS * 2), seen: false,
                  panelCols: 0, panelRows: 0, panelCells: new Uint8Array(PANEL_COLS * ROWS * 2) };
  let step = 1;  // canvas pixels to a screen pixel, times the device's pixel ratio
  let running = false;
  let frozen = false;  // files loaded from disk wait for the reload: the game writes no more

  function showNotice(text) {
    notice.textContent = text;
    notice.classList.add('shown');
  }

  // ---- files ---------------------------------------------------------------------------
  // A file is one entry of the site's storage holding its bytes as characters 0..255;
  // storing an entry replaces it whole.
  const files = {
    read(name) {
      try { return localStorage.getItem(STORE + name); } catch (e) { return null; }
    },
    write(name, text) {
      if (frozen) return false;
      try { localStorage.setItem(STORE + name, text); return true; } catch (e) { return false; }
    },
    remove(name) {
      if (frozen) return false;
      try {
        if (localStorage.getItem(STORE + name) === null) return false;
        localStorage.removeItem(STORE + name);
        return true;
      } catch (e) { return false; }
    },
  };
  let instructions = null;

  function bytesOf(text) {
    return Uint8Array.from(text, (c) => c.charCodeAt(0) & 255);
  }
  function textOf(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }

  document.getElementById('download').addEventListener('click', () => {
    for (const name of FILES) {
      const text = files.read(name);
      if (text === null) continue;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytesOf(text)], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }
    canvas.focus();
  });

  // Files from disk replace the game's and the page starts anew from them. A browser may
  // have renamed a download ("VELMORAN (1).TMP"): the extension says which file it is.
  document.getElementById('load').addEventListener('change', async (event) => {
    const chosen = [];
    for (const file of event.target.files) {
      const extension = file.name.toUpperCase().split('.').pop();
      const name = FILES.find((n) => n.endsWith('.' + extension));
      if (name) chosen.push([name, textOf(new Uint8Array(await file.arrayBuffer()))]);
    }
    if (chosen.length === 0) return;
    frozen = true;
    for (const [name, text] of chosen) {
      try { localStorage.setItem(STORE + name, text); } catch (e) { /* the old file stays */ }
    }
    location.reload();
  });

  // ---- speaker -------------------------------------------------------------------------
  let audio = null;
  let audioEnd = 0;  // when the last scheduled sound ends, on the audio clock
  const soundLog = [];

  // Browsers let a page sound only after a key or a click on it.
  function startAudio() {
    if (audio === null) {
      try { audio = new AudioContext(); } catch (e) { return; }
    }
    if (audio.state === 'suspended') audio.resume();
    document.getElementById('sound-hint').hidden = true;
  }

  function sound(hz, seconds) {
    if (testing) soundLog.push([hz, seconds]);
    if (audio === null || audio.state !== 'running' || seconds <= 0) return;
    // A gap in the queue starts the next sound now, not where the last one ended.
    const start = Math.max(audioEnd, audio.currentTime + 0.01);
    audioEnd = start + seconds;
    if (hz <= 0 || hz >= audio.sampleRate / 2) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  }

  // ---- screen --------------------------------------------------------------------------
  function pullFrame() {
    if (!running) return false;
    const address = Module._velmoran_web_frame(frame.revision);
    if (address === 0) return false;
    const heap = Module.HEAPU8;
    const words = new Int32Array(heap.buffer, address, 6);
    frame.revision = words[0] >>> 0;
    frame.border = words[1];
    frame.cursorRow = words[2];
    frame.cursorCol = words[3];
    frame.panelCols = words[4];
    frame.panelRows = words[5];
    frame.cells.set(heap.subarray(address + FRAME_CELLS, address + FRAME_CELLS + COLS * ROWS * 2));
    frame.panelCells.set(heap.subarray(address + FRAME_PANEL,
                                       address + FRAME_PANEL + PANEL_COLS * ROWS * 2));
    if (!frame.seen) {
      frame.seen = true;
      if (testing) velmoranTest.firstFrameAt = performance.now();
    }
    if (testing && velmoranTest.titleAt === null &&
        velmoranTest.screenText().includes('PRESS SPACE BAR TO BEGIN')) {
      velmoranTest.titleAt = performance.now();
    }
    if (testing) velmoranTest.frameSeen(frame);
    return true;
  }

  // A text cell at (x, y) of an image `width` pixels wide.
  function drawCell(target, width, x, y, ch, attr, blinkOn, underline) {
    const font = VELMORAN_FONT_8X16;
    const bg = colours[(attr >> 4) & 7];
    const fg = (attr & 0x80) && !blinkOn ? bg : colours[attr & 15];
    let p = y * width + x;
    for (let line = 0; line < 16; ++line, p += width) {
      let bits = font[ch * 16 + line];
      if (underline && line >= 14) bits = 0xff;
      for (let b = 0; b < 8; ++b) target[p + b] = (bits & (0x80 >> b)) ? fg : bg;
    }
  }

  function draw(blinkOn, cursorOn) {
    pixels.fill(colours[frame.border & 7]);
    for (let row = 0; row < ROWS; ++row) {
      for (let col = 0; col < COLS; ++col) {
        const at = (row * COLS + col) * 2;
        const underline = cursorOn && row + 1 === frame.cursorRow && col + 1 === frame.cursorCol;
        drawCell(pixels, WIDTH, MARGIN + col * 8, MARGIN + row * 16, frame.cells[at],
                 frame.cells[at + 1], blinkOn, underline);
      }
    }
    context.putImageData(image, 0, 0);
    drawPanel(blinkOn);
  }

  // The panel's lines on a canvas of their width, the screen's height and cell size; no
  // canvas at all when the program shows none (the window is too narrow for them).
  let panelImage = null;
  function drawPanel(blinkOn) {
    if (frame.panelCols <= 0 || frame.panelRows <= 0) {
      panelCanvas.hidden = true;
      return;
    }
    const width = frame.panelCols * 8 + 2 * MARGIN;
    if (panelImage === null || panelImage.width !== width) {
      panelCanvas.width = width;
      panelCanvas.height = HEIGHT;
      panelImage = panelContext.createImageData(width, HEIGHT);
    }
    const target = new Uint32Array(panelImage.data.buffer);
    target.fill(colours[frame.border & 7]);
    for (let row = 0; row < frame.panelRows; ++row) {
      for (let col = 0; col < frame.panelCols; ++col) {
        const at = (row * PANEL_COLS + col) * 2;
        drawCell(target, width, MARGIN + col * 8, MARGIN + row * 16, frame.panelCells[at],
                 frame.panelCells[at + 1], blinkOn, false);
      }
    }
    panelContext.putImageData(panelImage, 0, 0);
    placePanel();
    panelCanvas.hidden = false;
  }

  function placePanel() {
    const ratio = window.devicePixelRatio || 1;
    panelCanvas.style.width = (panelCanvas.width * step / ratio) + 'px';
    panelCanvas.style.height = (HEIGHT * step / ratio) + 'px';
    panelCanvas.style.marginLeft = (PANEL_GAP * step / ratio) + 'px';
  }

  // The canvas grows in whole steps of its pixels to fit the window; what the row has
  // left beside it, in cells of the same size, is the panel's room.
  let roomSent = null;
  function fitToWindow() {
    const area = document.getElementById('game');
    const ratio = window.devicePixelRatio || 1;
    step = Math.max(1, Math.floor(Math.min(area.clientWidth * ratio / WIDTH,
                                           area.clientHeight * ratio / HEIGHT)));
    canvas.style.width = (WIDTH * step / ratio) + 'px';
    canvas.style.height = (HEIGHT * step / ratio) + 'px';
    placePanel();
    const spare = area.clientWidth * ratio / step - WIDTH - PANEL_GAP - 2 * MARGIN;
    const room = Math.max(0, Math.min(PANEL_COLS, Math.floor(spare / 8)));
    if (running && room !== roomSent) {
      roomSent = room;
      Module._velmoran_web_panel_room(room, ROWS);
    }
  }
  window.addEventListener('resize', fitToWindow);

  let drawn = { revision: -1, blinkOn: null, cursorOn: null };
  function animate() {
    requestAnimationFrame(animate);
    pullFrame();
    const now = performance.now() / 1000;
    const blinkOn = Math.floor(now / BLINK_SECONDS) % 2 === 0;
    const cursorOn = frame.cursorRow > 0 && Math.floor(now / CURSOR_BLINK_SECONDS) % 2 === 0;
    if (drawn.revision === frame.revision && drawn.blinkOn === blinkOn &&
        drawn.cursorOn === cursorOn) return;
    drawn = { revision: frame.revision, blinkOn, cursorOn };
    draw(blinkOn, cursorOn);
  }

  // ---- keyboard ------------------------------------------------------------------------
  const EXTENDED = { F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67,
    F10: 68, ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83 };
  const PLAIN = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  // Alt with a letter, as a PC reports it: the letter key's scan code.
  const ALT_LETTER = [30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19,
    31, 20, 22, 47, 17, 45, 21, 44];

  function sendKey(first, second) {
    if (running) Module._velmoran_web_key(first, second);
  }
  function functionKey(n) { return [0, 58 + n]; }

  // The key as the game reads it, or null for a key that is not the game's.
  function keyOf(e) {
    if (e.altKey && !e.ctrlKey && !e.metaKey) {
      // Alt+1..Alt+9 and Alt+0 are F1..F10, for browsers that keep a function key.
      const digit = /^(?:Digit|Numpad)([0-9])$/.exec(e.code);
      if (digit) return functionKey(digit[1] === '0' ? 10 : Number(digit[1]));
      const letter = /^Key([A-Z])$/.exec(e.code);
      if (letter) return [0, ALT_LETTER[letter[1].charCodeAt(0) - 65]];
      return null;
    }
    if (e.metaKey) return null;
    if (e.key in EXTENDED) return [0, EXTENDED[e.key]];
    if (e.key in PLAIN) return [PLAIN[e.key], -1];
    if (e.ctrlKey) return e.code === 'KeyD' ? [4, -1] : null;
    if (e.key.length === 1 && e.key.charCodeAt(0) < 128) return [e.key.charCodeAt(0), -1];
    return null;
  }

  // Keys the browser would take for itself (F1 help, F3 find, F5 reload, F6, F7, F10,
  // Backspace, Alt+digit) go to the game while the page has focus.
  window.addEventListener('keydown', (e) => {
    startAudio();
    const key = keyOf(e);
    if (key === null) return;
    e.preventDefault();
    sendKey(key[0], key[1]);
  }, true);

  // ---- mouse and touch -----------------------------------------------------------------
  // A place on the canvas as the driver's grid: 640 x 200 pixels, 8 x 8 a text cell.
  function gridOf(e) {
    const box = canvas.getBoundingClientRect();
    const x = (e.clientX - box.left) * WIDTH / box.width - MARGIN;
    const y = (e.clientY - box.top) * HEIGHT / box.height - MARGIN;
    return { x: Math.min(639, Math.max(0, Math.floor(x))),
             y: Math.min(199, Math.max(0, Math.floor(y / 2))) };
  }

  // The label under a cell of the bottom rows ("F1=QUIT", "F3/F4=WHITE/BLACK"), as the
  // function key it names; null elsewhere.
  function labelKey(grid) {
    const row = Math.floor(grid.y / 8), col = Math.floor(grid.x / 8);
    if (row < ROWS - 2) return null;
    const charAt = (c) => String.fromCharCode(frame.cells[(row * COLS + c) * 2]);
    let left = col, right = col;
    if (charAt(col) === ' ') return null;
    while (left > 0 && charAt(left - 1) !== ' ') --left;
    while (right < COLS - 1 && charAt(right + 1) !== ' ') ++right;
    let word = '';
    for (let c = left; c <= right; ++c) word += charAt(c);
    const label = /^F(\d+)(?:\/F(\d+))?[=:](.*)$/.exec(word);
    if (!label) return null;
    const first = Number(label[1]);
    if (first < 1 || first > 10) return null;
    if (label[2] === undefined) return first;
    // Two keys: the half of the name or of the value that was clicked says which.
    const at = col - left;
    const keys = 'F' + label[1] + '/F' + label[2];
    const value = label[3];
    const split = value.includes('/') ? value.indexOf('/') : value.length / 2;
    const half = at < keys.length ? at > label[1].length + 1 : at - keys.length - 1 > split;
    return half ? Number(label[2]) : first;
  }

  let labelPressed = null;
  let lastReport = null;
  function report(grid, buttons) {
    const key = grid.x + ',' + grid.y + ',' + buttons;
    if (key === lastReport) return;
    lastReport = key;
    if (running) Module._velmoran_web_mouse(grid.x, grid.y, buttons);
  }

  canvas.addEventListener('pointerdown', (e) => {
    startAudio();
    canvas.focus();
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    const grid = gridOf(e);
    labelPressed = e.button === 0 ? labelKey(grid) : null;
    if (labelPressed === null) report(grid, e.pointerType === 'touch' ? 1 : e.buttons);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (labelPressed !== null) return;
    report(gridOf(e), e.pointerType === 'touch' ? 1 : e.buttons);
  });
  canvas.addEventListener('pointerup', (e) => {
    const grid = gridOf(e);
    if (labelPressed !== null) {
      if (labelKey(grid) === labelPressed) sendKey(...functionKey(labelPressed));
      labelPressed = null;
      return;
    }
    report(grid, e.pointerType === 'touch' ? 0 : e.buttons);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- the program ---------------------------------------------------------------------
  const page = {
    readFile(name, installed) {
      if (installed) return name === 'VELMORAN.DOC' ? instructions : null;
      return FILES.includes(name) ? files.read(name) : null;
    },
    writeFile(name, text) { return FILES.includes(name) && files.write(name, text); },
    removeFile(name) { return FILES.includes(name) && files.remove(name); },
    fileExists(name) { return FILES.includes(name) && files.read(name) !== null; },
    sound,
    // The browser test's script (steps of the scripted game), or null.
    script() {
      return testing ? new URLSearchParams(location.search).get('script') : null;
    },
    pondersInScript: () => testing && parts.includes('ponder'),
    // A step of that script is due: the screen at this moment is the one to compare.
    due(step, cells) {
      velmoranTest.steps.push(Array.from(cells));
      velmoranTest.due = step;
    },
    ended(status) {
      running = false;
      showNotice('The game has ended. Reload the page to play again.');
    },
  };

  async function begin() {
    try {
      const answer = await fetch('VELMORAN.DOC');
      if (answer.ok) instructions = textOf(new Uint8Array(await answer.arrayBuffer()));
    } catch (e) { /* the game says that the instructions cannot be found */ }
    window.Module = {
      arguments: commandLine ? [commandLine] : [],
      velmoranPage: page,
      onRuntimeInitialized() { running = true; fitToWindow(); },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement('script');
    script.src = 'velmoran.js';
    document.body.appendChild(script);
  }

  if (testing) {
    window.velmoranTest = {
      firstFrameAt: null,
      titleAt: null,  // page time at which the title screen first showed
      steps: [],  // the cells at each step of a scripted game
      due: -1,  // the step of the script whose keys the game awaits
      frameSeen() {},  // a test's watcher of every new frame
      pull: () => pullFrame(),
      sounds: soundLog,
      frame,
      // The characters of a row (1-based) as code page 437 bytes in a string.
      rowText(row) {
        let text = '';
        for (let c = 0; c < COLS; ++c) text += String.fromCharCode(frame.cells[((row - 1) * COLS + c) * 2]);
        return text;
      },
      screenText() {
        const rows = [];
        for (let r = 1; r <= ROWS; ++r) rows.push(this.rowText(r));
        return rows.join('\n');
      },
      cells() { return Array.from(frame.cells); },
      // The side panel's lines as the frame carries them (text without the blanks past
      // its end, attribute of its first cell), and whether the page shows them.
      panelLines() {
        const lines = [];
        for (let r = 0; r < frame.panelRows; ++r) {
          let text = '';
          for (let c = 0; c < frame.panelCols; ++c) {
            text += String.fromCharCode(frame.panelCells[(r * PANEL_COLS + c) * 2]);
          }
          lines.push({ text: text.trimEnd(), attr: frame.panelCells[r * PANEL_COLS * 2 + 1] });
        }
        return lines;
      },
      panelDrawn: () => !panelCanvas.hidden,
      running: () => running,
    };
  }

  fitToWindow();
  requestAnimationFrame(animate);
  canvas.focus();
  if (!self.crossOriginIsolated) {
    showNotice('This page needs its server to send the headers Cross-Origin-Opener-Policy: ' +
               'same-origin and Cross-Origin-Embedder-Policy: require-corp.');
    return;
  }
  if (!navigator.locks) { begin(); return; }
  // One game in a browser at a time: the lock is held as long as this tab lives.
  navigator.locks.request('velmoran-game', { ifAvailable: true }, (lock) => {
    if (lock === null) {
      showNotice('A game of Velmoran is already running in another tab or window of this ' +
                 'browser. Play it there, or close it and reload this page.');
      return undefined;
    }
    begin();
    return new Promise(() => {});
  });
})();
