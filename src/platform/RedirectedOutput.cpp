#include "platform/RedirectedOutput.h"

#include <algorithm>
#include <utility>

#include "platform/FitRule.h"
#include "platform/NumberField.h"

namespace greltix {

void RedirectedOutput::printText(ByteView text) {
  if (!textFits(text.size(), column_, columns_) && column_ != 1) endLine();
  put(text);
}

void RedirectedOutput::endLine() {
  pending_ += "\r\n";
  column_ = 1;
}

void RedirectedOutput::printNumberField(std::int32_t value) {
  // The field and its line end in one append: a scan prints one for every pass.
  const NumberFieldText field(value);
  const ByteView chars = field.view();
  char line[NumberFieldText::kMaxBytes + 2];
  std::copy(chars.begin(), chars.end(), line);
  line[chars.size()] = '\r';
  line[chars.size() + 1] = '\n';
  pending_.append(line, chars.size() + 2);
  column_ = 1;
}

void RedirectedOutput::writeDirect(ByteView bytes) {
  pending_ += bytes;
  for (const char byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      column_ = 1;
    } else {
      ++column_;
    }
  }
}


void RedirectedOutput::put(ByteView bytes) {
  pending_ += bytes;
  column_ += static_cast<int>(bytes.size());
}

}  // namespace greltix
