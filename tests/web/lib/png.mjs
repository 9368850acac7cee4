// PNG decoding and picture comparison for the screenshots: 8-bit grey, grey+alpha, RGB, RGBA, palette; no
// interlacing (neither Chromium nor cairo writes any).
import zlib from 'node:zlib';

export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0, palette = null, trns = null;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9]; interlace = body[12];
    } else if (kind === 'PLTE') palette = body;
    else if (kind === 'tRNS') trns = body;
    else if (kind === 'IDAT') idat.push(body);
    else if (kind === 'IEND') break;
    pos += 12 + len;
  }
  if (depth !== 8 || interlace) throw new Error(`PNG of depth ${depth}, interlace ${interlace} is not handled`);
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (!channels) throw new Error(`PNG colour type ${type} is not handled`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = px.subarray(y * stride, (y + 1) * stride), prev = y ? px.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0, b = prev ? prev[i] : 0;
      const c = prev && i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[i] = v & 255;
    }
  }
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const s = i * channels;
    let r, g, b, al = 255;
    if (type === 0) r = g = b = px[s];
    else if (type === 4) { r = g = b = px[s]; al = px[s + 1]; }
    else if (type === 2) { r = px[s]; g = px[s + 1]; b = px[s + 2]; }
    else if (type === 6) { r = px[s]; g = px[s + 1]; b = px[s + 2]; al = px[s + 3]; }
    else {
      const k = px[s];
      r = palette[k * 3]; g = palette[k * 3 + 1]; b = palette[k * 3 + 2];
      al = trns && k < trns.length ? trns[k] : 255;
    }
    data[i * 4] = r; data[i * 4 + 1] = g; data[i * 4 + 2] = b; data[i * 4 + 3] = al;
  }
  return { width, height, data };
}

export function fromDataUrl(url) {
  const m = /^data:image\/png;base64,(.*)$/s.exec(url);
  if (!m) throw new Error(`not a PNG data URL: ${String(url).slice(0, 40)}`);
  return decodePng(Buffer.from(m[1], 'base64'));
}

// Pictures composited over black (as the screen shows them), compared channel by channel: the mean absolute
// difference (0..255), the share of pixels where some channel differs by more than `far`, and the worst mean
// difference within one block of `block` x `block` pixels (a small picture missing or misplaced shows there even
// when the whole picture's figures barely move).
export function compare(a, b, far = 32, block = 32) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const bw = Math.ceil(a.width / block), bh = Math.ceil(a.height / block);
  const blocks = new Float64Array(bw * bh), counts = new Float64Array(bw * bh);
  let sum = 0, farPixels = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; i++) {
    let worst = 0, here = 0;
    for (let c = 0; c < 3; c++) {
      const va = a.data[i * 4 + c] * a.data[i * 4 + 3] / 255, vb = b.data[i * 4 + c] * b.data[i * 4 + 3] / 255;
      const d = Math.abs(va - vb);
      here += d;
      if (d > worst) worst = d;
    }
    sum += here;
    if (worst > far) farPixels++;
    const k = Math.floor((i / a.width | 0) / block) * bw + Math.floor((i % a.width) / block);
    blocks[k] += here / 3;
    counts[k]++;
  }
  let worstBlock = 0;
  for (let k = 0; k < blocks.length; k++) worstBlock = Math.max(worstBlock, blocks[k] / counts[k]);
  return { meanAbs: sum / (n * 3), farShare: farPixels / n, worstBlock };
}
