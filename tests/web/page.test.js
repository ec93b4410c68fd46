// The game's web page in Debian's headless Chromium: keys, clicks and touches in; the
// page's cells, its files and what the browser did with each key out.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { ROOT, answer, cellPoint, openGame, pause, screenText, startBrowser, startGame,
         startServer, until, waitText } from './browser.js';

let server, chromium;
before(async () => {
  server = await startServer();
  chromium = await startBrowser();
});
after(async () => {
  await chromium?.close();
  server?.stop();
});

// Each test in a context of its own: its own storage and its own game lock.
async function freshContext() {
  return chromium.browser.createBrowserContext();
}

const row = (page, r) => page.evaluate((n) => velmoranTest.rowText(n), r);
const attrAt = (page, r, c) =>
  page.evaluate((rr, cc) => velmoranTest.frame.cells[((rr - 1) * 80 + cc - 1) * 2 + 1], r, c);
const storedFiles = (page) => page.evaluate(() => {
  const files = {};
  for (const name of ['VELMORAN.SET', 'VELMORAN.SCR', 'VELMORAN.TMP', 'VELMORAN.MOV',
                      'VELMORAN.REC', 'VELMORAN.MRK']) {
    const text = localStorage.getItem('velmoran/' + name);
    if (text !== null) files[name] = text;
  }
  return files;
});
// The board's rows as the screen shows them.
const boardText = async (page) => (await screenText(page)).split('\n').slice(3, 21).join('\n');

// Every keydown the page sees, and whether its handler kept it from the browser.
async function watchKeys(page) {
  await page.evaluate(() => {
    window.keysSeen = [];
    window.notReloaded = true;
    window.addEventListener('keydown', (e) => keysSeen.push([e.key, e.altKey, e.defaultPrevented]));
  });
}

// The rows of two screens (cells as character, attribute pairs) that differ.
function differentRows(a, b) {
  const rows = [];
  for (let r = 0; r < 25; ++r) {
    const slice = (cells) => cells.slice(r * 160, r * 160 + 160);
    if (JSON.stringify(slice(a)) !== JSON.stringify(slice(b))) {
      const text = (cells) => slice(cells).filter((_, i) => i % 2 === 0).map((c) => String.fromCharCode(c)).join('');
      rows.push(`row ${r + 1}:\n  page ${text(a)}\n  twin ${text(b)}`);
    }
  }
  return rows.join('\n');
}

// The scripted game of tests/web/scripted_game.txt, in the page and in the twin.
async function playScriptedGame(query) {
  const script = path.join(ROOT, 'tests/web/scripted_game.txt');
  const steps = readFileSync(script, 'utf8').split('\n')
    .filter((line) => line.includes('\t') && !line.startsWith('#'))
    .map((line) => {
      const [trigger, keys] = line.split('\t');
      return { trigger, keys: keys.trim() ? keys.trim().split(/ +/) : [] };
    });
  const twinProgram = process.env.VELMORAN_WEB_TWIN || path.join(ROOT, 'build/tests/velmoran_web_twin');
  const twin = JSON.parse(execFileSync(twinProgram, [script, path.join(ROOT, 'VELMORAN.DOC')],
                                       { encoding: 'utf8', maxBuffer: 1 << 26 }));
  assert.equal(twin.status, 0);
  assert.equal(twin.steps.length, steps.length, 'the twin took every step');

  const context = await freshContext();
  const pageScript = steps.map((s) => `${s.keys.length}\t${s.trigger}`).join('\n');
  const page = await openGame(context, server.url,
                              [query, 'script=' + encodeURIComponent(pageScript)].filter(Boolean).join('&'));
  for (const [k, step] of steps.entries()) {
    try {
      await until(page, (n) => velmoranTest.due >= n, 30, k);
    } catch (error) {
      throw new Error(`step ${k} ("${step.trigger}") never came; at step ` +
                      `${await page.evaluate(() => velmoranTest.due)}:\n${await screenText(page)}`);
    }
    for (const key of step.keys) await page.keyboard.press(key);
  }
  await until(page, () => !velmoranTest.running(), 30);
  const played = await page.evaluate(() => ({ steps: velmoranTest.steps, sounds: velmoranTest.sounds }));
  played.files = await storedFiles(page);
  await context.close();
  return { steps, twin, played };
}

describe('the web page', () => {
  test('a scripted game plays in the page exactly as in the virtual twin', async () => {
    const { steps, twin, played } = await playScriptedGame('');
    for (const [k, cells] of played.steps.entries()) {
      assert.ok(JSON.stringify(cells) === JSON.stringify(twin.steps[k]),
                `step ${k} ("${steps[k].trigger}"):\n${differentRows(cells, twin.steps[k])}`);
    }
    assert.deepEqual(played.sounds, twin.sounds);
    assert.deepEqual(played.files, twin.files);
    console.log(`# scripted game: ${steps.length} steps, ${twin.sounds.length} sounds, ` +
                `${Object.keys(twin.files).length} files alike`);
  });

  test('pondering in the page leaves the scripted game\'s moves as they were', async () => {
    const { steps, twin, played } = await playScriptedGame('ponder');
    // The board (rows 3 to 21, the columns of the squares) at every step.
    const board = (cells) => Array.from({ length: 19 }, (_, r) =>
      cells.slice((r + 2) * 160 + 2 * 28, (r + 2) * 160 + 2 * 75).join(',')).join('\n');
    for (const [k, cells] of played.steps.entries()) {
      if (cells[0] !== 'G'.charCodeAt(0)) continue;  // a screen without the board
      assert.equal(board(cells), board(twin.steps[k]), `step ${k} ("${steps[k].trigger}")`);
    }
    const boardLines = (text) => text.split('\r\n').slice(4, 14).join('\n');
    assert.equal(boardLines(played.files['VELMORAN.TMP']), boardLines(twin.files['VELMORAN.TMP']));
  });

  test('loads to the title screen, with the isolation its threads need', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await waitText(page, 'PRESS SPACE BAR TO BEGIN-');
    const timing = await page.evaluate(() => ({
      isolated: self.crossOriginIsolated,
      first: velmoranTest.firstFrameAt,
      title: velmoranTest.titleAt,
      width: document.getElementById('screen').width,
    }));
    assert.equal(timing.isolated, true);
    assert.equal(timing.width, 656);
    // The title shows with the first frame; its prompt comes a second later, by design.
    console.log(`# load to the title screen: ${Math.round(timing.first)} ms, ` +
                `to "PRESS SPACE BAR TO BEGIN-": ${Math.round(timing.title)} ms`);
    await context.close();
  });

  test('every function key reaches the game, and the browser keeps none of them', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await startGame(page);
    await watchKeys(page);
    const press = async (key, modifier) => {
      if (modifier) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      if (modifier) await page.keyboard.up(modifier);
    };
    const untilRow = (r, text) =>
      until(page, (n, t) => velmoranTest.rowText(n).includes(t), 10, r, text);

    await press('F2');
    await untilRow(25, 'F2=SOUND');
    await press('F2');
    await untilRow(25, 'F2=MUTE');
    await press('F4');
    await untilRow(24, 'F4:BLACK=KBD');
    await press('F4');
    await untilRow(24, 'F4:BLACK=CMP');
    await press('F8');
    await untilRow(25, 'LEVEL (2)');
    await press('F7');
    await untilRow(25, 'LEVEL (1)');
    const white = await attrAt(page, 24, 48);
    await press('F6');
    await until(page, (a) => velmoranTest.frame.cells[(23 * 80 + 47) * 2 + 1] !== a, 10, white);
    const black = await attrAt(page, 24, 53);
    await press('F9');
    await until(page, (a) => velmoranTest.frame.cells[(23 * 80 + 52) * 2 + 1] !== a, 10, black);
    const border = await page.evaluate(() => velmoranTest.frame.border);
    await press('F10');
    await until(page, (b) => velmoranTest.frame.border !== b, 10, border);
    await press('F5');
    await waitText(page, 'ESC');  // the instructions' own keys
    await press('Escape');
    await waitText(page, 'YOUR MOVE? ');
    await press('F1');
    await answer(page, 'QUIT?', 'n');
    await until(page, () => !velmoranTest.screenText().includes('QUIT?'), 10);
    // Alt+digit as in the terminal: Alt+1 is F1, Alt+0 F10.
    await pause(150);
    await press('1', 'Alt');
    await answer(page, 'QUIT?', 'n');
    await until(page, () => !velmoranTest.screenText().includes('QUIT?'), 10);
    const border2 = await page.evaluate(() => velmoranTest.frame.border);
    await pause(150);
    await press('0', 'Alt');
    await until(page, (b) => velmoranTest.frame.border !== b, 10, border2);
    // F3 hands WHITE to the computer; again, and WHITE is the person's once more.
    await press('F3');
    await untilRow(24, 'F3:WHITE=CMP');
    await press('F3');
    await untilRow(24, 'F3:WHITE=KBD');
    await waitText(page, 'YOUR MOVE? ');
    await pause(150);
    await press('3');
    await waitText(page, 'YOUR MOVE? 3');
    await press('Backspace');
    await until(page, () => /YOUR MOVE\? {4}/.test(velmoranTest.screenText()), 10);

    const seen = await page.evaluate(() => ({ keys: keysSeen, alive: window.notReloaded }));
    assert.equal(seen.alive, true, 'the page was not reloaded');
    assert.ok(seen.keys.length >= 20);
    const kept = seen.keys.filter(([key, alt, prevented]) => key !== 'Alt' && !prevented);
    assert.deepEqual(kept, [], 'every key the game reads is kept from the browser');
    await context.close();
  });

  test('a click and a touch pick squares, and a click on a label sends its key', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await startGame(page);
    await pause(150);
    // Row 3 column 5 of the board is at line 7, columns 49 to 53.
    const square = await cellPoint(page, 7, 50);
    await page.mouse.click(square.x, square.y);
    await waitText(page, 'YOUR MOVE? 3,5-');
    const target = await cellPoint(page, 7, 35);
    await page.touchscreen.tap(target.x, target.y);
    await waitText(page, '3,5->3,2');
    await waitText(page, 'YOUR MOVE? ');
    const quit = await cellPoint(page, 25, 3);
    await pause(150);
    await page.mouse.click(quit.x, quit.y);
    await waitText(page, 'QUIT?');
    await page.keyboard.press('n');
    // Of two keys in one label, the half clicked: "BLACK" of F3/F4=WHITE/BLACK is F4.
    await answer(page, 'YOUR MOVE? ');
    const black = await cellPoint(page, 25, 32);
    await page.mouse.click(black.x, black.y);
    await until(page, () => velmoranTest.rowText(24).includes('F4:BLACK=KBD'), 10);
    await page.touchscreen.tap(black.x, black.y);
    await until(page, () => velmoranTest.rowText(24).includes('F4:BLACK=CMP'), 10);
    await answer(page, 'YOUR MOVE? ');
    // While the game waits for a click, the cell under the mouse shows its cursor: a
    // bright white diamond on that cell's background.
    const spot = await cellPoint(page, 12, 10);
    await page.mouse.move(spot.x, spot.y);
    await until(page, () => velmoranTest.frame.cells[(11 * 80 + 9) * 2] === 4, 10);
    assert.equal(await attrAt(page, 12, 10) & 15, 15);
    await context.close();
  });

  test('the moves stand beside the canvas where the window has room, and not otherwise', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    const panel = () => page.evaluate(() => ({ drawn: velmoranTest.panelDrawn(),
                                               lines: velmoranTest.panelLines() }));
    // Wide enough for the list at the screen's size (twice its pixels), then too narrow.
    const wide = { width: 1700, height: 900 }, narrow = { width: 1400, height: 900 };
    await page.setViewport(wide);
    await startGame(page);
    await pause(150);
    for (const key of '3531') await page.keyboard.press(key);
    await waitText(page, 'MOVE:    3');
    await waitText(page, 'YOUR MOVE? ');
    await until(page, () => velmoranTest.panelLines().length === 3 && velmoranTest.panelDrawn(), 10);
    const shown = await panel();
    assert.equal(shown.lines[0].text, 'MOVES');
    assert.equal(shown.lines[1].text, '  1. e3-a3');
    assert.match(shown.lines[2].text, /^ {2}1\.\.\. [a-i][1-9]-[a-i][1-9]( x[a-i][1-9])?$/);
    // The last move stands out on white; the one before stands on the border's colour.
    const border = await page.evaluate(() => velmoranTest.frame.border);
    assert.equal((shown.lines[2].attr >> 4) & 7, 7);
    assert.equal((shown.lines[1].attr >> 4) & 7, border & 7);
    // Drawn right of the screen's border, level with it, and inside the window.
    const boxes = await page.evaluate(() => ['screen', 'panel'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, height: r.height };
    }));
    assert.ok(boxes[1].left >= boxes[0].right + 1, JSON.stringify(boxes));
    assert.ok(boxes[1].right <= wide.width, JSON.stringify(boxes));
    assert.equal(boxes[1].top, boxes[0].top);
    assert.equal(boxes[1].height, boxes[0].height);
    // In the palette's colours: the highlighted line's first cell shows white behind its
    // blank first character (8 pixels of border, 16 a line).
    const pixel = await page.evaluate(() => Array.from(
      document.getElementById('panel').getContext('2d').getImageData(9, 8 + 2 * 16 + 1, 1, 1).data));
    assert.deepEqual(pixel.slice(0, 3), [0xaa, 0xaa, 0xaa]);

    await page.setViewport(narrow);
    await until(page, () => !velmoranTest.panelDrawn() && velmoranTest.panelLines().length === 0, 10);
    assert.ok(!(await screenText(page)).includes('e3-a3'));
    await page.setViewport(wide);
    await until(page, () => velmoranTest.panelDrawn() && velmoranTest.panelLines().length === 3, 10);
    await context.close();
  });

  test('a game quit with F1 resumes after a reload', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await startGame(page);
    await pause(150);
    for (const key of '3531') await page.keyboard.press(key);
    await waitText(page, 'MOVE:    3');
    await waitText(page, 'YOUR MOVE? ');
    const board = await boardText(page);
    await page.keyboard.press('F1');
    await answer(page, 'QUIT?', 'y');
    await until(page, () => !velmoranTest.running(), 20);
    assert.ok((await storedFiles(page))['VELMORAN.TMP']);

    await page.reload();
    await until(page, () => window.velmoranTest && velmoranTest.firstFrameAt !== null);
    await answer(page, 'PRESS SPACE BAR TO BEGIN-', 'Space');
    await answer(page, 'OF SCREEN? ', '2');
    await answer(page, 'DIFFICULTY LEVEL (', '1');
    await waitText(page, 'YOUR MOVE? ');
    assert.match(await row(page, 1), /ROUND: {4}2 {2}MOVE: {4}3/);
    assert.equal(await boardText(page), board);
    await context.close();
  });

  test('a tab closed during the computer\'s search resumes at that turn, tallies kept', async () => {
    const context = await freshContext();
    let page = await openGame(context, server.url);
    await startGame(page);
    // One game abandoned: a draw in the tallies.
    await pause(150);
    await page.keyboard.press('!');
    await answer(page, 'ABORT GAME AND START ANOTHER (Y/N)? ', 'y');
    await answer(page, 'PRESS ANY KEY FOR NEXT GAME', 'Space');
    await answer(page, 'OF SCREEN? ', '2');
    await answer(page, '(Y/N)? ', 'N');
    await answer(page, 'DIFFICULTY LEVEL (', '6');
    await waitText(page, 'YOUR MOVE? ');
    assert.match(await row(page, 24), /TIE: +1/);
    await pause(150);
    for (const key of '3531') await page.keyboard.press(key);
    await waitText(page, 'PLAYER: BLACK');
    await pause(500);
    const board = await boardText(page);
    await page.close();

    page = await openGame(context, server.url);
    await answer(page, 'PRESS SPACE BAR TO BEGIN-', 'Space');
    await answer(page, 'OF SCREEN? ', '2');
    await answer(page, 'DIFFICULTY LEVEL (', '1');
    await waitText(page, 'GAME:    1  ROUND:    1  MOVE:    2  PLAYER: BLACK');
    assert.match(await row(page, 24), /TIE: +1/);
    const resumed = (await boardText(page)).split('\n');
    // The board as it stood when the computer's turn began (the side notes may differ).
    const before = board.split('\n');
    for (let i = 0; i < resumed.length; i += 2) {
      assert.equal(resumed[i].slice(28, 75), before[i].slice(28, 75));
    }
    await context.close();
  });

  test('a second tab of the site is refused in plain words and touches nothing', async () => {
    const context = await freshContext();
    const first = await openGame(context, server.url);
    await startGame(first);
    const files = await storedFiles(first);
    const second = await context.newPage();
    await second.goto(`${server.url}?test`);
    await until(second, () => document.getElementById('notice').textContent.length > 0, 20);
    const notice = await second.$eval('#notice', (n) => n.textContent);
    assert.match(notice, /already running in another tab/);
    await pause(500);
    assert.equal(await second.evaluate(() => velmoranTest.running()), false);
    assert.equal(await second.evaluate(() => typeof Module), 'undefined');
    assert.deepEqual(await storedFiles(first), files);
    await context.close();
  });

  test('files downloaded and loaded back give the same game', async () => {
    const downloads = mkdtempSync(path.join(tmpdir(), 'velmoran-downloads-'));
    const context = await freshContext();
    let page = await openGame(context, server.url);
    await startGame(page);
    // An aborted game leaves its record; M marks the last move (a file of its own); the
    // game quit keeps its moves beside it.
    await pause(150);
    await page.keyboard.press('!');
    await answer(page, 'ABORT GAME AND START ANOTHER (Y/N)? ', 'y');
    await answer(page, 'PRESS ANY KEY FOR NEXT GAME', 'Space');
    await answer(page, 'OF SCREEN? ', '2');
    await answer(page, '(Y/N)? ', 'N');
    await answer(page, 'DIFFICULTY LEVEL (', '1');
    await waitText(page, 'YOUR MOVE? ');
    await pause(150);
    await page.keyboard.press('M');
    await until(page, () => localStorage.getItem('velmoran/VELMORAN.MRK') !== null, 10);
    await pause(150);
    for (const key of '3531') await page.keyboard.press(key);
    await waitText(page, 'MOVE:    3');
    await waitText(page, 'YOUR MOVE? ');
    const board = await boardText(page);
    await page.keyboard.press('F1');
    await answer(page, 'QUIT?', 'y');
    await until(page, () => !velmoranTest.running(), 20);
    const saved = await storedFiles(page);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
    await page.click('#download');
    const names = Object.keys(saved).sort();
    for (let i = 0; i < 100 && readdirSync(downloads).filter((n) => !n.endsWith('.crdownload')).length < names.length; ++i) {
      await pause(100);
    }
    assert.deepEqual(names, ['VELMORAN.MOV', 'VELMORAN.MRK', 'VELMORAN.REC', 'VELMORAN.SCR',
                             'VELMORAN.SET', 'VELMORAN.TMP']);
    assert.deepEqual(readdirSync(downloads).sort(), names);
    for (const name of names) {
      assert.equal(readFileSync(path.join(downloads, name), 'latin1'), saved[name], name);
    }
    await context.close();

    // Another browser profile: a new game until the files are loaded.
    const other = await freshContext();
    page = await openGame(other, server.url);
    await waitText(page, 'PRESS SPACE BAR TO BEGIN-');
    const input = await page.$('#load');
    const reloaded = page.waitForNavigation();
    await input.uploadFile(...names.map((n) => path.join(downloads, n)));
    await reloaded;
    await until(page, () => window.velmoranTest && velmoranTest.firstFrameAt !== null);
    assert.deepEqual(await storedFiles(page), saved);
    await answer(page, 'PRESS SPACE BAR TO BEGIN-', 'Space');
    await answer(page, 'OF SCREEN? ', '2');
    await answer(page, 'DIFFICULTY LEVEL (', '1');
    await waitText(page, 'YOUR MOVE? ');
    assert.match(await row(page, 1), /MOVE: {4}3/);
    assert.equal(await boardText(page), board);
    await other.close();
    rmSync(downloads, { recursive: true, force: true });
  });

  test('the page answers a key within 100 ms during a level-5 search', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await startGame(page, '5');
    await pause(150);
    for (const key of '3531') await page.keyboard.press(key);
    await waitText(page, 'PLAYER: BLACK');
    await pause(300);
    const answered = await page.evaluate(() => new Promise((resolve) => {
      const sound = velmoranTest.rowText(25).includes('F2=MUTE') ? 'F2=SOUND' : 'F2=MUTE';
      let pressedAt = 0;
      const timer = performance.now();
      // The page's own thread: a timer asked for now runs at once.
      setTimeout(() => {
        const lag = performance.now() - timer;
        window.addEventListener('keydown', () => { pressedAt = performance.now(); }, { once: true });
        velmoranTest.frameSeen = () => {
          if (pressedAt && velmoranTest.rowText(25).includes(sound)) {
            velmoranTest.frameSeen = () => {};
            resolve({ lag, answer: performance.now() - pressedAt,
                      thinking: velmoranTest.rowText(1).includes('PLAYER: BLACK') });
          }
        };
        window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F2', code: 'F2' }));
      }, 0);
    }));
    console.log(`# key answered during a level-5 search in ${answered.answer.toFixed(1)} ms`);
    assert.ok(answered.thinking, 'the computer was still thinking');
    assert.ok(answered.lag < 100, `the page's thread was held ${answered.lag} ms`);
    assert.ok(answered.answer < 100, `the key took ${answered.answer} ms`);
    await context.close();
  });

  test('the computer thinks on the player\'s time on the cores the browser reports', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await startGame(page, '4');
    // The game's own thread, one a pondering search (one fewer than the cores, at most four)
    // and, when there are any, the short search that ranks the person's moves (its thread is
    // kept until the pondering stops).
    const expected = await page.evaluate(() => {
      const searches = Math.min(4, Math.max(0, navigator.hardwareConcurrency - 1));
      return 1 + (searches > 0 ? searches + 1 : 0);
    });
    await until(page, (n) => Module.PThread.runningWorkers.length === n, 10, expected);
    await context.close();
  });

  test('the query letters are the command line: ?MS is monochrome and silent', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url, 'MS');
    await startGame(page);
    assert.match(await row(page, 25), /F2=SOUND/);
    const attrs = await page.evaluate(() => velmoranTest.cells().filter((_, i) => i % 2 === 1));
    for (const attr of attrs) {
      assert.ok([0, 7].includes((attr >> 4) & 7) && [0, 7, 15].includes(attr & 15), `attribute ${attr}`);
    }
    await context.close();
  });

  test('sound goes to Web Audio as square waves with the queue\'s timing', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await startGame(page);
    const sounds = await page.evaluate(() => velmoranTest.sounds.slice());
    // The turn's tone: 100 to 110 Hz for half a clock tick.
    assert.ok(sounds.some(([hz, s]) => hz >= 100 && hz <= 110 && Math.abs(s - 0.5 / 18.2) < 1e-9),
              JSON.stringify(sounds));
    assert.equal(await page.evaluate(() => new AudioContext().state), 'running');
    await context.close();
  });

  test('a game in progress, as a picture', async () => {
    const context = await freshContext();
    const page = await openGame(context, server.url);
    await page.setViewport({ width: 1700, height: 880 });
    await startGame(page, '2');
    await pause(150);
    for (const key of '3531') await page.keyboard.press(key);
    await waitText(page, 'MOVE:    3');
    await waitText(page, 'YOUR MOVE? ');
    await pause(150);
    for (const key of '45') await page.keyboard.press(key);
    await waitText(page, 'YOUR MOVE? 4,5-');
    await until(page, () => velmoranTest.panelDrawn(), 10);
    const pictures = path.join(ROOT, 'build-web');
    mkdirSync(pictures, { recursive: true });
    await page.screenshot({ path: path.join(pictures, 'velmoran-web.png') });
    await context.close();
  });
});
