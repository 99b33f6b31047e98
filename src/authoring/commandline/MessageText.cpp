// SPDX-License-Identifier: MIT
#include "authoring/commandline/MessageText.h"

#include <cstdio>

#include "patch/LevelFormat.h"
#include "platform/Cp437Glyphs.h"
#include "platform/Failure.h"

namespace greltix::authoring {

// Turns bytes, codes and places into the words of the tool's messages. The functions share no
// state, and each returns a new string. Bytes take one of two ways: names go through printable,
// which escapes what is not plain ASCII, while a failure text is converted glyph by glyph. The
// others choose fixed words or join numbers with them.
std::string printable(ByteView bytes) {
  std::string out;
  for (const char c : bytes) {
    // A plain char may be signed: byte 0xE9 would then be negative and print as more than two hex
    // digits.
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, as \x5C, so that a name holding the four characters \xE9
    // cannot be taken for that one byte.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      // Room for the backslash, the x, two hex digits and the closing null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string quoted(ByteView bytes) {
  std::string text = "\"";
  text += printable(bytes);
  text += '"';
  return text;
}

std::string failureDescription(std::uint16_t code) {
  ByteString text;
  for (const char c : failureText(code)) appendGlyph(static_cast<unsigned char>(c), true, text);
  // A stop is told by its word alone; the number and the text built above are left out.
  if (code == failure::kStop) return "STOP";
  return "failure " + std::to_string(code) + " \"" + text + "\"";
}

std::string hostErrorText(HostError error) {
  switch (error) {
    case HostError::None: return "no error";
    case HostError::NotFound: return "no such file";
    case HostError::PathNotFound: return "a directory of its path does not exist";
    case HostError::AccessDenied: return "permission denied";
    case HostError::IsDirectory: return "it is a directory";
    case HostError::SharingViolation: return "the file is locked or in use";
    case HostError::ReadOnlyMedium: return "the file system is read-only";
    case HostError::NoSpace: return "no space left on the device";
    case HostError::DirectoryFull: return "the directory is full";
    case HostError::TooManyFiles: return "too many open files";
    case HostError::IoError:
    case HostError::WriteFault: return "input/output error";
    case HostError::NotReady: return "no medium in the drive";
    case HostError::UnknownUnit:
    case HostError::BadMedium: return "the device cannot be used";
    case HostError::OutOfPaper:
    case HostError::DeviceTimeout: return "the device is not ready";
    case HostError::BadPosition: return "a position the system refuses";
    // Other leaves the switch for the general words below, as would a value outside the list. With
    // no default case, a compiler can warn when a new HostError has no text.
    case HostError::Other: break;
  }
  return "the system refused it";
}

std::string pagePlaceText(std::int64_t position) {
  const levelformat::PagePlace place = levelformat::pagePlace(position);
  return "page " + std::to_string(place.page) + " x " + std::to_string(place.x) + " y " + std::to_string(place.y);
}

std::string shapeText(const TextureHeader& header) {
  return std::to_string(header.width()) + " x " + std::to_string(header.rows());
}

}  // namespace greltix::authoring
