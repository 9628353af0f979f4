// The web build in headless Chromium: level 1 is ridden by the built-in player for its first
// seconds, and the browser's picture of that frame must match the desktop's; the page's console
// must stay free of errors. Also reports the download's size (gzipped) and the time to the
// title's first frame. Exits 77 (skipped) when the web build or the browser is not there.
//   node play_in_browser.mjs --web DIR --zarvo BIN --out DIR
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as B from './browser.mjs';

const kSeconds = 5;            // of riding from the level's start: the countdown and the ride
const kTolerance = 24;         // a channel may differ by this much (0..255) without counting
const kMaxDifferent = 0.02;    // share of the picture's pixels that may differ beyond it
const kTimeoutMs = 240000;

const {web: webDir, zarvo, out: outDir} = B.parseArgs(['web', 'zarvo', 'out']);
const chromium = B.chromiumOrSkip(webDir);

fs.rmSync(outDir, {recursive: true, force: true});
fs.mkdirSync(outDir, {recursive: true});

// The same seconds on the desktop, drawn offscreen on a fixed clock.
const script = `wait ${kSeconds}\nscreenshot {out}\n`;
const desktopPng = path.join(outDir, 'desktop.png');
fs.writeFileSync(path.join(outDir, 'desktop.script'), script.replace('{out}', desktopPng));
const desktop = spawnSync(zarvo, ['--headless', '--scene', 'Level1Scene', '--seed', '1', '--autoplay',
    '--data-dir', path.join(outDir, 'desktop-data'), '--script', path.join(outDir, 'desktop.script')],
    {encoding: 'utf8', timeout: 120000});
if (desktop.status !== 0 || !fs.existsSync(desktopPng)) {
    console.error(`desktop run failed (${desktop.status}):\n${desktop.stdout}\n${desktop.stderr}`);
    process.exit(1);
}

// The build and the desktop's picture, on loopback only.
const server = await B.serve(webDir, {'/desktop.png': desktopPng});
const base = server.base;
const browser = B.launch(chromium, outDir);

const failures = [];
const {report} = B.ending(browser, server, kTimeoutMs, 'the page');

const openPage = url => browser.open(url);

try {
    await browser.send('Target.setDiscoverTargets', {discover: false});

    // The first seconds of level 1, by the built-in player, in the browser.
    const webPng = '/tmp/web-level1.png';
    const query = new URLSearchParams({scene: 'Level1Scene', seed: '1', autoplay: '', headless: '',
                                       script: script.replace('{out}', webPng)});
    const ride = await openPage(`${base}/zarvo.html?${query}`);
    await ride.waitFor('window.zarvoDone === true', 'the level in the browser');
    const webBase64 = await ride.evaluate(`(() => {
        const bytes = FS.readFile('${webPng}');
        let text = '';
        for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        return btoa(text);
    })()`);
    fs.writeFileSync(path.join(outDir, 'browser.png'), Buffer.from(webBase64, 'base64'));
    // Both pictures decoded by the browser itself and compared pixel by pixel.
    const diff = await ride.evaluate(`(async () => {
        const decode = async (blob) => {
            const bitmap = await createImageBitmap(blob);
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            return context.getImageData(0, 0, bitmap.width, bitmap.height);
        };
        const desktop = await decode(await (await fetch('/desktop.png')).blob());
        const web = await decode(new Blob([FS.readFile('${webPng}')], {type: 'image/png'}));
        if (desktop.width !== web.width || desktop.height !== web.height)
            return {size: [desktop.width, desktop.height, web.width, web.height]};
        let different = 0, total = 0;
        for (let i = 0; i < web.data.length; i += 4) {
            let worst = 0;
            for (let c = 0; c < 3; ++c) {
                const d = Math.abs(web.data[i + c] - desktop.data[i + c]);
                total += d;
                worst = Math.max(worst, d);
            }
            if (worst > ${kTolerance}) ++different;
        }
        const pixels = web.data.length / 4;
        return {width: web.width, height: web.height, different: different / pixels, mean: total / (pixels * 3)};
    })()`);
    if (diff.size) {
        failures.push(`the pictures differ in size: desktop ${diff.size[0]}x${diff.size[1]}, browser ${diff.size[2]}x${diff.size[3]}`);
    } else {
        console.log(`level 1 after ${kSeconds} s: ${diff.width}x${diff.height}, ${(diff.different * 100).toFixed(2)}% ` +
                    `of pixels differ by more than ${kTolerance}, mean difference ${diff.mean.toFixed(2)}`);
        if (diff.different > kMaxDifferent)
            failures.push(`the browser's picture differs from the desktop's in ${(diff.different * 100).toFixed(2)}% ` +
                          `of its pixels (at most ${kMaxDifferent * 100}% may): see ${outDir}/browser.png and desktop.png`);
    }
    failures.push(...ride.errors.map(e => 'level 1: ' + e));

    // The title as a player first sees it: the time to its first frame.
    const title = await openPage(`${base}/zarvo.html`);
    await title.waitFor('typeof window.zarvoFirstFrameMs === "number"', 'the title in the browser');
    const firstFrame = await title.evaluate('window.zarvoFirstFrameMs');
    await new Promise(r => setTimeout(r, 2000));
    failures.push(...title.errors.map(e => 'title: ' + e));
    const shot = await title.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(path.join(outDir, 'title.png'), Buffer.from(shot.data, 'base64'));
    console.log(`time to the title's first frame: ${Math.round(firstFrame)} ms`);

    // The store outlives the page: written to IndexedDB, it is there again after a reload,
    // before the game opens it.
    await title.evaluate(`new Promise((resolve, reject) =>
        FS.syncfs(false, err => err ? reject(new Error(String(err))) : resolve(true)))`);
    const again = await openPage(`${base}/zarvo.html`);
    await again.waitFor('Module.storeReady === true', 'the title opened again');
    const kept = await again.evaluate(`Module.storeFound.filter(n => n.startsWith('settings.db'))`);
    if (!kept.length) failures.push('the store was not kept in IndexedDB across a reload');
    else console.log(`kept in IndexedDB across a reload: ${kept.join(', ')}`);
    failures.push(...again.errors.map(e => 'title again: ' + e));

    let raw = 0, packed = 0;
    for (const name of fs.readdirSync(webDir).filter(n => /^zarvo\.(html|js|wasm|data)$/.test(n))) {
        const data = fs.readFileSync(path.join(webDir, name));
        const gz = zlib.gzipSync(data, {level: 9}).length;
        raw += data.length;
        packed += gz;
        console.log(`  ${name}: ${(data.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB`);
    }
    console.log(`download: ${(raw / 1e6).toFixed(2)} MB, gzipped ${(packed / 1e6).toFixed(2)} MB`);
} catch (e) {
    failures.push(String(e.stack || e));
}
report(failures, 'the game plays in the browser as on the desktop');
