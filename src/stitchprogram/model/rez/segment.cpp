/*
 * Implements the segment's stored form, its references to other elements, its property lookup and
 * its deep copy. A read fills plain shadow pointers through `describe`; `read` then hands them to
 * the counted operands, checks the reference map and copies the actions as design actions. The
 * passes over the references share one visitor, which skips operands that are not set. The
 * reference map is owned through a plain pointer that is null while the segment has no map, so the
 * lookups test it first.
 */
#include "stitchprogram/model/rez/segment.h"

#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "system/tcsi/assertion.h"

namespace REZ {

void* CSegment::operator new(std::size_t size) {
  // `allocate` takes no size, so the pool could not notice a wrong one itself.
  TCSI::assertThat(size == sizeof(CSegment), kAssertSource);
  return getPool().allocate();
}

void CSegment::operator delete(void* block) noexcept { getPool().free(block); }

CSegment::CSegment(float x, float y) : AAdvancedElement(x, y, "(segment)") {}

CSegment::~CSegment() {
  // The map hangs on a plain pointer and has to be deleted by hand. The shadow pointers are left
  // alone: after a write they still point at operands that the counted pointers own.
  deleteRefPropertyMap();
  designActions_.clear();
}

// ---- the complex type ----

SERI::IInputStreamer& CSegment::read(SERI::IInputStreamer& streamer) {
  // The stored operands take the place of the ones held so far; a slot that
  // still pointed at a held operand would have it deleted under its holder.
  refOffX_ = TOperandPtr();
  refExtX_ = TOperandPtr();
  refExtY_ = TOperandPtr();
  AElement::read(streamer);
  // Moves one operand from its shadow into its counted pointer. An object of another class gets no
  // holder, so it is deleted here, after its class name has gone into the trace line, and the
  // operand stays empty.
  const auto take = [&streamer](SERI::IComplexType*& shadow, TOperandPtr& operand,
                                      const char* name) {
    auto* const read = dynamic_cast<IOperand*>(shadow);
    if (shadow != nullptr && read == nullptr) {
      traceLine(TCSI::eTraceError, std::string("CSegment::read()  the stored \"") + name +
                                       "\" is a \"" + shadow->getClassName() +
                                       "\", which is no operand");
      delete shadow;
      streamer.setState(SERI::eStateBadFormat);
    }
    // From here on the counted pointer alone stands for the operand.
    shadow = nullptr;
    operand = TOperandPtr(read);
  };
  take(refOffXShadow_, refOffX_, "RefOffX");
  take(refExtXShadow_, refExtX_, "RefExtX");
  take(refExtYShadow_, refExtY_, "RefExtY");
  if (!acceptStoredRefProperties()) streamer.setState(SERI::eStateBadFormat);
  // Also reached after a refused operand or map: the caller learns of the failure from the
  // streamer's state only. The design actions are deep copies, so a later change to a child does
  // not reach them.
  designActions_.clear();
  for (const AElement* action : children_) designActions_.add(action->makeDeepCopy());
  return streamer;
}

// Accepts the map as a whole or not at all: if the second of three entries is no property
// operation, the trace names that one and all three are dropped. An entry without an operand is
// refused too, with an empty class name in the line.
bool CSegment::acceptStoredRefProperties() {
  if (refProperties_ == nullptr) return true;
  for (const auto& [id, operand] : refProperties_->getEntries()) {
    if (operand != nullptr && operand->getOperationType() == eProperty) continue;
    traceLine(TCSI::eTraceError,
              std::string("CSegment::read()  the stored reference property of ") +
                  PARI::CParamInfo::getName(static_cast<std::int32_t>(id)) + " is a \"" +
                  (operand != nullptr ? operand->getClassName() : "") +
                  "\": only property operations refer to properties");
    // The loop must not go on over a deleted map, hence the return right after.
    deleteRefPropertyMap();
    return false;
  }
  // A map read empty holds no reference property: none is kept.
  if (refProperties_->getSize() == 0) deleteRefPropertyMap();
  return true;
}

void CSegment::describe(SERI::ISerContext& context) {
  // Has to come before the children are described, so that a write stores values that match the
  // current steps.
  annotateActions();
  describeTitle(context);

  // The attributes work on the address of a complex-type pointer, which a counted pointer cannot
  // give. In a write the shadows borrow the held operands; in a read they start as null, because
  // `read` has emptied the holders first.
  refOffXShadow_ = refOffX_.get();
  refExtXShadow_ = refExtX_.get();
  refExtYShadow_ = refExtY_.get();
  CReadingFactory operands(getOperandFactory(), "CSegment::read()");
  SERI::CComplexAttribute offX("RefOffX", &refOffXShadow_, &operands);
  context.addComplex(offX);
  SERI::CComplexAttribute extX("RefExtX", &refExtXShadow_, &operands);
  context.addComplex(extX);
  SERI::CComplexAttribute extY("RefExtY", &refExtYShadow_, &operands);
  context.addComplex(extY);

  CReadingFactory maps(getElementFactory(), "CSegment::read()", "operand map", "OperandMap");
  SERI::IComplexType* map = refProperties_;
  SERI::CComplexAttribute refProperty("RefProperty", &map, &maps);
  context.addComplex(refProperty);
  // A write leaves the local pointer as it was, so only a read that brought another map, or none,
  // gets here.
  if (map != refProperties_) {
    // Read: the attribute has deleted the map it replaced.
    refProperties_ = dynamic_cast<COperandMap*>(map);
    // Null is a valid result and leaves the segment without a map; an object that is no operand
    // map fails the assertion.
    TCSI::assertThat(map == nullptr || refProperties_ != nullptr, kAssertSource);
  }
  describeProperties(context);
  describeChildren(context);
}

void CSegment::annotateActions() {
  // Starts at 1: of three actions the second and third get this title, and the first keeps its
  // own.
  for (std::int32_t i = 1; i < getChildCount(); ++i) getChild(i)->setTitle("ActionIndex  ");
  chainActionPositions(children_);
}

// ---- the element operations ----

void CSegment::acquireRefProperties(PARI::CParamIdKeySet& keys) const {
  // Cleared even without a map, so the caller never sees ids from an earlier call.
  keys.clear();
  if (refProperties_ != nullptr) refProperties_->acquireParameterIds(keys);
}

void CSegment::addControlInputLink(std::int32_t id, const TOperandPtr& link) {
  if (!getControlInputLink(id).isNull()) return;
  AAdvancedElement::addControlInputLink(id, link);
}

// The visit stands left of `&&`, so that an earlier failure does not skip it: with the results
// false, true, true all three operands are visited and the answer is false.
template <class Visit>
bool CSegment::forEachReference(Visit visit) const {
  bool all = true;
  for (const TOperandPtr* operand : {&refOffX_, &refExtX_, &refExtY_}) {
    if (!operand->isNull()) all = visit(**operand) && all;
  }
  if (refProperties_ != nullptr) {
    for (const auto& [id, operand] : refProperties_->getEntries()) {
      if (operand != nullptr) all = visit(*operand) && all;
    }
  }
  return all;
}

// Starts as a copy of the given pointer, so only the position differs from it. The indexes are
// asked anew on each call, since an edit of the tree can move the segment.
CElementPointer CSegment::ownAddress(const CElementPointer& like) const {
  CElementPointer own(like);
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  getElementIndexes(pattern, segment, action);
  own.setPosition(pattern, segment, action);
  return own;
}

bool CSegment::resolveElementPointer(const CElementPointer& target, CElementPointer& referrer) {
  const CElementPointer own = ownAddress(target);
  bool any = false;
  forEachReference([&](IOperand& operand) {
    // The call stands left of `||` for the same reason: a hit must not keep the remaining operands
    // from being asked. The visitor's own result is not used, as the answer is gathered in `any`.
    any = operand.getReferrer(target, own, referrer) || any;
    return true;
  });
  return any;
}

bool CSegment::resolvePositions(const CElementPointer& changed, std::int32_t inserted) {
  const CElementPointer own = ownAddress(changed);
  return forEachReference([&](IOperand& operand) {
    return operand.resolveReferenceInformation(own, changed, inserted != 0);
  });
}

bool CSegment::resolveReferences() {
  return forEachReference(
      [](IOperand& operand) { return operand.resolveReverseReferenceInformation(); });
}

void CSegment::connectReferences() {
  // Counts a reference to the segment for the length of this call. The segment must already be
  // held elsewhere; otherwise the count could fall back to 0 at the end and the segment be deleted
  // while still in use.
  const TElementPtr self(this);
  for (const TOperandPtr* operand : {&refExtX_, &refExtY_, &refOffX_}) {
    if (!operand->isNull()) (*operand)->setOwnerElement(self);
  }
  if (refProperties_ != nullptr) refProperties_->setOwnerElement(self);
}

TElementPtr CSegment::getReferencedElement(std::int32_t index) const {
  return designActions_.at(index);
}

std::int32_t CSegment::getReferencedElementCount() const {
  return static_cast<std::int32_t>(designActions_.size());
}

// An own property hides a reference property of the same id; the reference is asked only when the
// own lookup finds nothing.
PARI::TParameterPtr CSegment::getProperty(std::int32_t id) const {
  PARI::TParameterPtr own = AAdvancedElement::getProperty(id);
  if (!own.isNull()) return own;
  const TOperandPtr reference = getRefProperty(id);
  return reference.isNull() ? PARI::TParameterPtr() : reference->getParameter();
}

PARI::TParameterConstPtr CSegment::getConstProperty(std::int32_t id) const {
  return getProperty(id);
}

PARI::TParameterPtr CSegment::getPropertyCopy(std::int32_t id) const {
  const PARI::TParameterPtr found = getProperty(id);
  return found.isNull() ? PARI::TParameterPtr() : PARI::TParameterPtr(PARI::CParameter::clone(found.get()));
}

TOperandPtr CSegment::getRefProperty(std::int32_t id) const {
  // Negative ids are turned away before the cast, which would make -1 the key 4294967295.
  if (refProperties_ == nullptr || id < 0) return TOperandPtr();
  return refProperties_->getOperand(static_cast<std::uint32_t>(id));
}

std::int32_t CSegment::getRefPropertyCount() const {
  return refProperties_ != nullptr ? static_cast<std::int32_t>(refProperties_->getSize()) : 0;
}

bool CSegment::isMirroredVertically(bool withParents) const {
  const PARI::CVariant* setting = temporaryValueOf(getProperty(PARI::SEW_SEGMENT_MIRROR_VERTICAL));
  const bool own = setting != nullptr && setting->getBool();
  if (!withParents) return own;
  const bool parents = getParent() != nullptr && getParent()->isMirroredVertically(true);
  // Two mirrorings cancel each other: own true and parents true give false, own true and parents
  // false give true. A missing setting counts as not mirrored.
  return parents != own;
}

bool CSegment::hasUserSettings() const {
  const PARI::CRwParamSet* properties = getProperties();
  if (properties != nullptr && properties->countLayerValues(PARI::USER) > 0) return true;
  // Asks the actions in the tree; the design actions do not count.
  for (const AElement* action : children_) {
    if (action->hasUserSettings()) return true;
  }
  return false;
}

bool CSegment::hasProperty(std::int32_t id) const {
  return AAdvancedElement::hasProperty(id) || hasRefProperty(id);
}

bool CSegment::hasRefProperty(std::int32_t id) const {
  return refProperties_ != nullptr && id >= 0 &&
         refProperties_->hasOperand(static_cast<std::uint32_t>(id));
}

TElementPtr CSegment::makeDeepCopy() const {
  IElementFactory* const factory = getElementFactory();
  // Copies are made by the factory of the process, which is there from
  // start-up on.
  TCSI::assertThat(factory != nullptr, kAssertSource);
  CSegment* const made = factory->createSegment();
  TCSI::assertThat(made != nullptr, kAssertSource);
  // Holds the new segment from here on; `made` is the same object, kept to reach the members that
  // the element interface does not show.
  const TElementPtr copy(made);
  if (getProperties() != nullptr && getProperties()->size() > 0) {
    copy->setProperties(*getProperties());
  }
  std::string title;
  copyTitle(title);
  copy->setTitle(title);
  copy->setBaseElongationSizeFactor(getBaseElongationSizeFactor());
  for (const AElement* action : children_) copy->addChild(action->makeDeepCopy());
  // Emptied so that the copy ends up with exactly the source's design actions. They are copied
  // from the source's own list, not from its children, because the two may differ after an edit.
  made->designActions_.clear();
  for (const AElement* action : designActions_) made->designActions_.add(action->makeDeepCopy());
  return copy;
}

bool CSegment::setRefProperty(std::int32_t id, const TOperandPtr& link) {
  // The null test has to precede the two calls through the link. All tests come before the map is
  // made, so a refused link does not leave an empty map behind.
  if (id < 0 || link.isNull() || link->getOperationType() != eProperty ||
      link->getParameter().isNull()) {
    return false;
  }
  ensureRefPropertyMap();
  return refProperties_->setOperand(static_cast<std::uint32_t>(id), link);
}

COperandMap* CSegment::setRefPropertyMap(const COperandMap& map) {
  // A map the segment already has stays untouched in this case, although the answer is null.
  if (map.getSize() == 0) return nullptr;
  ensureRefPropertyMap();
  refProperties_->assign(map);
  return refProperties_;
}

bool CSegment::removeRefProperty(std::int32_t id) {
  if (!hasRefProperty(id)) return false;
  const bool removed = refProperties_->removeOperand(static_cast<std::uint32_t>(id));
  // Taking out the last entry deletes the map, so a pointer obtained earlier from
  // `getRefPropertyMap` must not be used after a removal.
  if (getRefPropertyCount() == 0) deleteRefPropertyMap();
  return removed;
}

void CSegment::ensureRefPropertyMap() {
  if (refProperties_ != nullptr) return;
  refProperties_ = new COperandMap;
  refProperties_->setFactory(COperandFactory::getInstance());
}

void CSegment::deleteRefPropertyMap() {
  // Fine without a map, as deleting null does nothing. The pointer is reset at once because the
  // lookups take any non-null value for a live map.
  delete refProperties_;
  refProperties_ = nullptr;
}

// The reference must not be null; both callers test it first.
AElement* CSegment::findRefPropertyOwner(std::int32_t id, const TOperandPtr& reference) const {
  const TElementPtr owner = reference->getElement();
  if (owner.isNull()) {
    reportError(32, id, "");
    return nullptr;
  }
  // The owner lives in the tree, which holds it.
  return owner.get();
}

TOperandPtr CSegment::getRefPropertyOwnerOperand(std::int32_t id) const {
  const TOperandPtr reference = getRefProperty(id);
  if (reference.isNull()) return TOperandPtr();
  const AElement* const owner = findRefPropertyOwner(id, reference);
  // Null can mean three things here: no reference property, no owner, or an owner without a
  // control input for the id. Only the missing owner is reported.
  return owner != nullptr ? owner->getControlInputLink(id) : TOperandPtr();
}

TOperandPtr CSegment::getRefPropertyOwnerControlLink(std::int32_t id) const {
  const TOperandPtr reference = getRefProperty(id);
  if (reference.isNull()) return TOperandPtr();
  const AElement* const owner = findRefPropertyOwner(id, reference);
  // Ends at the owner's state output, where `getRefPropertyOwnerOperand` ends at its control
  // input.
  return owner != nullptr ? owner->getStateOutputLink(id) : TOperandPtr();
}

bool CSegment::isRefPropertyResolvable(std::int32_t id) const {
  // The base class is asked on purpose: the segment's own `hasProperty` also answers true for
  // reference properties, which need the test further down. A missing control input gives false
  // without an error line.
  if (AAdvancedElement::hasProperty(id)) return !getControlInputLink(id).isNull();
  // An id that is neither an own nor a reference property has nothing to link, so it does not
  // count as a failure.
  if (!hasRefProperty(id)) return true;
  if (!getRefPropertyOwnerOperand(id).isNull()) return true;
  // With a missing owner, error 32 has already been reported by the lookup, and 33 follows it.
  reportError(33, id, getTitle());
  return false;
}

bool CSegment::checkStructure() {
  // Counts the actions in the tree, not the design actions.
  if (getChildCount() > 1) return true;
  reportError(9, "Segment");
  return false;
}

}  // namespace REZ
