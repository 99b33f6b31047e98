// SPDX-License-Identifier: MIT
#include "platform/Failure.h"

#include <array>
#include <utility>

namespace greltix {

namespace {

// Carries a failure from the point where it is raised to the bytes that report it. raiseFailure
// and stopRun throw a RunEnd inside a RaisedEnd, which endRaisedBy hands back as a plain value.
// failureReport later formats that value, taking its message from the table through failureText.
// Nothing here prints or exits.
constexpr ByteView kLineEnd = "\r\n";

struct MessageRow {
  std::uint16_t code;
  ByteView text;
};

// Numbered failures sit at 0x1000 + n; the texts are code page 437.
constexpr std::array kMessages{
    MessageRow{0x1000 + 5, "Chiamata di funzione non lecita"},
    MessageRow{0x1000 + 7, "Memoria esaurita"},
    MessageRow{0x1000 + 14, "Spazio stringhe esaurito"},
    MessageRow{0x1000 + 24, "Timeout di periferica"},
    MessageRow{0x1000 + 25, "Difetto di periferica"},
    MessageRow{0x1000 + 27, "Carta esaurita"},
    MessageRow{0x1000 + 52, "Nome o numero di file errato"},
    MessageRow{0x1000 + 53, "File non trovato"},
    MessageRow{0x1000 + 55, "File gi\x85 aperto"},
    MessageRow{0x1000 + 57, "Errore di I/O su periferica"},
    MessageRow{0x1000 + 61, "Disco pieno"},
    MessageRow{0x1000 + 63, "Numero del record errato"},
    MessageRow{0x1000 + 64, "Nome del file errato"},
    MessageRow{0x1000 + 67, "Troppi file"},
    MessageRow{0x1000 + 68, "Periferica non disponibile"},
    MessageRow{0x1000 + 70, "Permesso negato"},
    MessageRow{0x1000 + 71, "Disco non pronto"},
    MessageRow{0x1000 + 72, "Errore di supporto del disco"},
    MessageRow{0x1000 + 75, "Errore di accesso al percorso di ricerca del file"},
    MessageRow{0x1000 + 76, "Percorso di ricerca non trovato"},
    MessageRow{0x1000 + 255, "Errore non visualizzabile"},
    MessageRow{failure::kStop, "STOP"},
    MessageRow{0x9800, "E' necessaria una versione DOS 2.10 o successiva"},
    MessageRow{0x9802, "Memoria esaurita"},
};

// An empty view means that no row has the code, and failureText relies on this to choose its
// fallback, so a row with an empty text would count as missing.
ByteView lookUp(std::uint16_t row) {
  for (const MessageRow& message : kMessages) {
    if (message.code == row) return message.text;
  }
  return {};
}

}  // namespace

void raiseFailure(std::uint16_t code, greltix::CallSite where) {
  throw detail::RaisedEnd{RunEnd{code, Location::of(where), false}};
}

void stopRun(greltix::CallSite where) { throw detail::RaisedEnd{RunEnd{failure::kStop, Location::of(where), true}}; }

// Codes 1 to 255 are shifted to their table rows: 53 becomes 0x1035, "File non trovato". Any other
// code is looked up unchanged, so 0x9006 finds "STOP", while 0 finds no row and gets the fallback
// text.
ByteView failureText(std::uint16_t code) {
  const bool numbered = code >= 1 && code <= 255;
  const ByteView text = lookUp(numbered ? static_cast<std::uint16_t>(0x1000 + code) : code);
  return text.empty() ? lookUp(0x1000 + 255) : text;
}

ByteString failureReport(const RunEnd& end) {
  ByteString report;
  if (end.failureCode == 0) return report;
  if (end.stopped) report += kLineEnd;
  report += kLineEnd;
  report += failureText(end.failureCode);
  // Start-up codes, 0x9800 and above, get their text without a location. STOP, 0x9006, lies below
  // that bound and so names its address too.
  if (end.failureCode < failure::kFirstStartUpCode) {
    report += " nel ";
    report += "modulo ";
    report += "LOSVANDE";
    report += " all'indirizzo ";
    report += end.location.text();
  }
  report += kLineEnd;
  return report;
}

}  // namespace greltix
