// The web build played as on a phone, in headless Chromium with the browser's own touch, mouse
// and key events: a portrait phone taps through the title, level select and comic into level 1
// and changes lane by swiping, with the picture letterboxed; the sound waits for the first tap;
// Escape on the title leaves the page playing; a landscape page counts double taps, presses,
// mouse drags and keys; the level end's share downloads the card as a PNG.
// Exits 77 (skipped) when the web build or the browser is not there.
//   node touch_in_browser.mjs --web DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import * as B from './browser.mjs';

const kTimeoutMs = 280000;
const kSceneMs = 30000;             // a screen change under a loaded machine
const kBlack = 16;                  // a letterbox band's channels stay at or below this (0..255)
const kEdgePixels = 3;              // the picture's edges may be this far from where they belong
const kDesign = {width: 1920, height: 1080};  // the game's logical screen
const kShareCard = {width: 1000, height: 560};  // the share card at the design's size

const {web: webDir, out: outDir} = B.parseArgs(['web', 'out']);
const chromium = B.chromiumOrSkip(webDir);
fs.rmSync(outDir, {recursive: true, force: true});
fs.mkdirSync(outDir, {recursive: true});

const server = await B.serve(webDir);
const browser = B.launch(chromium, outDir);
const failures = [];
const check = (ok, what) => {
    if (!ok) failures.push(what);
    return ok;
};
const {report} = B.ending(browser, server, kTimeoutMs, 'the pages');

// A page on a device of width x height CSS pixels; touch makes it a phone's screen.
async function openDevice(query, {width, height, scale = 1, touch = false}) {
    return browser.open(`${server.base}/zarvo.html${query}`, async page => {
        await page.send('Emulation.setDeviceMetricsOverride',
                        {width, height, deviceScaleFactor: scale, mobile: touch});
        if (touch) await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    });
}

// The game's letterbox in CSS pixels: its design screen scaled to fit, centred.
function letterbox({width, height}) {
    const scale = Math.min(width / kDesign.width, height / kDesign.height);
    return {scale, x: (width - kDesign.width * scale) / 2, y: (height - kDesign.height * scale) / 2,
            width: kDesign.width * scale, height: kDesign.height * scale};
}

// Where the player's finger goes to press an object: the game's own point for a click
// (design pixels from the bottom-left), through the letterbox into the page.
async function pointOf(page, device, name) {
    const at = JSON.parse(await page.command(`locate ${name}`));
    const box = letterbox(device);
    return {x: box.x + at.x * box.scale, y: box.y + (kDesign.height - at.y) * box.scale};
}

const touch = (page, type, points) => page.send('Input.dispatchTouchEvent', {type, touchPoints: points});
// The events of one gesture go out together, in order, so that a busy page still sees them
// as quick as a finger makes them (a tap within 0.3 s, a swipe within half a second).
const tap = (page, at, id = 1) =>
    Promise.all([touch(page, 'touchStart', [{...at, id}]), touch(page, 'touchEnd', [])]);
const swipe = (page, from, dy, id = 2) => Promise.all([
    touch(page, 'touchStart', [{...from, id}]),
    touch(page, 'touchMove', [{x: from.x, y: from.y + dy / 2, id}]),
    touch(page, 'touchMove', [{x: from.x, y: from.y + dy, id}]),
    touch(page, 'touchEnd', []),
]);
const mouse = (page, type, at, buttons) =>
    page.send('Input.dispatchMouseEvent', {type, ...at, button: 'left', buttons, clickCount: 1});
async function key(page, keyName, code, keyCode) {
    const event = {key: keyName, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode};
    await page.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
    await page.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
}

const sceneIs = (page, name) => page.waitFor(
    `JSON.parse(window.zarvoCommand('dump')).scene === ${JSON.stringify(name)}`, `the ${name}`, kSceneMs);
const componentOf = (dump, object, component) =>
    dump.objects.find(o => o.name === object)?.components?.[component];
const audioState = page => page.evaluate('Module.SDL2?.audioContext?.state ?? "none"');

async function screenshot(page, name) {
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(path.join(outDir, name), Buffer.from(shot.data, 'base64'));
    return shot.data;
}

// A screenshot decoded by the page itself: the first and last row and column holding a pixel
// brighter than a letterbox band, and the picture's spread of brightness.
async function picturedBox(page, base64) {
    return page.evaluate(`(async () => {
        const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,${base64}')).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const {data, width, height} = context.getImageData(0, 0, bitmap.width, bitmap.height);
        let top = -1, bottom = -1, left = width, right = -1, sum = 0, squares = 0;
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const i = (y * width + x) * 4;
                if (Math.max(data[i], data[i + 1], data[i + 2]) > ${kBlack}) {
                    if (top < 0) top = y;
                    bottom = y;
                    left = Math.min(left, x);
                    right = Math.max(right, x);
                }
                const grey = (data[i] + data[i + 1] + data[i + 2]) / 3;
                sum += grey;
                squares += grey * grey;
            }
        }
        const mean = sum / (width * height);
        return {width, height, top, bottom, left, right, spread: Math.sqrt(squares / (width * height) - mean * mean)};
    })()`);
}

// The title on a device fills the letterbox and leaves the bands black.
async function checkLetterbox(page, device, name) {
    const shot = await picturedBox(page, await screenshot(page, `${name}.png`));
    const box = letterbox(device), pixels = shot.height / device.height;
    const want = {top: box.y * pixels, bottom: (box.y + box.height) * pixels - 1,
                  left: box.x * pixels, right: (box.x + box.width) * pixels - 1};
    const seen = `rows ${shot.top}..${shot.bottom}, columns ${shot.left}..${shot.right} of ${shot.width}x${shot.height}`;
    const wanted = `rows ${want.top.toFixed(1)}..${want.bottom.toFixed(1)}, columns ${want.left.toFixed(1)}..${want.right.toFixed(1)}`;
    console.log(`${name}: the picture covers ${seen}; the letterbox is ${wanted}`);
    check(['top', 'bottom', 'left', 'right'].every(side => Math.abs(shot[side] - want[side]) <= kEdgePixels),
          `${name} is not letterboxed: the picture covers ${seen}, expected ${wanted} (see ${outDir}/${name}.png)`);
    check(shot.spread > 10, `${name}'s picture is flat (spread ${shot.spread.toFixed(1)})`);
}

try {
    await browser.send('Target.setDiscoverTargets', {discover: false});

    // A phone held upright: the title, level select, comic and level 1 by touch alone.
    const phone = {width: 390, height: 844, scale: 2, touch: true};
    const upright = await openDevice('', phone);
    await upright.waitFor('typeof window.zarvoFirstFrameMs === "number"', 'the title on a phone');
    await B.sleep(1000);
    check((await audioState(upright)) === 'suspended',
          `the sound is ${await audioState(upright)} before the first tap (a page may sound only after one)`);

    // Escape on the title, where the desktop game would close: the page goes on playing.
    const before = (await upright.dump()).frame;
    await key(upright, 'Escape', 'Escape', 27);
    await B.sleep(1500);
    const after = await upright.dump();
    check(after.scene === 'IntroScene' && after.frame > before + 10,
          `after Escape on the title the page should play on there: scene ${after.scene}, frames ${before} -> ${after.frame}`);
    check(after.log.some(l => l.includes('keeps the game open')), 'Escape on the title was not heard as leaving');
    check(!(await upright.evaluate(`document.getElementById('status').textContent`)),
          'the page shows a notice after Escape on the title');

    // Letterboxed: black bands above and below a 16:9 picture in the middle of the screen.
    await checkLetterbox(upright, phone, 'portrait-title');

    await tap(upright, await pointOf(upright, phone, 'SelectLevel'));
    await sceneIs(upright, 'LevelSelectScene');
    await upright.waitFor(`Module.SDL2.audioContext.state === 'running'`, 'the sound after the first tap', 10000)
        .catch(e => failures.push(String(e.message)));
    await B.sleep(1000);  // the cards slide in
    await tap(upright, await pointOf(upright, phone, '1(Clone)'));
    await sceneIs(upright, 'ComicScene');
    await B.sleep(1000);
    await tap(upright, {x: phone.width / 2, y: phone.height / 2});
    await sceneIs(upright, 'Level1Scene');
    await upright.waitFor(`(() => {
        const zarvo = JSON.parse(window.zarvoCommand('dump')).objects.find(o => o.name === 'zarvo');
        return zarvo.components.PlayerController.started; })()`, 'the countdown of level 1', kSceneMs);
    const lane = async () => componentOf(await upright.dump(), 'zarvo', 'PlayerController').laneIndex;
    const centre = {x: phone.width / 2, y: phone.height / 2};
    const lanes = [await lane()];
    for (const dy of [-80, 80]) {
        await swipe(upright, centre, dy);
        await B.sleep(800);
        lanes.push(await lane());
    }
    console.log(`level 1 on the phone: lanes ${lanes.join(' -> ')} after a swipe up and a swipe down`);
    check(lanes.join() === '0,1,0', `swipes up and down should move the rider 0 -> 1 -> 0, not ${lanes.join(' -> ')}`);
    await screenshot(upright, 'portrait-level1.png');
    // The pause button stops the road; the pause menu's quit goes back to the title.
    await tap(upright, await pointOf(upright, phone, 'pausebtn'));
    await B.sleep(1500);  // the menu slides in
    const pausedAt = (await upright.dump()).time;
    await B.sleep(1000);
    const stillAt = (await upright.dump()).time;
    check(stillAt - pausedAt < 0.05, `the road went on ${(stillAt - pausedAt).toFixed(2)} s while paused`);
    await tap(upright, await pointOf(upright, phone, 'QuitButton'));
    await sceneIs(upright, 'IntroScene');
    failures.push(...upright.errors.map(e => 'phone upright: ' + e));

    // A phone on its side: double taps, presses, the mouse and keys, counted by the engine's
    // test scene.
    const side = {width: 844, height: 390, touch: true};
    const sideways = await openDevice('', side);
    await sideways.waitFor('typeof window.zarvoFirstFrameMs === "number"', 'the title on a phone on its side');
    await B.sleep(1000);
    await checkLetterbox(sideways, side, 'landscape-title');
    await sideways.command('load EngineTestScene');
    await B.sleep(500);
    const counts = async () => componentOf(await sideways.dump(), 'pad', 'EngineTestInput');
    const start = await counts();
    const empty = {x: side.width / 2, y: side.height / 4};
    await tap(sideways, empty);
    await B.sleep(60);
    await tap(sideways, empty);
    await B.sleep(800);
    const tapped = await counts();
    check(tapped.lastTapCount === 2 && tapped.taps > start.taps,
          `a double tap by touch counted ${tapped.lastTapCount} (taps ${start.taps} -> ${tapped.taps})`);
    const go = await pointOf(sideways, side, 'go');
    await tap(sideways, go);
    await B.sleep(800);
    const touched = await counts();
    check(touched.buttonClicks === start.buttonClicks + 1, `a tap on a button clicked it ${touched.buttonClicks - start.buttonClicks} times`);
    await mouse(sideways, 'mouseMoved', go, 0);
    await mouse(sideways, 'mousePressed', go, 1);
    await mouse(sideways, 'mouseReleased', go, 0);
    await B.sleep(800);
    const clicked = await counts();
    check(clicked.buttonClicks === touched.buttonClicks + 1, `a mouse click on a button clicked it ${clicked.buttonClicks - touched.buttonClicks} times`);
    await mouse(sideways, 'mouseMoved', empty, 0);
    await Promise.all([
        mouse(sideways, 'mousePressed', empty, 1),
        mouse(sideways, 'mouseMoved', {x: empty.x, y: empty.y + 40}, 1),
        mouse(sideways, 'mouseMoved', {x: empty.x, y: empty.y + 80}, 1),
        mouse(sideways, 'mouseReleased', {x: empty.x, y: empty.y + 80}, 0),
    ]);
    await B.sleep(800);
    const dragged = await counts();
    check(dragged.swipes === clicked.swipes + 1 && dragged.lastSwipe[1] < 0,
          `a mouse drag downwards swiped ${dragged.swipes - clicked.swipes} times, last ${JSON.stringify(dragged.lastSwipe)}`);
    await key(sideways, ' ', 'Space', 32);
    await key(sideways, 'ArrowUp', 'ArrowUp', 38);
    await B.sleep(800);
    const keyed = await counts();
    check(keyed.taps === dragged.taps + 1 && keyed.lastTapCount === 2, `Space made ${keyed.taps - dragged.taps} taps of count ${keyed.lastTapCount}`);
    check(keyed.swipes === dragged.swipes + 1 && keyed.lastSwipe[1] > 0, `Up made ${keyed.swipes - dragged.swipes} swipes, last ${JSON.stringify(keyed.lastSwipe)}`);
    console.log(`test scene on a phone on its side: ${JSON.stringify(keyed)}`);
    failures.push(...sideways.errors.map(e => 'phone on its side: ' + e));

    // The level end of a won road: a tap on share downloads the card.
    const downloads = path.join(outDir, 'downloads');
    fs.mkdirSync(downloads);
    await browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
    const began = [], done = [];
    browser.listen(m => {
        if (m.method === 'Browser.downloadWillBegin') began.push(m.params);
        if (m.method === 'Browser.downloadProgress' && m.params.state !== 'inProgress') done.push(m.params);
    });
    const wide = {width: 1280, height: 720, touch: true};
    const end = await openDevice('', wide);
    await end.waitFor('typeof window.zarvoFirstFrameMs === "number"', 'the title before the level end');
    await end.command('set-int level 1\nset-int score 2400\nset-int minScore 1500\nset-int stars 3\n' +
                      'set-int livesLost 0\nload LevelEndScene');
    await B.sleep(1500);
    await tap(end, await pointOf(end, wide, 'ShareButton'));
    for (const t0 = Date.now(); !done.length && Date.now() - t0 < kSceneMs;) await B.sleep(100);
    const endLog = (await end.dump()).log;
    if (check(began.length === 1 && done.length === 1 && done[0].state === 'completed',
              `the share should download one picture: ${JSON.stringify({began, done})}`)) {
        const file = path.join(downloads, began[0].suggestedFilename);
        const png = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
        const isPng = png.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));
        const size = isPng ? {width: png.readUInt32BE(16), height: png.readUInt32BE(20)} : null;
        console.log(`shared: ${began[0].suggestedFilename}, ${png.length} bytes, ${JSON.stringify(size)}`);
        check(/\.png$/.test(began[0].suggestedFilename), `the download is named ${began[0].suggestedFilename}`);
        check(isPng && size.width === kShareCard.width && size.height === kShareCard.height,
              `the download is not the ${kShareCard.width}x${kShareCard.height} card as PNG: ${JSON.stringify(size)}, ${png.length} bytes`);
    }
    check(endLog.some(l => l.includes('Share result: Shared, selected app: your downloads')),
          `the level end did not hear the share's answer: ${JSON.stringify(endLog)}`);
    await B.sleep(500);
    await screenshot(end, 'level-end-shared.png');
    failures.push(...end.errors.map(e => 'level end: ' + e));
} catch (e) {
    failures.push(String(e.stack || e));
}
report(failures, 'the game plays by touch, mouse and keys in the browser, letterboxed, with its sound and share');
