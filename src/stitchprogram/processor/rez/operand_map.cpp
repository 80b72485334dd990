/*
 * Keeps operands in an ordered map of raw pointers and counts the references by hand, one per
 * entry. Whatever fills the map also counts: entries copied or read in bulk get their reference
 * from one pass afterwards, a single one as it is set. Reading goes through the base class, with
 * the collection description naming the entries and wrapping the factory so that refused classes
 * are reported.
 */
#include "stitchprogram/processor/rez/operand_map.h"

#include <string>
#include <utility>

#include "serialization/seri/collections.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "system/tcsi/assertion.h"

namespace REZ {

COperandMap::COperandMap(const COperandMap& other) : SERI::IComplexType() { assign(other); }

COperandMap& COperandMap::operator=(const COperandMap& other) {
  assign(other);
  return *this;
}

COperandMap::~COperandMap() { releaseAll(); }

SERI::IInputStreamer& COperandMap::read(SERI::IInputStreamer& streamer) {
  releaseAll();
  IComplexType::read(streamer);
  // Runs after a refused read too: the entries read before the fault stay in the map and are
  // released later like the others.
  addRefAll();
  // A value cut short at the end of the input leaves the state as it was,
  // but not the reader good.
  if (!SERI::canContinue(streamer)) {
    traceLine(TCSI::eTraceError, "COperandMap::read()  the stored operand map \"" + name_ +
                                     "\" is refused after " + std::to_string(entries_.size()) +
                                     " operand(s)");
  }
  return streamer;
}

void COperandMap::describe(SERI::ISerContext& context) {
  TCSI::assertThat(factory_ != nullptr, kAssertSource);
  CReadingFactory factory(factory_, "COperandMap::read()");
  SERI::CComplexMap<std::uint32_t, IOperand> map(name_.c_str(), &entries_, &factory);
  context.addCollection(map);
}

bool COperandMap::setOperand(std::uint32_t id, IOperand* operand) {
  if (operand == nullptr) return false;
  // Counted before the old entry goes: the two may be one operand.
  operand->addRef();
  // For an operand held once and set again under its own id the count goes 1, 2, 1; releasing
  // first would take it to 0. The removal also frees the key, since emplace does not overwrite an
  // existing entry.
  removeOperand(id);
  entries_.emplace(id, operand);
  return true;
}

bool COperandMap::removeOperand(std::uint32_t id) {
  const auto found = entries_.find(id);
  if (found == entries_.end()) return false;
  IOperand* const operand = found->second;
  entries_.erase(found);
  operand->release();
  return true;
}

IOperand* COperandMap::findOperand(std::uint32_t id) const {
  const auto found = entries_.find(id);
  return found != entries_.end() ? found->second : nullptr;
}

void COperandMap::assign(const COperandMap& other) {
  // Without this check releaseAll would empty the very entries that are about to be copied.
  if (&other == this) return;
  releaseAll();
  name_ = other.name_;
  objectId_ = other.objectId_;
  factory_ = other.factory_;
  // Copies only the pointers; the pass below adds this map's own reference to each, so that either
  // map can release its entries independently.
  entries_ = other.entries_;
  addRefAll();
}

void COperandMap::acquireParameterIds(PARI::CParamIdKeySet& keys) const {
  keys.clear();
  for (const auto& [id, operand] : entries_) {
    TCSI::assertThat(operand != nullptr && operand->getOperationType() == eProperty,
                     kAssertSource);
    const PARI::TParameterPtr parameter = operand->getParameter();
    if (!parameter.isNull()) keys.insert(parameter->getId());
  }
}

void COperandMap::setOwnerElement(const TElementPtr& element) {
  for (const auto& [id, operand] : entries_) operand->setOwnerElement(element);
}

void COperandMap::releaseAll() {
  // Emptied first: an operand that goes may not find itself in the map.
  TEntries entries;
  entries.swap(entries_);
  for (const auto& [id, operand] : entries) {
    if (operand != nullptr) operand->release();
  }
}

void COperandMap::addRefAll() {
  for (const auto& [id, operand] : entries_) {
    if (operand != nullptr) operand->addRef();
  }
}

}  // namespace REZ
