// SPDX-License-Identifier: MIT
#include "platform/FileName.h"

#include "platform/Failure.h"

namespace greltix {

namespace {

constexpr std::size_t kMaxBaseLength = 8;
constexpr std::size_t kMaxExtensionLength = 3;
constexpr std::size_t kMaxFullNameLength = 129;

constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }
constexpr bool isWildcard(char c) { return c == '*' || c == '?'; }
constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Control bytes and the characters that DOS reserves; the separators too, so
// that a host entry holding one never passes for a level.
bool isRefusedByte(char c) {
  // Without the cast, code page 437 bytes from 0x80 up would be negative where char is signed, and
  // refused as control bytes.
  if (static_cast<unsigned char>(c) < 0x20) return true;
  switch (c) {
    case '"':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
    case '\\':
    case '/': return true;
    default: return false;
  }
}

// The pass at rest.size() closes the last level. Empty levels are kept, so a doubled or trailing
// separator yields one that foldLevel refuses. The views borrow from the caller's bytes.
std::vector<ByteView> splitLevels(ByteView rest) {
  std::vector<ByteView> levels;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || isSeparator(rest[i])) {
      levels.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  return levels;
}

}  // namespace

std::optional<ByteString> foldLevel(ByteView level, bool upperCase, Wildcards wildcards) {
  // "." and ".." are steps of a path, not names; every other leading dot is refused.
  if (level.empty() || level.front() == '.') return std::nullopt;
  for (const char c : level) {
    if (isRefusedByte(c)) return std::nullopt;
    if (isWildcard(c) && wildcards == Wildcards::Refused) return std::nullopt;
  }

  ByteView base = level;
  ByteView extension;
  if (const std::size_t dot = level.find('.'); dot != ByteView::npos) {
    base = level.substr(0, dot);
    extension = level.substr(dot + 1);
    if (extension.find('.') != ByteView::npos) return std::nullopt;
  } else if (level.size() > kMaxBaseLength) {
    // A long name without a dot reads as if the dot stood after its eighth character.
    base = level.substr(0, kMaxBaseLength);
    extension = level.substr(kMaxBaseLength);
  }
  // Longer fields are cut, not refused: "longfilename.text" folds to "LONGFILE.TEX", and
  // "longfilename" to "LONGFILE.NAM".
  base = base.substr(0, kMaxBaseLength);
  extension = extension.substr(0, kMaxExtensionLength);

  ByteString folded(base);
  // "NAME." and "NAME" fold alike, since an empty extension drops its dot.
  if (!extension.empty()) {
    folded += '.';
    folded += extension;
  }
  return upperCase ? foldLetters(folded) : folded;
}

ByteString FullName::text() const {
  ByteString out;
  out += drive;
  out += ":\\";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) out += '\\';
    out += levels[i].folded;
  }
  return out;
}

std::variant<FullName, std::uint16_t> formFullName(ByteView name, const DriveInfo& drives, Wildcards wildcards) {
  if (name.empty()) return failure::kBadFileNumber;

  FullName full;
  ByteView rest = name;
  if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') {
    full.drive = foldLetter(name[0]);
    rest.remove_prefix(2);
  } else {
    full.drive = drives.currentDrive();
  }

  const bool rooted = !rest.empty() && isSeparator(rest.front());
  if (rooted) {
    rest.remove_prefix(1);
  } else {
    auto current = drives.currentDirectory(full.drive);
    if (!current) return failure::kDeviceUnavailable;
    full.hostBase = std::move(*current);
  }

  if (rest.empty()) return full;  // the directory itself ("C:", "\")
  const std::vector<ByteView> given = splitLevels(rest);
  for (std::size_t i = 0; i < given.size(); ++i) {
    const ByteView level = given[i];
    if (level == ".") continue;
    if (level == "..") {
      // Levels of the name itself go first, then those of the current directory; a step above the
      // root is refused. A rooted name has no host base, so "\.." fails at once.
      if (!full.levels.empty()) {
        full.levels.pop_back();
      } else if (!full.hostBase.empty()) {
        full.hostBase.pop_back();
      } else {
        return failure::kBadFileName;
      }
      continue;
    }
    // Only the file name itself may be a pattern; a directory is always one directory.
    const Wildcards allowed = (i + 1 == given.size()) ? wildcards : Wildcards::Refused;
    auto folded = foldLevel(level, true, allowed);
    if (!folded) return failure::kBadFileName;
    // The second fold keeps the letter case, for the lookup's exact match, but is cut to 8.3 too.
    // It needs no check because refusal does not depend on upperCase.
    full.levels.push_back(NameLevel{std::move(*folded), *foldLevel(level, false, allowed)});
  }

  // The limit covers drive, root and folded levels; text() leaves the host base out.
  if (full.text().size() > kMaxFullNameLength) return failure::kBadFileName;
  return full;
}

}  // namespace greltix
