// Test support of the command pipeline (iterator, creator, assembly): a
// processor loaded with a real combination, the processor's own iterator at
// the start of it, and the command stream written as a line of symbols that a
// table can hold.
//
// Symbols, one per command, separated by blanks: "C" combination origin,
// "P<n>" pattern origin and "S<n>" segment origin (with the number of the
// position reached), "[" start-skip, "s" stitch, "m" move, "]" stop-skip,
// "}" stop-skip with a move, "o" sew origin, "D" and "M" the dual-layered
// sew and move, "x" a securing stitch (of any type); a trailing "'" marks a
// concatenation command, "0" the end of the stream (none).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/processor_test_support.h"

namespace reztest {

// The symbol of one command at the iterator's position after it.
inline std::string symbolOf(const REZ::RcCommandPtr& command,
                            const REZ::CProcessor::CCommandIterator& iterator) {
  if (command.isNull()) return "0";
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  iterator.getPosition(pattern, segment, action);
  std::string symbol;
  if (command->getMyIsSecuringStitch()) {
    symbol = "x";
  } else {
    switch (command->getType()) {
      case REZ::eCombinationOrigin:
        symbol = "C";
        break;
      case REZ::ePatternOrigin:
        symbol = "P" + std::to_string(pattern);
        break;
      case REZ::eSegmentOrigin:
        symbol = "S" + std::to_string(segment);
        break;
      case REZ::eSew:
        symbol = "s";
        break;
      case REZ::eMove:
        symbol = "m";
        break;
      case REZ::eStartSkip:
        symbol = "[";
        break;
      case REZ::eStopSkip:
        symbol = "]";
        break;
      case REZ::eStopSkipMove:
        symbol = "}";
        break;
      case REZ::eSewOrigin:
        symbol = "o";
        break;
      case REZ::eSewDualLayered:
        symbol = "D";
        break;
      case REZ::eMoveDualLayered:
        symbol = "M";
        break;
      default:
        symbol = "?";
        break;
    }
  }
  if (command->getMyIsConcatenationStitch()) symbol += "'";
  return symbol;
}

// The number of symbols of a line.
inline int symbolCount(const std::string& line) {
  int count = line.empty() ? 0 : 1;
  for (const char c : line) count += c == ' ' ? 1 : 0;
  return count;
}

// A processor loaded with a combination; its iterator rewound to the start.
class CPipelineFixture : public CProcessorFixture {
 protected:
  using CIterator = REZ::CProcessor::CCommandIterator;

  // Loaded and rewound to the start of the combination; false when a step
  // failed.
  bool start(const REZ::TElementPtr& loaded, bool combinationMode = false) {
    combination = loaded;
    if (!load(loaded, combinationMode)) return false;
    return rewind(-1, -1, -1);
  }
  // The processor's own iterator.
  CIterator& walk() { return processor.getCommandIterator(); }
  bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
    return processor.rewind(pattern, segment, action, false);
  }

  // The next `count` raw commands as symbols.
  std::string rawStream(int count, bool silent = false) {
    std::string line;
    for (int i = 0; i < count; ++i) {
      bool lastPattern = false;
      bool lastAction = false;
      bool endOfPattern = false;
      const REZ::RcCommandPtr command =
          walk().getNextCommand(silent, false, lastPattern, lastAction, endOfPattern);
      if (!line.empty()) line += ' ';
      line += symbolOf(command, walk());
    }
    return line;
  }
  // The next raw command.
  REZ::RcCommandPtr next(bool silent = false) {
    bool lastPattern = false;
    bool lastAction = false;
    bool endOfPattern = false;
    return walk().getNextCommand(silent, false, lastPattern, lastAction, endOfPattern);
  }
  // The next assembled sew command.
  REZ::RcCommandPtr assembled(bool silent = false) {
    bool lastPattern = false;
    bool lastAction = false;
    bool endOfPattern = false;
    return walk().getNextAssembledSewCommand(silent, lastPattern, lastAction, endOfPattern);
  }

  // The element at the address in the loaded combination.
  REZ::AElement& at(std::int32_t pattern, std::int32_t segment = -1, std::int32_t action = -1) {
    REZ::CElementPointer pointer(combination.get(), false);
    REZ::AElement* const element = pointer.getElementAt(pattern, segment, action);
    EXPECT_NE(element, nullptr);
    return *element;
  }

  REZ::TElementPtr combination;
};

}  // namespace reztest
