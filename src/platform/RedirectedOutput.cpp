// SPDX-License-Identifier: MIT
#include "platform/RedirectedOutput.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/FitRule.h"
#include "platform/NumberField.h"

namespace greltix {

namespace {
constexpr std::int32_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
constexpr std::size_t kFirstCapacity = 4096;
constexpr std::size_t kFieldWidth = numberfield::kFieldWidth;
}  // namespace

void RedirectedOutput::printText(ByteView text) {
  // With 80 columns and the column at 75, 6 cells are left, so a text of 7 bytes starts a new
  // line.
  if (!textFits(text.size(), column_, columns_) && column_ != 1) endLine();
  put(text);
}

void RedirectedOutput::endLine() {
  std::memcpy(extend(2), "\r\n", 2);
  column_ = 1;
}

void RedirectedOutput::printNumberField(std::int32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    // Nearly every field is a position of the level: 8 characters formed
    // in a register and stored at once with the line end. A scan prints the
    // same value for every candidate of a row, so the last one is kept, and
    // then the next row's, so the last step up is kept too, with the blanks
    // until the value gains a digit.
    if (value >= 0 && value <= numberfield::kLargestPlain) {
      if (value != plainValue_) {
        if (plainValue_ >= 0 && value - plainValue_ == stepValue_) {
          plainDigits_ = numberfield::addPlainDigits(plainDigits_, stepDigits_);
        } else {
          if (plainValue_ >= 0 && value > plainValue_) {
            stepValue_ = value - plainValue_;
            stepDigits_ = numberfield::plainDigits(static_cast<std::uint32_t>(stepValue_));
          }
          plainDigits_ = numberfield::plainDigits(static_cast<std::uint32_t>(value));
          widerFrom_ = 0;
        }
        if (value >= widerFrom_) {
          // Only the step goes on from the last blanks, and only upwards.
          plainBlanks_ = numberfield::plainBlanks(plainDigits_);
          widerFrom_ = kPowersOfTen[8 - std::popcount(plainBlanks_) / 8];
        }
        plainChars_ = numberfield::plainChars(plainDigits_, plainBlanks_);
        plainValue_ = value;
      }
      char* out = extend(kFieldWidth + 2);
      std::memcpy(out, &plainChars_, kFieldWidth);
      std::memcpy(out + kFieldWidth, "\r\n", 2);
      column_ = 1;
      return;
    }
  }
  const NumberFieldText field(value);
  const ByteView chars = field.view();
  char* out = extend(chars.size() + 2);
  std::memcpy(out, chars.data(), chars.size());
  std::memcpy(out + chars.size(), "\r\n", 2);
  column_ = 1;
}

std::size_t RedirectedOutput::printNumberFields(std::span<const std::int32_t> values, std::size_t until) {
  std::size_t printed = 0;
  for (const std::int32_t value : values) {
    printNumberField(value);
    ++printed;
    if (pendingSize_ >= until) break;
  }
  return printed;
}

void RedirectedOutput::writeDirect(ByteView bytes) {
  if (!bytes.empty()) std::memcpy(extend(bytes.size()), bytes.data(), bytes.size());
  for (const char byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      column_ = 1;
    } else {
      ++column_;
    }
  }
}

void RedirectedOutput::put(ByteView bytes) {
  if (!bytes.empty()) std::memcpy(extend(bytes.size()), bytes.data(), bytes.size());
  column_ += static_cast<int>(bytes.size());
}

void RedirectedOutput::grow(std::size_t count) {
  // Doubling keeps copies rare, and the last term covers one large request: 4000 bytes waiting in
  // 4096 plus 200 more give 8192.
  const std::size_t capacity = std::max({kFirstCapacity, 2 * pendingCapacity_, pendingSize_ + count});
  auto larger = std::make_unique_for_overwrite<char[]>(capacity);
  // Before the first allocation there is no old buffer to copy from.
  if (pendingSize_ > 0) std::memcpy(larger.get(), pending_.get(), pendingSize_);
  pending_ = std::move(larger);
  pendingCapacity_ = capacity;
}

}  // namespace greltix
