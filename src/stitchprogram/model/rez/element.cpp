/*
 * Gives the elements of a stitch program tree their shared ground: reference counting, the walk
 * through parents, properties, links, validation and diagnostics. Operations that make sense only
 * on some levels either answer with a neutral value or fail loudly, and the derived classes
 * override what applies to them. Settings are looked up from an element towards the root, so the
 * nearest one wins. `isValid` ties the life of the links together: it takes the old ones down
 * through `resetLinks`, lets `validate` install new ones and remembers the outcome until
 * `invalidate`. Reference counts live in the elements themselves, and `release` deletes an element
 * when its count reaches zero.
 */
#include "stitchprogram/model/rez/element.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// Limits are set in steps of a thousandth.
constexpr float kLimitStep = 0.001F;

// The value of a bool, long or float variant as a double; none for anything
// else (a stored parameter may carry a value of any type).
std::optional<double> numberOf(const PARI::CVariant* value) {
  // Text and other types are turned away before `getDouble` is asked. Booleans are tested
  // separately because `isNumeric` is not relied on to cover them.
  if (value == nullptr || (!value->isBool() && !value->isNumeric())) return std::nullopt;
  return value->getDouble();
}

// The separator of the titles in a path text.
constexpr const char* kPathSeparator = " || ";

// The name of a level in the dumps; none for a level that is not one.
const char* levelName(std::int32_t level) {
  switch (level) {
    case 1:
      return "COMBINATION";
    case 2:
      return "PATTERN";
    case 3:
      return "SEGMENT";
    case 4:
      return "ACTION";
    default:
      // An empty text rather than null, as the callers append the result to a string.
      return "";
  }
}

// The parameter names of the ids, each followed by one blank.
std::string namesOf(const std::vector<std::int32_t>& ids) {
  std::string names;
  for (const std::int32_t id : ids) {
    names += PARI::CParamInfo::getName(id);
    names += ' ';
  }
  return names;
}

// A line of a dump: at level 4, kind default.
void dumpLine(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

}  // namespace

AElement::AElement(float x, float y) : X_(x), Y_(y) {}

AElement::~AElement() {
  // An element may go only when nobody counts on it any more; deleting one directly while pointers
  // still hold it fails here.
  TCSI::assertThat(refCount_ == 0, kAssertSource);
  // Marks the element for the rest of its destruction: `addRef` asserts against this mark, and
  // `getElementIndexes` refuses a parent that carries it.
  refCount_ = kDestroyed;
  noteTreeChanged();
  // Each link is let go of before the list is cleared, since clearing the list alone would skip
  // whatever `letGoOfLink` has to undo.
  for (const TLink& link : controlInputLinks_) letGoOfLink(link.second);
  controlInputLinks_.clear();
  for (const TLink& link : stateOutputLinks_) letGoOfLink(link.second);
  stateOutputLinks_.clear();
  deleteParameterSet();
}

// ---- the complex type ----

std::uint16_t AElement::getObjectId() const {
  // `failLevelOperation` must not return. This method and the others like it that owe a result
  // have no return statement after the call.
  failLevelOperation("AElement::getObjectId()  nur in Combination/Pattern");
}

std::int32_t AElement::getVersion() const {
  failLevelOperation("AElement::getVersion()  nur in Pattern/Combination");
}

void AElement::setObjectId(std::uint16_t /*id*/) {
  failLevelOperation("AElement::setObjectId()  base class does nothing");
}

void AElement::setVersion(std::int32_t /*version*/) {
  failLevelOperation("AElement::setVersion()  base class does nothing");
}

// The combination (1) and the pattern (2) keep an object id, the pattern
// alone a version.
bool AElement::setReadObjectId(std::uint16_t id) {
  // Segments and actions have nowhere to keep an id, and the base `setObjectId` fails. A stored 0
  // is therefore accepted without being set, while a stored 7 makes the read fail.
  if (getLevel() > 2) return id == 0;
  setObjectId(id);
  return true;
}

bool AElement::setReadVersion(std::int32_t version) {
  // Only patterns take a version; on the other levels anything but 0 is refused.
  if (getLevel() != 2) return version == 0;
  setVersion(version);
  return true;
}

// ---- the element's own operations ----

void AElement::acceptValue(std::int32_t /*value*/) {}

void AElement::acquireControlInputKeys(PARI::CParamIdKeySet& keys, bool /*withChildren*/) const {
  // Keys are added to what the set already holds, so one set can gather the keys of several
  // elements. A caller who wants only this element's keys passes an empty set.
  for (const TLink& link : controlInputLinks_) keys.insert(link.first);
}

void AElement::acquireRefProperties(PARI::CParamIdKeySet& /*keys*/) const {
  failLevelOperation("AElement::acquireRefProperties()  only valid for segments");
}

void AElement::acquireStateOutputKeys(PARI::CParamIdKeySet& keys, bool /*withChildren*/) const {
  for (const TLink& link : stateOutputLinks_) keys.insert(link.first);
}

void AElement::addChild(const TElementPtr& /*child*/) {
  failLevelOperation("AElement::addChild()  Actions haben keine Childs!!");
}

void AElement::completeRead() {}

void AElement::prepareForInsertion() {}

bool AElement::getParameterLimits(double& min, double& max,
                                  const PARI::TParameterConstPtr& parameter) const {
  // `min` and `max` are written only when the result is true; on false the caller's values stay as
  // they were.
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return false;
  const std::optional<double> lower = numberOf(parameter->getMin());
  const std::optional<double> upper = numberOf(parameter->getMax());
  // A parameter without limits has none to give.
  if (!lower || !upper) return false;
  min = *lower;
  max = *upper;
  return true;
}

bool AElement::calculateExtents() { return true; }

void AElement::clearChildren() {}

void AElement::publishSecuringStitches() {}

TElementPtr AElement::findElement(const AElement* sought) {
  // The count sits in the element, so a counted pointer can be made from `this` without splitting
  // the ownership.
  return sought == this ? TElementPtr(this) : TElementPtr();
}

void AElement::findCoordinateExtremaX(double& /*a*/, double& /*b*/, double& /*c*/, double& /*d*/,
                                      std::int32_t /*from*/, std::int32_t /*index*/) const {
  failLevelOperation("AElement::findCoordinateExtremaX()  base class does nothing!!");
}

void AElement::findCoordinateExtremaY(double& /*a*/, double& /*b*/, double& /*c*/, double& /*d*/,
                                      std::int32_t /*from*/, std::int32_t /*index*/) const {
  failLevelOperation("AElement::findCoordinateExtremaY()  base class does nothing!!");
}

bool AElement::resolveElementPointer(const CElementPointer& /*target*/,
                                     CElementPointer& /*referrer*/) {
  return false;
}

double AElement::getAscender() const {
  failLevelOperation("AElement::getAscender()  only valid for a CPattern!!");
}

double AElement::getBaselinePosition() const {
  failLevelOperation("AElement::getBaselinePosition()  only valid for a CPattern!!");
}

CFloatRect AElement::getDesignBounds() const { return CFloatRect(); }

TElementPtr AElement::getChild(std::int32_t /*index*/) const { return TElementPtr(); }

std::int32_t AElement::getChildCount() const { return 0; }

std::int32_t AElement::getDescendantCount() const { return 0; }

std::int32_t AElement::getChildIndex(const AElement* /*child*/) const { return -1; }

CElementVector* AElement::getChildren() { return nullptr; }

std::int32_t AElement::getElementCount(bool /*withChildren*/) const { return 1; }

// Has to be overridden before it is used; as there is no return statement, the failing call must
// not come back.
double AElement::getCurrentScale() const { TCSI::assertionFailed(kAssertSource, __LINE__); }

TOperandPtr AElement::getControlInputLink(std::int32_t id) const {
  // Returns a counted copy, which outlives a change of the links. The peek variant hands out an
  // uncounted pointer into the lists and suits a short look only.
  const TOperandPtr* const link = peekControlInputLink(id);
  return link != nullptr ? *link : TOperandPtr();
}

const TOperandPtr* AElement::peekControlInputLink(std::int32_t id) const {
  // Overriding this one lookup also changes `getControlInputLink`, which is built on it.
  // `CCombination` uses that to add the program-wide links.
  return peekLink(controlInputLinks_, id);
}

bool AElement::getCurrentLength(double& /*length*/) const {
  failLevelOperation("AElement::getCurrentLength()  base implementation does nothing");
}

bool AElement::getCurrentWidth(double& /*width*/) const {
  failLevelOperation("AElement::getCurrentWidth()  base implementation does nothing");
}

double AElement::getDescender() const {
  failLevelOperation("AElement::getDescender()  only valid for a CPattern!");
}

void AElement::getDesignRange(double& min, double& max) const {
  min = 0.0;
  max = 0.0;
}

double AElement::getFirstAbsoluteX() const {
  failLevelOperation("AElement::getFirstAbsoluteX()  nur in Pattern!");
}

double AElement::getFirstAbsoluteY() const {
  failLevelOperation("AElement::getFirstAbsoluteX()  nur in Pattern!");
}

bool AElement::getHeight(double& /*height*/) const {
  failLevelOperation("AElement::getHeight()  nur in Segment!");
}

double AElement::getLastAbsoluteX() const {
  failLevelOperation("AElement::getLastAbsoluteX()  nur in Pattern!");
}

double AElement::getLastAbsoluteY() const {
  failLevelOperation("AElement::getLastAbsoluteX()  nur in Pattern!");
}

void AElement::getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const {
  // A root that is no combination keeps no key sets: asking itself again
  // would never end.
  const AElement* root = getRoot();
  if (root == this) return keys.clear();
  root->getCombinationControlInputKeys(keys);
}

void AElement::getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const {
  const AElement* root = getRoot();
  // Ends the recursion in the same way as for the control inputs above.
  if (root == this) return keys.clear();
  root->getCombinationStateOutputKeys(keys);
}

double AElement::getMinX() const { return 0.0; }
double AElement::getMaxStepX() const { return 0.0; }
double AElement::getMaxX() const { return 0.0; }
bool AElement::containsSkip() const { return false; }
double AElement::getSegmentValue() const { return 0.0; }
std::int32_t AElement::getMaxSpeed() const { return -1; }
bool AElement::isExcluded() const { return false; }
TElementPtr AElement::getReferencedElement(std::int32_t /*index*/) const { return TElementPtr(); }
std::int32_t AElement::getReferencedElementCount() const { return 0; }
double AElement::getMinFeedX() const { return 0.0; }
double AElement::getFeedXRange() const { return 0.0; }
double AElement::getMaxFeedX() const { return 0.0; }
double AElement::getMinStepY() const { return 0.0; }
double AElement::getMaxStepChangeY() const { return 0.0; }
double AElement::getMaxStepY() const { return 0.0; }

TRepeatConditionPtr AElement::getMyRepeatCondition() const {
  traceLine(TCSI::eTraceInfo, "AElement::getMyRepeatCondition()  base class does nothing");
  return TRepeatConditionPtr();
}

PARI::TParameterPtr AElement::getProperty(std::int32_t id) const {
  // The set exists only while there is something to keep, so a null pointer stands for "no
  // properties" in all the property methods.
  return properties_ != nullptr ? properties_->getParameter(id) : PARI::TParameterPtr();
}

PARI::TParameterConstPtr AElement::getConstProperty(std::int32_t id) const {
  return properties_ != nullptr ? properties_->getParameterById(id) : PARI::TParameterConstPtr();
}

std::int32_t AElement::getEditorTag() const { return 0; }
TOperandPtr AElement::getRefExtX() const { return TOperandPtr(); }
TOperandPtr AElement::getRefExtY() const { return TOperandPtr(); }
TOperandPtr AElement::getRefOffX() const { return TOperandPtr(); }
TOperandPtr AElement::getRefProperty(std::int32_t /*id*/) const { return TOperandPtr(); }

std::int32_t AElement::getRefPropertyCount() const {
  failLevelOperation("AElement::getRefPropertyCount()  only valid for segments");
}

COperandMap* AElement::getRefPropertyMap() const {
  failLevelOperation("AElement::getRefPropertyMap()  only valid for segments");
}

std::int32_t AElement::getRepeatCountSnapshot(double& /*passes*/) const {
  failLevelOperation("AElement::getRepeatCountSnapshot()  base class does nothing");
}

bool AElement::getScaledExtendY(double& /*length*/, double /*step*/) const {
  failLevelOperation("AElement::getScaledExtendY()  nur in Segment!");
}

bool AElement::getScaledExtendY(double& /*length*/) const {
  failLevelOperation("AElement::getScaledExtendY()  nur in Segment!");
}

TOperandPtr AElement::getScalerX() const {
  failLevelOperation("AElement::getScalerX()  nur auf Pattern/Segment");
}

TOperandPtr AElement::getScalerY() const {
  failLevelOperation("AElement::getScalerY()  nur auf Pattern/Segment");
}

TOperandPtr AElement::getStateOutputLink(std::int32_t id) const {
  const TOperandPtr* const link = peekStateOutputLink(id);
  return link != nullptr ? *link : TOperandPtr();
}

const TOperandPtr* AElement::peekStateOutputLink(std::int32_t id) const {
  return peekLink(stateOutputLinks_, id);
}

TOperandPtr AElement::getTranslatorX() const {
  failLevelOperation("AElement::getTranslatorX()  nur auf Pattern/Segment");
}

bool AElement::getWidth(double& /*width*/) const {
  failLevelOperation("AElement::getWidth()  nur in Segment");
}

void AElement::getXAdjustedAccordingPatternSpaceSymmetry(double& /*x*/) const {}
bool AElement::hasUserSettings() const { return false; }
bool AElement::hasDesignRange() const { return false; }

bool AElement::hasProperty(std::int32_t id) const {
  return properties_ != nullptr && properties_->contains(id);
}

bool AElement::hasRefProperty(std::int32_t id) const {
  // The line is held in a named string so that the pointer passed below stays valid during the
  // call.
  const std::string line = std::string("AElement::hasRefProperty( ") + PARI::CParamInfo::getName(id) +
                           " )  only valid for segments";
  failLevelOperation(line.c_str());
}

void AElement::connectTree() { connectReferences(); }

void AElement::insertChild(const TElementPtr& /*child*/, std::int32_t /*index*/) {
  failLevelOperation("AElement::insertChild()  base class does nothing");
}

void AElement::invertOffsetX() {}
bool AElement::hasActionFlag() const { return false; }
bool AElement::isRepeatPending() const { return false; }
bool AElement::checkRepeatCondition() const { return false; }
bool AElement::isRepeatable() const { return false; }

void AElement::mirrorVertical(float /*x*/, float /*second*/, std::int32_t /*firstPenetration*/,
                              std::int32_t /*fourth*/) {}

bool AElement::needsFillGapY(double& /*step*/, bool /*flag*/) {
  failLevelOperation("AElement::needsFillGapY()  only valid for segments");
}

void AElement::publishRecordingFinished() {}
bool AElement::isConsistent() { return true; }
bool AElement::isAccepted() const { return true; }
void AElement::prepareRun() {}

bool AElement::checkTree(bool force, bool /*withChildren*/, bool /*childrenFirst*/) {
  // An element without children has only itself to check, so the order and depth flags are of no
  // interest here.
  return isValid(force);
}

bool AElement::removeChild(const TElementPtr& /*child*/) {
  failLevelOperation("AElement::removeChild()  base class does nothing");
}

bool AElement::removeRefProperty(std::int32_t /*id*/) {
  failLevelOperation("AElement::removeRefProperty()  base class does nothing");
}

bool AElement::invalidate(bool /*withChildren*/, bool /*childrenFirst*/) {
  // Without its links the element is no longer validated: the next check
  // must install them again.
  validated_ = false;
  return resetLinks();
}

void AElement::resetCounters() {}
void AElement::resetLengthMeasurement() {}
bool AElement::resetRepeatCondition() { return true; }

bool AElement::resolvePositions(const CElementPointer& /*pointer*/, std::int32_t /*flag*/) {
  return true;
}

bool AElement::resolveReferences() { return true; }
void AElement::reverseChildren(bool /*withLevelsBelow*/) {}

bool AElement::resetStates(bool /*withChildren*/, bool /*childrenFirst*/, bool /*keep*/) {
  return resetState(false);
}

void AElement::setCurrentScale(double /*scale*/) { TCSI::assertionFailed(kAssertSource, __LINE__); }

void AElement::setFirstAbsoluteX(float /*x*/) {
  failLevelOperation("AElement::setFirstAbsoluteX()  base class does nothing");
}

void AElement::setLastAbsoluteX(float /*x*/) {
  failLevelOperation("AElement::setLastAbsoluteX()  base class does nothing");
}

void AElement::setCombinationControlInputKeys(const TLinks& links) {
  AElement* root = getRoot();
  // Links are passed up to the root, where `CCombination` keeps them. When the root is this very
  // element and no override took the call, the links are dropped rather than passed round in a
  // circle.
  if (root != this) root->setCombinationControlInputKeys(links);
}

void AElement::setCombinationStateOutputKeys(const TLinks& links) {
  AElement* root = getRoot();
  if (root != this) root->setCombinationStateOutputKeys(links);
}

void AElement::setMaxStepX(float /*value*/) {}
void AElement::setSegmentValue(double /*value*/) {}
void AElement::setOption(std::int32_t /*option*/) {}
void AElement::setEditorTag(std::int32_t /*tag*/) {}

void AElement::setParameterObserver(IParameterNotifier* observer) {
  // A bare pointer that is not owned: the destructor does not delete it, so the observer has to
  // outlive its use by the element.
  parameterObserver_ = observer;
}

void AElement::setRefExtX(const TOperandPtr& /*link*/) {
  failLevelOperation("AElement::setRefExtX()  base class does nothing");
}

void AElement::setRefExtY(const TOperandPtr& /*link*/) {
  failLevelOperation("AElement::setRefExtY()  base class does nothing");
}

void AElement::setRefOffX(const TOperandPtr& /*link*/) {
  failLevelOperation("AElement::setRefOffX()  base class does nothing");
}

bool AElement::setRefProperty(std::int32_t /*id*/, const TOperandPtr& /*link*/) {
  failLevelOperation("AElement::setRefProperty()  base class does nothing");
}

COperandMap* AElement::setRefPropertyMap(const COperandMap& /*map*/) {
  failLevelOperation("AElement::setRefPropertyMap()  base class does nothing");
}

bool AElement::updateAfterLengthMeasurement() { return false; }
bool AElement::updateUserSettingsFlag() { return false; }
void AElement::updateTapering(std::int32_t /*mode*/) {}
bool AElement::updateRepeatRemainder() { return true; }
bool AElement::updateRepeatState() { return true; }
void AElement::updateGeometry() {}
void AElement::updateTaperingAngle(float /*angle*/) {}
void AElement::updateTaperingCenterLine(float /*position*/) {}
void AElement::updateTaperingFactors() {}
void AElement::updateTaperingLength() {}

void AElement::getScaleLimitsX(double& minScale, double& maxScale) const {
  getScaleLimits(true, minScale, maxScale);
}

void AElement::getScaleLimitsY(double& minScale, double& maxScale) const {
  getScaleLimits(false, minScale, maxScale);
}

void AElement::connectReferences() {}
void AElement::resetRepeatRemainder() {}
bool AElement::isReady() const { return true; }

bool AElement::checkChildrenStructure(bool /*withChildren*/, bool /*childrenFirst*/) {
  return true;
}

bool AElement::checkChildrenValidated(bool /*withChildren*/, bool /*childrenFirst*/) {
  return true;
}

void AElement::setParameterLimits(float min, float max, PARI::TParameterPtr parameter) {
  if (parameter.isNull()) return;
  // The limits are copies of the arguments, so rounding them leaves the caller's numbers alone.
  helpers::roundToMultipleF(min, kLimitStep);
  helpers::roundToMultipleF(max, kLimitStep);
  // The parameter gets a new variant for each limit; nothing here deletes them afterwards.
  parameter->setMin(new PARI::CVariant(min));
  parameter->setMax(new PARI::CVariant(max));
}

void AElement::narrowPropertyLimits(float min, float max, std::int32_t id) {
  const PARI::TParameterPtr parameter = getProperty(id);
  if (parameter.isNull()) return;
  const std::optional<double> lower = numberOf(parameter->getMin());
  const std::optional<double> upper = numberOf(parameter->getMax());
  // Limits can only become tighter. With existing limits 0 to 100, asking for -5 to 50 gives 0 to
  // 50. A missing or non-numeric limit does not take part, and the requested one is set.
  if (lower && *lower > min) min = static_cast<float>(*lower);
  if (upper && *upper < max) max = static_cast<float>(*upper);
  parameter->setMin(new PARI::CVariant(min));
  parameter->setMax(new PARI::CVariant(max));
}

void AElement::onControlLinkChanged(std::uint32_t /*parameterId*/) {}

// ---- counting ----

void AElement::addRef() {
  // Catches a pointer being made to an element whose destructor has already begun.
  TCSI::assertThat(refCount_ != kDestroyed, kAssertSource);
  ++refCount_;
}

void AElement::release(AElement* element) {
  TCSI::assertThat(element != nullptr, kAssertSource);
  // A count of zero here would mean one release too many, and the decrement below would then not
  // stop at zero.
  TCSI::assertThat(element->refCount_ != 0, kAssertSource);
  // The element may be gone after this line, so nothing may touch it from here on.
  if (--element->refCount_ == 0) delete element;
}

// ---- the tree ----

AElement* AElement::getRoot() const noexcept {
  const AElement* element = this;
  while (element->parent_ != nullptr) element = element->parent_;
  // An element without a parent is its own root, and callers compare the result with `this` to
  // notice that.
  return const_cast<AElement*>(element);
}

// ---- properties ----

PARI::TParameterPtr AElement::findProperty(std::int32_t id) const {
  // Starts at the element itself, so a setting on a segment hides the same setting on its pattern
  // or combination. The virtual `getProperty` is asked on each level, which lets a level answer in
  // its own way.
  for (const AElement* element = this; element != nullptr; element = element->parent_) {
    PARI::TParameterPtr found = element->getProperty(id);
    if (!found.isNull()) return found;
  }
  return PARI::TParameterPtr();
}

bool AElement::hasPropertyInHierarchy(std::int32_t id) const {
  for (const AElement* element = this; element != nullptr; element = element->parent_) {
    if (element->hasProperty(id)) return true;
  }
  return false;
}

std::int32_t AElement::getPropertyCount() const {
  return properties_ != nullptr ? properties_->size() : 0;
}

void AElement::getPropertyKeys(PARI::CParamIdKeySet& keys) const {
  keys.clear();
  if (properties_ != nullptr) keys.fromParameterSet(*properties_);
}

bool AElement::setProperty(const PARI::TParameterPtr& parameter) {
  if (parameter.isNull()) return false;
  ensureParameterSet();
  properties_->addParameterPtr(parameter);
  return true;
}

void AElement::setProperties(const PARI::IParameterSet& parameters) {
  // An empty set changes nothing, and in particular does not remove the properties already there.
  if (parameters.size() == 0) return;
  ensureParameterSet();
  properties_->assignFrom(parameters);
}

bool AElement::removeProperty(std::int32_t id) {
  // Only the own set: a segment's `hasProperty` also answers for its
  // reference properties, which live elsewhere and stay.
  if (!AElement::hasProperty(id)) return false;
  (void)properties_->takeParameter(id);
  // Dropping the emptied set returns the element to the state of having no properties at all.
  if (properties_->size() == 0) deleteParameterSet();
  return true;
}

void AElement::ensureParameterSet() {
  if (properties_ == nullptr) properties_ = new PARI::CRwParamSet;
}

void AElement::deleteParameterSet() {
  delete properties_;
  properties_ = nullptr;
}

void AElement::clearPropertyLayer(std::int32_t layer, PARI::CReadParamSet* report,
                                  std::int32_t onlyId) {
  if (properties_ == nullptr) return;
  PARI::CReadParamSet scratch;
  // The set and the loop below both need somewhere to record what was cleared, so a local set
  // stands in when the caller wants no report.
  PARI::CReadParamSet& cleared = report != nullptr ? *report : scratch;
  // The set refuses (and traces) a layer that cannot be cleared; the links
  // follow it.
  properties_->clearLayer(layer, cleared, onlyId);
  // The parameters behind the links are cleared for the user and temporary layers only; for other
  // layers the links stay as they are.
  if (layer != PARI::USER && layer != PARI::TEMP) return;
  for (const TLinks* links : {&controlInputLinks_, &stateOutputLinks_}) {
    for (const TLink& link : *links) {
      const PARI::TParameterPtr parameter = link.second->getParameter();
      // An `onlyId` of -1 means every parameter; any other value limits the clearing to that id.
      if (parameter.isNull() || (onlyId != -1 && parameter->getId() != onlyId)) continue;
      if (parameter->clearLayer(layer)) cleared.add(parameter);
    }
  }
}

void AElement::saveTempToUser() {
  // An element without a parameter set is left alone as a whole, links included.
  if (properties_ == nullptr) return;
  PARI::CReadParamSet committed;
  properties_->commitTempToUser(committed);
  for (const TLinks* links : {&controlInputLinks_, &stateOutputLinks_}) {
    for (const TLink& link : *links) {
      const PARI::TParameterPtr parameter = link.second->getParameter();
      // Parameters without a temporary value are skipped, so their user value is not overwritten.
      if (parameter.isNull() || !parameter->hasLayerValue(PARI::TEMP)) continue;
      // The value is cloned because the two layers must not share one variant: clearing the
      // temporary layer later would otherwise affect the user value.
      parameter->setUser(parameter->getValue(PARI::TEMP, true)->clone());
    }
  }
}

// ---- the predicates of the tree ----

bool AElement::hasLengthControlMode() const {
  return !findProperty(PARI::SEW_LENGTH_CONTROL_MODE).isNull();
}

// Only the presence of the setting counts here and in the predicates like it; its value is not
// read, so a setting that holds false still answers true.
bool AElement::hasLmsActive() const { return !findProperty(PARI::SEW_LMS_IS_ACTIVE).isNull(); }

bool AElement::hasManualActive() const {
  return !findProperty(PARI::SEW_MANUAL_IS_ACTIVE).isNull();
}

bool AElement::hasMmCounterActive() const {
  return !findProperty(PARI::SEW_MM_COUNTER_IS_ACTIVE).isNull();
}

bool AElement::hasStitchCounterActive() const {
  return !findProperty(PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull();
}

bool AElement::hasTaperingActive() const {
  return !findProperty(PARI::SEW_TAPERING_IS_ACTIVE).isNull();
}

bool AElement::hasLengthControlAndInitialWidth() const {
  return hasLengthControlMode() && !findProperty(PARI::SEW_PATTERN_INITIAL_WIDTH).isNull();
}

bool AElement::isCombinationMode() const {
  // The link is searched for up the tree, so a mode linked at the root holds for all elements
  // below it.
  const TOperandPtr link = findControlInputLink(PARI::SEW_MODE_IS_COMBINATION);
  if (link.isNull()) return false;
  const PARI::CVariant* value = temporaryValueOf(link->getParameter());
  return value != nullptr && value->getBool();
}

bool AElement::isManualLengthMode() const {
  const TOperandPtr link = findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
  if (link.isNull()) return false;
  const PARI::CVariant* mode = temporaryValueOf(link->getParameter());
  // Needs both the mode number 4 in the link and the manual setting somewhere up the tree; either
  // one alone answers false.
  return mode != nullptr && mode->getLong() == 4 && hasManualActive();
}

bool AElement::isLengthCounterMode() const {
  const PARI::CVariant* mode = temporaryValueOf(findProperty(PARI::SEW_LENGTH_CONTROL_MODE));
  if (mode == nullptr) return false;
  const std::int32_t value = mode->getLong();
  // Each counter is tied to its own mode number: with mode 5 the stitch counter setting does not
  // help, only the LMS setting does.
  return (hasLmsActive() && value == 5) || (hasStitchCounterActive() && value == 2) ||
         (hasMmCounterActive() && value == 6);
}

const PARI::CVariant* AElement::temporaryValueOf(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return nullptr;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  // Values that are neither boolean nor numeric count as missing, so callers may use `getBool` and
  // `getLong` after a null test alone.
  return value != nullptr && (value->isBool() || value->isNumeric()) ? value : nullptr;
}

// ---- validation ----

bool AElement::isValid(bool force) {
  if (force || !validated_) {
    // Old links go first, so the installers start from a bare element instead of filing beside
    // what an earlier validation left. This also holds for the first run.
    resetLinks();
    // A failed validation is kept as false, so the next call tries again even without `force`.
    validated_ = validate();
  }
  return validated_;
}

bool AElement::checkStructureDeep(bool withChildren, bool childrenFirst) {
  if (!withChildren) return checkStructure();
  // The second check is skipped when the first one fails, so the flag also decides whose error is
  // reported.
  if (childrenFirst) return checkChildrenStructure(withChildren, childrenFirst) && checkStructure();
  return checkStructure() && checkChildrenStructure(withChildren, childrenFirst);
}

bool AElement::checkValidatedDeep(bool withChildren, bool childrenFirst) {
  if (!withChildren) return checkValidated();
  bool own = false;
  bool children = false;
  // Unlike the structure check, both sides are run before the results are joined, so that errors
  // of the element and of its children are all reported.
  if (childrenFirst) {
    children = checkChildrenValidated(withChildren, childrenFirst);
    own = checkValidated();
  } else {
    own = checkValidated();
    children = checkChildrenValidated(withChildren, childrenFirst);
  }
  return own && children;
}

bool AElement::checkValidatedAs(const char* className) {
  if (validated_) return true;
  reportError(34, className);
  return false;
}

// ---- reading and reporting ----

void AElement::describeProperties(SERI::ISerContext& context) {
  const std::string reader = std::string(getClassName()) + "::read()";
  CReadingFactory factory(elementFactory_, reader.c_str(), "property set", "ParameterSet");
  // The attribute works on the general type, so the set is passed through a separate pointer that
  // it may replace.
  SERI::IComplexType* slot = properties_;
  SERI::CComplexAttribute attribute("Property", &slot, &factory);
  context.addComplex(attribute);
  // Nothing was read in its place, as happens when writing, so the member is still right.
  if (slot == properties_) return;
  // Read: the attribute has deleted the set it replaced.
  properties_ = dynamic_cast<PARI::CRwParamSet*>(slot);
  // A set of an unexpected type turns null in the cast; the assertion tells that apart from a read
  // that yielded no set at all.
  TCSI::assertThat(slot == nullptr || properties_ != nullptr, kAssertSource);
}

void AElement::reportError(std::int32_t code, const char* info) {
  reportErrorTo(errorManager_, code, info);
}

void AElement::failLevelOperation(const char* line, std::source_location where) {
  // The caller's location is passed on, since one taken here would name this helper for every
  // failure.
  failBaseOperation(line, kAssertSource, where);
}

void AElement::reportError(std::int32_t code, std::int32_t parameterId, const char* info) {
  reportAbout(true, code, parameterId, info);
}

void AElement::reportWarning(std::int32_t code, std::int32_t parameterId, const char* info) {
  reportAbout(false, code, parameterId, info);
}

void AElement::reportAbout(bool isError, std::int32_t code, std::int32_t parameterId,
                           const char* info) {
  if (errorManager_ != nullptr) {
    if (isError) return errorManager_->error(code, parameterId, info);
    return errorManager_->warning(code, parameterId, info);
  }
  // Without a manager the message still reaches the trace. A missing `info` is replaced by an
  // empty text, because a string cannot be built from null.
  traceLine(isError ? TCSI::eTraceError : TCSI::eTraceWarning,
            std::string(isError ? "error " : "warning ") + std::to_string(code) + " (" +
                PARI::CParamInfo::getName(parameterId) + ", " + (info != nullptr ? info : "") +
                ") without an error manager to report it to");
}

// ---- addressing and diagnostics ----

void AElement::getPathText(std::string& text) const {
  text.clear();
  appendPathText(text);
}

void AElement::appendPathText(std::string& text) const {
  for (const AElement* element = this; element != nullptr; element = element->parent_) {
    std::string title;
    element->copyTitle(title);
    // Titles are put in front while walking up, so the root ends up first: a segment C in pattern
    // B of combination A gives "A || B || C". Text already present stays at the end.
    if (!text.empty()) title += kPathSeparator + text;
    text = std::move(title);
  }
}

bool AElement::getElementIndexes(std::int32_t& patternIndex, std::int32_t& segmentIndex,
                                 std::int32_t& actionIndex) const {
  std::vector<std::int32_t> indexes;
  for (const AElement* element = this; element->parent_ != nullptr; element = element->parent_) {
    // A parent marked as destroyed cannot be asked for an index any more. The outputs have not
    // been written at this point, so they keep the caller's values.
    if (element->parent_->refCount_ == kDestroyed) {
      traceLine(TCSI::eTraceError,
                std::string(" invalid RefCount - parent of: \"") + element->getTitle() + '"');
      return false;
    }
    indexes.push_back(element->parent_->getChildIndex(element));
  }
  // There are outputs for three levels below the root only; a deeper tree is refused before
  // anything is written.
  if (indexes.size() > 3) return false;
  // Levels below the element keep -1. A pattern at index 2 gives 2, -1, -1, and the root itself
  // gives -1 three times with a true result.
  patternIndex = -1;
  segmentIndex = -1;
  actionIndex = -1;
  // Collected from the element upwards: the last one is the pattern's.
  std::int32_t* const outputs[] = {&patternIndex, &segmentIndex, &actionIndex};
  // Reads the collected indexes backwards. For action 5 in segment 0 of pattern 2 the list is 5,
  // 0, 2, and the outputs become 2, 0, 5.
  for (std::size_t level = 0; level < indexes.size(); ++level) {
    *outputs[level] = indexes[indexes.size() - 1 - level];
  }
  return true;
}

void AElement::dumpProperties() const {
  dumpLine("\r\n\r\n" + std::string(60, '=') + "\r\n  Properties for " + levelName(getLevel()) +
           "\r\n");
  dumpLine(std::string("  repeatable: ") + (isRepeatable() ? "yes\r\n" : "no\r\n"));
  // The base `getMyRepeatCondition` traces a line of its own, so it is asked only for elements
  // that can repeat.
  if (isRepeatable()) {
    const TRepeatConditionPtr condition = getMyRepeatCondition();
    if (!condition.isNull()) condition->trace();
  }
  dumpLine(std::string("  repeat pending: ") + (isRepeatPending() ? "yes\r\n" : "no\r\n") +
           "\r\n\r\n");
}

void AElement::dumpScopeSets() const {
  PARI::CParamIdKeySet keys;
  // Keys of the children are left out, as the dump is about this element's own sets.
  acquireControlInputKeys(keys, false);
  std::vector<std::int32_t> own;
  keys.toIdList(own);
  dumpLine("\r\n\r\n" + std::string(60, '=') + "\r\n");
  dumpLine(std::string("  Scope sets for ") + levelName(getLevel()) + "\r\n" +
           "\r\n    OWN ControlInputKeys:  " + namesOf(own));
  dumpLine("\r\n\r\n    ControlInput Enter Exit Set:        " +
           namesOf(controlInputEnterExitSet_));
  dumpLine("\r\n                ChangeSet:       " + namesOf(controlInputChangeSet_));
  dumpLine("\r\n\r\n    StateOutput Enter Exit Set:         " +
           namesOf(stateOutputEnterExitSet_));
  dumpLine("\r\n               ChangeSet:        " + namesOf(stateOutputChangeSet_));
}

// ---- ranges ----

bool AElement::getRange(std::int32_t id, bool stateOutput, std::int32_t warning,
                        std::int32_t error, double& min, double& max) const {
  // These wide limits apply wherever the link, its parameter or one of its limits is missing, so
  // the outputs are set on every path.
  min = -10000.0;
  max = 10000.0;
  const TOperandPtr link = stateOutput ? findStateOutputLink(id) : findControlInputLink(id);
  std::string path;
  if (link.isNull()) {
    getPathText(path);
    reportWarning(warning, id, path.c_str());
    // A missing range is only a warning: the caller goes on with -10000 to 10000.
    return true;
  }
  const PARI::TParameterPtr parameter = link->getParameter();
  if (!parameter.isNull()) {
    // Each limit is replaced on its own, so a parameter with only a maximum of 9 gives -10000 to
    // 9.
    min = numberOf(parameter->getMin()).value_or(min);
    max = numberOf(parameter->getMax()).value_or(max);
  }
  // Equal limits are allowed. Only a crossed range, such as 5 to 3, is an error, and the crossed
  // values are still in the outputs then.
  if (max >= min) return true;
  getPathText(path);
  reportError(error, id, path.c_str());
  return false;
}

bool AElement::getMachineRangeX(double& min, double& max) const {
  return getRange(PARI::SEW_MACHINE_RANGE_X, false, 3, 17, min, max);
}

bool AElement::getMachineRangeY(double& min, double& max) const {
  return getRange(PARI::SEW_MACHINE_RANGE_Y, false, 3, 18, min, max);
}

bool AElement::getRestrictedRangeX(double& min, double& max) const {
  return getRange(PARI::SEW_RESTRICTED_RANGE_X, false, 4, 19, min, max);
}

bool AElement::getRangeSewable(double& min, double& max) const {
  return getRange(PARI::SEW_RANGE_SEWABLE, true, 5, 20, min, max);
}

void AElement::getRestriction(std::int32_t id, double& min, double& max) const {
  // Without the setting the scale is held to 0 to 100. Only the element's own setting counts, not
  // one further up the tree.
  min = 0.0;
  max = 100.0;
  const PARI::TParameterPtr restriction = getProperty(id);
  if (restriction.isNull()) return;
  min = numberOf(restriction->getMin()).value_or(min);
  max = numberOf(restriction->getMax()).value_or(max);
}

void AElement::getScaleXRestriction(double& min, double& max) const {
  getRestriction(PARI::SEW_SCALE_X_RESTRICTION, min, max);
}

void AElement::getScaleYRestriction(double& min, double& max) const {
  getRestriction(PARI::SEW_SCALE_Y_RESTRICTION, min, max);
}

void AElement::getScaleMeasureY(double& value) const {
  const PARI::TParameterConstPtr measure = PARI::getLastParameterChanged(PARI::SEW_SCALE_MEASURE_Y);
  // Without a measured value the caller's number stays, so it should be given a sensible start
  // before the call.
  if (!PARI::hasParameterValue(measure, PARI::TEMP, true)) return;
  value = numberOf(measure->getValue(PARI::TEMP, true)).value_or(value);
}

// ---- the scale limits ----

void AElement::getScaleLimits(bool inX, double& minScale, double& maxScale) const {
  // The step limits found up the tree: the smallest step's range, and the
  // largest step's.
  double a = 0.0;
  double b = 0.0;
  double c = -100.0;
  double d = 100.0;
  // Lets a missing link or limit keep the start value: the minimum scale then comes out as 0, and
  // the largest step is taken as -100 to 100.
  const auto limitsOf = [this](std::int32_t id, double& low, double& high) {
    const TOperandPtr link = findControlInputLink(id);
    if (link.isNull() || link->getParameter().isNull()) return;
    const PARI::TParameterPtr parameter = link->getParameter();
    low = numberOf(parameter->getMin()).value_or(low);
    high = numberOf(parameter->getMax()).value_or(high);
  };
  limitsOf(inX ? PARI::SEW_MIN_STEP_X : PARI::SEW_MIN_STEP_Y, a, b);
  limitsOf(inX ? PARI::SEW_MAX_STEP_X : PARI::SEW_MAX_STEP_Y, c, d);

  // Only a segment passes its place among its siblings; the other levels pass -1.
  const std::int32_t index =
      getLevel() == 3 && parent_ != nullptr ? parent_->getChildIndex(this) : -1;
  double e1 = 0.0;
  double e2 = 0.0;
  double e3 = 0.0;
  double e4 = 0.0;
  if (inX) {
    // The base versions of both searches fail, so the scale limits can be asked only of levels
    // that override them.
    findCoordinateExtremaX(e1, e2, e3, e4, -1, index);
  } else {
    findCoordinateExtremaY(e1, e2, e3, e4, -1, index);
  }
  // An extremum near zero would make any scale allowed.
  const auto orElse = [](double value, double replacement) {
    return std::fabs(value) < 0.001 ? replacement : value;
  };
  // The replacements keep an absent side from deciding the result. With a = -0.5 the replaced e1
  // gives only 0.005 for the minimum, and with c = -4.5 the replaced e3 gives 45 for the maximum.
  e1 = orElse(e1, -100.0);
  e2 = orElse(e2, 100.0);
  e3 = orElse(e3, -0.1);
  e4 = orElse(e4, 0.1);
  // Both sides must reach their smallest step, so the larger ratio counts. With a = -0.5, b = 0.5,
  // e1 = -2 and e2 = 1 the ratios are 0.25 and 0.5, and the minimum is 0.5.
  minScale = std::max(std::fabs(a / e1), std::fabs(b / e2));
  // Neither side may pass its largest step, so the smaller ratio counts. With c = -4.5, d = 4.5,
  // e3 = -3 and e4 = 2 the ratios are 1.5 and 2.25, and the maximum is 1.5. Nothing here makes
  // sure that the minimum stays below the maximum.
  maxScale = std::min(std::fabs(c / e3), std::fabs(d / e4));
}

}  // namespace REZ
