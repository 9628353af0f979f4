// Headless Chromium driven over the DevTools protocol, for the browser tests: a loopback server
// for the web build, the browser on a pipe, and pages with their console's errors collected.
// Everything waits on real time: the page's frames and IndexedDB stall under a virtual clock.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const kSkip = 77;

/// "--name value" pairs of the command line, as {name: value}.
export function parseArgs(required) {
    const args = {};
    for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
    const missing = required.filter(name => !args[name]);
    if (missing.length) {
        console.error(`usage: node ${path.basename(process.argv[1])} ${required.map(n => `--${n} VALUE`).join(' ')}`);
        process.exit(2);
    }
    return args;
}

export function skip(why) {
    console.log(`SKIPPED: ${why}`);
    process.exit(kSkip);
}

function findOnPath(names) {
    for (const dir of (process.env.PATH || '').split(':'))
        for (const name of names) {
            const file = path.join(dir, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch {}
        }
    return null;
}

/// The browser, or a skip with the reason when the web build or the browser is not there.
export function chromiumOrSkip(webDir) {
    if (!fs.existsSync(path.join(webDir, 'zarvo.html')))
        skip(`no web build in ${webDir}: scripts/web builds it (it needs Debian's emscripten)`);
    const chromium = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
    if (!chromium) skip('no chromium on PATH (or in CHROMIUM): scripts/web installs it');
    return chromium;
}

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png'};

/// Serves webDir, and the files of extra ({'/name': file}), on 127.0.0.1 only. Resolves to its
/// base address once it listens.
export async function serve(webDir, extra = {}) {
    const root = path.resolve(webDir);
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
        const file = extra[name] || path.join(root, path.normalize(name.replace(/^\/+/, '')));
        if (!extra[name] && !file.startsWith(root + path.sep)) {
            res.writeHead(404).end();
            return;
        }
        fs.readFile(file, (err, data) => {
            if (err) {
                res.writeHead(404).end();
                return;
            }
            res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'}).end(data);
        });
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return {base: `http://127.0.0.1:${server.address().port}`, close: () => server.close()};
}

export const sleep = ms => new Promise(r => setTimeout(r, ms));

/// How a browser test ends: `finish(code)` closes the browser and the server (once) and shows the
/// browser's own output on a failure; `report` prints the failures or the passing line and
/// finishes; a deadline of timeoutMs fails the test if it is still running then.
export function ending(browser, server, timeoutMs, what) {
    let finished = false;
    const finish = code => {
        if (finished) return;
        finished = true;
        browser.close();
        server.close();
        if (code !== 0) console.log(`browser's own output:\n${browser.log()}`);
        process.exit(code);
    };
    setTimeout(() => {
        console.error(`FAILED: ${what} did not finish within ${timeoutMs / 1000} s`);
        finish(1);
    }, timeoutMs).unref();
    const report = (failures, passed) => {
        for (const f of failures) console.error('FAILED: ' + f);
        if (failures.length === 0) console.log(passed);
        finish(failures.length ? 1 : 0);
    };
    return {finish, report};
}

/// Starts headless Chromium with its profile under outDir; the DevTools protocol on a pipe
/// (fd 3 in, fd 4 out). Sound is held back until a gesture, as on a phone.
export function launch(chromium, outDir) {
    const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--remote-debugging-pipe', `--user-data-dir=${path.join(outDir, 'profile')}`, '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
        '--autoplay-policy=document-user-activation-required', '--window-size=1280,720', 'about:blank'];
    if (process.getuid?.() === 0) flags.unshift('--no-sandbox');
    // The browser is no part of a sanitizer build: it gets none of its preloads.
    const env = {...process.env};
    delete env.LD_PRELOAD;
    const child = spawn(chromium, flags, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], env});
    let log = '';
    child.stdio[2].on('data', d => { log += d; });
    const toBrowser = child.stdio[3], fromBrowser = child.stdio[4];
    let nextId = 1, buffer = '';
    const waiting = new Map(), listeners = [];
    fromBrowser.on('data', chunk => {
        buffer += chunk;
        let end;
        while ((end = buffer.indexOf('\0')) >= 0) {
            const message = JSON.parse(buffer.slice(0, end));
            buffer = buffer.slice(end + 1);
            if (message.id && waiting.has(message.id)) {
                const {resolve, reject, method} = waiting.get(message.id);
                waiting.delete(message.id);
                message.error ? reject(new Error(`${method}: ${JSON.stringify(message.error)}`)) : resolve(message.result);
            } else {
                for (const listen of listeners) listen(message);
            }
        }
    });
    const send = (method, params = {}, sessionId = undefined) => {
        const id = nextId++;
        toBrowser.write(JSON.stringify({id, method, params, sessionId}) + '\0');
        return new Promise((resolve, reject) => waiting.set(id, {resolve, reject, method}));
    };
    const browser = {
        send,
        listen: f => listeners.push(f),
        log: () => log.split('\n').slice(-20).join('\n'),
        close: () => child.kill('SIGTERM'),
        // A page at url; setup(page) runs before it loads (a device's screen, touch).
        async open(url, setup = async () => {}) {
            const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
            const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
            const page = makePage(browser, sessionId);
            await send('Runtime.enable', {}, sessionId);
            await send('Log.enable', {}, sessionId);
            await send('Page.enable', {}, sessionId);
            await setup(page);
            await send('Page.navigate', {url}, sessionId);
            return page;
        },
    };
    return browser;
}

function makePage(browser, sessionId) {
    const errors = [];
    browser.listen(m => {
        if (m.sessionId !== sessionId) return;
        if (m.method === 'Runtime.consoleAPICalled' && (m.params.type === 'error' || m.params.type === 'assert'))
            errors.push('console: ' + m.params.args.map(a => a.value ?? a.description).join(' '));
        if (m.method === 'Runtime.exceptionThrown')
            errors.push('exception: ' + (m.params.exceptionDetails.exception?.description ||
                                         m.params.exceptionDetails.text));
        if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error')
            errors.push('browser: ' + m.params.entry.text + (m.params.entry.url ? ' ' + m.params.entry.url : ''));
    });
    const send = (method, params = {}) => browser.send(method, params, sessionId);
    const evaluate = async (expression) => {
        const r = await send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
        if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
        return r.result.value;
    };
    // Polls expression until it is true; fails after timeoutMs of real time or on a page exception.
    // An expression that cannot be worked out yet (the page's script still loading) is not true.
    const waitFor = async (expression, what, timeoutMs = 180000) => {
        const start = Date.now();
        let why = '';
        for (;;) {
            try {
                if (await evaluate(expression)) return;
                why = '';
            } catch (e) {
                why = ` (${e.message.split('\n')[0]})`;
            }
            if (errors.some(e => e.startsWith('exception'))) throw new Error(`${what}: ${errors.join('; ')}`);
            if (Date.now() - start > timeoutMs) throw new Error(`${what}: not within ${timeoutMs / 1000} s${why}`);
            await sleep(100);
        }
    };
    // Scenario commands on the running game (dump, set-int, load, ...): their output.
    const command = async (text) => {
        const out = await evaluate(`window.zarvoCommand(${JSON.stringify(text)})`);
        if (/^error: /m.test(out)) throw new Error(`the game refused "${text}": ${out}`);
        return out;
    };
    const dump = async () => JSON.parse((await command('dump')).trim().split('\n').pop());
    return {sessionId, errors, send, evaluate, waitFor, command, dump};
}
