// The members of the element tree's test doubles, compiled once here (their
// vtables with them) instead of in every test file that uses them.
#include "stitchprogram/model/rez/element_test_support.h"

namespace reztest {

namespace {

// Builds small element trees for tests and keeps a trace of what happens to them. Containers of
// levels 1 to 3 answer from preset public fields and count the calls they get, while links,
// properties and children are left to the inherited operations. The error recorder and the element
// factory register themselves process-wide on construction and clear that registration on
// destruction, so they must outlive the elements that use them. The notifier turns each call into
// a record that a test looks up afterwards.
const char* titleOf(std::int32_t level) {
  return level == 1 ? "(combination)" : level == 2 ? "(pattern)" : "(segment)";
}

// A null value and a value that is neither numeric nor bool both become NaN. NaN is unequal even
// to itself, so a test has to ask std::isnan for "no value".
double numberOr(const PARI::CVariant* value) {
  return value != nullptr && (value->isNumeric() || value->isBool()) ? value->getDouble()
                                                                     : std::nan("");
}

}  // namespace

CTestContainer::CTestContainer(std::int32_t level, const char* className)
    : AAdvancedElement(0.0F, 0.0F, titleOf(level)), level_(level), className_(className) {}

const char* CTestContainer::getClassName() const { return className_; }

void CTestContainer::describe(SERI::ISerContext& context) {
  std::string title;
  // The title goes out into a local string, through the context and back into the element. A
  // context that reads changes the local string, and without setTitle the stored title would be
  // lost.
  copyTitle(title);
  SERI::CSimpleAttribute<std::string> attribute("Title", &title);
  context.addSimple(attribute);
  setTitle(title);
  describeProperties(context);
  describeChildren(context);
}

std::uint16_t CTestContainer::getObjectId() const {
  // Levels 1 and 2 answer from the field here; a segment's id comes from the base.
  return level_ <= 2 ? objectId_ : AAdvancedElement::getObjectId();
}

void CTestContainer::setObjectId(std::uint16_t id) {
  if (level_ > 2) AAdvancedElement::setObjectId(id);
  objectId_ = id;
}

std::int32_t CTestContainer::getVersion() const {
  return level_ <= 2 ? version_ : AAdvancedElement::getVersion();
}

void CTestContainer::setVersion(std::int32_t version) {
  // A pattern's version stays here alone. For levels 1 and 3 the base is told as well, so its own
  // handling of a version takes part.
  if (level_ != 2) AAdvancedElement::setVersion(version);
  version_ = version;
}

std::int32_t CTestContainer::getLevel() const { return level_; }

bool CTestContainer::isMirroredVertically(bool withParents) const {
  // The parent is asked with its own parents included, so the answer runs up to the root.
  const bool parents = withParents && getParent() != nullptr && getParent()->isMirroredVertically(true);
  // Two mirrorings cancel out: mirrored under a mirrored parent gives true != true, which is
  // false. Without parents the own flag decides alone.
  return mirrored != parents;
}

std::int32_t CTestContainer::getRepeatCount() const { return 0; }

std::int32_t CTestContainer::getRepeatRemainder() const { return 0; }

bool CTestContainer::hasDesignRange() const { return designRange; }

// The copy takes over level, class name, properties and children. Its title is the default one of
// the level, and the version field, counters and preset answers start afresh.
REZ::TElementPtr CTestContainer::makeDeepCopy() const {
  REZ::TElementPtr copy(new CTestContainer(level_, className_));
  if (getProperties() != nullptr) copy->setProperties(*getProperties());
  // The call is virtual, so a real element below a test container copies itself in its own way.
  for (REZ::AElement* child : children_) copy->addChild(child->makeDeepCopy());
  return copy;
}

bool CTestContainer::checkStructure() {
  ++structureChecks;
  // The child counts come before the preset answer: a segment with one action reports 9 and fails
  // even when structureAnswer is true. Level 1 has no such rule.
  if (level_ == 3 && getChildCount() < 2) return report(9);
  if (level_ == 2 && getChildCount() == 0) return report(10);
  return structureAnswer;
}

bool CTestContainer::checkValidated() { return checkValidatedAs(className_); }

bool CTestContainer::validate() {
  ++validations;
  // The chain stops at the first step that fails, and the links installed before it are not taken
  // back here. A bad structure therefore installs nothing. Each run also raises structureChecks by
  // one.
  return checkStructure() && installBalanceLinks() && installElongationLinks() && installBreakAtEndLink() &&
         installPermanentReverseLink() && installPresserFootPressureLink() &&
         installSnapshotSegmentLengthLink() && installMaxSpeedLink() && installTemporaryReverseLink() &&
         installThreadTensionLinks() && installBalanceUpperYLink() && updateLinkScopeSets();
}

bool CTestContainer::resetLinks() {
  ++linkResets;
  bool all = removeBalanceLinks();
  // The remover stands left of && so that it runs even when an earlier one failed. With the
  // operands swapped, the first false would skip the removers after it.
  all = removeElongationLinks() && all;
  all = removeBreakAtEndLink() && all;
  all = removePermanentReverseLink() && all;
  all = removePresserFootPressureLink() && all;
  all = removeSnapshotSegmentLengthLink() && all;
  all = removeMaxSpeedLink() && all;
  all = removeTemporaryReverseLink() && all;
  all = removeThreadTensionLinks() && all;
  all = removeBalanceUpperYLink() && all;
  // The scope sets are cleared last, also after a failure, and the result is true when each step
  // succeeded.
  return clearScopeSetsStep() && all;
}

bool CTestContainer::resetState(bool /*keep*/) {
  ++stateResets;
  return stateAnswer;
}

void CTestContainer::findCoordinateExtremaX(double& a, double& b, double& c, double& d, std::int32_t from,
                                            std::int32_t index) const {
  // The arguments are kept in a mutable member because the method is const; a later call
  // overwrites them.
  extremaAsked = {from, index};
  a = extrema[0];
  b = extrema[1];
  c = extrema[2];
  d = extrema[3];
}

void CTestContainer::findCoordinateExtremaY(double& a, double& b, double& c, double& d, std::int32_t from,
                                            std::int32_t index) const {
  // Both axes share the four preset numbers and the record of the arguments, so extremaAsked does
  // not tell which axis was asked.
  findCoordinateExtremaX(a, b, c, d, from, index);
}

bool CTestContainer::isConsistent() {
  ++consistencyChecks;
  return true;
}

void CTestContainer::updateTapering(std::int32_t mode) { taperings.push_back(mode); }

void CTestContainer::updateTaperingFactors() { ++taperingFactorUpdates; }

void CTestContainer::updateGeometry() { ++geometryUpdates; }

// Answers false in any case, so that a check can report and fail in one return statement. Without
// an error manager the failure is silent but still a failure.
bool CTestContainer::report(std::int32_t code) const {
  if (REZ::AElement::getErrorManager() != nullptr) {
    REZ::AElement::getErrorManager()->error(code, className_);
  }
  return false;
}

CTestCombination::CTestCombination() : CTestContainer(1, "Combination") {}

void CTestCombination::getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const {
  // Emptied first, so that keys the caller already had in the set do not mix with the
  // combination's.
  keys.clear();
  keys.fromIdList(controlInputKeys_);
}

void CTestCombination::getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const {
  keys.clear();
  keys.fromIdList(stateOutputKeys_);
}

// Takes the id, the first half of each link, and keeps order and duplicates.
CTestCombination::TIdList CTestCombination::idsOf(const TLinks& links) {
  TIdList ids;
  for (const TLink& link : links) ids.push_back(link.first);
  return ids;
}

// Replaces the earlier list as a whole; an empty set of links leaves no keys.
void CTestCombination::setCombinationControlInputKeys(const TLinks& links) { controlInputKeys_ = idsOf(links); }

void CTestCombination::setCombinationStateOutputKeys(const TLinks& links) { stateOutputKeys_ = idsOf(links); }

REZ::TElementPtr newCombination() { return REZ::TElementPtr(new CTestCombination); }

REZ::TElementPtr newPattern() { return REZ::TElementPtr(new CTestContainer(2, "Pattern")); }

REZ::TElementPtr newSegment() { return REZ::TElementPtr(new CTestContainer(3, "Segment")); }

REZ::TElementPtr newAction(float x, float y, std::int32_t flag) {
  return REZ::TElementPtr(new REZ::CAction(x, y, flag));
}

// The element must not be null. One that is no test container, such as an action or a real
// segment, makes the reference cast throw std::bad_cast.
CTestContainer& container(const REZ::TElementPtr& element) { return dynamic_cast<CTestContainer&>(*element); }

CErrorRecorder::CErrorRecorder() : manager_(REZ::CErrorManager::createInstance()) {
  // The handler is set before the manager is registered, so the first report from an element
  // already reaches the recorder.
  manager_->setErrorHandler(this);
  REZ::AElement::setErrorManager(manager_);
}

CErrorRecorder::~CErrorRecorder() {
  // Unregistered before it is destroyed, so the element classes never point to a manager that is
  // gone. The registration is set to null, not to an earlier one, so two recorders must not
  // overlap.
  REZ::AElement::setErrorManager(nullptr);
  REZ::CErrorManager::destroyInstance();
}

void CErrorRecorder::error(std::int32_t code, const char* info) { add("error", code, info); }
void CErrorRecorder::error(std::int32_t code, std::int32_t, const char* info) { add("error", code, info); }
void CErrorRecorder::error(std::int32_t code, std::int32_t) { add("error", code, ""); }
void CErrorRecorder::error(std::int32_t code, const PARI::TParameterPtr&) { add("error", code, ""); }
void CErrorRecorder::error(std::int32_t code) { add("error", code, ""); }
void CErrorRecorder::warning(std::int32_t code, const char* info) { add("warning", code, info); }
void CErrorRecorder::warning(std::int32_t code, std::int32_t, const char* info) { add("warning", code, info); }
void CErrorRecorder::warning(std::int32_t code, std::int32_t) { add("warning", code, ""); }
void CErrorRecorder::warning(std::int32_t code, const PARI::TParameterPtr&) { add("warning", code, ""); }
void CErrorRecorder::warning(std::int32_t code) { add("warning", code, ""); }

void CErrorRecorder::add(const char* kind, std::int32_t code, const char* info) {
  // The blank after the code is written even without a text, so a report without one reads "error
  // 34 " with a blank at its end. A null text counts as empty.
  reports.push_back(std::string(kind) + " " + std::to_string(code) + " " + (info != nullptr ? info : ""));
}

bool CRecordingNotifier::setControlLinkTempValue(const PARI::TParameterPtr& parameter, bool a, bool b,
                                                 std::int32_t, std::int32_t, std::int32_t) {
  return record("setControlLinkTempValue", parameter, a, b, -1);
}

bool CRecordingNotifier::setControlLinkRange(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                                             std::int32_t, std::int32_t) {
  return record("setControlLinkRange", parameter, a, b, -1);
}

bool CRecordingNotifier::setControlLinkValue(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                                             std::int32_t, std::int32_t, std::int32_t layer) {
  // The one operation that keeps its layer; the others record -1.
  return record("setControlLinkValue", parameter, a, b, layer);
}

bool CRecordingNotifier::setStateOutput(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                                        std::int32_t, std::int32_t) {
  return record("setStateOutput", parameter, a, b, -1);
}

bool CRecordingNotifier::updateStateOutput(const PARI::TParameterPtr& parameter, bool a, bool b, std::int32_t,
                                           std::int32_t, std::int32_t) {
  if (applyStateOutputsOn != nullptr && !parameter.isNull()) {
    // The link is looked up by the parameter's id from the chosen element. Without a link nothing
    // is applied, but the call is still recorded.
    const REZ::TOperandPtr link = applyStateOutputsOn->findStateOutputLink(parameter->getId());
    if (!link.isNull() && !link->getParameter().isNull()) {
      // A clone is handed over, so that the link's parameter and the one passed in do not share a
      // value object.
      link->getParameter()->setTemp(parameter->getValue(PARI::TEMP, true)->clone());
    }
  }
  return record("updateStateOutput", parameter, a, b, -1);
}

void CRecordingNotifier::notifyParameterChanged(std::int32_t id) {
  SCall call;
  call.operation = "notifyParameterChanged";
  // Nothing but the id is known here: the value and the limits stay NaN, the layer -1.
  call.id = id;
  calls.push_back(call);
}

std::vector<std::string> CRecordingNotifier::summary() const {
  std::vector<std::string> lines;
  for (const SCall& call : calls) lines.push_back(call.operation + " " + std::to_string(call.id));
  return lines;
}

const CRecordingNotifier::SCall* CRecordingNotifier::last(const std::string& operation, std::int32_t id) const {
  // Searched from the back, so the newest match wins. The pointer leads into calls, and a further
  // recorded call may move the vector's storage and leave it dangling.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (it->operation == operation && it->id == id) return &*it;
  }
  return nullptr;
}

bool CRecordingNotifier::record(const char* operation, const PARI::TParameterPtr& parameter, bool a, bool b,
                                std::int32_t layer) {
  SCall call;
  call.operation = operation;
  call.notifyObservers = a;
  call.notifyLink = b;
  call.layer = layer;
  // A null parameter is still recorded, with id -1 and NaN numbers. The numbers are read at the
  // time of the call, so later changes to the parameter do not alter the record.
  if (!parameter.isNull()) {
    call.id = parameter->getId();
    call.value = numberOr(parameter->getValue(PARI::TEMP, true));
    call.minimum = numberOr(parameter->getMin());
    call.maximum = numberOr(parameter->getMax());
  }
  calls.push_back(call);
  return true;
}

STree::STree() {
  combination->addChild(pattern);
  pattern->addChild(segment);
  segment->addChild(action);
}

CTestElementFactory::CTestElementFactory() {
  REZ::AElement::setElementFactory(this);
  REZ::CElementVector::setElementFactory(this);
}

CTestElementFactory::~CTestElementFactory() {
  // Both registrations go back to null, not to an earlier factory, so factories must not overlap
  // either.
  REZ::AElement::setElementFactory(nullptr);
  REZ::CElementVector::setElementFactory(nullptr);
}

SERI::IComplexType* CTestElementFactory::create(const std::string& className) {
  if (className == "Action") return createAction();
  if (className == "Segment") {
    if (realSegments) return createSegment();
    return new CTestContainer(3, "Segment");
  }
  if (className == "Pattern") {
    if (realPatterns) return createPattern();
    return new CTestContainer(2, "Pattern");
  }
  if (className == "Combination") return new CTestCombination;
  if (className == "PatternReference") return createPatternReference();
  if (className == "ParameterSet") return new PARI::CRwParamSet;
  if (className == "OperandMap") {
    auto* map = new REZ::COperandMap;
    // The map gets the operand factory set at this moment; a later setOperandFactory does not
    // reach maps already made.
    map->setFactory(operandFactory_);
    return map;
  }
  // An unknown class name gives null, which the caller has to handle.
  return nullptr;
}

REZ::CAction* CTestElementFactory::createAction() {
  ++actionsMade;
  return new REZ::CAction(0.0F, 0.0F, 0);
}

REZ::CCombination* CTestElementFactory::createCombination() {
  ++combinationsMade;
  return new REZ::CCombination(0.0F, 0.0F);
}

REZ::CPattern* CTestElementFactory::createPattern() {
  ++patternsMade;
  return new REZ::CPattern(0.0F, 0.0F);
}

REZ::CPatternReference* CTestElementFactory::createPatternReference() {
  auto* const reference = new REZ::CPatternReference;
  // The reference is given this factory itself, so it must not use it after the factory's end.
  reference->setElementFactory(this);
  return reference;
}

REZ::CSegment* CTestElementFactory::createSegment() {
  ++segmentsMade;
  return new REZ::CSegment(0.0F, 0.0F);
}

SERI::IComplexTypeFactory* CTestElementFactory::getOperandFactory() const { return operandFactory_; }

}  // namespace reztest
