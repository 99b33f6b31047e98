// SPDX-License-Identifier: MIT
#pragma once
/// Reading what greltix and greltix-lib preview say about one run, so that
/// tests can set them side by side: the result of each item greltix
/// reached, from its redirected screen lines; the result and the places
/// written of each item of the preview; the bytes a run changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

using Items = std::vector<std::string>;

inline const Items kTotale = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1",     "R2",    "R3",
                              "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4", "color1", "color2"};
inline const Items kParziale = {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2", "color1"};
inline const Items kSotto = {"D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4", "color2"};
inline const Items kLunghi = {"R4L", "R5L", "R6L", "R7L"};
inline const Items kGym = {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"};

// Results in both programs' words: replaced, not replaced, skipped, stop.
using Results = std::vector<std::string>;

/// The result of each item greltix reached, from its redirected screen lines.
inline Results greltixResults(const ByteString& screen) {
  Results results;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find("\r\n", start)) != ByteString::npos; start = end + 2) {
    const ByteString line = screen.substr(start, end - start);
    const auto endsWith = [&line](const std::string& tail) {
      return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (line.rfind("Ricerca di ", 0) == 0) {
      results.push_back(endsWith("Intestazione File Sorgente diversi") ? "skipped" : "");
    } else if (line.rfind("Sostituzione del colore ", 0) == 0) {
      results.push_back(endsWith(" sostituzione NON eseguita") ? "not replaced"
                        : endsWith(" sostituzione eseguita")   ? "replaced"
                                                               : "");
    } else if (line == "sostituzione eseguita" && !results.empty()) {
      results.back() = "replaced";
    } else if (line == "sostituzione NON eseguita" && !results.empty()) {
      results.back() = "not replaced";
    } else if (line.rfind("STOP nel modulo", 0) == 0 && !results.empty() && results.back().empty()) {
      results.back() = "stop";
    }
  }
  return results;
}

struct PreviewLines {
  Results results;  ///< of the items reached
  Items reachedItems;
  std::set<std::size_t> written;  ///< 1-based positions the preview says it writes
  std::size_t notReached = 0;
};

inline PreviewLines readPreview(const ByteString& output) {
  static const std::regex item(R"(^  (\S+) +(replaced|NOT REPLACED|SKIPPED|RUN STOPS|not reached)(.*)$)");
  // A block outside the texture pages has no page place.
  static const std::regex block(R"((?:page \d+ x \d+ y \d+, )?(\d+) x (\d+) \(position (\d+)\))");
  static const std::regex colour(R"(^ +position (\d+), (\d+) bytes)");
  PreviewLines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != ByteString::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    std::smatch match;
    if (!std::regex_match(line, match, item)) continue;
    const std::string outcome = match[2];
    const std::string detail = match[3];
    if (outcome == "not reached") {
      ++lines.notReached;
      continue;
    }
    lines.reachedItems.push_back(match[1]);
    lines.results.push_back(outcome == "replaced"                      ? "replaced"
                            : outcome == "NOT REPLACED"                ? "not replaced"
                            : outcome == "SKIPPED"                     ? "skipped"
                            : detail.find("STOP") != std::string::npos ? "stop"
                                                                       : "failure");
    std::smatch place;
    if (outcome != "replaced") continue;
    if (std::regex_search(detail, place, block)) {
      const std::size_t width = std::stoul(place[1]), height = std::stoul(place[2]), at = std::stoul(place[3]);
      for (std::size_t k = 0; k < height; ++k) {
        for (std::size_t i = 0; i < width; ++i) lines.written.insert(at + 256 * k + i);
      }
    } else if (std::regex_search(detail, place, colour)) {
      const std::size_t at = std::stoul(place[1]), count = std::stoul(place[2]);
      for (std::size_t i = 0; i < count; ++i) lines.written.insert(at + i);
    } else {
      ADD_FAILURE() << "no place in: " << line;
    }
  }
  return lines;
}

inline std::set<std::size_t> changedPositions(const ByteString& before, const ByteString& after) {
  std::set<std::size_t> changed;
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.insert(i + 1);
  }
  return changed;
}

}  // namespace greltix::test
