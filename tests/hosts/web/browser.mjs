// The system's Chromium for the page test and the page benchmark (puppeteer-core: it brings no
// browser of its own), and a reader for the scripted runner's PNG snapshots.
import fs from "node:fs";
import zlib from "node:zlib";

import puppeteer from "puppeteer-core";

export const chromiumPath = process.env.QUIBBLEX_CHROMIUM || "/usr/bin/chromium";

// Headless, with a fresh profile in `profileDir`, nothing fetched in the background.
export function launchChromium(profileDir) {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profileDir,
    args: ["--no-sandbox", "--headless", "--disable-gpu", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
}

// An 8-bit RGB PNG (what the runner writes): { width, height, rgb } with 3 bytes a pixel.
export function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) {
        throw new Error(`${file}: not an 8-bit RGB PNG without interlace`);
      }
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rgb[y * stride + x] = value & 0xff;
    }
  }
  return { width, height, rgb };
}
