// What the processor's lookups of its current element's links found, kept
// from one lookup to the next.
//
// Every notification that reaches the sewing controller asks the processor
// for the control input or state output of one id at the current position:
// the position resolves to an element through the tree's child lists, and
// the link is the element's own, else the nearest ancestor's. While the
// machine sews, the position moves from stitch to stitch inside a segment,
// and the segment, its pattern and the combination hardly ever change. The
// memo keeps the element a position resolved to, and for each id and list
// the link found from an element's parent up the tree; the current
// element's own links are asked every time, as they change with every
// stitch.
//
// Everything kept carries the tree generation of the model
// (`AElement::getTreeGeneration`), which moves on with every change of a
// tree's shape or of a link list, and is used only while the generation is
// the same: a kept answer is always the answer the walk would give now.
// The memo holds no reference: a link it names is held by its element, and
// an element that goes moves the generation on.
//
// Threads: one memo belongs to one processor and its thread; no lock.
#pragma once

#include <array>
#include <cstdint>

#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class CLinkLookupMemo {
 public:
  // The element at the position, as `CElementPointer::getElement` answers.
  // Inline: every lookup of the processor asks it, and mostly for the
  // position it asked for last.
  AElement* elementAt(const CElementPointer& at) {
    const SElementSlot& slot = myElement;
    if (slot.valid && slot.generation == AElement::getTreeGeneration() && slot.root == at.getRootElement() &&
        slot.combination == at.getCombinationNumber() && slot.pattern == at.getPatternNumber() &&
        slot.segment == at.getSegmentNumber() && slot.action == at.getActionNumber()) {
      ++myHits;
      return slot.element;
    }
    return walkTo(at);
  }
  // The element's own link of the id, else the nearest ancestor's, as
  // `AElement::findControlInputLink` / `findStateOutputLink` answer.
  // Inline up to the memory's answer, as `elementAt`.
  TOperandPtr findControlInputLink(const AElement& element, std::int32_t id) { return findLink(element, id, false); }
  TOperandPtr findStateOutputLink(const AElement& element, std::int32_t id) { return findLink(element, id, true); }
  // Forgets every answer.
  void clear();

  // How many answers came from the memo and how many from a walk.
  std::uint64_t getHits() const noexcept { return myHits; }
  std::uint64_t getWalks() const noexcept { return myWalks; }

 private:
  // Direct-mapped by id and list: a slot holds the last answer of its ids.
  // Every id of the catalogue has a slot of its own in each list, so the
  // ids a stitch asks for never push each other out.
  static constexpr std::size_t kSlots = 2048;
  static_assert(kSlots >= 2 * static_cast<std::size_t>(PARI::kCountedParameterIds));
  struct SLinkSlot {
    const AElement* from = nullptr;
    IOperand* found = nullptr;
    std::uint64_t generation = 0;
    std::int32_t id = -1;
    bool stateOutput = false;
  };
  struct SElementSlot {
    const AElement* root = nullptr;
    AElement* element = nullptr;
    std::uint64_t generation = 0;
    std::int32_t combination = -1;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    bool valid = false;
  };

  TOperandPtr findLink(const AElement& element, std::int32_t id, bool stateOutput) {
    const TOperandPtr* const own = stateOutput ? element.peekStateOutputLink(id) : element.peekControlInputLink(id);
    if (own != nullptr) return *own;
    const AElement* const parent = element.getParent();
    if (parent == nullptr) return TOperandPtr();
    const SLinkSlot& slot = myLinks[slotIndex(id, stateOutput)];
    if (slot.from == parent && slot.id == id && slot.stateOutput == stateOutput &&
        slot.generation == AElement::getTreeGeneration()) {
      ++myHits;
      return TOperandPtr(slot.found);
    }
    return walkUp(*parent, id, stateOutput);
  }
  static std::size_t slotIndex(std::int32_t id, bool stateOutput) noexcept {
    return ((static_cast<std::uint32_t>(id) << 1U) | (stateOutput ? 1U : 0U)) % kSlots;
  }
  // The parent's link by the walk up the tree, kept for the next lookup.
  TOperandPtr walkUp(const AElement& parent, std::int32_t id, bool stateOutput);
  // The element by the tree's child lists, kept for the next `elementAt`.
  AElement* walkTo(const CElementPointer& at);

  std::array<SLinkSlot, kSlots> myLinks{};
  SElementSlot myElement;
  std::uint64_t myHits = 0;
  std::uint64_t myWalks = 0;
};

}  // namespace REZ
