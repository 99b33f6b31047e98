// SPDX-License-Identifier: MIT
#pragma once
// The text screen of W x H cells with a cursor, rows 1 to H - 1 forming the
// text area that scrolls, and row H never scrolling. The model is the truth;
// a terminal is brought up to date from it at a steady pace. When standard
// output is redirected, printed texts and CR LF go there instead and the
// screen operations act on the model (and the controlling terminal) alone.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/Location.h"

#include "platform/Bytes.h"
#include "platform/ConsoleHost.h"

namespace greltix {

class Console {
 public:
  /// Reads the start state from the host: mode, size, cursor.
  explicit Console(ConsoleHost& host);
  /// Whose printed texts nobody reads (a run on a copy).
  struct Unread {};
  /// A console that a run sees as a redirected one in every way it can
  /// (the cursor, the column the fit rule measures, the failures of a bad
  /// cursor), but that forms no number field: a scan prints one for every
  /// pass. Its host should be no terminal; what it prints is dropped.
  Console(ConsoleHost& host, Unread);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// Prints by the fit rule; the line is not ended.
  void printText(ByteView text);
  void printLine(ByteView text);
  /// The value in the 8-column field "########", then the line end. A scan
  /// prints one for every pass: fields look at the clock on every 64th only
  /// (taking an update that falls due within a millisecond), every other
  /// operation each time, so the pace of at least every 100 ms holds.
  void printNumberField(std::int32_t value);
  /// For each value in turn, setCursor(row, column) and printNumberField:
  /// the counters of many passes in one call.
  void printNumberFields(int row, int column, std::span<const std::int32_t> values,
                         greltix::CallSite where = greltix::CallSite::current());
  /// Where the next character goes. Only asks: a start scroll still pending
  /// is settled in the model and drawn by the next update.
  int cursorRow() const;
  int cursorColumn() const;
  /// Fails with 5 outside rows 1..H or columns 1..W.
  void setCursor(int row, int column, greltix::CallSite where = greltix::CallSite::current());
  void clearScreen();

  /// Brings standard output and the terminal up to date now.
  void flush();
  /// Writes bytes straight to standard output as the failure report does:
  /// from the cursor, over the whole window, without the fit rule. On the
  /// screen the terminal keeps what it shows afterwards; the model forgets
  /// its cells and takes the cursor from where the bytes left it.
  void writeDirect(ByteView bytes);
  /// Waits for one key at an interactive console (see TerminalDevice);
  /// does nothing otherwise.
  void waitForKey();
  /// Flushes and leaves the terminal as it was found (scroll region, cursor,
  /// settings). Called at every end of the run.
  void finish();

  bool redirected() const;
  bool interactive() const;  ///< standard input and standard output are both terminals

 private:
  struct State;
  ConsoleHost& host_;
  // Model, shadow of the terminal and output buffers live here.
  std::unique_ptr<State> state_;
};

}  // namespace greltix
