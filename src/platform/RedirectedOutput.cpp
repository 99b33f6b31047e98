#include "platform/RedirectedOutput.h"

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
  put(numberField(value));
  endLine();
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
