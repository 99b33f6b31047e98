// SPDX-License-Identifier: MIT
// The studio in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core. The studio serves a copy of the sample and a level of a
// real level's size in textures and rooms (make_studio_level); the tests
// point at and click textures as an author would, look at a texture's rooms
// in 3D before and after a set's run (WebGL drawn in software), take
// screenshots at a desktop's and a phone's size, walk every control with the
// keyboard, and measure how fast a page appears, a card answers and the
// rooms are drawn.
//
// Run by CTest (test studio_browser), which sets:
//   GRELTIX_LIB_BINARY   the greltix-lib to start
//   GRELTIX_BINARY       greltix, which the edited library is checked with
//   MAKE_STUDIO_LEVEL    the program that writes the large level
//   GRELTIX_SOURCE_DIR   the source tree (for sample/)
//   STUDIO_SCREENSHOTS   where the screenshots go
// and STUDIO_CHROMIUM may name the browser; otherwise chromium is looked
// for on PATH. puppeteer-core comes from `npm ci` in tests/browser.

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { accessSync, constants, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { crc32, deflateSync, inflateSync } from "node:zlib";
import path from "node:path";

const required = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run this test through ctest (test studio_browser)`);
  return value;
};

const libBinary = required("GRELTIX_LIB_BINARY");
const greltixBinary = required("GRELTIX_BINARY");
const levelMaker = required("MAKE_STUDIO_LEVEL");
const sourceDir = required("GRELTIX_SOURCE_DIR");
const screenshots = required("STUDIO_SCREENSHOTS");

let puppeteer;
try {
  puppeteer = (await import("puppeteer-core")).default;
} catch {
  throw new Error(`puppeteer-core is missing: run "npm ci" in ${path.join(sourceDir, "tests", "browser")}`);
}

function findChromium() {
  if (process.env.STUDIO_CHROMIUM) return process.env.STUDIO_CHROMIUM;
  for (const directory of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(directory, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no chromium on PATH: install Debian's chromium, or name one in STUDIO_CHROMIUM");
}

const work = mkdtempSync(path.join(tmpdir(), "greltix-studio-browser-"));
// Named as a game's data folder, and given as the author gives it, from the folder above.
const folder = path.join(work, "DATA");
let studio; // the greltix-lib process
let studioOutput = "";
let address; // with the token
let browser;

function startStudio() {
  return new Promise((resolve, reject) => {
    studio = spawn(libBinary, ["studio", "DATA", "--no-open"], { cwd: work, stdio: ["ignore", "pipe", "pipe"] });
    const timer = setTimeout(() => reject(new Error(`the studio printed no address: ${studioOutput}`)), 20000);
    const take = (chunk) => {
      studioOutput += chunk;
      const found = studioOutput.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32}/);
      if (found && !address) {
        address = found[0];
        clearTimeout(timer);
        resolve();
      }
    };
    studio.stdout.on("data", take);
    studio.stderr.on("data", take);
    studio.on("exit", (code) => reject(new Error(`the studio ended (${code}) before serving: ${studioOutput}`)));
  });
}

before(async () => {
  mkdirSync(folder);
  mkdirSync(screenshots, { recursive: true });
  for (const name of ["LEVEL1.PHD", "GYM.PHD", "user.mod"]) {
    copyFileSync(path.join(sourceDir, "sample", name), path.join(folder, name));
  }
  execFileSync(levelMaker, [path.join(folder, "BIG.PHD")]);
  // A PNG export wrote from the level's own palette, and a damaged one.
  execFileSync(libBinary, ["export", path.join(folder, "LEVEL1.PHD"), "--page", "1", path.join(work, "page1.png")]);
  const good = readFileSync(path.join(work, "page1.png"));
  writeFileSync(path.join(work, "damaged.png"), good.subarray(0, Math.floor(good.length / 2)));
  await startStudio();
  const args = [
    "--headless",
    // WebGL drawn by the CPU (SwiftShader through ANGLE), the same on every
    // machine and on none with a GPU; Chromium asks for the opt-in flag.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${path.join(work, "profile")}`,
  ];
  // Chromium refuses to start as root with its sandbox; users are never root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true });
});

after(async () => {
  if (browser) await browser.close();
  if (studio && studio.exitCode === null) {
    const ended = new Promise((resolve) => studio.once("exit", resolve));
    studio.kill("SIGINT");
    const code = await ended;
    // Ctrl-C ends it cleanly: status 0, and it says so.
    assert.equal(code, 0, studioOutput);
    assert.match(studioOutput, /greltix-lib studio: stopped/);
  }
  rmSync(work, { recursive: true, force: true });
});

async function openPage(viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  await page.goto(address, { waitUntil: "networkidle0" });
  return { page, problems };
}

async function openLevel(page, name) {
  await page.click(`#levels button[data-name="${name}"]`);
  await page.waitForSelector(`body[data-shown-page="${name}:0"]`);
}

async function clickTexture(page, kind, index) {
  await page.click(`.region[data-kind="${kind}"][data-index="${index}"]`);
  await page.waitForSelector(`body[data-shown-card="${kind}:${index}"]`);
}

// A card fills in after it opens: the items that cover the texture, its
// other places and its rooms arrive one by one, each moving what lies below
// it. A click aimed before they are all in may land on what moved there.
async function cardSettled(page) {
  await page.waitForFunction(() => document.getElementById("places").textContent.startsWith("Its bytes stand"));
  await page.waitForSelector("#coverage[data-items]");
  await page.waitForNetworkIdle({ idleTime: 300 });
}

const factsOf = (page) =>
  page.$$eval("#card-facts dt", (terms) => Object.fromEntries(terms.map((term) => [term.textContent, term.nextElementSibling.textContent])));

function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG", `${file} is no PNG`);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// The pixels of a PNG as Chromium writes a screenshot (8 bits, RGB or RGBA,
// not interlaced), read here with zlib alone: {width, height, rgb(x, y)}.
function decodeScreenshot(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const [depth, type, , , interlace] = bytes.subarray(24, 29);
  assert.ok(depth === 8 && (type === 2 || type === 6) && interlace === 0, `a PNG of depth ${depth}, type ${type}`);
  const channels = type === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    if (bytes.subarray(at + 4, at + 8).toString("latin1") === "IDAT") chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      const paeth = () => {
        const p = a + b - c;
        const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const predicted = [0, a, b, (a + b) >> 1, paeth()][filter];
      pixels[y * stride + i] = (x + predicted) & 0xff;
    }
  }
  const rgb = (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)];
  return { width, height, rgb };
}

// The 3D view of a texture's rooms (#rooms-view), as the screen shows it:
// the canvas's own pixels, inside its border.
async function roomsPicture(page) {
  const canvas = await page.$("#rooms-view");
  const clip = await canvas.evaluate((element) => ({
    x: element.clientLeft,
    y: element.clientTop,
    width: element.clientWidth,
    height: element.clientHeight,
  }));
  return decodeScreenshot(Buffer.from(await canvas.screenshot({ clip, encoding: "base64" }), "base64"));
}

// What each pixel of the view shows, from the view's own picking pass: the
// object texture, -1 for a coloured face, -2 for none.
async function roomsMap(page) {
  return page.evaluate(() => {
    const map = window.studioRooms.textureMap();
    return { width: map.width, height: map.height, textures: Array.from(map.textures) };
  });
}

async function showRoomsOf(page, level, texture, mode = "before") {
  await page.waitForSelector(`body[data-shown-rooms="${level}:${texture}:${mode}"]`);
}

const sameColour = (a, b, tolerance = 0) => a.every((value, i) => Math.abs(value - b[i]) <= tolerance);

// An 8-bit indexed PNG as its chunks and its pixels' indices, row by row.
function readIndexedPng(bytes) {
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    chunks.push({ type: bytes.subarray(at + 4, at + 8).toString("latin1"), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  const header = chunks.find((chunk) => chunk.type === "IHDR").data;
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  assert.deepEqual([header[8], header[9]], [8, 3], "an 8-bit indexed PNG");
  const packed = inflateSync(Buffer.concat(chunks.filter((chunk) => chunk.type === "IDAT").map((chunk) => chunk.data)));
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; y++) {
    const filter = packed[y * (width + 1)];
    for (let x = 0; x < width; x++) {
      const raw = packed[y * (width + 1) + 1 + x];
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const corner = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      const p = left + up - corner;
      const nearest = Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - corner) ? left : Math.abs(p - up) <= Math.abs(p - corner) ? up : corner;
      const predicted = [0, left, up, (left + up) >> 1, nearest][filter];
      pixels[y * width + x] = (raw + predicted) & 0xff;
    }
  }
  return { width, height, chunks, pixels };
}

function writeIndexedPng({ width, height, chunks }, pixels) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0, 0);
    return Buffer.concat([head, data, sum]);
  };
  const rows = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; y++) pixels.copy(rows, y * (width + 1) + 1, y * width, (y + 1) * width);
  const kept = chunks.filter((c) => ["IHDR", "PLTE", "tRNS"].includes(c.type)).map((c) => chunk(c.type, c.data));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), ...kept, chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const answerText = (page, selector) => page.$eval(selector, (box) => box.textContent);

async function waitAnswered(page, form, step) {
  await page.waitForSelector(`#${form}-form[data-answered="${step}"]`);
  const answered = await page.$eval(`#${form}-form`, (element) => {
    const text = element.querySelector(".answer").textContent;
    delete element.dataset.answered;
    return text;
  });
  return answered;
}

test("the token is traded for a cookie and taken out of the address", async () => {
  const { page, problems } = await openPage();
  assert.equal(new URL(page.url()).search, "", "the token stays in the address bar");
  const cookies = await page.cookies();
  const cookie = cookies.find((c) => c.name === "greltix-studio");
  assert.ok(cookie, "no cookie was set");
  assert.equal(cookie.httpOnly, true);
  assert.equal(cookie.sameSite, "Strict");
  // The page lists the sample's levels and library.
  const levels = await page.$$eval("#levels button", (buttons) => buttons.map((button) => button.dataset.name));
  assert.deepEqual(levels, ["BIG.PHD", "GYM.PHD", "LEVEL1.PHD"]);
  const libraries = await page.$$eval("#libraries button", (buttons) => buttons.map((button) => button.dataset.name));
  assert.deepEqual(libraries, ["user.mod"]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("pointing at an object texture tells what it is, and a click shows its card", async () => {
  const { page, problems } = await openPage();
  await openLevel(page, "LEVEL1.PHD");
  await page.select("#page-choice", "1");
  await page.waitForSelector('body[data-shown-page="LEVEL1.PHD:1"]');
  const level = await page.evaluate(() => fetch("/api/level?name=LEVEL1.PHD").then((response) => response.json()));
  const texture = level.objectTextures.find((candidate) => candidate.page === 1 && candidate.roomFaces > 0);
  assert.ok(texture, "the sample has an object texture named by room faces on page 1");

  await page.hover(`.region[data-kind="object"][data-index="${texture.index}"]`);
  const pointed = await page.$eval("#pointed", (line) => line.textContent);
  assert.match(pointed, new RegExp(`^object texture ${texture.index}: ${texture.width} x ${texture.height} at x ${texture.x}, y ${texture.y}`));
  assert.match(pointed, new RegExp(`${texture.roomFaces} room faces?`));

  await clickTexture(page, "object", texture.index);
  assert.equal(await page.$eval("#card-heading", (heading) => heading.textContent), `Object texture ${texture.index}`);
  const facts = await factsOf(page);
  assert.equal(facts.Page, "1");
  assert.equal(facts.Rectangle, `x ${texture.x}, y ${texture.y}, ${texture.width} x ${texture.height} pixels`);
  assert.equal(facts["Room faces"], String(texture.roomFaces));
  assert.equal(facts["Mesh faces"], String(texture.meshFaces));
  assert.equal(facts.Shape, texture.triangle ? "triangle (its box is shown)" : "rectangle");
  const picture = await page.$eval("#card-picture", (canvas) => [canvas.width, canvas.height]);
  assert.equal(picture[0] % texture.width, 0, "the card's picture is the texture scaled whole");
  assert.equal(picture[0] / texture.width, picture[1] / texture.height);
  assert.equal(await page.$eval(`.region[data-index="${texture.index}"][data-kind="object"]`, (region) => region.getAttribute("aria-pressed")), "true");

  // The page is drawn pixel for pixel at every zoom: its box is 256 x zoom.
  for (const zoom of [1, 8]) {
    await page.select("#zoom-choice", String(zoom));
    const box = await page.$eval("#page-image", (image) => [image.getBoundingClientRect().width, getComputedStyle(image).imageRendering]);
    assert.equal(box[0], 256 * zoom);
    assert.equal(box[1], "pixelated");
    const region = await page.$eval(`.region[data-index="${texture.index}"][data-kind="object"]`, (button) => button.getBoundingClientRect().width);
    assert.equal(region, texture.width * zoom);
  }
  // Escape closes the card.
  await page.keyboard.press("Escape");
  assert.equal(await page.$eval("#card", (card) => card.hidden), true);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a see-through texture's card says so, and a sprite's too", async () => {
  const { page } = await openPage();
  await openLevel(page, "BIG.PHD");
  await page.select("#page-choice", "6");
  await page.waitForSelector('body[data-shown-page="BIG.PHD:6"]');
  const seeThrough = await page.$eval(".region.see-through", (region) => Number(region.dataset.index));
  await clickTexture(page, "object", seeThrough);
  assert.equal((await factsOf(page)).Drawn, "see-through: index 0 is a hole");
  await page.select("#page-choice", "7");
  await page.waitForSelector('body[data-shown-page="BIG.PHD:7"]');
  await clickTexture(page, "sprite", 3);
  assert.equal(await page.$eval("#card-heading", (heading) => heading.textContent), "Sprite texture 3");
  assert.equal((await factsOf(page)).Drawn, "see-through: a sprite never draws index 0");
  await page.close();
});

test("the palette names each colour and the coloured faces that use it", async () => {
  const { page } = await openPage();
  await openLevel(page, "BIG.PHD");
  const swatches = await page.$$eval(".swatch", (buttons) => buttons.length);
  assert.equal(swatches, 256);
  const used = await page.$$eval(".swatch.used", (buttons) => buttons.map((button) => button.getAttribute("aria-label")));
  // The mesh's coloured faces: colour 40 twice, 41 and 200 once.
  assert.equal(used.length, 3);
  assert.match(used[0], /^colour 40: #[0-9A-F]{6}, 2 coloured faces$/);
  await page.click('.swatch[aria-label^="colour 200:"]');
  assert.match(await page.$eval("#colour-info", (info) => info.textContent), /^Colour 200: #[0-9A-F]{6} .*1 coloured face is drawn in it$/);
  await page.close();
});

test("a library's entries are listed", async () => {
  const { page } = await openPage();
  await page.click('#libraries button[data-name="user.mod"]');
  await page.waitForSelector("#entries tbody tr");
  const rows = await page.$$eval("#entries tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((cell) => cell.textContent)));
  assert.equal(rows.length, 72);
  assert.deepEqual(rows[0].slice(0, 4), ["47", "D6.mod", "texture 32 x 24", "complete"]);
  await page.close();
});

test("an uploaded file is checked: a damaged PNG is refused, an exported one fits its palette", async () => {
  const { page, problems } = await openPage();
  const check = async (file) => {
    const input = await page.$("#check-file");
    await input.uploadFile(file);
    await page.select("#check-kind", "image");
    await page.select("#check-palette", "LEVEL1.PHD");
    await page.click("#check-form button[type=submit]");
    await page.waitForFunction(() => !document.getElementById("check-result").textContent.startsWith("Checking"));
    return page.$eval("#check-result", (result) => [result.textContent, result.classList.contains("problem")]);
  };
  const [damaged, refused] = await check(path.join(work, "damaged.png"));
  assert.equal(refused, true);
  assert.match(damaged, /damaged\.png cannot be read as a PNG image/);
  const [good, problem] = await check(path.join(work, "page1.png"));
  assert.equal(problem, false, good);
  assert.equal(good, "page1.png: a PNG of 256 x 256, indexed; every colour is in the palette of LEVEL1.PHD");
  assert.deepEqual(problems.filter((text) => !text.includes("400")), []);
  await page.close();
});

test("screenshots at 1280 x 800 and 390 x 844 show the sample's page and a card", async () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
    const { page, problems } = await openPage(viewport);
    await openLevel(page, "LEVEL1.PHD");
    await page.select("#page-choice", "1");
    await page.waitForSelector('body[data-shown-page="LEVEL1.PHD:1"]');
    await page.hover('.region[data-kind="object"][data-index="4"]');
    await clickTexture(page, "object", 3);
    await showRoomsOf(page, "LEVEL1.PHD", 3);
    // Nothing runs wider than the screen: the page frame scrolls instead.
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= viewport.width, `the page is ${width} wide on a screen of ${viewport.width}`);
    const file = path.join(screenshots, `studio-${viewport.width}x${viewport.height}.png`);
    await page.screenshot({ path: file });
    assert.deepEqual(pngSize(file), viewport);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("every control is named for a screen reader and reached by the keyboard", async () => {
  const { page } = await openPage();
  await openLevel(page, "LEVEL1.PHD");
  await clickTexture(page, "object", 0);
  await showRoomsOf(page, "LEVEL1.PHD", 0);
  const count = await page.$$eval("button, select, input, a[href], textarea, [tabindex]", (elements) => {
    const shown = elements.filter((element) => element.getClientRects().length > 0 && !element.disabled);
    shown.forEach((element, number) => (element.dataset.control = String(number)));
    return shown.length;
  });
  assert.ok(count > 256, `only ${count} controls`);
  const unnamed = [];
  for (const handle of await page.$$("[data-control]")) {
    const node = await page.accessibility.snapshot({ root: handle, interestingOnly: false });
    if (!node || !node.name || !node.name.trim()) unnamed.push(await handle.evaluate((element) => element.outerHTML.slice(0, 120)));
  }
  assert.deepEqual(unnamed, [], "controls without an accessible name");

  const reached = new Set();
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  for (let step = 0; step < count + 10 && reached.size < count; step++) {
    await page.keyboard.press("Tab");
    const control = await page.evaluate(() => document.activeElement && document.activeElement.dataset.control);
    if (control !== undefined && control !== null) reached.add(control);
  }
  const missed = await page.$$eval("[data-control]", (elements, seen) =>
    elements.filter((element) => !seen.includes(element.dataset.control)).map((element) => element.outerHTML.slice(0, 120)), [...reached]);
  assert.deepEqual(missed, [], "controls the Tab key never reaches");
  // The 3D view's controls are among them.
  const ids = await page.$$eval("[data-control]", (elements) => elements.map((element) => element.id));
  for (const id of ["rooms-set", "rooms-library", "rooms-view", "rooms-fit", "rooms-enlarge"]) assert.ok(ids.includes(id), `${id} is no control`);
  await page.close();
});

test("a level of real size: its page appears in under a second, a click answers in under 100 ms", async (t) => {
  const { page } = await openPage();
  await openLevel(page, "BIG.PHD");
  const first = await page.evaluate(() => window.studioTimings.page);
  const regions = await page.$$eval(".region", (buttons) => buttons.length);
  assert.equal(regions, 64, "page 0 of the large level holds 64 textures");
  // Page 1 holds 256 narrow textures, each a region.
  await page.select("#page-choice", "1");
  await page.waitForSelector('body[data-shown-page="BIG.PHD:1"]');
  const narrow = await page.evaluate(() => window.studioTimings.page);
  assert.equal(await page.$$eval(".region", (buttons) => buttons.length), 256);
  const cards = [];
  for (const index of [64, 100, 200, 319]) {
    await clickTexture(page, "object", index);
    cards.push(await page.evaluate(() => window.studioTimings.card));
  }
  t.diagnostic(`page shown in ${first.toFixed(1)} ms (64 textures), ${narrow.toFixed(1)} ms (256 textures); ` +
    `cards in ${cards.map((ms) => ms.toFixed(1)).join(", ")} ms`);
  assert.ok(first < 1000, `the page took ${first} ms`);
  assert.ok(narrow < 1000, `the page of 256 textures took ${narrow} ms`);
  for (const ms of cards) assert.ok(ms < 100, `a card took ${ms} ms`);
  await page.close();
});

test("a texture's card shows its rooms in 3D, its faces outlined, and a click on a face opens that face's card", async () => {
  const { page, problems } = await openPage();
  await openLevel(page, "LEVEL1.PHD");
  await page.select("#page-choice", "1");
  await page.waitForSelector('body[data-shown-page="LEVEL1.PHD:1"]');
  await clickTexture(page, "object", 3);
  await showRoomsOf(page, "LEVEL1.PHD", 3);
  const answer = await page.evaluate(() => fetch("/api/rooms?level=LEVEL1.PHD&texture=3").then((response) => response.json()));
  const outline = answer.outline.colour;
  assert.match(await page.$eval("#rooms-status", (line) => line.textContent), new RegExp(`^4 faces of room 0 show object texture 3, outlined in ${answer.outline.name}\\.`));

  const picture = await roomsPicture(page);
  const map = await roomsMap(page);
  assert.deepEqual([picture.width, picture.height], [map.width, map.height]);
  let onTexture = 0;
  let outlined = 0;
  let outlinedElsewhere = 0;
  const colours = new Set();
  for (let y = 0; y < map.height; y++) {
    for (let x = 0; x < map.width; x++) {
      const marked = map.textures[y * map.width + x] === 3;
      const isOutline = sameColour(picture.rgb(x, y), outline);
      if (isOutline && !marked) outlinedElsewhere++;
      if (!marked) continue;
      onTexture++;
      if (isOutline) outlined++;
      else colours.add(picture.rgb(x, y).join());
    }
  }
  // Texture 3's faces are in view, their edges in the outline's colour, their pixels the texture's many colours.
  assert.ok(onTexture > 2000, `texture 3 covers ${onTexture} pixels of the view`);
  assert.ok(outlined > 200, `${outlined} pixels of texture 3's faces are outlined`);
  assert.equal(outlinedElsewhere, 0, "the outline's colour stands on faces of other textures");
  assert.ok(colours.size > 50, `texture 3's faces show ${colours.size} colours`);

  // A click on a face of another texture opens its card, and its rooms.
  const other = [];
  for (let y = 2; y < map.height - 2 && other.length === 0; y++) {
    for (let x = 2; x < map.width - 2; x++) {
      const texture = map.textures[y * map.width + x];
      const around = [-2, 2].every((d) => map.textures[(y + d) * map.width + x] === texture && map.textures[y * map.width + x + d] === texture);
      if (texture >= 0 && texture !== 3 && around) {
        other.push({ x, y, texture });
        break;
      }
    }
  }
  assert.equal(other.length, 1, "the view shows another texture's face");
  const box = await (await page.$("#rooms-view")).boundingBox();
  await page.mouse.click(box.x + other[0].x + 0.5, box.y + other[0].y + 0.5);
  await page.waitForSelector(`body[data-shown-card="object:${other[0].texture}"]`);
  await showRoomsOf(page, "LEVEL1.PHD", other[0].texture);
  assert.deepEqual(problems, []);

  // Texture 12's one face is on a mesh that no room places: the view says
  // so and keeps no picture of the texture before.
  await page.select("#page-choice", "5");
  await page.waitForSelector('body[data-shown-page="LEVEL1.PHD:5"]');
  await clickTexture(page, "object", 12);
  await page.waitForFunction(() => /no room shows object texture 12/.test(document.getElementById("rooms-status").textContent));
  // The screen first: the picking pass behind roomsMap draws again.
  const blank = await roomsPicture(page);
  const background = blank.rgb(0, 0);
  let drawn = 0;
  for (let y = 0; y < blank.height; y++) for (let x = 0; x < blank.width; x++) if (!sameColour(blank.rgb(x, y), background)) drawn++;
  assert.equal(drawn, 0, "the view still shows the rooms of the texture before");
  assert.ok((await roomsMap(page)).textures.every((texture) => texture === -2), "the view picks faces");
  await page.close();
});

test("after the set's run with the sample library, the repainted wall differs where the block was written", async () => {
  const { page, problems } = await openPage();
  await openLevel(page, "LEVEL1.PHD");
  await page.select("#page-choice", "1");
  await page.waitForSelector('body[data-shown-page="LEVEL1.PHD:1"]');
  await clickTexture(page, "object", 3);
  await showRoomsOf(page, "LEVEL1.PHD", 3);
  const before = await roomsPicture(page);
  const map = await roomsMap(page);
  // /P holds D9, which repaints texture 3; the library is the folder's, greltix's own.
  assert.equal(await page.$eval("#rooms-library", (choice) => choice.value), "user.mod");
  await page.select("#rooms-set", "/P");
  await showRoomsOf(page, "LEVEL1.PHD", 3, "both");
  assert.match(await page.$eval("#rooms-status", (line) => line.textContent), /After \/P \(Parziale\) with user\.mod: 10 items replaced\./);
  const both = await roomsPicture(page);
  // Enlarged, as an author compares them (kept for the documentation).
  await page.click("#rooms-enlarge");
  await showRoomsOf(page, "LEVEL1.PHD", 3, "both");
  await (await page.$("#rooms")).screenshot({ path: path.join(screenshots, "studio-rooms-before-after.png") });
  await page.click("#rooms-enlarge");
  await page.select("#rooms-show", "after");
  await showRoomsOf(page, "LEVEL1.PHD", 3, "after");
  const after = await roomsPicture(page);
  await page.select("#rooms-show", "before");
  await showRoomsOf(page, "LEVEL1.PHD", 3, "before");
  assert.deepEqual((await roomsPicture(page)).rgb(before.width >> 1, before.height >> 1), before.rgb(before.width >> 1, before.height >> 1));

  let marked = 0;
  let changed = 0;
  for (let y = 0; y < map.height; y++) {
    for (let x = 0; x < map.width; x++) {
      if (map.textures[y * map.width + x] !== 3) continue;
      marked++;
      if (!sameColour(before.rgb(x, y), after.rgb(x, y))) changed++;
    }
  }
  assert.ok(marked > 2000);
  assert.ok(changed > marked / 3, `${changed} of texture 3's ${marked} pixels changed`);
  // Side by side, left and right (the view is wider than high), the two differ too.
  let differ = 0;
  const half = both.width >> 1;
  for (let y = 0; y < both.height; y += 2) {
    for (let x = 0; x < half; x += 2) if (!sameColour(both.rgb(x, y), both.rgb(x + both.width - half, y))) differ++;
  }
  assert.ok(differ > 200, `the two halves differ in ${differ} sampled pixels`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the 3D view turns, zooms and picks with the keyboard, the wheel, a drag and a pinch", async () => {
  const { page, problems } = await openPage();
  await openLevel(page, "LEVEL1.PHD");
  await page.select("#page-choice", "1");
  await page.waitForSelector('body[data-shown-page="LEVEL1.PHD:1"]');
  await clickTexture(page, "object", 3);
  await showRoomsOf(page, "LEVEL1.PHD", 3);
  const fingerprint = async () => {
    const picture = await roomsPicture(page);
    const samples = [];
    for (let y = 0; y < picture.height; y += 7) for (let x = 0; x < picture.width; x += 7) samples.push(picture.rgb(x, y).join());
    return samples.join(" ");
  };
  const first = await fingerprint();
  await page.focus("#rooms-view");
  for (const key of ["+", "ArrowLeft", "ArrowUp", "Shift+ArrowRight", "-"]) {
    const seen = await fingerprint();
    const [modifier, name] = key.includes("+") && key.length > 1 ? key.split("+") : [null, key];
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(name);
    if (modifier) await page.keyboard.up(modifier);
    assert.notEqual(await fingerprint(), seen, `${key} changes nothing`);
  }
  // Home fits the view as it first was.
  await page.keyboard.press("Home");
  assert.equal(await fingerprint(), first);
  // Enter opens the card of the face in the middle of the view.
  const map = await roomsMap(page);
  const middle = map.textures[(map.height >> 1) * map.width + (map.width >> 1)];
  assert.ok(middle >= 0, "the view's middle shows a textured face");
  await page.keyboard.press("Enter");
  await page.waitForSelector(`body[data-shown-card="object:${middle}"]`);
  await showRoomsOf(page, "LEVEL1.PHD", middle);

  // The wheel zooms; a drag turns and opens no card.
  const box = await (await page.$("#rooms-view")).boundingBox();
  const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
  let seen = await fingerprint();
  await page.mouse.move(cx, cy);
  await page.mouse.wheel({ deltaY: 300 });
  assert.notEqual(await fingerprint(), seen, "the wheel does not zoom");
  seen = await fingerprint();
  await page.mouse.down();
  await page.mouse.move(cx + 60, cy + 20, { steps: 6 });
  await page.mouse.up();
  assert.notEqual(await fingerprint(), seen, "a drag does not turn the view");
  // From the fitted view, two fingers spread apart zoom in: the face between them grows.
  await page.focus("#rooms-view");
  await page.keyboard.press("Home");
  const covered = async () => {
    const shown = await roomsMap(page);
    const centre = shown.textures[(shown.height >> 1) * shown.width + (shown.width >> 1)];
    return { centre, pixels: shown.textures.filter((texture) => texture === centre).length };
  };
  const unpinched = await covered();
  seen = await fingerprint();
  const touch = await page.createCDPSession();
  const fingers = (apart) => [
    { x: cx - apart, y: cy, id: 0 },
    { x: cx + apart, y: cy, id: 1 },
  ];
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(30) });
  for (const apart of [35, 40, 45]) await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(apart) });
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  assert.notEqual(await fingerprint(), seen, "a pinch does not zoom");
  const pinched = await covered();
  assert.equal(pinched.centre, unpinched.centre, "a pinch about the middle moves the view");
  assert.ok(pinched.pixels > 1.5 * unpinched.pixels, `texture ${pinched.centre} covers ${unpinched.pixels} pixels, pinched ${pinched.pixels}`);
  assert.equal(await page.$eval("body", (body) => body.dataset.shownCard), `object:${middle}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a level of real size: the wall texture of 100 rooms is drawn in under a second, a texture in full light in its own colours", async (t) => {
  const { page, problems } = await openPage();
  await openLevel(page, "BIG.PHD");
  await page.select("#page-choice", "5");
  await page.waitForSelector('body[data-shown-page="BIG.PHD:5"]');
  await clickTexture(page, "object", 512);
  await showRoomsOf(page, "BIG.PHD", 512);
  const drawn = await page.evaluate(() => window.studioTimings.rooms);
  assert.match(await page.$eval("#rooms-status", (line) => line.textContent), /^3169 faces of 100 rooms show object texture 512,/);

  // Texture 100 stands once, on the gallery's wall, in full light: the view shows its pixels in the palette's colours.
  await page.select("#page-choice", "1");
  await page.waitForSelector('body[data-shown-page="BIG.PHD:1"]');
  await clickTexture(page, "object", 100);
  await showRoomsOf(page, "BIG.PHD", 100);
  const single = await page.evaluate(() => window.studioTimings.rooms);
  t.diagnostic(`rooms drawn in ${drawn.toFixed(1)} ms (object texture 512: 3,169 faces in 100 rooms, 19,712 faces in all), ` +
    `${single.toFixed(1)} ms (object texture 100: one face)`);
  assert.ok(drawn < 1000, `the rooms of texture 512 took ${drawn} ms`);
  const level = await page.evaluate(() => fetch("/api/level?name=BIG.PHD").then((response) => response.json()));
  const texture = level.objectTextures[100];
  const bytes = readFileSync(path.join(folder, "BIG.PHD"));
  const expected = new Set();
  for (let y = texture.y; y < texture.y + texture.height; y++) {
    for (let x = texture.x; x < texture.x + texture.width; x++) {
      expected.add(level.palette[bytes[8 + texture.page * 65536 + y * 256 + x]].join());
    }
  }
  const answer = await page.evaluate(() => fetch("/api/rooms?level=BIG.PHD&texture=100").then((response) => response.json()));
  const picture = await roomsPicture(page);
  const map = await roomsMap(page);
  let shown = 0;
  const strays = [];
  for (let y = 0; y < map.height; y++) {
    for (let x = 0; x < map.width; x++) {
      if (map.textures[y * map.width + x] !== 100) continue;
      const colour = picture.rgb(x, y);
      if (sameColour(colour, answer.outline.colour)) continue;
      shown++;
      const known = [...expected].some((text) => sameColour(colour, text.split(",").map(Number), 2));
      if (!known) strays.push(colour.join());
    }
  }
  assert.ok(shown > 1000, `texture 100 shows in ${shown} pixels`);
  assert.deepEqual(strays.slice(0, 5), [], `${strays.length} of ${shown} pixels are no colour of texture 100`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a wall texture is cut as D1, a painted PNG becomes D1.mod, and greltix then paints that wall", async () => {
  const { page, problems } = await openPage();
  await openLevel(page, "LEVEL1.PHD");
  // A texture of D1's size that no item of /T covers yet, opaque, whose block greltix finds first at its own place.
  const texture = await page.evaluate(async () => {
    const level = await fetch("/api/level?name=LEVEL1.PHD").then((response) => response.json());
    for (const candidate of level.objectTextures) {
      if (candidate.width !== 32 || candidate.height !== 32 || candidate.seeThrough || candidate.triangle) continue;
      const places = await fetch(`/api/places?level=LEVEL1.PHD&index=${candidate.index}`).then((response) => response.json());
      const first = places.own.places[0];
      if (!first || !first.touches.some((touch) => touch.kind === "object" && touch.index === candidate.index)) continue;
      const area = first.areas[0];
      if (area.x !== candidate.x || area.y !== candidate.y || area.width !== candidate.width) continue;
      const coverage = await fetch(`/api/coverage?level=LEVEL1.PHD&library=user.mod&set=%2FT&index=${candidate.index}`).then((r) => r.json());
      if (coverage.items.length === 0) return candidate;
    }
    return null;
  });
  assert.ok(texture, "the sample has a 32 x 32 texture no item covers");
  await page.select("#page-choice", String(texture.page));
  await page.waitForSelector(`body[data-shown-page="LEVEL1.PHD:${texture.page}"]`);
  await clickTexture(page, "object", texture.index);
  await cardSettled(page);
  assert.match(await answerText(page, "#places"), /^Its bytes stand at/);
  assert.equal(await page.$eval("#coverage", (box) => box.dataset.items), "");
  assert.match(await answerText(page, "#coverage"), /^No item of \/T with user\.mod writes onto it\./);
  // The card offers the texture and its page as PNG.
  const links = await page.$$eval("#card-actions a.download", (anchors) => anchors.map((anchor) => anchor.getAttribute("href")));
  assert.deepEqual(links, [
    `/api/download/texture.png?level=LEVEL1.PHD&index=${texture.index}`,
    `/api/download/page.png?level=LEVEL1.PHD&page=${texture.page}`,
  ]);

  // Cut as D2.org: D2.mod is 16 x 16, an objection the dry run shows, and Save waits.
  assert.equal(await page.$eval("#cut-library", (choice) => choice.value), "user.mod");
  await page.click("#cut-name", { clickCount: 3 });
  await page.type("#cut-name", "D2.org");
  await page.click("#cut-replace");
  await page.click("#cut-form button[type=submit]");
  let answer = await waitAnswered(page, "cut", "check");
  assert.match(answer, /^D2\.org \(32 x 32\) in user\.mod would not be written: 1 warning stops it unless forced/);
  assert.match(answer, /"D2\.mod" at \d+ is 16 x 16, not 32 x 32: greltix would skip its item/);
  assert.equal(await page.$eval("#cut-form button[type=button]", (button) => button.disabled), true);
  // As D1.org, D1.mod's size: the dry run lets it go ahead, and Save writes it.
  await page.click("#cut-name", { clickCount: 3 });
  await page.type("#cut-name", "D1.org");
  await page.click("#cut-form button[type=submit]");
  answer = await waitAnswered(page, "cut", "check");
  assert.match(answer, new RegExp(`^D1\\.org \\(${texture.width} x ${texture.height}\\) in user\\.mod would be written`));
  const unchanged = readFileSync(path.join(folder, "user.mod"));
  await page.click("#cut-form button[type=button]");
  answer = await waitAnswered(page, "cut", "save");
  assert.match(answer, /replaced, at position \d+/);
  assert.notDeepEqual(readFileSync(path.join(folder, "user.mod")), unchanged);

  // Download the texture, paint it, and drop it onto D1.mod.
  const downloaded = Buffer.from(
    await page.evaluate(async (index) => {
      const bytes = new Uint8Array(await (await fetch(`/api/download/texture.png?level=LEVEL1.PHD&index=${index}`)).arrayBuffer());
      return Array.from(bytes);
    }, texture.index)
  );
  const picture = readIndexedPng(downloaded);
  assert.deepEqual([picture.width, picture.height], [texture.width, texture.height]);
  const painted = Buffer.from(picture.pixels);
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) if ((x + y) % 4 < 2) painted[y * picture.width + x] = 200 + (y % 8);
  }
  const paintedFile = path.join(work, "painted.png");
  writeFileSync(paintedFile, writeIndexedPng(picture, painted));
  await page.click("#paint-replace");
  const checked = page.waitForResponse((response) => response.url().endsWith("/api/paint-texture"));
  await (await page.$("#paint-image")).uploadFile(paintedFile);
  const dryRun = await (await checked).json();
  answer = await waitAnswered(page, "paint", "check");
  assert.equal(dryRun.dryRun, true);
  assert.equal(dryRun.wouldWrite, true, answer);
  // Each warning of the dry run is shown before anything is saved.
  const shown = await page.$$eval("#paint-form .answer .warnings li", (items) => items.map((item) => item.textContent));
  assert.deepEqual(shown, dryRun.warnings);
  assert.match(answer, /^D1\.mod \(\d+ x \d+\) in user\.mod would be written/);
  await page.click("#paint-form button[type=button]");
  answer = await waitAnswered(page, "paint", "save");
  assert.match(answer, /^D1\.mod \(\d+ x \d+\) in user\.mod replaced/);

  // The card now says D1 covers it.
  await page.select("#cover-set", "/P");
  await page.select("#cover-set", "/T");
  await page.waitForFunction(() => document.getElementById("coverage").dataset.items === "D1");
  assert.match(await answerText(page, "#coverage"), /D1: replaced/);

  // The command line agrees: the library holds both entries of the texture's size...
  const listed = JSON.parse(execFileSync(libBinary, ["list", path.join(folder, "user.mod"), "--json"]).toString());
  for (const name of ["D1.org", "D1.mod"]) {
    const entry = listed.entries.find((candidate) => candidate.name === name);
    assert.deepEqual([entry.width, entry.height, entry.complete], [texture.width, texture.height, true], name);
  }
  // ...and greltix, run on a copy, paints the wall with the painted pixels.
  const copy = path.join(work, "copy");
  mkdirSync(copy);
  copyFileSync(path.join(folder, "LEVEL1.PHD"), path.join(copy, "LEVEL1.PHD"));
  copyFileSync(path.join(folder, "user.mod"), path.join(copy, "user.mod"));
  execFileSync(greltixBinary, ["LEVEL1.PHD", "/T"], { cwd: copy, stdio: ["ignore", "ignore", "ignore"] });
  execFileSync(libBinary, ["export", "LEVEL1.PHD", "--object-texture", String(texture.index), "wall.png"], { cwd: copy });
  assert.deepEqual(readIndexedPng(readFileSync(path.join(copy, "wall.png"))).pixels, painted);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a library's entry is renamed and removed, and a damaged PNG writes nothing", async () => {
  const { page, problems } = await openPage();
  await page.click('#libraries button[data-name="user.mod"]');
  await page.waitForSelector("#edit-entry");
  // The library's panel is drawn again as its answers come in: type only once it is.
  await page.waitForNetworkIdle({ idleTime: 300 });
  const links = await page.$$eval("#entries a.download", (anchors) => anchors.length);
  assert.ok(links > 0, "texture entries offer their picture");
  await page.select("#edit-entry", "D7.mod");
  await page.type("#edit-new-name", "D7B.mod");
  await page.click("#library-actions button:nth-of-type(1)");
  await page.waitForFunction(() => document.getElementById("edit-result").textContent.startsWith("D7.mod is now"));
  let names = execFileSync(libBinary, ["list", path.join(folder, "user.mod")]).toString();
  assert.match(names, /D7B\.mod/);
  await page.select("#edit-entry", "D7B.mod");
  await page.click("#library-actions button:nth-of-type(2)");
  assert.equal(await page.$eval("#library-actions button:nth-of-type(2)", (button) => button.textContent), "Really remove D7B.mod?");
  await page.click("#library-actions button:nth-of-type(2)");
  await page.waitForFunction(() => document.getElementById("edit-result").textContent.startsWith("Removed D7B.mod"));
  names = execFileSync(libBinary, ["list", path.join(folder, "user.mod")]).toString();
  assert.doesNotMatch(names, /D7B?\.mod/);

  // A damaged PNG dropped onto an entry is refused with its reason, and the library stays as it was.
  await openLevel(page, "LEVEL1.PHD");
  await clickTexture(page, "object", 0);
  await cardSettled(page);
  // Cut into a new library: its name is asked for, the dry run says it is new, and Save makes it in the folder.
  await page.select("#cut-library", "");
  await page.type("#cut-new-library", "NEW.MOD");
  await page.click("#cut-form button[type=submit]");
  assert.match(await waitAnswered(page, "cut", "check"), /^D1\.org \(32 x 32\) in NEW\.MOD, a new library would be written/);
  assert.equal(existsSync(path.join(folder, "NEW.MOD")), false, "a dry run writes no library");
  await page.click("#cut-form button[type=button]");
  assert.match(await waitAnswered(page, "cut", "save"), /^D1\.org \(32 x 32\) in NEW\.MOD, a new library written/);
  assert.match(execFileSync(libBinary, ["list", path.join(folder, "NEW.MOD")]).toString(), /D1\.org +texture 32 x 32/);
  assert.deepEqual(await page.$$eval("#libraries button", (buttons) => buttons.map((button) => button.dataset.name)), ["NEW.MOD", "user.mod"]);

  const before = readFileSync(path.join(folder, "user.mod"));
  await (await page.$("#paint-image")).uploadFile(path.join(work, "damaged.png"));
  const answer = await waitAnswered(page, "paint", "check");
  assert.match(answer, /^damaged\.png: not a readable PNG file/);
  assert.deepEqual(readFileSync(path.join(folder, "user.mod")), before);
  assert.deepEqual(problems.filter((text) => !text.includes("400")), []);
  await page.close();
});
