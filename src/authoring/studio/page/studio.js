// SPDX-License-Identifier: MIT
// The studio's page: the folder, a level's pages with a region for every
// texture, a texture's card, the palette, a library's entries, and the check
// of an uploaded file. Everything comes from the studio's own API; nothing is
// fetched from anywhere else. Changes carry the token in a header.
"use strict";

const token = document.querySelector('meta[name="greltix-token"]').content;
const pageSide = 256;

const state = {
  folder: null,
  level: null, // the level's JSON (GET /api/level)
  page: 0,
  zoom: 2,
  selected: null, // {kind, index}
  current: null, // the button of the open file
};

// What the browser tests read: how long the last page and card took, in ms.
const timings = { page: null, card: null };
window.studioTimings = timings;

const byId = (id) => document.getElementById(id);

function element(tag, properties = {}, ...children) {
  const made = document.createElement(tag);
  for (const [key, value] of Object.entries(properties)) {
    if (key === "class") made.className = value;
    else if (key === "text") made.textContent = value;
    else if (key.startsWith("aria-") || key.startsWith("data-")) made.setAttribute(key, value);
    else made[key] = value;
  }
  for (const child of children) made.append(child);
  return made;
}

function say(text, problem = false) {
  const status = byId("status");
  status.textContent = text;
  status.classList.toggle("problem", problem);
}

function address(path, parameters) {
  return parameters ? `${path}?${new URLSearchParams(parameters)}` : path;
}

async function answerOf(response) {
  const body = await response.json().catch(() => null);
  if (!response.ok) throw new Error(body && body.error ? body.error : `the studio answered ${response.status}`);
  return body;
}

async function getJson(path, parameters) {
  return answerOf(await fetch(address(path, parameters), { credentials: "same-origin" }));
}

// A change: the token goes in the header, which only this page can send.
async function postForm(path, form) {
  return answerOf(
    await fetch(path, { method: "POST", body: form, credentials: "same-origin", headers: { "X-Greltix-Token": token } })
  );
}

const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;
const hex = (value) => value.toString(16).padStart(2, "0").toUpperCase();
const colourText = (rgb) => `#${rgb.map(hex).join("")}`;

function markCurrent(button) {
  if (state.current) state.current.removeAttribute("aria-current");
  state.current = button;
  if (button) button.setAttribute("aria-current", "true");
}

// The folder.

async function loadFolder() {
  try {
    state.folder = await getJson("/api/folder");
  } catch (error) {
    say(`The folder cannot be shown: ${error.message}`, true);
    return;
  }
  const folder = state.folder;
  byId("folder-name").textContent = `folder ${folder.folder}`;
  fillList(
    byId("levels"),
    folder.levels,
    (level) =>
      `${level.pages === null ? "no pages" : plural(level.pages, "page", "pages")}` +
      (level.tombRaider1 ? "" : ", not a Tomb Raider 1 level") +
      greltixNote(level),
    (level, button) => openLevel(level.name, 0, button)
  );
  showLibraries(folder);
  const images = byId("images");
  images.replaceChildren();
  for (const image of folder.images) {
    images.append(element("li", {}, element("span", { class: "plain", text: `${image.name} (${image.bytes} bytes)` })));
  }
  if (folder.images.length === 0) images.append(element("li", {}, element("span", { class: "plain", text: "none" })));
  const palettes = byId("check-palette");
  palettes.replaceChildren(element("option", { value: "", text: "no level" }));
  for (const level of folder.levels) palettes.append(element("option", { value: level.name, text: level.name }));
  say(`${plural(folder.levels.length, "level", "levels")}, ${plural(folder.libraries.length, "library", "libraries")}`);
  await openFromAddress();
}

function showLibraries(folder) {
  fillList(
    byId("libraries"),
    folder.libraries,
    (library) =>
      (library.problem ? library.problem : plural(library.entries, "entry", "entries")) +
      (library.greltixUses ? "; greltix's own" : ""),
    (library, button) => openLibrary(library.name, button)
  );
}

function greltixNote(file) {
  if (file.greltixName === null) return "; greltix cannot be given this name";
  if (!file.greltixFindsIt) return `; greltix, given ${file.greltixName}, finds another file`;
  return "";
}

function fillList(list, files, detail, open) {
  list.replaceChildren();
  if (files.length === 0) list.append(element("li", {}, element("span", { class: "plain", text: "none" })));
  for (const file of files) {
    const button = element(
      "button",
      { type: "button", "data-name": file.name },
      file.name,
      element("span", { class: "detail", text: detail(file) })
    );
    button.addEventListener("click", () => open(file, button));
    list.append(element("li", {}, button));
  }
}

// The address remembers what is open: #level=NAME&page=N or #library=NAME.
function remember(parameters) {
  history.replaceState(null, "", `#${new URLSearchParams(parameters)}`);
}

async function openFromAddress() {
  const wanted = new URLSearchParams(location.hash.slice(1));
  const buttonOf = (listId, name) =>
    [...byId(listId).querySelectorAll("button")].find((button) => button.dataset.name === name) || null;
  if (wanted.has("level")) {
    const name = wanted.get("level");
    await openLevel(name, Number(wanted.get("page") || 0), buttonOf("levels", name));
  } else if (wanted.has("library")) {
    const name = wanted.get("library");
    await openLibrary(name, buttonOf("libraries", name));
  }
}

// A level.

async function openLevel(name, page, button) {
  const started = performance.now();
  say(`Reading ${name}…`);
  let level;
  try {
    level = await getJson("/api/level", { name });
  } catch (error) {
    say(`${name} cannot be shown: ${error.message}`, true);
    return;
  }
  state.level = level;
  markCurrent(button);
  byId("welcome").hidden = true;
  byId("library-view").hidden = true;
  byId("level-view").hidden = false;
  closeCard();
  byId("level-heading").textContent = level.name;
  byId("level-summary").textContent = level.tr1
    ? `${plural(level.pages, "texture page", "texture pages")}, ` +
      `${plural(level.objectTextures.length, "object texture", "object textures")}, ` +
      `${plural(level.spriteTextures.length, "sprite texture", "sprite textures")}, ${level.bytes} bytes`
    : `Not read as a Tomb Raider 1 level: ${level.reason}. Its pages show in grey levels.`;
  const pages = byId("page-choice");
  pages.replaceChildren();
  for (let number = 0; number < (level.pages || 0); number++) {
    const count = level.objectTextures.filter((texture) => texture.page === number).length;
    pages.append(element("option", { value: String(number), text: `${number} (${plural(count, "texture", "textures")})` }));
  }
  drawPalette(level);
  const warnings = byId("warnings");
  warnings.replaceChildren(...level.warnings.map((warning) => element("li", { text: warning })));
  byId("warnings-section").hidden = level.warnings.length === 0;
  if (!level.pages) {
    byId("page-image").removeAttribute("src");
    byId("regions").replaceChildren();
    say(`${level.name} has no texture pages to show`, true);
    return;
  }
  await showPage(Math.min(Math.max(page, 0), level.pages - 1), started);
}

function texturesOn(page) {
  const level = state.level;
  const objects = level.objectTextures
    .filter((texture) => texture.page === page)
    .map((texture) => ({ ...texture, kind: "object" }));
  const sprites = level.spriteTextures
    .filter((texture) => texture.page === page)
    .map((texture) => ({ ...texture, kind: "sprite", seeThrough: true }));
  return objects.concat(sprites);
}

function textureName(texture) {
  return `${texture.kind} texture ${texture.index}`;
}

function textureSummary(texture) {
  const size = `${texture.width} x ${texture.height} at x ${texture.x}, y ${texture.y}`;
  if (texture.kind === "sprite") return `${textureName(texture)}: ${size}, see-through as every sprite`;
  const attribute = typeof texture.attribute === "number" ? `attribute ${texture.attribute}` : texture.attribute;
  const faces = `${plural(texture.roomFaces, "room face", "room faces")}, ${plural(texture.meshFaces, "mesh face", "mesh faces")}`;
  return `${textureName(texture)}: ${size}, ${attribute}${texture.triangle ? ", triangle" : ""}, ${faces}` +
    (texture.animated ? ", animated" : "");
}

async function showPage(page, started = performance.now()) {
  const level = state.level;
  state.page = page;
  byId("page-choice").value = String(page);
  remember({ level: level.name, page });
  const image = byId("page-image");
  image.alt = `Texture page ${page} of ${level.name}`;
  const loaded = new Promise((resolve, reject) => {
    image.onload = resolve;
    image.onerror = () => reject(new Error("the page image did not load"));
  });
  image.src = address("/api/page.png", { level: level.name, page });

  const textures = texturesOn(page);
  const regions = byId("regions");
  const buttons = textures.map((texture) => {
    const button = element("button", {
      type: "button",
      class: `region ${texture.kind === "sprite" ? "sprite" : texture.seeThrough ? "see-through" : "opaque"}`,
      "aria-label": textureSummary(texture),
      "aria-pressed": "false",
      title: textureSummary(texture),
      "data-kind": texture.kind,
      "data-index": String(texture.index),
    });
    button.style.left = `calc(${texture.x}px * var(--zoom))`;
    button.style.top = `calc(${texture.y}px * var(--zoom))`;
    button.style.width = `calc(${texture.width}px * var(--zoom))`;
    button.style.height = `calc(${texture.height}px * var(--zoom))`;
    // Smaller rectangles lie above larger ones, so every one can be pointed at.
    button.style.zIndex = String(pageSide * pageSide - texture.width * texture.height);
    const point = () => {
      byId("pointed").textContent = textureSummary(texture);
    };
    button.addEventListener("mouseenter", point);
    button.addEventListener("focus", point);
    button.addEventListener("click", () => openCard(texture.kind, texture.index));
    return button;
  });
  regions.replaceChildren(...buttons);

  const choice = byId("texture-choice");
  choice.replaceChildren(element("option", { value: "", text: plural(textures.length, "texture on this page", "textures on this page") }));
  for (const texture of textures) {
    choice.append(element("option", { value: `${texture.kind}:${texture.index}`, text: textureName(texture) }));
  }
  try {
    await loaded;
  } catch (error) {
    say(`${level.name}: ${error.message}`, true);
    return;
  }
  timings.page = performance.now() - started;
  document.body.dataset.shownPage = `${level.name}:${page}`;
  say(`${level.name}, page ${page}: ${plural(textures.length, "texture", "textures")}`);
}

function setZoom(zoom) {
  state.zoom = zoom;
  document.documentElement.style.setProperty("--zoom", String(zoom));
}

// A texture's card.

async function openCard(kind, index) {
  const started = performance.now();
  const level = state.level;
  let card;
  try {
    card = await getJson("/api/texture", { level: level.name, kind, index });
  } catch (error) {
    say(`The card of ${kind} texture ${index} cannot be shown: ${error.message}`, true);
    return;
  }
  state.selected = { kind, index };
  for (const region of byId("regions").children) {
    const pressed = region.dataset.kind === kind && Number(region.dataset.index) === index;
    region.setAttribute("aria-pressed", String(pressed));
  }
  byId("texture-choice").value = `${kind}:${index}`;
  const panel = byId("card");
  byId("card-heading").textContent = `${kind === "object" ? "Object" : "Sprite"} texture ${card.index}`;
  const facts = [
    ["Page", String(card.page)],
    ["Rectangle", `x ${card.x}, y ${card.y}, ${card.width} x ${card.height} pixels`],
  ];
  if (kind === "object") {
    facts.push(
      ["Drawn", card.seeThrough ? "see-through: index 0 is a hole" : typeof card.attribute === "number" ? `attribute ${card.attribute}` : "opaque"],
      ["Shape", card.triangle ? "triangle (its box is shown)" : "rectangle"],
      ["Room faces", String(card.roomFaces)],
      ["Mesh faces", String(card.meshFaces)],
      ["Animated", card.animated ? "yes: an animated range holds it" : "no"]
    );
  } else {
    facts.push(["Drawn", "see-through: a sprite never draws index 0"]);
  }
  byId("card-facts").replaceChildren(
    ...facts.flatMap(([term, value]) => [element("dt", { text: term }), element("dd", { text: value })])
  );
  const sharing = byId("card-sharing");
  sharing.replaceChildren();
  if (card.sharing.length > 0) {
    sharing.append(element("h3", { text: "Shares pixels with" }));
    for (const other of card.sharing) {
      const button = element("button", { type: "button", text: `${other.kind} texture ${other.index}` });
      button.setAttribute("aria-label", `${other.kind} texture ${other.index}, which shares ${other.overlap.width} x ${other.overlap.height} pixels: open its card`);
      button.addEventListener("click", () => openCard(other.kind, other.index));
      sharing.append(button);
    }
  }
  drawCardPicture(card);
  panel.hidden = false;
  timings.card = performance.now() - started;
  document.body.dataset.shownCard = `${kind}:${index}`;
  showRooms(card);
  // The card's actions (actions.js) follow the card.
  document.dispatchEvent(new CustomEvent("studio:card", { detail: card }));
}

// The card's 3D view of the rooms that show it (rooms3d.js), drawn after the card.
function showRooms(card) {
  if (card.kind !== "object") {
    window.studioRooms.hide();
    return;
  }
  window.studioRooms.show({
    level: state.level.name,
    texture: card.index,
    faces: card.roomFaces + card.meshFaces,
    libraries: state.folder ? state.folder.libraries : [],
    openCard: (other) => openCard("object", other),
  });
}

function drawCardPicture(card) {
  const canvas = byId("card-picture");
  const scale = Math.max(1, Math.min(8, Math.floor(240 / Math.max(card.width, card.height))));
  canvas.width = card.width * scale;
  canvas.height = card.height * scale;
  canvas.setAttribute("aria-label", `The pixels of ${card.kind} texture ${card.index}, ${scale} x`);
  const context = canvas.getContext("2d");
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, canvas.width, canvas.height);
  const image = byId("page-image");
  if (image.complete && image.naturalWidth > 0) {
    context.drawImage(image, card.x, card.y, card.width, card.height, 0, 0, canvas.width, canvas.height);
  }
}

function closeCard() {
  byId("card").hidden = true;
  window.studioRooms.hide();
  state.selected = null;
  for (const region of byId("regions").children) region.setAttribute("aria-pressed", "false");
}

// The palette.

function drawPalette(level) {
  const grid = byId("palette");
  grid.replaceChildren();
  byId("colour-info").textContent = "";
  if (!level.palette) {
    grid.append(element("p", { text: "The level has no palette the reader found." }));
    return;
  }
  const faces = new Map(level.colouredFaces.map((use) => [use.paletteIndex, use.faces]));
  level.palette.forEach((rgb, index) => {
    const used = faces.get(index) || 0;
    const label = `colour ${index}: ${colourText(rgb)}, ${plural(used, "coloured face", "coloured faces")}`;
    const swatch = element("button", {
      type: "button",
      class: `swatch${used > 0 ? " used" : ""}`,
      "aria-label": label,
      "aria-pressed": "false",
      title: label,
    });
    swatch.style.backgroundColor = `rgb(${rgb.join(",")})`;
    swatch.addEventListener("click", () => {
      for (const other of grid.children) other.setAttribute("aria-pressed", String(other === swatch));
      byId("colour-info").textContent =
        `Colour ${index}: ${colourText(rgb)} (red ${rgb[0]}, green ${rgb[1]}, blue ${rgb[2]}); ` +
        (used > 0 ? `${plural(used, "coloured face is", "coloured faces are")} drawn in it` : "no coloured face is drawn in it");
    });
    grid.append(swatch);
  });
}

// A library.

async function openLibrary(name, button) {
  let library;
  try {
    library = await getJson("/api/library", { name });
  } catch (error) {
    say(`${name} cannot be shown: ${error.message}`, true);
    return;
  }
  markCurrent(button);
  remember({ library: name });
  byId("welcome").hidden = true;
  byId("level-view").hidden = true;
  byId("library-view").hidden = false;
  closeCard();
  byId("library-heading").textContent = library.name;
  byId("library-summary").textContent =
    (library.problem ? `${library.problem}. ` : "") + `${plural(library.entries.length, "entry", "entries")} in ${library.bytes} bytes`;
  const rows = library.entries.map((entry) => {
    const notes = [];
    if (entry.passOver) notes.push("pass-over");
    if (entry.insideOf !== null) notes.push(`its tag lies inside the data of the entry at ${entry.insideOf}`);
    notes.push(...entry.warnings);
    return element(
      "tr",
      {},
      element("td", { class: "number", text: String(entry.position) }),
      element("td", { text: entry.name }),
      element("td", { text: entry.size }),
      element("td", { text: entry.complete ? "complete" : "cut short" }),
      element("td", { class: "note", text: notes.join("; ") })
    );
  });
  byId("entries").tBodies[0].replaceChildren(...rows);
  say(`${library.name}: ${plural(library.entries.length, "entry", "entries")}`);
  document.dispatchEvent(new CustomEvent("studio:library", { detail: library }));
}

// The check of an uploaded file: it writes nothing.

async function checkFile(event) {
  event.preventDefault();
  const file = byId("check-file").files[0];
  const result = byId("check-result");
  result.classList.remove("problem");
  if (!file) return;
  const request = { kind: byId("check-kind").value };
  const palette = byId("check-palette").value;
  if (request.kind === "image" && palette) request.level = palette;
  const form = new FormData();
  form.append("request", new Blob([JSON.stringify(request)], { type: "application/json" }));
  form.append("file", file, file.name);
  result.textContent = `Checking ${file.name}…`;
  try {
    const check = await postForm("/api/check-upload", form);
    result.textContent =
      check.kind === "image"
        ? `${check.fileName}: a PNG of ${check.width} x ${check.height}${check.indexed ? ", indexed" : ""}` +
          (check.paletteOf === null
            ? ""
            : check.partlyTransparent > 0
              ? `; ${plural(check.partlyTransparent, "pixel is", "pixels are")} partly transparent, which no palette colour shows`
              : check.offPalette.pixels === 0
                ? `; every colour is in the palette of ${check.paletteOf}`
                : `; ${plural(check.offPalette.pixels, "pixel has", "pixels have")} ${plural(check.offPalette.colours, "colour", "colours")} that the palette of ${check.paletteOf} does not hold`)
        : `${check.fileName}: a Tomb Raider 1 level of ${plural(check.pages, "page", "pages")}, ` +
          `${plural(check.objectTextures, "object texture", "object textures")}` +
          (check.warnings.length ? `; ${plural(check.warnings.length, "warning", "warnings")}: ${check.warnings.join("; ")}` : "");
  } catch (error) {
    result.textContent = error.message;
    result.classList.add("problem");
  }
}

function start() {
  byId("page-choice").addEventListener("change", (event) => showPage(Number(event.target.value)));
  byId("zoom-choice").addEventListener("change", (event) => setZoom(Number(event.target.value)));
  byId("texture-choice").addEventListener("change", (event) => {
    if (!event.target.value) return;
    const [kind, index] = event.target.value.split(":");
    openCard(kind, Number(index));
  });
  byId("card-close").addEventListener("click", closeCard);
  byId("check-form").addEventListener("submit", checkFile);
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && !byId("card").hidden) closeCard();
  });
  setZoom(Number(byId("zoom-choice").value));
  loadFolder();
}

start();
