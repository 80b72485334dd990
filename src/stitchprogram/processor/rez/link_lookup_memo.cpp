/*
 * Does the memo's slow path: each walk resolves an element or link afresh and overwrites its slot,
 * from which the header's inline lookups answer until the tree generation moves on.
 */
#include "stitchprogram/processor/rez/link_lookup_memo.h"

namespace REZ {

AElement* CLinkLookupMemo::walkTo(const CElementPointer& at) {
  // Read before the walk, so a tree change during it leaves the slot outdated, never wrongly
  // current.
  const std::uint64_t generation = AElement::getTreeGeneration();
  SElementSlot& slot = myElement;
  ++myWalks;
  slot.element = at.getElement();
  slot.root = at.getRootElement();
  slot.combination = at.getCombinationNumber();
  slot.pattern = at.getPatternNumber();
  slot.segment = at.getSegmentNumber();
  slot.action = at.getActionNumber();
  slot.generation = generation;
  slot.valid = true;
  return slot.element;
}

TOperandPtr CLinkLookupMemo::walkUp(const AElement& parent, std::int32_t id, bool stateOutput) {
  const std::uint64_t generation = AElement::getTreeGeneration();
  ++myWalks;
  const TOperandPtr found = stateOutput ? parent.findStateOutputLink(id) : parent.findControlInputLink(id);
  // A null result is kept too, so an id without a link is not searched for again.
  myLinks[slotIndex(id, stateOutput)] = SLinkSlot{&parent, found.get(), generation, id, stateOutput};
  return found;
}

void CLinkLookupMemo::clear() {
  myLinks.fill(SLinkSlot{});
  myElement = SElementSlot{};
}

}  // namespace REZ
