// SPDX-License-Identifier: MIT
#include "support/RunOutputGrammar.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace greltix::test {

namespace {

// Judges the bytes one run printed against what its expectation allows, moving forward through the
// output. Parser::run() first deals with the outputs that are a single fixed text, then with a
// failed start, and then hands each item of the set to textureLine() or colourLine(), which share
// report() and result(). Reader holds the position, and a literal moves it only when it matches in
// full. The first mismatch is kept in problem_ with its byte offset, so a false from a helper has
// to be read together with problem_.
constexpr ByteView kLineEnd = "\r\n";

// The texts a numbered failure may show (code page 437).
constexpr std::array<ByteView, 21> kFailureTexts = {
    "Chiamata di funzione non lecita",
    "Memoria esaurita",
    "Spazio stringhe esaurito",
    "Timeout di periferica",
    "Difetto di periferica",
    "Carta esaurita",
    "Nome o numero di file errato",
    "File non trovato",
    "File gi\x85 aperto",
    "Errore di I/O su periferica",
    "Disco pieno",
    "Numero del record errato",
    "Nome del file errato",
    "Troppi file",
    "Periferica non disponibile",
    "Permesso negato",
    "Disco non pronto",
    "Errore di supporto del disco",
    "Errore di accesso al percorso di ricerca del file",
    "Percorso di ricerca non trovato",
    "Errore non visualizzabile",
};

// Both kinds of report go through this text: report() requires it behind a failure text without
// consuming it, and reportTail() then takes it.
constexpr ByteView kReportMiddle = " nel modulo LOSVANDE all'indirizzo ";
constexpr std::array<ByteView, 4> kUsage = {
    "Esempio: GRELTIX c:\\tomb\\data\\level1.phd /P",
    "Opzioni: /T; /P (predefinito); /S; /L; /G (per GYM.PHD)",
    "Modifiche ai file data di TOMB RAIDER (.PHD)",
    "(Totale, Parziale, Sotto, Lunghi, Gym)",
};

constexpr std::int64_t kFirstCounter = 9;
constexpr std::int64_t kRowBytes = 256;

class Reader {
 public:
  explicit Reader(ByteView output) : whole_(output) {}

  bool atEnd() const { return at_ == whole_.size(); }
  std::size_t offset() const { return at_; }
  ByteView rest() const { return whole_.substr(at_); }

  /// Consumes `literal` when the output continues with it.
  bool take(ByteView literal) {
    // Near the end substr yields fewer bytes than the literal has, so a cut-off literal compares
    // unequal and the position stays put.
    if (rest().substr(0, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }
  // Checks no bounds: callers pass lengths they have already matched, since atEnd() tests for
  // equality and would stay false beyond the end.
  void skip(std::size_t count) { at_ += count; }
  void rewind(std::size_t offset) { at_ = offset; }

 private:
  ByteView whole_;
  std::size_t at_ = 0;
};

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::string shown(ByteView bytes) {
  std::string out;
  for (const char c : bytes.substr(0, 40)) {
    // Where char is signed, a byte from 0x80 up would be negative and u >> 4 would index outside
    // kDigits.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      out += "\\x";
      out += kDigits[u >> 4];
      out += kDigits[u & 0xF];
    }
  }
  if (bytes.size() > 40) out += "...";
  return out;
}

class Parser {
 public:
  // The expectation is held by reference and must outlive the parser; grammarViolation() uses both
  // within one expression.
  Parser(ByteView output, const RunExpectation& expected) : in_(output), expected_(expected) {}

  std::optional<std::string> run() {
    // Tested before usageAsked, so an empty level name decides the expected text even when both
    // apply.
    if (expected_.levelName.empty()) return whole("File non specificato\r\n");
    if (expected_.usageAsked) {
      ByteString usage;
      for (const ByteView line : kUsage) usage += ByteString(line) + "\r\n";
      return whole(usage);
    }
    if (in_.take("File " + expected_.levelName + " non trovato\r\n")) return finished();
    // Start-up ends with a report when an open fails.
    if (report(false)) return finished();
    // report() also returns false for a malformed report, possibly after consuming part of it, so
    // the items must not be tried from there.
    if (problem_) return problem_;
    for (std::size_t i = 0; i < expected_.items.size(); ++i) {
      const SetItem& item = expected_.items[i];
      const bool ended = item.colour ? colourLine(item) : textureLine(item);
      if (problem_) return problem_;
      // A report inside an item closes the run, so the items after it are no longer expected.
      if (ended) return finished();
    }
    return finished();
  }

 private:
  // Keeps the first problem and ignores later ones. Offset and excerpt come from the reader's
  // position at the call, so a caller must leave it where the message should point.
  std::optional<std::string> fail(const std::string& what) {
    if (!problem_) {
      problem_ = "at byte " + std::to_string(in_.offset()) + ": " + what + "; the output goes on with \"" +
                 shown(in_.rest()) + "\"";
    }
    return problem_;
  }

  std::optional<std::string> whole(ByteView text) {
    if (!in_.take(text)) return fail("expected \"" + shown(text) + "\"");
    return finished();
  }

  std::optional<std::string> finished() {
    if (problem_) return problem_;
    if (!in_.atEnd()) return fail("expected the end of the output");
    return std::nullopt;
  }

  // A report ends the run: true when one was read, whole. `stopAllowed`: the
  // stop may come here (right after a lookup).
  bool report(bool stopAllowed) {
    // Has to come before the plain line end, which is a prefix of this literal and would otherwise
    // be consumed first.
    if (in_.take("\r\n\r\nSTOP")) {
      if (!stopAllowed) {
        fail("a stop where no lookup was made");
        return false;
      }
      return reportTail();
    }
    // Without a line end there is no report here: nothing is consumed, problem_ stays unset and
    // the caller may try other texts.
    if (!in_.take(kLineEnd)) return false;
    for (const ByteView text : kFailureTexts) {
      if (in_.rest().substr(0, text.size()) == text &&
          in_.rest().substr(text.size(), kReportMiddle.size()) == kReportMiddle) {
        in_.skip(text.size());
        return reportTail();
      }
    }
    fail("a line end that starts no known report");
    return false;
  }

  bool reportTail() {
    if (!in_.take(kReportMiddle)) {
      fail("expected \"" + std::string(kReportMiddle) + "\"");
      return false;
    }
    const ByteView location = in_.rest().substr(0, 9);
    // The length is tested first, so a location cut off by the end of the output is rejected
    // before its colon is looked at.
    bool good = location.size() == 9 && location[4] == ':';
    for (std::size_t i = 0; good && i < 9; ++i) good = i == 4 || isUpperHex(location[i]);
    if (!good) {
      fail("a location that is not HHHH:HHHH");
      return false;
    }
    in_.skip(9);
    if (!in_.take(kLineEnd)) {
      fail("expected the line end of the report");
      return false;
    }
    if (!in_.atEnd()) {
      fail("output after the report");
      return false;
    }
    return true;
  }

  // One counter line: eight characters (blanks then digits), or "%" and the
  // digits of a longer value, then the line end.
  std::optional<std::int64_t> counter() {
    const ByteView rest = in_.rest();
    std::size_t length = 0;
    std::int64_t value = 0;
    if (!rest.empty() && rest.front() == '%') {
      length = 1;
      while (length < rest.size() && rest[length] >= '0' && rest[length] <= '9') ++length;
      // With the percent sign counted, this admits 9 or 10 digits; values of up to eight digits
      // fit the plain field. Ten digits cannot overflow the 64-bit value.
      if (length < 10 || length > 11) return std::nullopt;
      for (std::size_t i = 1; i < length; ++i) value = value * 10 + (rest[i] - '0');
    } else {
      if (rest.size() < 8) return std::nullopt;
      std::size_t blanks = 0;
      while (blanks < 8 && rest[blanks] == ' ') ++blanks;
      if (blanks == 8) return std::nullopt;
      for (std::size_t i = blanks; i < 8; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
        value = value * 10 + (rest[i] - '0');
      }
      // "       0" passes, as its zero stands in the last column, while "      09" does not.
      if (rest[blanks] == '0' && blanks < 7) return std::nullopt;  // no leading zeros
      length = 8;
    }
    if (rest.substr(length, 2) != kLineEnd) return std::nullopt;
    // The reader moves only here, so each nullopt above leaves it at the start of the line for the
    // caller to try as something else.
    in_.skip(length + 2);
    return value;
  }

  bool result() { return in_.take("sostituzione eseguita\r\n") || in_.take("sostituzione NON eseguita\r\n"); }

  // true when the run ended inside this item.
  bool textureLine(const SetItem& item) {
    // Only the first two characters go into the printed name: item "R4L" is expected as "Ricerca
    // di R4.org".
    const ByteString orgName = item.name.substr(0, 2) + ".org";
    if (!in_.take("Ricerca di " + orgName)) {
      fail("expected the line of item " + item.name);
      return false;
    }
    // Right after the name: a stop, a short header (5), any read failure.
    if (report(true)) return true;
    if (problem_) return false;
    if (in_.take("Intestazione File Sorgente diversi\r\n")) return false;

    // For a level of 1000 bytes the bound is 1001, so 9, 265, 521 and 777 may appear but 1033 may
    // not. The maximum lets the first counter, 9, through for very short levels.
    const std::int64_t lastCounter = std::max(kFirstCounter, expected_.levelLength + 1);
    std::optional<std::int64_t> previous;
    for (;;) {
      const std::size_t at = in_.offset();
      const std::optional<std::int64_t> value = counter();
      // A line that is no counter ends the sequence without being consumed, and is then read below
      // as the result or a report.
      if (!value) break;
      const bool inStep = previous ? (*value == *previous || *value == *previous + kRowBytes) : *value == kFirstCounter;
      if (!inStep || *value > lastCounter) {
        in_.rewind(at);  // the report points at the counter
        fail("counter " + std::to_string(*value) + " out of step" +
             (previous ? " after " + std::to_string(*previous) : std::string{}));
        return false;
      }
      previous = value;
    }
    if (!previous) {
      fail("expected a counter");
      return false;
    }
    if (result()) return false;
    // The stop is refused here because the counters have already followed the lookup.
    if (report(false)) return true;
    if (!problem_) fail("expected the result of item " + item.name);
    return false;
  }

  bool colourLine(const SetItem& item) {
    if (!in_.take("Sostituzione del colore " + item.name + " ")) {
      fail("expected the line of colour " + item.name);
      return false;
    }
    // The colour text ends in a blank, not a line end, so a line end at this point can only begin
    // a report.
    if (report(true)) return true;
    if (problem_) return false;
    if (result()) return false;
    fail("expected the result of colour " + item.name);
    return false;
  }

  Reader in_;
  const RunExpectation& expected_;
  std::optional<std::string> problem_;
};

}  // namespace

// The order within each set matters, since run() expects the items in exactly this sequence; the
// colour flag chooses the method that reads the item.
std::vector<SetItem> setItems(char option) {
  const auto textures = [](std::initializer_list<const char*> names) {
    std::vector<SetItem> items;
    for (const char* name : names) items.push_back({name, false});
    return items;
  };
  std::vector<SetItem> items;
  switch (option) {
    case 'T':
      items = textures({"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                        "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"});
      items.push_back({"color1", true});
      items.push_back({"color2", true});
      break;
    case 'S':
      items = textures({"D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4"});
      items.push_back({"color2", true});
      break;
    case 'L': items = textures({"R4L", "R5L", "R6L", "R7L"}); break;
    case 'G': items = textures({"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"}); break;
    // Serves 'P' and also any character without a case of its own.
    default:
      items = textures({"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"});
      items.push_back({"color1", true});
      break;
  }
  return items;
}

std::optional<std::string> grammarViolation(ByteView output, const RunExpectation& expected) {
  return Parser(output, expected).run();
}

}  // namespace greltix::test
