// Evaluations a second of the search in the page against the native build, in one run:
// `node tests/web/bench.js [NATIVE_ENGINE]` (by default build/velmoran-engine). Both run
// velmoran-engine's benchmark at levels 3 and 4 over its fixed positions; the ratio is
// the page's evaluations a second over the native's, position by position, then their
// geometric mean. A measurement, not a test: it fails only when the two searches
// disagree.
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { ROOT, startBrowser, startServer, until } from './browser.js';

const native = process.argv[2] || path.join(ROOT, 'build/velmoran-engine');
const runsOfJsonBlocks = (text) => {
  const runs = [];
  for (const block of text.split(/\n(?=\{"seed")/)) runs.push(...JSON.parse(block).runs);
  return runs;
};

const nativeRuns = [];
for (const level of ['3', '4']) {
  const out = execFileSync(native, ['bench', '--json', '--twin-to', '0', '--level', level],
                           { encoding: 'utf8' });
  nativeRuns.push(...JSON.parse(out).runs);
}

const server = await startServer(path.join(ROOT, 'build-web/bench'));
const chromium = await startBrowser();
let pageRuns;
try {
  const page = await chromium.browser.newPage();
  await page.goto(server.url);
  await until(page, () => window.benchDone, 600);
  pageRuns = runsOfJsonBlocks((await page.evaluate(() => benchOutput)).trim());
} finally {
  await chromium.close();
  server.stop();
}

let logSum = 0;
let disagree = 0;
console.log('position          level   evals      native evals/s  page evals/s  ratio');
for (const [i, run] of pageRuns.entries()) {
  const twin = nativeRuns[i];
  const same = twin && twin.position === run.position && twin.level === run.level &&
    twin.search.evaluations === run.search.evaluations && twin.search.move === run.search.move;
  if (!same) ++disagree;
  const ratio = run.search.evaluations_per_second / twin.search.evaluations_per_second;
  logSum += Math.log(ratio);
  console.log(`${run.position.padEnd(17)} ${String(run.level).padStart(5)} ${String(run.search.evaluations).padStart(9)} ` +
    `${String(twin.search.evaluations_per_second).padStart(15)} ${String(run.search.evaluations_per_second).padStart(13)}  ${ratio.toFixed(2)}${same ? '' : '  DIFFERENT'}`);
}
console.log(`speed in the page against native: ${Math.exp(logSum / pageRuns.length).toFixed(2)} (geometric mean of ${pageRuns.length} searches)`);
if (disagree) {
  console.error(`${disagree} searches differ between the page and the native build`);
  process.exit(1);
}
