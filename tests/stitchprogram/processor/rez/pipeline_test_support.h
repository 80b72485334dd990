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
#include <vector>

#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/processor_test_support.h"

namespace reztest {

// The symbol of one command at the iterator's position after it.
inline std::string symbolOf(const REZ::RcCommandPtr& command,
                            const REZ::CProcessor::CCommandIterator& iterator) {
  if (command.isNull()) return "0";
  // Indexed by the command type, 1 to 11.
  static constexpr const char* kSymbols[] = {"?", "C", "P", "S", "s", "m",
                                             "[", "]", "}", "o", "D", "M"};
  const std::int32_t type = command->getType();
  std::string symbol = type >= 1 && type <= 11 ? kSymbols[type] : "?";
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  iterator.getPosition(pattern, segment, action);
  if (type == REZ::ePatternOrigin) symbol += std::to_string(pattern);
  if (type == REZ::eSegmentOrigin) symbol += std::to_string(segment);
  if (command->getMyIsSecuringStitch()) symbol = "x";
  if (command->getMyIsConcatenationStitch()) symbol += "'";
  return symbol;
}

// A real combination of `patterns` patterns ("P0", ...), each of segments
// ("S0", ...) of the numbers of actions given; an action's X step comes from
// its index (`xOf`), its Y step is `y`.
inline REZ::TElementPtr newStitchTree(std::int32_t patterns, const std::vector<int>& actions,
                                      float (*xOf)(int) = nullptr, float y = 1.0F) {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle("C");
  for (std::int32_t p = 0; p < patterns; ++p) {
    const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->setTitle("P" + std::to_string(p));
    for (std::size_t s = 0; s < actions.size(); ++s) {
      const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
      segment->setTitle("S" + std::to_string(s));
      for (int a = 0; a < actions[s]; ++a) {
        segment->addChild(newAction(xOf == nullptr ? 0.0F : xOf(a), y));
      }
      pattern->addChild(segment);
    }
    combination->addChild(pattern);
  }
  return combination;
}

// An element of a tree by its numbers (-1 ends the address), loaded or not.
inline REZ::AElement& elementOf(const REZ::TElementPtr& tree, std::int32_t pattern,
                                std::int32_t segment = -1, std::int32_t action = -1) {
  REZ::AElement* element = tree->getChild(pattern).get();
  if (segment >= 0) element = element->getChild(segment).get();
  if (action >= 0) element = element->getChild(action).get();
  return *element;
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

  // What the stream reports about the position (ORed in by each call).
  struct SFlags {
    bool lastPattern = false;
    bool lastAction = false;
    bool endOfPattern = false;
  };
  // The next raw command, with its break code when asked.
  REZ::RcCommandPtr next(bool silent = false, bool withBreak = false) {
    SFlags flags;
    return next(flags, silent, withBreak);
  }
  REZ::RcCommandPtr next(SFlags& flags, bool silent = false, bool withBreak = false) {
    return withBreak ? walk().getNextCommandAndUpdateBreak(silent, false, flags.lastPattern,
                                                           flags.lastAction, flags.endOfPattern)
                     : walk().getNextCommand(silent, false, flags.lastPattern, flags.lastAction,
                                             flags.endOfPattern);
  }
  // The next `count` raw commands as symbols.
  std::string rawStream(int count, bool silent = false) {
    std::string line;
    for (int i = 0; i < count; ++i) {
      const REZ::RcCommandPtr command = next(silent);
      if (!line.empty()) line += ' ';
      line += symbolOf(command, walk());
    }
    return line;
  }
  // The next assembled sew command (of the walk, or of a copy of it).
  REZ::RcCommandPtr assembled(bool silent = false) { return assembled(walk(), silent); }
  static REZ::RcCommandPtr assembled(CIterator& from, bool silent) {
    SFlags flags;
    return from.getNextAssembledSewCommand(silent, flags.lastPattern, flags.lastAction,
                                           flags.endOfPattern);
  }

  REZ::TElementPtr combination;
};

}  // namespace reztest
