#include "stitchprogram/processor/rez/link_lookup_memo.h"

namespace REZ {

AElement* CLinkLookupMemo::elementAt(const CElementPointer& at) {
  const std::uint64_t generation = AElement::getTreeGeneration();
  SElementSlot& slot = myElement;
  if (slot.valid && slot.generation == generation && slot.root == at.getRootElement() &&
      slot.combination == at.getCombinationNumber() && slot.pattern == at.getPatternNumber() &&
      slot.segment == at.getSegmentNumber() && slot.action == at.getActionNumber()) {
    ++myHits;
    return slot.element;
  }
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

TOperandPtr CLinkLookupMemo::findControlInputLink(const AElement& element, std::int32_t id) {
  return findLink(element, id, false);
}

TOperandPtr CLinkLookupMemo::findStateOutputLink(const AElement& element, std::int32_t id) {
  return findLink(element, id, true);
}

TOperandPtr CLinkLookupMemo::findLink(const AElement& element, std::int32_t id, bool stateOutput) {
  const TOperandPtr* const own =
      stateOutput ? element.peekStateOutputLink(id) : element.peekControlInputLink(id);
  if (own != nullptr) return *own;
  const AElement* const parent = element.getParent();
  if (parent == nullptr) return TOperandPtr();
  const std::uint64_t generation = AElement::getTreeGeneration();
  SLinkSlot& slot =
      myLinks[((static_cast<std::uint32_t>(id) << 1U) | (stateOutput ? 1U : 0U)) % kSlots];
  if (slot.from == parent && slot.id == id && slot.stateOutput == stateOutput &&
      slot.generation == generation) {
    ++myHits;
    return TOperandPtr(slot.found);
  }
  ++myWalks;
  const TOperandPtr found =
      stateOutput ? parent->findStateOutputLink(id) : parent->findControlInputLink(id);
  slot = SLinkSlot{parent, found.get(), generation, id, stateOutput};
  return found;
}

void CLinkLookupMemo::clear() {
  myLinks.fill(SLinkSlot{});
  myElement = SElementSlot{};
}

}  // namespace REZ
