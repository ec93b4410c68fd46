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
export async function startServer() {
  const server = spawn('python3', [path.join(ROOT, 'scripts/web_server.py'), SITE, '0'],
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
export const waitText = (page, text, seconds = 20) =>
  until(page, (t) => velmoranTest.screenText().includes(t), seconds, text);
