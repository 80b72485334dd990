/*
 * Implements what the inner levels of the stitch program's tree share: holding children, handing
 * operations down to them and watching parameters through links. Adding a child sets its parent
 * pointer and removing it clears the pointer, so list and pointers agree. The tree-wide operations
 * take flags that say whether the children take part and whether they come before the element
 * itself. Parameters are wrapped in links and filed as control inputs or state outputs; the
 * repeat, scaling and range functions further down read those links and publish through the
 * parameter observer.
 */
#include "stitchprogram/model/rez/advanced_element.h"

#include <algorithm>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

AAdvancedElement::AAdvancedElement(float x, float y, const std::string& title)
    : AElement(x, y), title_(title) {}

AAdvancedElement::~AAdvancedElement() {
  // Links found up the tree outlive the element; its own go with its lists.
  for (const TLink& kept : observed_) kept.second->removeControlLinkObserver(this);
  observed_.clear();
  // A child held elsewhere must not keep pointing at this element.
  for (AElement* child : children_) {
    if (child->getParent() == this) child->setParent(nullptr);
  }
}

// The element's own keys go in first, then the children add theirs to the same set, always with
// everything below them.
void AAdvancedElement::acquireControlInputKeys(PARI::CParamIdKeySet& keys,
                                               bool withChildren) const {
  AElement::acquireControlInputKeys(keys, withChildren);
  if (!withChildren) return;
  for (const AElement* child : children_) child->acquireControlInputKeys(keys, true);
}

void AAdvancedElement::acquireStateOutputKeys(PARI::CParamIdKeySet& keys,
                                              bool withChildren) const {
  AElement::acquireStateOutputKeys(keys, withChildren);
  if (!withChildren) return;
  for (const AElement* child : children_) child->acquireStateOutputKeys(keys, true);
}

// A child must sit exactly one level below its parent, and only levels 2 to 4 can be children. An
// element of level 3 therefore takes level 4 and nothing else; any other pairing is an assertion
// failure.
void AAdvancedElement::checkChildLevel(const AElement& child) const {
  const std::int32_t level = child.getLevel();
  TCSI::assertThat(level >= 2, kAssertSource);
  TCSI::assertThat(level <= 4 && level == getLevel() + 1, kAssertSource);
}

// A null child is ignored. The level is checked before anything changes, so a refused child has
// not yet been given this parent.
void AAdvancedElement::addChild(const TElementPtr& child) {
  if (child.isNull()) return;
  checkChildLevel(*child);
  child->setParent(this);
  children_.add(child);
}

// An index equal to the child count is still valid and means behind the last one: with three
// children, 0 to 3 are accepted. The level is asserted even when the index is then refused.
void AAdvancedElement::insertChild(const TElementPtr& child, std::int32_t index) {
  if (child.isNull()) return;
  checkChildLevel(*child);
  // A child that is not inserted keeps its parent.
  if (index < 0 || index > getChildCount()) return;
  child->setParent(this);
  children_.insert(child, index);
}

// An element that is not in this list keeps its parent pointer, and the answer is false.
bool AAdvancedElement::removeChild(const TElementPtr& child) {
  if (children_.indexOf(child) < 0) return false;
  child->setParent(nullptr);
  return children_.remove(child);
}

void AAdvancedElement::clearChildren() {
  for (AElement* child : children_) {
    // A child that has meanwhile been given another parent keeps that one; only pointers to this
    // element are cleared.
    if (child->getParent() == this) child->setParent(nullptr);
  }
  children_.clear();
}

bool AAdvancedElement::collectActions(CElementVector& actions) {
  bool all = true;
  // The child is called before && is evaluated, so a refusal by one child does not keep the later
  // ones from being collected.
  for (AElement* child : children_) all = child->collectActions(actions) && all;
  return all;
}

TElementPtr AAdvancedElement::findElement(const AElement* sought) {
  if (sought == this) return TElementPtr(this);
  return children_.find(sought);
}

bool AAdvancedElement::resolveElementPointer(const CElementPointer& target,
                                             CElementPointer& referrer) {
  bool any = false;
  for (AElement* child : children_) any = child->resolveElementPointer(target, referrer) || any;
  return any;
}

// Counts all levels below but not the element itself. With two children that each hold three
// leaves, and leaves reporting 0, the result is 2 * (3 + 1) = 8.
std::int32_t AAdvancedElement::getDescendantCount() const {
  std::int32_t count = 0;
  for (const AElement* child : children_) count += child->getDescendantCount() + 1;
  return count;
}

// The children are asked without their own children, so the result is this element plus its direct
// children, unlike getDescendantCount, which goes all the way down.
std::int32_t AAdvancedElement::getElementCount(bool withChildren) const {
  if (!withChildren) return 1;
  std::int32_t count = 1;
  for (const AElement* child : children_) count += child->getElementCount(false);
  return count;
}

// Ends in an assertion failure whether or not the error trace is enabled. The bool functions that
// call it have no return statement of their own, so it must not come back to them.
void AAdvancedElement::failContainerOperation(const char* name, double value) {
  TCSI::CTraceSource& source = traceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
    TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString(name)
        .writeDouble(value)
        .writeCString(")  base class does nothing");
  }
  TCSI::assertionFailed(kAssertSource, __LINE__);
}

// The length passed in serves only for the trace line; a level that has a length must override
// this.
bool AAdvancedElement::getCurrentLength(double& length) const {
  failContainerOperation("AAdvancedElement::getCurrentLength(", length);
}

bool AAdvancedElement::getCurrentWidth(double& width) const {
  failContainerOperation("AAdvancedElement::getCurrentWidth(", width);
}

bool AAdvancedElement::getScaledExtendY(double& /*length*/, double /*step*/) const {
  failBaseOperation("AAdvancedElement::getScaledExtendY()  nur in Segment!", kAssertSource);
}

bool AAdvancedElement::getScaledExtendY(double& /*length*/) const {
  failBaseOperation("AAdvancedElement::getScaledExtendY()  nur in Segment!", kAssertSource);
}

// Each child gets its parent pointer before it connects its own subtree, so its connecting already
// runs with the way up the tree in place.
void AAdvancedElement::connectTree() {
  connectReferences();
  for (AElement* child : children_) {
    child->setParent(this);
    child->connectTree();
  }
}

// Without a repeat condition nothing is pending.
bool AAdvancedElement::isRepeatPending() const {
  return !repeatCondition_.isNull() && !repeatCondition_->isFulfilled();
}

// Asks whether the condition would still be unfulfilled after one more pass. The distance is the
// end point's Y times the Y scale, so an end Y of 20 at a scale of 0.5 counts as 10; it stays 0
// when there is no scaler or the scaler gives no value.
bool AAdvancedElement::checkRepeatCondition() const {
  if (repeatCondition_.isNull()) return false;
  double distance = 0.0;
  double scale = 0.0;
  if (!scalerY_.isNull() && scalerY_->getValue(&scale)) distance = endPoint_.y * scale;
  return !repeatCondition_->isFulfilledAfter(&distance);
}

bool AAdvancedElement::checkTree(bool force, bool withChildren, bool childrenFirst) {
  if (!withChildren) return isValid(force);
  // Three separate passes: every child must be accepted before any is checked in depth, and
  // consistency is asked only once all of those checks have passed. The first false ends the whole
  // check.
  const auto children = [&] {
    for (AElement* child : children_) {
      if (!child->isAccepted()) return false;
    }
    for (AElement* child : children_) {
      if (!child->checkTree(force, withChildren, childrenFirst)) return false;
    }
    for (AElement* child : children_) {
      if (!child->isConsistent()) return false;
    }
    return true;
  };
  if (childrenFirst) return children() && isValid(force);
  // With the element first, its own failure spares the children the check; with the children first
  // it is the other way round.
  return isValid(force) && children();
}

// The validated mark and the repeat condition are dropped before any link is touched, whatever
// order the flags ask for.
bool AAdvancedElement::invalidate(bool withChildren, bool childrenFirst) {
  clearValidated();
  repeatCondition_ = nullptr;
  if (!withChildren) return resetLinks();
  const auto children = [&] {
    bool all = true;
    for (AElement* child : children_) all = child->invalidate(withChildren, childrenFirst) && all;
    return all;
  };
  // Both results are stored before they are combined, so a failure on one side never skips the
  // clean-up on the other.
  bool own = false;
  bool below = false;
  if (childrenFirst) {
    below = children();
    own = resetLinks();
  } else {
    own = resetLinks();
    below = children();
  }
  return own && below;
}

// Keeps the condition and only resets it, whereas invalidate lets it go.
bool AAdvancedElement::resetRepeatCondition() {
  if (!repeatCondition_.isNull()) repeatCondition_->reset();
  return true;
}

bool AAdvancedElement::resolvePositions(const CElementPointer& pointer, std::int32_t flag) {
  bool all = true;
  for (AElement* child : children_) all = child->resolvePositions(pointer, flag) && all;
  return all;
}

bool AAdvancedElement::resolveReferences() {
  bool all = true;
  for (AElement* child : children_) all = child->resolveReferences() && all;
  return all;
}

// Without the levels below, only the order of the direct children turns round. With them, S1(a,
// b), S2(c, d) becomes S2(d, c), S1(b, a).
void AAdvancedElement::reverseChildren(bool withLevelsBelow) {
  children_.reverse();
  if (!withLevelsBelow) return;
  for (AElement* child : children_) child->reverseChildren(true);
}

// Follows the scheme of invalidate: the element and all children are reset even if one of them
// fails, and the answer is true only when all succeeded.
bool AAdvancedElement::resetStates(bool withChildren, bool childrenFirst, bool keep) {
  if (!withChildren) return resetState(keep);
  const auto children = [&] {
    bool all = true;
    for (AElement* child : children_) {
      all = child->resetStates(withChildren, childrenFirst, keep) && all;
    }
    return all;
  };
  bool own = false;
  bool below = false;
  if (childrenFirst) {
    below = children();
    own = resetState(keep);
  } else {
    own = resetState(keep);
    below = children();
  }
  return own && below;
}

// Handed down at once, so children added later do not get the observer from this call.
void AAdvancedElement::setParameterObserver(IParameterNotifier* observer) {
  AElement::setParameterObserver(observer);
  for (AElement* child : children_) child->setParameterObserver(observer);
}

// The remainder is reset only after a successful update; a failed update returns with the
// remainder untouched. Without a condition there is nothing to update, which counts as success.
bool AAdvancedElement::updateRepeatState() {
  if (repeatCondition_.isNull()) return true;
  if (!repeatCondition_->update()) return false;
  resetRepeatRemainder();
  return true;
}

// Stops at the first child whose structure is wrong, unlike checkChildrenValidated, which goes
// through all children whatever they answer.
bool AAdvancedElement::checkChildrenStructure(bool withChildren, bool childrenFirst) {
  for (AElement* child : children_) {
    if (!child->checkStructureDeep(withChildren, childrenFirst)) return false;
  }
  return true;
}

bool AAdvancedElement::checkChildrenValidated(bool withChildren, bool childrenFirst) {
  bool all = true;
  for (AElement* child : children_) {
    all = child->checkValidatedDeep(withChildren, childrenFirst) && all;
  }
  return all;
}

// Takes the id of the ban, not of the reverse setting; any other id is always allowed. A ban that
// is not linked, or whose parameter has no temporary value, does not forbid anything.
bool AAdvancedElement::isReverseAllowed(std::int32_t id) const {
  if (id != PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED &&
      id != PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED) {
    return true;
  }
  const TOperandPtr ban = findStateOutputLink(id);
  if (ban.isNull()) return true;
  const PARI::CVariant* value = temporaryValueOf(ban->getParameter());
  return value == nullptr || !value->getBool();
}

void AAdvancedElement::describeTitle(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> attribute("Title", &title_);
  context.addSimple(attribute);
}

void AAdvancedElement::describeChildren(SERI::ISerContext& context) {
  // The level has to be set before the list describes itself, so that it knows which level its
  // elements must have.
  children_.setRequiredLevel(getLevel() + 1);
  children_.describe(context);
}

// ---- links, parameters and observation ----

TOperandPtr AAdvancedElement::linkOver(const PARI::TParameterPtr& parameter) {
  return TOperandPtr(new CControlLink(parameter));
}

PARI::TParameterPtr AAdvancedElement::newFloatParameter(std::int32_t id, float value,
                                                        float minimum, float maximum) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                  new PARI::CVariant(minimum),
                                                  new PARI::CVariant(maximum)));
}

PARI::TParameterPtr AAdvancedElement::newLongParameter(std::int32_t id, std::int32_t value,
                                                       std::int32_t minimum,
                                                       std::int32_t maximum) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                  new PARI::CVariant(minimum),
                                                  new PARI::CVariant(maximum)));
}

// A flag gets the full range from false to true as its limits.
PARI::TParameterPtr AAdvancedElement::newBoolParameter(std::int32_t id, bool value) {
  return PARI::TParameterPtr(new PARI::CParameter(
      id, new PARI::CVariant(value), new PARI::CVariant(false), new PARI::CVariant(true)));
}

// The link is filed before it is observed, so that observe finds it among the element's own links
// and does not keep it in observed_ as well. The parameter must not be null, since its id is read
// here.
TOperandPtr AAdvancedElement::fileInput(const PARI::TParameterPtr& parameter, bool observed) {
  const TOperandPtr link = linkOver(parameter);
  addControlInputLink(parameter->getId(), link);
  if (observed) observe(parameter->getId(), link);
  return link;
}

TOperandPtr AAdvancedElement::fileOutput(const PARI::TParameterPtr& parameter) {
  const TOperandPtr link = linkOver(parameter);
  addStateOutputLink(parameter->getId(), link);
  return link;
}

// Gives a null link when the element lacks the property, so callers have to test the result.
TOperandPtr AAdvancedElement::linkInput(std::int32_t id, bool observed) {
  const PARI::TParameterPtr parameter = getProperty(id);
  return parameter.isNull() ? TOperandPtr() : fileInput(parameter, observed);
}

TOperandPtr AAdvancedElement::linkOutput(std::int32_t id) {
  const PARI::TParameterPtr parameter = getProperty(id);
  return parameter.isNull() ? TOperandPtr() : fileOutput(parameter);
}

// Files the repeat count as an observed input and a new remainder as an output. With a temporary
// count of 5 and a default layer value of 1, the remainder starts at 5 and has 1 as its own value.
PARI::TParameterPtr AAdvancedElement::fileRepeatLinks(const PARI::TParameterPtr& count,
                                                      std::int32_t remainderId) {
  const auto start = static_cast<std::int32_t>(segmentvalues::temporaryOf(count).value_or(0.0));
  const auto byDefault = static_cast<std::int32_t>(
      segmentvalues::layerValueOf(count, PARI::DEFAULT).value_or(0.0));
  fileInput(count, true);
  // The remainder may run down to 0, and its upper limit is a clone of the count's maximum, or
  // absent when the count has none.
  const PARI::TParameterPtr remainder(
      new PARI::CParameter(remainderId, new PARI::CVariant(byDefault),
                           new PARI::CVariant(std::int32_t{0}),
                           count->getMax() != nullptr ? count->getMax()->clone() : nullptr));
  remainder->setTempLong(start);
  fileOutput(remainder);
  // The returned clone records the count as it stands now; publishFittedRemainder takes such a
  // record as lastCount to work out later changes.
  return PARI::TParameterPtr(PARI::CParameter::clone(count.get()));
}

// Shifts the remaining repeats by as much as the count has changed since lastCount. If the count
// goes from 5 to 8 with 2 left, 2 + 3 = 5 remain. Answers false, with nothing changed, when a link
// or the remainder's parameter is missing.
bool AAdvancedElement::publishFittedRemainder(const TOperandPtr& count,
                                              const TOperandPtr& remainder,
                                              PARI::TParameterPtr& lastCount) {
  using segmentvalues::temporaryOf;
  if (count.isNull() || remainder.isNull() || remainder->getParameter().isNull()) return false;
  const auto now = static_cast<std::int32_t>(temporaryOf(count).value_or(0.0));
  // Without an earlier count the current one stands in for it, so the difference is 0 and the
  // remainder is not shifted.
  const auto before =
      static_cast<std::int32_t>(temporaryOf(lastCount).value_or(static_cast<double>(now)));
  std::int32_t left =
      static_cast<std::int32_t>(temporaryOf(remainder).value_or(0.0)) + (now - before);
  // The result is held between 1 and the new count: going from 5 to 3 with 1 left gives -1, which
  // becomes 1. Only a count of 0 gives a remainder of 0, which is why that case comes last.
  left = left > 0 ? std::min(left, now) : 1;
  if (now == 0) left = 0;
  // The new value is set on a clone and goes out through the observer; the link's own parameter is
  // not written here.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(remainder->getParameter().get()));
  copy->setTempLong(left);
  if (IParameterNotifier* const observer = getParameterObserver(); observer != nullptr) {
    observer->updateStateOutput(copy, true, true, -1, -1, -1);
    observer->notifyParameterChanged(copy->getId());
  }
  // Has to be a clone: sharing the live parameter would make the old and new count equal at the
  // next call, and the remainder would never move.
  lastCount = PARI::TParameterPtr(PARI::CParameter::clone(count->getParameter().get()));
  return true;
}

// Children are deep-copied and go in through addChild, so the level check applies and each copy
// points to its new parent. The object id is carried over as well, and an empty property set is
// not passed on.
void AAdvancedElement::copyContentInto(AElement& copy) const {
  copy.setObjectId(getObjectId());
  if (getProperties() != nullptr && getProperties()->size() > 0) {
    copy.setProperties(*getProperties());
  }
  copy.setTitle(title_);
  for (const AElement* child : children_) copy.addChild(child->makeDeepCopy());
}

void AAdvancedElement::observe(std::int32_t id, const TOperandPtr& link) {
  if (link.isNull()) return;
  link->addControlLinkObserver(this);
  // Links that the element files itself go with its own lists. Only links found elsewhere are kept
  // in observed_, because the destructor must still sign off from them, and each pair of id and
  // link is kept once.
  for (const TLinks* own : {&getControlInputLinks(), &getStateOutputLinks()}) {
    for (const TLink& held : *own) {
      if (held.second.get() == link.get()) return;
    }
  }
  for (const TLink& kept : observed_) {
    if (kept.first == id && kept.second.get() == link.get()) return;
  }
  observed_.emplace_back(id, link);
}

// Signs off from the element's own input link and from every kept link with this id. The sign-off
// happens inside the predicate, while the entry still holds the link.
void AAdvancedElement::stopObserving(std::int32_t id) {
  const TOperandPtr current = findControlInputLink(id);
  if (!current.isNull()) current->removeControlLinkObserver(this);
  std::erase_if(observed_, [this, id](const TLink& kept) {
    if (kept.first != id) return false;
    kept.second->removeControlLinkObserver(this);
    return true;
  });
}

// Handles the output link first, then leaves the rest to stopObserving, which also ends the
// watching of an input link with the same id.
void AAdvancedElement::stopObservingOutput(std::int32_t id) {
  const TOperandPtr current = findStateOutputLink(id);
  if (!current.isNull()) current->removeControlLinkObserver(this);
  stopObserving(id);
}

// ---- what the scaled levels share ----

void AAdvancedElement::resetSummaryValues() {
  designBounds_.clear();
  maxStepX_ = 0.0F;
  feedXRange_ = 0.0F;
  maxStepChangeY_ = 0.0F;
  maxX_ = 0.0F;
  minX_ = 0.0F;
  maxStepY_ = 0.0F;
  minStepY_ = 0.0F;
  maxFeedX_ = 0.0F;
  minFeedX_ = 0.0F;
  containsSkip_ = false;
  const PARI::CVariant* speed = temporaryValueOf(getProperty(PARI::SEW_MAX_SPEED));
  if (speed != nullptr) maxSpeed_ = speed->getLong();
}

// Narrows the multiplier's range to what the element's scale limits permit. Limits that contradict
// each other report the actions error, while limits that lie wholly outside the design range
// report the target error; in both cases the parameter stays as it was.
bool AAdvancedElement::restrictScaleLimits(const SScaleAxis& axis) {
  double minimum = 0.0;
  double maximum = 100.0;
  if (axis.inX) {
    getScaleLimitsX(minimum, maximum);
  } else {
    getScaleLimitsY(minimum, maximum);
  }
  if (maximum < minimum) {
    reportError(axis.actionsError, axis.actionsText);
    return false;
  }
  // The design range is 0 .. 100 in both directions.
  const double low = std::max(0.0, minimum);
  // Limits of -20 to 80 become 0 to 80, whereas 110 to 150 gives a low of 110 above a high of 100
  // and is refused.
  const double high = std::min(100.0, maximum);
  if (high < low) {
    reportError(axis.targetError, axis.targetText);
    return false;
  }
  // The linked parameter takes precedence; the property is used only while no output link for the
  // multiplier exists.
  const TOperandPtr link = getStateOutputLink(axis.multiplierId);
  setParameterLimits(static_cast<float>(low), static_cast<float>(high),
                     link.isNull() ? getProperty(axis.multiplierId) : link->getParameter());
  return true;
}

void AAdvancedElement::publishSettingRange(const TOperandPtr& setting, double minimum,
                                           double maximum) {
  // Made by the level's setting step before.
  TCSI::assertThat(!setting.isNull() && !setting->getParameter().isNull(), kAssertSource);
  // The observer receives a clone that already carries the new limits. The setting's own parameter
  // is changed afterwards, and also when there is no observer.
  const PARI::TParameterPtr limits(PARI::CParameter::clone(setting->getParameter().get()));
  segmentvalues::overrideLimits(limits, minimum, maximum);
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->setControlLinkRange(limits, true, false, -1, -1, -1);
  }
  segmentvalues::overrideLimits(setting->getParameter(), minimum, maximum);
}

// Starts from the multiplier, or from a constant 1 without one, and wraps it once for each reverse
// setting that is linked and not banned. The temporary reverse is wrapped first and the permanent
// one goes around it. The bans are read only while building, so a later change to a ban takes
// effect when the scaler is built again.
void AAdvancedElement::buildReversingScalerY(const TOperandPtr& multiplier) {
  TOperandPtr scaler = multiplier.isNull()
                           ? segmentvalues::newOperand<CConstantOperation>(1.0)
                           : segmentvalues::newOperand<CLinkingOperation>(multiplier);
  struct SReverse {
    std::int32_t id;
    std::int32_t ban;
  };
  for (const SReverse reverse :
       {SReverse{PARI::SEW_TEMPORARY_REVERSE_Y, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED},
        SReverse{PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}}) {
    const TOperandPtr setting = findControlInputLink(reverse.id);
    if (!setting.isNull() && isReverseAllowed(reverse.ban)) {
      scaler = segmentvalues::mirrored(scaler, setting);
    }
  }
  setScalerY(scaler);
}

}  // namespace REZ
