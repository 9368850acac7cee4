// The lettering inside the art: drawn by the browser as an image (which cannot reach the page's fonts), an SVG
// must still be lettered in Lato, as librsvg letters it on the desktop. Where the built picture and the same
// picture without its embedded font differ (the letters), the desktop's raster must agree with the built one;
// and the whole picture must be close to the desktop's.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ENGINES, openPage } from './lib/engines.mjs';
import { decodePng, fromDataUrl, compare } from './lib/png.mjs';
import { REPO, SITE, startServer } from './lib/server.mjs';

const SCALE = 2;

// Engines known to letter the art unlike librsvg, which the site builder does not make up for yet: the test runs
// and prints its figures, and counts as to do (not failed) there. Measured: WebKit 54-99 % of the letter pixels
// agree (letter-spaced centred text set a few pixels right: the builder moves it by the trailing spacing only
// Chromium adds; the toolbox's label 61 %); Firefox 85-100 % (the spaced "PLAY AGAIN" set narrower, 85 %; the
// splash subtitle 3.3 % of its pixels off).
const KNOWN = {
  // Measured with SVGTextContentElement.getStartPositionOfChar: each of WebKitGTK's glyph advances comes out about
  // a quarter of a pixel wider than Chromium's and librsvg's (whole-pixel advances), so a long spaced line ends up
  // to 9 px wider; its start and centre agree. Apple's WebKit lays text out with fractional advances.
  webkit: 'WebKitGTK rounds glyph advances up to whole pixels: long spaced lines run up to 9 px wider',
  firefox: 'Firefox sets some letter-spaced lettering narrower than librsvg ("PLAY AGAIN" 85 %, splash subtitle 3.3 % off)',
};

function letteredArt() {
  const out = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.svg') && fs.readFileSync(p, 'utf8').includes('@font-face')) out.push(p);
    }
  };
  walk(path.join(SITE, 'content/art'));
  return out.sort().map((p) => path.relative(SITE, p));
}

// librsvg with the game's Lato known to fontconfig, as the game registers it.
function desktopRaster(svgFile, tmp) {
  const conf = path.join(tmp, 'fonts.conf');
  if (!fs.existsSync(conf))
    fs.writeFileSync(conf, `<?xml version="1.0"?><fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include>` +
      `<dir>${path.join(REPO, 'content/fonts')}</dir><cachedir>${path.join(tmp, 'fc-cache')}</cachedir></fontconfig>`);
  const png = execFileSync('rsvg-convert', ['-z', String(SCALE), '-f', 'png', svgFile],
    { env: { ...process.env, FONTCONFIG_FILE: conf }, maxBuffer: 64 << 20 });
  return decodePng(png);
}

for (const engine of ENGINES) test(`lettered art is drawn in Lato by ${engine}`, { todo: KNOWN[engine] }, async (t) => {
  const files = letteredArt();
  assert.ok(files.length >= 1, 'the site holds lettered art');
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'st-lettering-'));
  const server = await startServer();
  t.after(async () => { await server.stop(); fs.rmSync(tmp, { recursive: true, force: true }); });
  const page = await openPage(t, engine);
  await page.goto(server.url + 'asset-manifest.json');
  const draw = (src) => page.evaluate(async ({ src, scale }) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = Math.round(img.naturalWidth * scale);
    c.height = Math.round(img.naturalHeight * scale);
    c.getContext('2d').drawImage(img, 0, 0, c.width, c.height);
    return c.toDataURL('image/png');
  }, { src, scale: SCALE });

  const rows = [];
  for (const rel of files) {
    const served = fs.readFileSync(path.join(SITE, rel), 'utf8');
    const unlettered = served.replace(/<style>@font-face\{[^<]*<\/style>/, '');
    assert.notEqual(unlettered, served);
    const built = fromDataUrl(await draw(server.url + rel));
    const fallback = fromDataUrl(await draw('data:image/svg+xml;base64,' + Buffer.from(unlettered).toString('base64')));
    const desktop = desktopRaster(path.join(REPO, rel), tmp);
    // The letters: where the two browser pictures differ.
    let letters = 0, closerToBuilt = 0;
    for (let i = 0; i < built.width * built.height; i++) {
      let dBF = 0, dB = 0, dF = 0;
      for (let c = 0; c < 4; c++) {
        const b = built.data[i * 4 + c], f = fallback.data[i * 4 + c], d = desktop.data[i * 4 + c];
        dBF = Math.max(dBF, Math.abs(b - f));
        dB += Math.abs(b - d);
        dF += Math.abs(f - d);
      }
      if (dBF > 32) { letters++; if (dB < dF) closerToBuilt++; }
    }
    const whole = compare(built, desktop);
    rows.push({ rel, letters, agree: letters ? closerToBuilt / letters : 1, ...whole });
  }
  for (const r of rows)
    console.log(`${r.rel.padEnd(44)} letters ${String(r.letters).padStart(6)} px, agree with librsvg ` +
      `${(100 * r.agree).toFixed(1).padStart(5)} %, whole picture mean |d| ${r.meanAbs.toFixed(2)}, ` +
      `>32: ${(100 * r.farShare).toFixed(2)} %`);
  // Every lettered picture: the fallback font really differs somewhere, and there the desktop sides with us.
  // Measured here: 93-100 % of the letter pixels agree, and at most 1.9 % of a picture's pixels differ by more
  // than 32 (the tall title, whose gradients the two renderers shade a little differently).
  for (const r of rows) {
    assert.ok(r.letters > 0, `${r.rel}: the embedded font changes nothing, so it is not used`);
    assert.ok(r.agree >= 0.9, `${r.rel}: only ${(100 * r.agree).toFixed(1)} % of the letters look like librsvg's Lato`);
    assert.ok(r.farShare < 0.03, `${r.rel}: ${(100 * r.farShare).toFixed(2)} % of the pixels differ from librsvg's`);
  }
});
