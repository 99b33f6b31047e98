// SPDX-License-Identifier: MIT
// readColourList on any bytes: a list holds at least one colour, each value
// 6-bit, no more colours than lines; a refusal names a line of the file (or
// none) and says why in printable ASCII, since it goes to the terminal as it
// is. LF and CR LF line ends read the same.

#include <algorithm>
#include <string>
#include <variant>

#include "ReaderChecks.h"
#include "authoring/images/ColourList.h"
#include "level/Tr1Format.h"

namespace greltix::fuzz {
namespace {

constexpr const char* kReader = "readColourList";

using Reading = std::variant<std::vector<Rgb6>, authoring::ColourListError>;

void checkOne(ByteView text, const Reading& reading) {
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (const auto* error = std::get_if<authoring::ColourListError>(&reading)) {
    if (error->line > lines) breakRule(kReader, "line " + std::to_string(error->line) + " of " + std::to_string(lines));
    if (error->problem.empty()) breakRule(kReader, "a refusal without a reason");
    for (const char c : error->problem) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        breakRule(kReader, "a refusal with a byte that is not printable ASCII");
      }
    }
    return;
  }
  const auto& colours = std::get<std::vector<Rgb6>>(reading);
  if (colours.empty() || colours.size() > lines) {
    breakRule(kReader, std::to_string(colours.size()) + " colours from " + std::to_string(lines) + " lines");
  }
  for (const Rgb6& colour : colours) {
    for (const std::uint8_t value : {colour.red, colour.green, colour.blue}) {
      if (value > tr1format::kLargestColourValue) breakRule(kReader, "a value above 63: " + std::to_string(value));
    }
  }
}

bool sameReading(const Reading& a, const Reading& b) {
  if (a.index() != b.index()) return false;
  if (const auto* colours = std::get_if<std::vector<Rgb6>>(&a)) return *colours == std::get<std::vector<Rgb6>>(b);
  const auto& first = std::get<authoring::ColourListError>(a);
  const auto& second = std::get<authoring::ColourListError>(b);
  return first.line == second.line && first.problem == second.problem;
}

}  // namespace

void checkColourReading(ByteView file) {
  const Reading reading = authoring::readColourList(file);
  checkOne(file, reading);
  if (file.find('\r') != ByteView::npos) return;
  ByteString crlf;
  for (const char c : file) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const Reading again = authoring::readColourList(crlf);
  checkOne(crlf, again);
  if (!sameReading(reading, again)) breakRule(kReader, "CR LF line ends read otherwise than LF");
}

}  // namespace greltix::fuzz
