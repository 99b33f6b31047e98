// SPDX-License-Identifier: MIT
#include "platform/Console.h"

#include <algorithm>
#include <optional>

#include "platform/RedirectedOutput.h"
#include "platform/ScreenModel.h"
#include "platform/TerminalRenderer.h"

namespace greltix {

namespace {

// The terminal and standard output are brought up to date at most this often
// while the run prints, so a counter rewritten thousands of times costs a few
// updates a second.
constexpr std::uint64_t kUpdateInterval = 100;
// A scan prints a number field for every pass, millions of them on some
// levels: the clock is looked at on every 64th field only (every other
// operation looks at it each time). A pass takes a microsecond or so, so a
// field takes an update that falls due within the next millisecond now.
constexpr int kFieldsPerClockLook = 64;
constexpr std::uint64_t kFieldsAhead = 1;  // ms
// Redirected bytes beyond this are written at once, so memory stays small
// however much is printed between two updates; a buffer of this size also
// stays in the processor's cache while it fills (1 MiB did not).
constexpr std::size_t kPendingOutputLimit = 256 * 1024;

std::optional<ScreenSize> toldSize(TerminalDevice* terminal) { return terminal ? terminal->size() : std::nullopt; }

std::optional<ScreenPosition> toldCursor(TerminalDevice* terminal) {
  return terminal ? terminal->cursor() : std::nullopt;
}

}  // namespace

struct Console::State {
  explicit State(ConsoleHost& consoleHost)
      : host(consoleHost),
        redirected(!consoleHost.standardOutputIsTerminal()),
        discarded(redirected && consoleHost.discardsOutput()),
        interactive(consoleHost.standardInputIsTerminal() && consoleHost.standardOutputIsTerminal()),
        terminal(consoleHost.terminal()),
        model(ScreenModel::atStart(toldSize(terminal), toldCursor(terminal))),
        output(model.columns()),
        // A clock that lags is read as early as it may be.
        interval(kUpdateInterval - std::min(consoleHost.clockLag(), kUpdateInterval / 2)),
        lastUpdate(consoleHost.milliseconds()) {
    if (terminal) {
      const ScreenSize size{model.columns(), model.rows()};
      renderer.emplace(size, terminal->drawing(size));
    }
  }

  // Every one of the seven operations starts here: the start scroll belongs
  // to the first of them, whichever it is.
  void begin() { model.settleStart(); }

  // Every operation but a cursor move ends here; the clock decides whether
  // to draw now.
  void pace() {
    if (output.pending().size() >= kPendingOutputLimit) writeOutput();
    const std::uint64_t now = host.milliseconds();
    if (now >= lastUpdate + interval) update(now);
  }

  // The end of a number field: as pace, but the clock only now and then.
  void paceField() {
    if (output.pending().size() >= kPendingOutputLimit) writeOutput();
    if (--fieldsBeforeClockLook > 0) return;
    fieldsBeforeClockLook = kFieldsPerClockLook;
    const std::uint64_t now = host.milliseconds();
    if (now + kFieldsAhead >= lastUpdate + interval) update(now);
  }

  void update(std::uint64_t now) {
    writeOutput();
    if (renderer) renderer->update(model);
    lastUpdate = now;
  }

  void writeOutput() {
    if (output.pending().empty()) return;
    host.writeStandardOutput(output.pending());
    output.clearPending();
  }

  ConsoleHost& host;
  const bool redirected;
  const bool discarded;  ///< redirected, and thrown away: no number field is formatted
  const bool interactive;
  TerminalDevice* const terminal;
  ScreenModel model;
  std::optional<TerminalRenderer> renderer;
  RedirectedOutput output;
  const std::uint64_t interval;
  std::uint64_t lastUpdate;
  int fieldsBeforeClockLook = kFieldsPerClockLook;
  bool finished = false;
};

Console::Console(ConsoleHost& host) : host_(host), state_(std::make_unique<State>(host)) {}

Console::~Console() {
  try {
    finish();
  } catch (...) {
    // Nothing may escape a destructor; the output is lost at worst.
  }
}

void Console::printText(ByteView text) {
  state_->begin();
  if (state_->redirected) {
    state_->output.printText(text);
  } else {
    state_->model.printText(text);
  }
  state_->pace();
}

void Console::printLine(ByteView text) {
  state_->begin();
  if (state_->redirected) {
    state_->output.printText(text);
    state_->output.endLine();
  } else {
    state_->model.printLine(text);
  }
  state_->pace();
}

void Console::printNumberField(std::int32_t value) {
  state_->begin();
  if (state_->redirected) {
    if (!state_->discarded) state_->output.printNumberField(value);
  } else {
    state_->model.printNumberField(value);
  }
  state_->paceField();
}

void Console::printNumberFields(int row, int column, std::span<const std::int32_t> values, greltix::CallSite where) {
  State& state = *state_;
  state.begin();
  if (state.redirected) {
    // Redirected, a field leaves the model's cursor where it was. The
    // fields go into the buffer as many at a time as come before the next
    // look at the clock or the next write; each would have been printed
    // and paced the same one by one.
    state.model.setCursor(row, column, where);
    if (state.discarded) return;
    while (!values.empty()) {
      const auto before = static_cast<std::size_t>(state.fieldsBeforeClockLook);
      const std::size_t printed =
          state.output.printNumberFields(values.first(std::min(values.size(), before)), kPendingOutputLimit);
      values = values.subspan(printed);
      state.fieldsBeforeClockLook -= static_cast<int>(printed - 1);
      state.paceField();
    }
  } else {
    for (const std::int32_t value : values) {
      state.model.setCursor(row, column, where);
      state.model.printNumberField(value);
      state.paceField();
    }
  }
}

// The queries only ask. Being operations, they settle the start scroll in
// the model, which the next update draws.
int Console::cursorRow() const {
  state_->begin();
  return state_->model.cursorRow();
}

int Console::cursorColumn() const {
  state_->begin();
  return state_->model.cursorColumn();
}

void Console::setCursor(int row, int column, greltix::CallSite where) {
  state_->begin();
  state_->model.setCursor(row, column, where);
  // A cursor move alone brings nothing new to show, and a scan makes one
  // before every counter: the print that follows looks at the clock.
}

void Console::clearScreen() {
  state_->begin();
  state_->model.clearScreen();
  state_->pace();
}

void Console::flush() { state_->update(host_.milliseconds()); }

void Console::writeDirect(ByteView bytes) {
  flush();
  State& state = *state_;
  if (state.redirected) {
    state.output.writeDirect(bytes);
    state.writeOutput();
  } else if (state.renderer) {
    state.model.forgetCells(state.renderer->writeDirect(state.model, bytes));
  } else {
    host_.writeStandardOutput(bytes);
  }
}

void Console::waitForKey() {
  flush();
  if (state_->interactive && state_->terminal) state_->terminal->waitForKey();
}

void Console::finish() {
  State& state = *state_;
  if (state.finished) return;
  state.finished = true;
  state.writeOutput();
  if (state.renderer) state.renderer->finish(state.model);
}

bool Console::redirected() const { return state_->redirected; }

bool Console::interactive() const { return state_->interactive; }

}  // namespace greltix
