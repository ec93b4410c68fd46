// Debian's Chromium, headless, driven by puppeteer-core, and the project's own server on
// a free port of 127.0.0.1: what every browser test starts from.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../..');
export const SITE = process.env.VELMORAN_SITE || path.join(ROOT, 'build-web/site');

// The server prints its address once it listens.
export async function startServer(folder = SITE) {
  const server = spawn('python3', [path.join(ROOT, 'scripts/web_server.py'), folder, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /http:\/\/[0-9.:]+\//.exec(text);
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return { url, stop: () => server.kill() };
}

export async function startBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'velmoran-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.VELMORAN_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, defaultViewport: { width: 1400, height: 900 },
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until `test` (run in the page) is true; fails after `seconds`.
export async function until(page, test, seconds = 20, ...args) {
  await page.waitForFunction(test, { timeout: seconds * 1000, polling: 20 }, ...args);
}

// Opens the game with the test hook and waits for its first frame.
export async function openGame(browser, url, query = '') {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`${url}?test${query ? '&' + query : ''}`);
  await until(page, () => window.velmoranTest && velmoranTest.firstFrameAt !== null);
  return page;
}

export const screenText = (page) => page.evaluate(() => velmoranTest.screenText());
export async function waitText(page, text, seconds = 20) {
  try {
    await until(page, (t) => velmoranTest.screenText().includes(t), seconds, text);
  } catch (error) {
    throw new Error(`"${text}" never showed; the screen:\n${await screenText(page)}`);
  }
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Answers a prompt as a person does: once it shows (a prompt empties the keyboard buffer
// as it opens, so a key typed in the same instant would be lost).
export async function answer(page, prompt, ...keys) {
  await waitText(page, prompt);
  await pause(150);
  for (const key of keys) await page.keyboard.press(key);
}

// The middle of a text cell (1-based) in the page's coordinates.
export async function cellPoint(page, row, col) {
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  return { x: box[0] + (8 + (col - 0.5) * 8) * box[2] / 656,
           y: box[1] + (8 + (row - 0.5) * 16) * box[3] / 416 };
}

// A new game, person (WHITE) against the computer at `level`, up to the first move.
export async function startGame(page, level = '1') {
  await answer(page, 'PRESS SPACE BAR TO BEGIN-', 'Space');
  await answer(page, 'OF SCREEN? ', '2');
  await answer(page, '(Y/N)? ', 'N');
  await answer(page, 'DIFFICULTY LEVEL (', level);
  await waitText(page, 'YOUR MOVE? ');
}
