// SPDX-License-Identifier: MIT
// What the studio's page does, beside what it shows (studio.js): on a
// texture's card, which items' blocks cover it and where else its bytes
// stand, downloads, cutting it into an entry and painting an entry from a
// PNG; in a library, downloading, renaming and removing entries. Every
// change is the command's own work on the studio's side; an addition is sent
// first as a dry run, whose warnings show before the author saves.
"use strict";

const newLibrary = ""; // the library choice that asks for a new library's name

async function postJson(path, request) {
  return answerOf(
    await fetch(path, {
      method: "POST",
      body: JSON.stringify(request),
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "X-Greltix-Token": token },
    })
  );
}

// The libraries to choose from: the folder's, greltix's own first chosen.
function libraryChoice(id, withNew) {
  const choice = element("select", { id });
  const libraries = state.folder ? state.folder.libraries : [];
  for (const library of libraries) {
    choice.append(element("option", { value: library.name, text: library.name, selected: library.greltixUses }));
  }
  if (withNew) choice.append(element("option", { value: newLibrary, text: "a new library…" }));
  return choice;
}

function labelled(text, control) {
  return [element("label", { htmlFor: control.id, text }), control];
}

function checkbox(id, text) {
  const box = element("input", { id, type: "checkbox" });
  return element("label", { class: "option", htmlFor: id }, box, ` ${text}`);
}

// What an addition's answer says: what was or would be written, and each warning.
function additionText(answer) {
  const what = `${answer.name} (${answer.width} x ${answer.height}) in ${answer.library}${answer.newFile ? ", a new library" : ""}`;
  if (answer.dryRun) {
    if (answer.wouldWrite) {
      return answer.objections > 0
        ? `${what} would be written, forced over ${plural(answer.objections, "objection", "objections")}`
        : `${what} would be written${answer.replaced ? ", in place of the entry of that name" : ""}`;
    }
    return `${what} would not be written: ${plural(answer.objections, "warning stops", "warnings stop")} it unless forced`;
  }
  return answer.written
    ? `${what} ${answer.replaced ? "replaced" : "written"}, at position ${answer.position}`
    : `${what} was not written: a warning stopped it`;
}

// An answer: its sentence, then its warnings (or, with kind "found", what a look-up found), then its notes.
function showAnswer(box, text, warnings = [], notes = [], problem = false, kind = "warnings") {
  box.replaceChildren(element("p", { class: problem ? "problem" : "", text }));
  if (warnings.length > 0) {
    box.append(element("ul", { class: kind }, ...warnings.map((warning) => element("li", { text: warning }))));
  }
  if (notes.length > 0) box.append(element("ul", { class: "notes" }, ...notes.map((note) => element("li", { text: note }))));
}

async function refreshLibraries() {
  state.folder = await getJson("/api/folder");
  showLibraries(state.folder);
}

// An addition's form: Check sends a dry run, Save the write it showed.
function additionForm(prefix, legend, fields, send) {
  const result = element("div", { class: "answer", role: "status", "aria-live": "polite" });
  const check = element("button", { type: "submit", text: "Check" });
  const save = element("button", { type: "button", text: "Save", disabled: true });
  const form = element("form", { class: "action", id: `${prefix}-form` }, element("h3", { text: legend }), ...fields, check, save, result);
  form.addEventListener("input", () => (save.disabled = true));
  form.addEventListener("change", () => (save.disabled = true));
  const run = async (dryRun) => {
    result.replaceChildren(element("p", { text: dryRun ? "Checking…" : "Saving…" }));
    try {
      const answer = await send(dryRun);
      showAnswer(result, additionText(answer), answer.warnings, answer.notes, !dryRun && !answer.written);
      save.disabled = !(dryRun && answer.wouldWrite);
      if (!dryRun && answer.written) {
        await refreshLibraries();
        say(additionText(answer));
      }
    } catch (error) {
      showAnswer(result, error.message, [], [], true);
      save.disabled = true;
    }
    form.dataset.answered = dryRun ? "check" : "save";
  };
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    run(true);
  });
  save.addEventListener("click", () => run(false));
  return form;
}

// The library a form names: a chosen one, or the new name the author typed.
function chosenLibrary(prefix) {
  const chosen = byId(`${prefix}-library`).value;
  return chosen === newLibrary ? byId(`${prefix}-new-library`).value.trim() : chosen;
}

function libraryFields(prefix) {
  const choice = libraryChoice(`${prefix}-library`, true);
  const name = element("input", { id: `${prefix}-new-library`, type: "text", placeholder: "NEW.MOD", spellcheck: false });
  const nameLabel = element("label", { htmlFor: name.id, text: "New library's name (in the folder)" });
  const showName = () => {
    name.hidden = nameLabel.hidden = choice.value !== newLibrary;
  };
  choice.addEventListener("change", showName);
  showName();
  return [...labelled("Library", choice), nameLabel, name];
}

function cutForm(card, levelName) {
  const entry = element("input", { id: "cut-name", type: "text", value: "D1.org", spellcheck: false });
  return additionForm(
    "cut",
    "Cut it into an entry",
    [...libraryFields("cut"), ...labelled("Entry name", entry), checkbox("cut-replace", "replace an entry of that name"), checkbox("cut-force", "write despite warnings")],
    (dryRun) =>
      postJson("/api/cut-texture", {
        library: chosenLibrary("cut"),
        name: byId("cut-name").value.trim(),
        level: levelName,
        objectTexture: card.index,
        replace: byId("cut-replace").checked,
        force: byId("cut-force").checked,
        dryRun,
      })
  );
}

function paintForm(levelName) {
  const entry = element("input", { id: "paint-name", type: "text", value: "D1.mod", spellcheck: false });
  const image = element("input", { id: "paint-image", type: "file", accept: ".png,image/png" });
  const form = additionForm(
    "paint",
    "Paint an entry from a PNG",
    [
      ...libraryFields("paint"),
      ...labelled("Entry name", entry),
      ...labelled("Repainted PNG (or drop it here)", image),
      checkbox("paint-nearest", "take the nearest palette colour"),
      checkbox("paint-replace", "replace an entry of that name"),
      checkbox("paint-force", "write despite warnings"),
    ],
    (dryRun) => {
      const file = byId("paint-image").files[0];
      if (!file) throw new Error("choose or drop the repainted PNG first");
      const request = {
        library: chosenLibrary("paint"),
        name: byId("paint-name").value.trim(),
        level: levelName,
        nearest: byId("paint-nearest").checked,
        replace: byId("paint-replace").checked,
        force: byId("paint-force").checked,
        dryRun,
      };
      const form = new FormData();
      form.append("request", new Blob([JSON.stringify(request)], { type: "application/json" }));
      form.append("image", file, file.name);
      return postForm("/api/paint-texture", form);
    }
  );
  form.addEventListener("dragover", (event) => event.preventDefault());
  form.addEventListener("drop", (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length === 0) return;
    image.files = event.dataTransfer.files;
    form.requestSubmit();
  });
  image.addEventListener("change", () => image.files.length > 0 && form.requestSubmit());
  return form;
}

function downloadLink(text, path, parameters) {
  return element("a", { class: "download", href: address(path, parameters), download: "", text });
}

const areaText = (area) => `page ${area.page}, x ${area.x}, y ${area.y}, ${area.width} x ${area.height}`;

async function showCoverage(box, card, levelName, libraryChosen, setChosen) {
  const library = libraryChosen.value;
  const set = setChosen.value;
  if (!library) {
    showAnswer(box, "The folder has no library.");
    return;
  }
  box.replaceChildren(element("p", { text: "Running the set on a copy…" }));
  delete box.dataset.items;
  // Only the answer to the last choice is shown.
  const asked = (box.dataset.asked = String(Number(box.dataset.asked || 0) + 1));
  try {
    const coverage = await getJson("/api/coverage", { level: levelName, library, set, index: card.index });
    if (box.dataset.asked !== asked) return;
    const items = coverage.items.map(
      (item) => `${item.item}: ${item.result}, ${plural(item.pixels, "pixel", "pixels")} of it (${areaText(item.span)})`
    );
    const ended = coverage.endedAt ? [`The run ends at ${coverage.endedAt.item} (${coverage.endedAt.result}): the items after it write nothing.`] : [];
    showAnswer(
      box,
      items.length === 0
        ? `No item of ${coverage.set.option} with ${coverage.library} writes onto it.`
        : `${plural(items.length, "item writes", "items write")} onto it in the run of ${coverage.set.option} with ${coverage.library}:`,
      items,
      ended,
      false,
      "found"
    );
    box.dataset.items = coverage.items.map((item) => item.item).join(" ");
  } catch (error) {
    if (box.dataset.asked === asked) showAnswer(box, error.message, [], [], true);
  }
}

function placeText(place) {
  const touches = place.touches.map((touch) => `${touch.kind} ${touch.index}`).join(", ");
  return `at byte ${place.position}` + (place.areas.length ? `, ${place.areas.map(areaText).join("; ")}` : ", off the pages") +
    (touches ? ` (textures ${touches})` : "");
}

async function showPlaces(box, card, levelName) {
  try {
    const places = await getJson("/api/places", { level: levelName, index: card.index });
    const own = places.own.places;
    const lines = own.map((place, number) => (number === 0 ? `first, the one greltix replaces: ${placeText(place)}` : placeText(place)));
    if (places.own.more) lines.push("and more places than are told");
    for (const other of places.others) {
      lines.push(
        other.problem
          ? `${other.level}: not searched: ${other.problem}`
          : other.places.length === 0
            ? `${other.level}: nowhere`
            : `${other.level}: first ${placeText(other.places[0])}`
      );
    }
    const mine = own.length > 0 && own[0].touches.some((touch) => touch.kind === "object" && touch.index === card.index);
    showAnswer(
      box,
      own.length === 0
        ? "Its bytes stand nowhere greltix's search finds them."
        : mine
          ? `Its bytes stand at ${plural(own.length, "place", "places")} in ${levelName}:`
          : `Its bytes stand first at another place: an entry cut from it paints that place instead.`,
      lines,
      [],
      false,
      "found"
    );
  } catch (error) {
    showAnswer(box, error.message, [], [], true);
  }
}

function coverageSection(card, levelName) {
  const box = element("div", { id: "coverage", class: "answer", role: "status", "aria-live": "polite" });
  const library = libraryChoice("cover-library", false);
  const set = element("select", { id: "cover-set" });
  for (const option of ["/T", "/P", "/S", "/L", "/G"]) set.append(element("option", { value: option, text: option }));
  const run = () => showCoverage(box, card, levelName, library, set);
  library.addEventListener("change", run);
  set.addEventListener("change", run);
  run();
  return element("section", { class: "action" }, element("h3", { text: "Items whose blocks cover it" }), ...labelled("Library", library), ...labelled("Set", set), box);
}

function placesSection(card, levelName) {
  const box = element("div", { id: "places", class: "answer", role: "status", "aria-live": "polite" });
  showPlaces(box, card, levelName);
  return element("section", { class: "action" }, element("h3", { text: "Where else its bytes stand" }), box);
}

document.addEventListener("studio:card", (event) => {
  const card = event.detail;
  const levelName = state.level.name;
  const actions = byId("card-actions");
  const downloads = [downloadLink(`Download page ${card.page} as PNG`, "/api/download/page.png", { level: levelName, page: card.page })];
  if (card.kind !== "object") {
    actions.replaceChildren(element("p", {}, ...downloads));
    return;
  }
  downloads.unshift(downloadLink("Download the texture as PNG", "/api/download/texture.png", { level: levelName, index: card.index }), " ");
  actions.replaceChildren(
    element("p", {}, ...downloads),
    coverageSection(card, levelName),
    placesSection(card, levelName),
    cutForm(card, levelName),
    paintForm(levelName)
  );
});

// A library: each entry's picture to download, and renaming and removing.

document.addEventListener("studio:library", (event) => {
  const library = event.detail;
  const table = byId("entries");
  const head = table.tHead.rows[0];
  if (head.cells.length === 5) head.append(element("th", { scope: "col", text: "Picture" }));
  library.entries.forEach((entry, number) => {
    const row = table.tBodies[0].rows[number];
    const cell = element("td");
    if (entry.size.startsWith("texture")) {
      cell.append(downloadLink(`${entry.name} as PNG`, "/api/download/entry.png", { library: library.name, name: entry.name }));
    }
    row.append(cell);
  });
  const entry = element("select", { id: "edit-entry" });
  for (const one of library.entries) entry.append(element("option", { value: one.name, text: `${one.name} (at ${one.position})` }));
  const newName = element("input", { id: "edit-new-name", type: "text", spellcheck: false });
  const rename = element("button", { type: "button", text: "Rename" });
  const remove = element("button", { type: "button", text: "Remove" });
  const force = checkbox("edit-force", "despite warnings");
  const result = element("div", { id: "edit-result", class: "answer", role: "status", "aria-live": "polite" });
  // The library is read again after an edit, and the answer shown under it:
  // its sentence, the command's warnings and notes (the findings of the sets
  // that now stop early belong beside them, once the commands give them).
  const done = async (answer, text, stopped) => {
    await refreshLibraries();
    await openLibrary(library.name, byId("libraries").querySelector(`button[data-name="${CSS.escape(library.name)}"]`));
    showAnswer(byId("edit-result"), text, answer.warnings, answer.notes, stopped);
  };
  rename.addEventListener("click", async () => {
    try {
      const answer = await postJson("/api/rename-entry", {
        library: library.name,
        oldName: entry.value,
        newName: newName.value.trim(),
        force: byId("edit-force").checked,
      });
      await done(
        answer,
        answer.written ? `${answer.oldName} is now ${answer.newName}` : `${answer.oldName} was not renamed: a warning stopped it`,
        !answer.written
      );
    } catch (error) {
      showAnswer(result, error.message, [], [], true);
    }
  });
  // Removing asks twice: the first press says what will go, the second removes it.
  let armed = null;
  entry.addEventListener("change", () => {
    armed = null;
    remove.textContent = "Remove";
  });
  remove.addEventListener("click", async () => {
    if (armed !== entry.value) {
      armed = entry.value;
      remove.textContent = `Really remove ${entry.value}?`;
      return;
    }
    armed = null;
    try {
      const answer = await postJson("/api/remove-entry", { library: library.name, name: entry.value, force: byId("edit-force").checked });
      const removed = answer.removed.length > 0;
      await done(
        answer,
        removed ? `Removed ${answer.removed[0].name}; ${plural(answer.entriesLeft, "entry is", "entries are")} left` : `${entry.value} was not removed: a warning stopped it`,
        !removed
      );
    } catch (error) {
      showAnswer(result, error.message, [], [], true);
    }
  });
  byId("library-actions").replaceChildren(
    element("div", { class: "action edit" }, ...labelled("Entry", entry), ...labelled("New name", newName), rename, remove, force, result)
  );
});
