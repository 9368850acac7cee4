// What a browser needs around it on a machine with no desktop (CI: root in a fresh chroot): an X display (Xvfb) for
// WebKitGTK, and an audio device for Firefox (a private PulseAudio daemon with a null sink). Each is started once
// per process, when first asked for, and stopped when the process ends; `tests/web/run.mjs` starts them once for
// every engine's run and hands them on in $ST_DISPLAY and $ST_PULSE_SERVER.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const started = [];
process.on('exit', () => {
  for (const { child, dir } of started) {
    try { child.kill('SIGTERM'); } catch { /* gone */ }
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A helper server must not keep the test process alive: it is stopped when the process exits.
function detach(child) {
  child.unref();
  for (const s of child.stdio) s?.unref?.();
}

let display = null;
// An X display of our own (never the user's desktop): $ST_DISPLAY if given, else a new Xvfb on a free display.
export function ensureDisplay() {
  if (process.env.ST_DISPLAY) return Promise.resolve(process.env.ST_DISPLAY);
  if (display) return display;
  display = new Promise((resolve, reject) => {
    // Big enough for a phone's viewport at three device pixels per CSS pixel.
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3400x2400x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let log = '';
    child.stderr.on('data', (d) => { log = (log + d).slice(-2000); });
    child.once('error', (e) => reject(new Error(`cannot start Xvfb (install xvfb: sh tools/setup.sh --test): ${e.message}`)));
    child.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}: ${log}`)));
    let out = '';
    child.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) { started.push({ child }); detach(child); resolve(':' + out.trim()); }
    });
  });
  return display;
}

let audio = null;
// A PulseAudio server that plays into a null sink: $ST_PULSE_SERVER if given, else a private daemon (its socket,
// state and cookie in a temporary folder; no D-Bus, no real device, as a normal user or as root).
export function ensureAudio() {
  if (process.env.ST_PULSE_SERVER) return Promise.resolve(process.env.ST_PULSE_SERVER);
  if (audio) return audio;
  audio = (async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'st-pulse-'));
    const socket = path.join(dir, 'native');
    const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: dir, PULSE_STATE_PATH: dir };
    delete env.DISPLAY;
    const child = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
      '--disable-shm=yes', `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      '--load=module-null-sink sink_name=st_null', '--load=module-always-sink'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    child.stderr.on('data', (d) => { log = (log + d).slice(-2000); });
    const failed = new Promise((_, reject) => {
      child.once('error', (e) => reject(new Error(`cannot start pulseaudio (sh tools/setup.sh --test): ${e.message}`)));
      child.once('exit', (code) => reject(new Error(`pulseaudio exited with ${code}: ${log}`)));
    });
    started.push({ child, dir });
    detach(child);
    const until = Date.now() + 10000;
    while (!fs.existsSync(socket)) {
      if (Date.now() > until) throw new Error(`pulseaudio made no socket: ${log}`);
      await Promise.race([failed, new Promise((r) => setTimeout(r, 50))]);
    }
    return 'unix:' + socket;
  })();
  return audio;
}
