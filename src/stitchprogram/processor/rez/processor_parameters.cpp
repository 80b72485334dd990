// The processor's parameters: the lookups of control inputs and state
// outputs, the machine tables, the writers of values and ranges, the parameter
// layers, the scope notification and the notifier through which the tree
// writes back.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/internal/processor_values.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/processor_parameter_observer.h"
#include "system/tcsi/assertion.h"

namespace REZ {

using namespace processorvalues;
using segmentvalues::numberOf;
using segmentvalues::temporaryOf;

namespace {

// Whether the two limits are the same value (both missing counts as the
// same).
bool sameLimit(const PARI::CVariant* a, const PARI::CVariant* b) {
  // Two null limits match and one null limit never does; the pointer comparison settles both
  // cases, so isEqual is reached only with two real variants.
  if (a == nullptr || b == nullptr) return a == b;
  return PARI::CVariant::isEqual(a, b);
}

// Gives the layer's name for trace texts. clearTreeLayer traces the name before the layer is
// checked, so unknown numbers do arrive here and get a text of their own instead of a null pointer
// that would be appended to a string.
const char* layerName(std::int32_t layer) {
  switch (layer) {
    case PARI::DEFAULT:
      return "DEFAULT";
    case PARI::USER:
      return "USER";
    case PARI::TEMP:
      return "TEMP";
    default:
      return "!!! UNKNOWN LAYER !!!";
  }
}

}  // namespace

// ---- lookups ----

AElement* CProcessor::getCurrentElement() const {
  // May be null when the walk stands nowhere; the two lookups below test for that and go straight
  // to the machine table.
  return myLinkLookups.elementAt(currentPosition());
}

// Asks the element at the current position first and falls back to the machine table only when
// that gives no link. The same id can therefore lead to different links as the walk moves, so a
// result should not be kept across a move.
TOperandPtr CProcessor::findControlInput(std::int32_t id) const {
  if (const AElement* const element = getCurrentElement(); element != nullptr) {
    TOperandPtr found = myLinkLookups.findControlInputLink(*element, id);
    if (!found.isNull()) return found;
  }
  return findMachineControlInput(id);
}

// Same order as findControlInput. buildMachineTables relies on it to see whether a state output
// already has a source before it adds one.
TOperandPtr CProcessor::findStateOutput(std::int32_t id) const {
  if (const AElement* const element = getCurrentElement(); element != nullptr) {
    TOperandPtr found = myLinkLookups.findStateOutputLink(*element, id);
    if (!found.isNull()) return found;
  }
  return findMachineStateOutput(id);
}

// Looks in the machine table alone. An unknown id yields a null operand and adds no entry to the
// table.
TOperandPtr CProcessor::findMachineControlInput(std::int32_t id) const {
  const TOperandPtr* const found = myMachineControlInputs.find(id);
  return found != nullptr ? *found : TOperandPtr();
}

TOperandPtr CProcessor::findMachineStateOutput(std::int32_t id) const {
  const TOperandPtr* const found = myMachineStateOutputs.find(id);
  return found != nullptr ? *found : TOperandPtr();
}

// Resolves an address with a cursor of its own, so the processor's position stays where it is. A
// level given as -1 is left open: (2, -1, -1) is how clearParameterLayer asks for a whole pattern.
// The result is null without a combination, and callers must test it.
AElement* CProcessor::elementAt(std::int32_t pattern, std::int32_t segment,
                                std::int32_t action) const {
  if (myCombination.isNull()) return nullptr;
  CElementPointer at(myCombination.get(), false);
  return at.setPosition(pattern, segment, action);
}

PARI::TParameterConstPtr CProcessor::getControlInput(std::int32_t id, bool saved) {
  const TOperandPtr operand = findControlInput(id);
  if (operand.isNull()) return PARI::TParameterConstPtr();
  const PARI::TParameterPtr current = operand->getParameter();
  // Only the current parameter is held to the requested id. A caller that asks for the saved one
  // must not rely on getId() returning the id it asked for.
  TCSI::assertThat(current.isNull() || current->getId() == id, kAssertSource);
  // The saved parameter is the copy the link keeps beside its current one,
  // under the id of what it was copied from: the thread tension's may be a
  // copy of the tension's backup.
  return PARI::TParameterConstPtr(saved ? operand->getInitialParameter() : current);
}

// Reads by address from the links of that one element. There is no fallback to the machine table,
// so an id that the lookup by position finds there can come back null here.
PARI::TParameterConstPtr CProcessor::getControlInput(std::int32_t id, std::int32_t pattern,
                                                     std::int32_t segment, std::int32_t action,
                                                     bool saved) {
  const AElement* const element = elementAt(pattern, segment, action);
  if (element == nullptr) return PARI::TParameterConstPtr();
  const TOperandPtr operand = ownLink(element->getControlInputLinks(), id);
  if (operand.isNull()) return PARI::TParameterConstPtr();
  return PARI::TParameterConstPtr(saved ? operand->getInitialParameter()
                                        : operand->getParameter());
}

// Bypasses the tree: even when the current element has a link for this id, the answer is the
// machine's own parameter.
PARI::TParameterConstPtr CProcessor::getMachineControlInput(std::int32_t id) {
  return PARI::TParameterConstPtr(parameterOf(findMachineControlInput(id)));
}

PARI::TParameterConstPtr CProcessor::getMachineStateOutput(std::int32_t id) {
  return PARI::TParameterConstPtr(parameterOf(findMachineStateOutput(id)));
}

// Hands out the writable parameter itself, where getControlInput gives a const pointer. The
// assertion catches a link that was filed under an id other than its parameter's.
PARI::TParameterPtr CProcessor::getStateOutput(std::int32_t id) {
  const PARI::TParameterPtr parameter = parameterOf(findStateOutput(id));
  TCSI::assertThat(parameter.isNull() || parameter->getId() == id, kAssertSource);
  return parameter;
}

PARI::TParameterPtr CProcessor::getStateOutput(std::int32_t id, std::int32_t pattern,
                                               std::int32_t segment, std::int32_t action) {
  const AElement* const element = elementAt(pattern, segment, action);
  if (element == nullptr) return PARI::TParameterPtr();
  return parameterOf(ownLink(element->getStateOutputLinks(), id));
}

// Both bounds are set before anything is looked up, so the early return leaves the caller with an
// unlimited range. A range parameter whose value is null counts as no range even if it carries
// limits, and a single missing limit is replaced on its own side only.
void CProcessor::getMachineRangeX(double& min, double& max) const {
  min = kNoRangeMin;
  max = kNoRangeMax;
  const PARI::TParameterPtr range = parameterOf(findControlInput(PARI::SEW_MACHINE_RANGE_X));
  if (range.isNull() || range->isValueNull(PARI::TEMP, true)) return;
  min = numberOf(range->getMin()).value_or(kNoRangeMin);
  max = numberOf(range->getMax()).value_or(kNoRangeMax);
}

// A missing link or a missing value reads as 0.0 and so as "not in combination mode".
bool CProcessor::isCombinationMode() const {
  return temporaryOf(findControlInput(PARI::SEW_MODE_IS_COMBINATION)).value_or(0.0) != 0.0;
}

// Reads the published parameter, not myNotifyObservers; enterSnapshotMode and leaveSnapshotMode
// set the two together. A missing parameter reads as false.
bool CProcessor::isInSnapshotMode() const {
  return temporaryOf(findStateOutput(PARI::SEW_SNAPSHOT_MODE)).value_or(0.0) != 0.0;
}

// ---- machine tables ----

void CProcessor::buildMachineTables() {
  // The factory has to be set before the tables can be built. The two tables are filled first and
  // the two fallback outputs come afterwards, because the tests for them look into the table just
  // filled.
  TCSI::assertThat(myMachineDefaultFactory != nullptr, kAssertSource);
  // Empties the table and then stores one new link for each key. Links from an earlier build leave
  // the table here, so observers on them must be dropped beforehand.
  const auto fill = [](TOperandMap& table, const PARI::CParamIdKeySet& keys, auto make) {
    table.clear();
    PARI::CParamIdKeySet::Iterator walk = keys.begin();
    while (keys.findNext(walk)) {
      const std::int32_t id = keys.dereference(walk);
      table[id] = make(id);
    }
  };
  PARI::CParamIdKeySet keys;
  myMachineDefaultFactory->getControlInputKeys(keys);
  fill(myMachineControlInputs, keys,
       [this](std::int32_t id) { return myMachineDefaultFactory->getControlInput(id); });
  myMachineDefaultFactory->getStateOutputKeys(keys);
  fill(myMachineStateOutputs, keys,
       [this](std::int32_t id) { return myMachineDefaultFactory->getStateOutput(id); });
  // Added only if neither the current element nor the machine supplies this output.
  // publishSewableRange needs a parameter here to write its limits into; without one it has
  // nothing to publish.
  if (findStateOutput(PARI::SEW_RANGE_SEWABLE).isNull()) {
    // The range starts unlimited around the value 0. The variants are floats because
    // publishSewableRange writes floats into the same parameter.
    const auto low = static_cast<float>(kNoRangeMin);
    const auto high = static_cast<float>(kNoRangeMax);
    myMachineStateOutputs[PARI::SEW_RANGE_SEWABLE] =
        TOperandPtr(new CMachineControlLink(PARI::TParameterPtr(
            new PARI::CParameter(PARI::SEW_RANGE_SEWABLE, new PARI::CVariant(0.0F),
                                 new PARI::CVariant(low), new PARI::CVariant(high)))));
  }
  // Without this entry enterSnapshotMode would find no parameter to set, and isInSnapshotMode
  // would go on answering false during a snapshot.
  if (findStateOutput(PARI::SEW_SNAPSHOT_MODE).isNull()) {
    myMachineStateOutputs[PARI::SEW_SNAPSHOT_MODE] = TOperandPtr(new CMachineControlLink(
        PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false),
                                                 new PARI::CVariant(false),
                                                 new PARI::CVariant(true)))));
  }
}

// Replaces what the caller's set held. An id is listed even if its link is null, so a listed key
// does not promise a parameter.
void CProcessor::acquireMachineControlInputKeys(PARI::CParamIdKeySet& keys) {
  keys.clear();
  for (const auto& [id, link] : myMachineControlInputs) keys.insert(id);
}

void CProcessor::acquireMachineStateOutputKeys(PARI::CParamIdKeySet& keys) {
  keys.clear();
  for (const auto& [id, link] : myMachineStateOutputs) keys.insert(id);
}

// The set is emptied before the first test, so a failed call leaves no old keys behind. An
// initialized processor without a combination returns true with an empty set; the ids of the
// machine table are not added here.
bool CProcessor::acquireControlInputKeys(PARI::CParamIdKeySet& keys) {
  keys.clear();
  if (!myIsInitialized) {
    reportError(kErrorNotInitialized, "CProcessor::acquireControlInputKeys()");
    return false;
  }
  if (!myCombination.isNull()) myCombination->acquireControlInputKeys(keys, true);
  return true;
}

// Same contract as acquireControlInputKeys, for the state outputs of the tree.
bool CProcessor::acquireStateOutputKeys(PARI::CParamIdKeySet& keys) {
  keys.clear();
  if (!myIsInitialized) {
    reportError(kErrorNotInitialized, "CProcessor::acquireStateOutputKeys()");
    return false;
  }
  if (!myCombination.isNull()) myCombination->acquireStateOutputKeys(keys, true);
  return true;
}

// Registers this processor on links of the machine table, not on those of the elements. Ids the
// machine does not have are skipped silently. dropLinkObservers is the counterpart.
void CProcessor::observeLinks(std::initializer_list<std::int32_t> ids) {
  for (const std::int32_t id : ids) {
    const TOperandPtr link = findMachineControlInput(id);
    if (!link.isNull()) link->addControlLinkObserver(this);
  }
}

// Takes every observer off the links in both tables, not just this processor. It must run before
// buildMachineTables refills them, since links that have left a table can no longer be reached
// from here.
void CProcessor::dropLinkObservers() {
  for (const auto& [id, link] : myMachineControlInputs) {
    if (!link.isNull()) link->removeAllControlLinkObservers();
  }
  for (const auto& [id, link] : myMachineStateOutputs) {
    if (!link.isNull()) link->removeAllControlLinkObservers();
  }
}

// The two ranges are not passed on under their own ids from here: a change in either one is turned
// into a new sewable range, which depends on both. Any other id goes to the observers of control
// inputs as a changed value.
void CProcessor::onControlLinkChanged(std::uint32_t parameterId) {
  const auto id = static_cast<std::int32_t>(parameterId);
  if (id == PARI::SEW_RESTRICTED_RANGE_X || id == PARI::SEW_MACHINE_RANGE_X) {
    publishSewableRange();
    return;
  }
  tellValue(myControlInputObservers, id);
}


// ---- values and ranges ----

bool CProcessor::setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink, bool force, std::int32_t layer) {
  if (parameter.isNull()) return false;
  const TOperandPtr link = findControlInput(parameter->getId());
  if (link.isNull()) return false;
  // This id is a command, not a value: the link must exist, but nothing is written to it, and the
  // sent value, the layer and the flags play no part. Sending it twice turns the patterns back to
  // where they were.
  if (parameter->getId() == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) {
    toggleHorizontalMirror();
    return true;
  }
  switch (writeLinkValue(link, parameter, force, layer)) {
    case eRefused:
      return false;
    // An equal value counts as success, but neither the link nor the observers are told.
    case eUnchanged:
      return true;
    case eWritten:
      break;
  }
  // The link's own observers hear of the change before the processor's do.
  if (notifyLink) link->notify();
  if (notifyObservers) tellValue(myControlInputObservers, parameter->getId());
  return true;
}

// The common write behind both setControlLinkValue overloads. It notifies nobody; the caller
// decides that from the result, which separates a refused request from one that had nothing to
// change.
CProcessor::EWrite CProcessor::writeLinkValue(const TOperandPtr& link,
                                              const PARI::TParameterPtr& parameter, bool force,
                                              std::int32_t layer) {
  const PARI::TParameterPtr own = parameterOf(link);
  // A null link ends here too, because parameterOf then gives a null parameter. The overload by
  // address counts on this and passes its link unchecked.
  if (own.isNull() || own->getType() != parameter->getType()) return eRefused;
  const PARI::CVariant* const current = own->getValue(PARI::TEMP, true);
  const PARI::CVariant* const wanted = parameter->getValue(PARI::TEMP, true);
  if (!isSet(current) || !isSet(wanted)) {
    // A request from outside: refused, never an end of the system.
    traceLine(2, std::string("CProcessor::setControlLinkValue( ") + parameter->getName() +
                     (!isSet(current) ? " ) auf dem alten Parameter ist der pVariant == 0"
                                         : " ) auf dem neuen Parameter ist der pVariant == 0"));
    return eRefused;
  }
  // The default is written without a comparison and reported as written even if it was equal:
  // current is the value seen from the TEMP layer and says nothing reliable about the default
  // below it.
  if (layer == PARI::DEFAULT) {
    own->setDefault(wanted->clone());
  } else if (force || !PARI::CVariant::isEqual(current, wanted)) {
    // Any layer other than DEFAULT, USER included, is written to TEMP. With 2.0 in place and 2.0
    // wanted, the result is eUnchanged unless force is set, which writes and reports it all the
    // same. The clone keeps the two parameters from sharing one variant.
    own->setTemp(wanted->clone());
  } else {
    return eUnchanged;
  }
  return eWritten;
}

// Mirrors the combination by mirroring its patterns: each one's mirror flag is flipped and its two
// sideways offsets change sign, so that the arrangement is reflected as a whole. Without a
// combination the loop runs zero times, but the observers are still told.
void CProcessor::toggleHorizontalMirror() {
  const std::int32_t patterns = myCombination.isNull() ? 0 : myCombination->getChildCount();
  for (std::int32_t index = 0; index < patterns; ++index) {
    const TElementPtr pattern = myCombination->getChild(index);
    if (pattern.isNull()) continue;
    // The connecting stitches follow the patterns they join.
    const auto type = temporaryOf(pattern->getConstProperty(PARI::SEW_PATTERN_TYPE));
    if (type && static_cast<std::int32_t>(*type) == Csew_pattern_type::CONNECTING_STITCH) continue;
    // Changes one parameter among the pattern's own links and notifies that link. A pattern that
    // lacks the parameter, or has no value in it, is left as it is. The new value comes from the
    // old one, so each id may be handled only once per toggle.
    const auto change = [&](std::int32_t id, auto newValue) {
      const TOperandPtr link = ownLink(pattern->getControlInputLinks(), id);
      const PARI::TParameterPtr parameter = parameterOf(link);
      if (parameter.isNull()) return;
      const auto old = temporaryOf(PARI::TParameterConstPtr(parameter));
      if (!old.has_value()) return;
      newValue(*parameter, *old);
      link->notify();
    };
    // An old value of 0.0 becomes true and anything else becomes false.
    change(PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
           [](PARI::CParameter& parameter, double old) { parameter.setTempBool(old == 0.0); });
    // An offset of 3.5 becomes -3.5, and a second toggle restores it.
    const auto negate = [](PARI::CParameter& parameter, double old) {
      parameter.setTempFloat(static_cast<float>(-old));
    };
    change(PARI::SEW_CHANGE_PATTERN_OFFSET_X, negate);
    change(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, negate);
  }
  // One message stands for all patterns, whatever their number. The changed offsets are announced
  // through their links only.
  tellValue(myControlInputObservers, PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
}

// Writes to the links of the addressed element, with no fallback to the machine table. The two
// notify flags are ignored: a written value notifies the link, and the processor's observers are
// not told from here.
bool CProcessor::setControlLinkValue(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                                     std::int32_t segment, std::int32_t action,
                                     bool /*notifyObservers*/, bool /*notifyLink*/, bool force,
                                     std::int32_t layer) {
  if (parameter.isNull()) return false;
  const AElement* const element = elementAt(pattern, segment, action);
  if (element == nullptr) return false;
  const TOperandPtr link = ownLink(element->getControlInputLinks(), parameter->getId());
  // The link may still be null at this point. writeLinkValue refuses it, so notify() below is
  // reached with a real link only.
  const EWrite written = writeLinkValue(link, parameter, force, layer);
  if (written == eWritten) link->notify();
  return written != eRefused;
}

bool CProcessor::setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink, bool force) {
  if (parameter.isNull()) return false;
  const TOperandPtr link = findControlInput(parameter->getId());
  const PARI::TParameterPtr own = parameterOf(link);
  if (own.isNull() || own->getType() != parameter->getType()) return false;
  // All four limits must be present. Half a range is refused as a whole, unlike in setStateOutput,
  // which takes over whichever limit it gets.
  if (!isSet(own->getMin()) || !isSet(own->getMax()) || !isSet(parameter->getMin()) ||
      !isSet(parameter->getMax())) {
    // A request from outside: refused, never an end of the system.
    traceLine(2, std::string("CProcessor::setControlLinkRange( ") + parameter->getName() +
                     " ) a limit is missing");
    return false;
  }
  // Equal limits are a success without a message. Because of this, handing a link its own
  // parameter does nothing unless force is set.
  if (!force && sameLimit(own->getMin(), parameter->getMin()) &&
      sameLimit(own->getMax(), parameter->getMax())) {
    return true;
  }
  // Set as overrides, so the parameter's own limits stay underneath and resetLinks can bring them
  // back.
  own->setMinOverride(parameter->getMin()->clone());
  own->setMaxOverride(parameter->getMax()->clone());
  if (notifyLink) link->notify();
  if (notifyObservers) tellRange(myControlInputObservers, parameter->getId());
  return true;
}

// The address plays no part: the range goes to the link that the lookup by position finds.
bool CProcessor::setControlLinkRange(const PARI::TParameterPtr& parameter,
                                     std::int32_t /*pattern*/, std::int32_t /*segment*/,
                                     std::int32_t /*action*/, bool notifyObservers,
                                     bool notifyLink, bool force) {
  return setControlLinkRange(parameter, notifyObservers, notifyLink, force);
}

// Carries over the limits, not the value; setStateOutputValue is the one for values. It does not
// compare old and new limits, so each accepted call sends the messages its flags ask for.
bool CProcessor::setStateOutput(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                bool notifyLink) {
  if (parameter.isNull()) return false;
  const TOperandPtr link = findStateOutput(parameter->getId());
  const PARI::TParameterPtr own = parameterOf(link);
  if (own.isNull() || own->getType() != parameter->getType()) return false;
  // The parameter passed in may be the link's own, as it is from publishSewableRange. The clone is
  // made before the old limit is replaced, so that case works as well.
  if (const PARI::CVariant* const min = parameter->getMin(); isSet(min)) {
    own->setMinOverride(min->clone());
  }
  if (const PARI::CVariant* const max = parameter->getMax(); isSet(max)) {
    own->setMaxOverride(max->clone());
  }
  // Written back so that the parameter's rules for a value outside the new
  // limits apply.
  if (const PARI::CVariant* const value = own->getValue(PARI::TEMP, false); isSet(value)) {
    own->setTemp(value->clone());
  }
  if (notifyLink) link->notify();
  if (notifyObservers) tellRange(myStateOutputObservers, parameter->getId());
  return true;
}

// Changes the value and leaves the limits alone. An equal value returns true without a message,
// and there is no force flag to override that. A caller must therefore not write the new value
// into the link's parameter beforehand, or nobody hears of it.
bool CProcessor::setStateOutputValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink) {
  if (parameter.isNull()) return false;
  const TOperandPtr link = findStateOutput(parameter->getId());
  const PARI::TParameterPtr own = parameterOf(link);
  if (own.isNull() || own->getType() != parameter->getType()) return false;
  const PARI::CVariant* const current = own->getValue(PARI::TEMP, true);
  const PARI::CVariant* const wanted = parameter->getValue(PARI::TEMP, true);
  if (!isSet(current) || !isSet(wanted)) {
    traceLine(2, std::string("CProcessor::setStateOutputValue( ") + parameter->getName() +
                     " ) a value is missing");
    return false;
  }
  if (PARI::CVariant::isEqual(current, wanted)) return true;
  own->setTemp(wanted->clone());
  if (notifyLink) link->notify();
  if (notifyObservers) tellValue(myStateOutputObservers, parameter->getId());
  return true;
}

// ---- parameter layers ----

void CProcessor::clearElementLayer(AElement& element, std::int32_t layer, std::int32_t onlyId,
                                   bool traced) {
  // The element reports which parameters it cleared, and just those are announced, so observers
  // hear nothing about ids that had no part in it. With -1 as onlyId the callers here clear
  // without naming a single parameter.
  PARI::CReadParamSet cleared;
  element.clearPropertyLayer(layer, &cleared, onlyId);
  PARI::CParamIdKeySet ids;
  ids.fromParameterSet(cleared);
  PARI::CParamIdKeySet::Iterator walk = ids.begin();
  while (ids.findNext(walk)) {
    const std::int32_t id = ids.dereference(walk);
    // An id is looked for among the inputs first. If the element had it as input and output, only
    // the input would be announced.
    if (const TOperandPtr input = ownLink(element.getControlInputLinks(), id); !input.isNull()) {
      input->notify();
      tellValue(myControlInputObservers, id);
    } else if (const TOperandPtr output = ownLink(element.getStateOutputLinks(), id);
               !output.isNull()) {
      output->notify();
      tellValue(myStateOutputObservers, id);
    }
    if (traced && isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
      traceLine(TCSI::eTraceInfo, std::string("    ") + PARI::CParameter(id).getName());
    }
  }
}

bool CProcessor::clearParameterLayer(std::int32_t pattern, std::int32_t segment,
                                     std::int32_t layer, std::int32_t scope) {
  // Pattern -1 means the whole tree, and scope is used in this branch alone. Before processing
  // there is nothing to clear, which is no error: just the user settings are brought up to date.
  if (pattern == -1) {
    if (myIsProcessed && !clearTreeLayer(layer, scope)) return false;
    return updateUserSettings();
  }
  // Unlike the request for the whole tree, one for a single pattern fails when nothing has been
  // processed. The code below also relies on this test when it uses myCombination without a null
  // check.
  if (!myIsProcessed) {
    reportError(kErrorNotProcessed, "CProcessor::clearParameterLayer()");
    return false;
  }
  if (!isClearable(layer)) return false;
  // These two are found through the lookup by position, so they may lie in the machine table,
  // which clearing the elements below does not reach.
  for (const std::int32_t id : {PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PRESSER_FOOT_PRESSURE}) {
    const TOperandPtr link = findControlInput(id);
    const PARI::TParameterPtr parameter = parameterOf(link);
    if (parameter.isNull()) continue;
    parameter->clearLayer(layer);
    link->notify();
    tellValue(myControlInputObservers, id);
  }
  // In combination mode the combination's own layer goes as well, but not those of its other
  // patterns.
  if (isCombinationMode()) clearElementLayer(*myCombination, layer, -1, false);
  if (AElement* const owner = elementAt(pattern, -1, -1); owner != nullptr) {
    clearElementLayer(*owner, layer, -1, false);
    // Pattern 2 with segment -1 clears pattern 2 and all its direct children; pattern 2 with
    // segment 3 clears pattern 2 and that one segment. An address that does not exist is passed
    // over, and the call still goes on to the refresh.
    if (segment < 0) {
      const std::int32_t segments = owner->getChildCount();
      for (std::int32_t index = 0; index < segments; ++index) {
        if (const TElementPtr child = owner->getChild(index); !child.isNull()) {
          clearElementLayer(*child, layer, -1, false);
        }
      }
    } else if (AElement* const child = elementAt(pattern, segment, -1); child != nullptr) {
      clearElementLayer(*child, layer, -1, false);
    }
  }
  refreshAfterClearing();
  return updateUserSettings();
}

// Lets USER and TEMP pass. DEFAULT and unknown numbers are refused with an error trace, before any
// element has been touched.
bool CProcessor::isClearable(std::int32_t layer) {
  // The factory values stay; a layer the parameters do not know is a
  // request from outside that cannot be met.
  if (layer == PARI::USER || layer == PARI::TEMP) return true;
  traceLine(TCSI::eTraceError, std::string("CProcessor::clearParameterLayer()  the layer ") +
                                   layerName(layer) + " cannot be cleared");
  return false;
}

bool CProcessor::clearTreeLayer(std::int32_t layer, std::int32_t scope) {
  traceLine(TCSI::eTraceInfo, "=====================================================");
  traceLine(TCSI::eTraceInfo, std::string("clearParameterLayer( ") + layerName(layer) + " )");
  if (!isClearable(layer)) return false;
  // Here scope serves as the onlyId of clearElementLayer, so a caller can clear one parameter
  // throughout the tree.
  forEachElement(myCombination.get(), [&](AElement& element) {
    // Asked first so that the title is not put together for each element when nobody reads the
    // trace.
    if (isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
      std::string title;
      element.copyTitle(title);
      traceLine(TCSI::eTraceInfo, title);
    }
    clearElementLayer(element, layer, scope, true);
  });
  refreshAfterClearing();
  return true;
}

// Uses myCombination without a test, so it must be set. clearParameterLayer gets here only after
// it has seen myIsProcessed.
void CProcessor::refreshAfterClearing() {
  myCombination->checkValidatedDeep(true, false);
  const TOperandPtr restricted = findControlInput(PARI::SEW_RESTRICTED_RANGE_X);
  if (const PARI::TParameterPtr range = parameterOf(restricted); !range.isNull()) {
    TCSI::assertThat(range->getId() == PARI::SEW_RESTRICTED_RANGE_X, kAssertSource);
    setControlLinkRange(range, true, true, false);
  }
}

// Without a combination there is nothing to update and that counts as success, so clearing
// everything before a program is loaded does not fail.
bool CProcessor::updateUserSettings() {
  return myCombination.isNull() || myCombination->updateUserSettingsFlag();
}

bool CProcessor::saveParameterLayerTempToUser() {
  if (myCombination.isNull()) {
    traceLine(TCSI::eTraceWarning,
              "REZ::CProcessor::saveParameterLayerTempToUser()   myCombination.isNull()");
    return false;
  }
  // All elements are saved first, because the flag below is read from the combination and has to
  // reflect the saved state.
  forEachElement(myCombination.get(), [](AElement& element) { element.saveTempToUser(); });
  const PARI::TParameterPtr flag =
      parameterOf(findStateOutput(PARI::SEW_PATTERN_HAS_USER_SETTINGS));
  if (!flag.isNull()) {
    // The new flag goes into a copy. Written straight into the link's parameter it would already
    // equal the wanted value, and setStateOutputValue would return without telling anyone.
    const PARI::TParameterPtr copy(new PARI::CParameter(*flag));
    copy->setTempBool(myCombination->hasUserSettings());
    setStateOutputValue(copy, true, true);
  }
  return true;
}

// Takes the links of one table back to their defaults: both upper layers and both limit overrides
// are removed. Observers are told for each id, even where the link has no parameter; the links
// themselves are not notified.
void CProcessor::resetLinks(const TOperandMap& table, const TObservers& observers) {
  for (const auto& [id, link] : table) {
    if (const PARI::TParameterPtr parameter = parameterOf(link); !parameter.isNull()) {
      parameter->clearLayer(PARI::TEMP);
      parameter->clearLayer(PARI::USER);
      parameter->clearMinOverride();
      parameter->clearMaxOverride();
    }
    tellValue(observers, id);
  }
}

// Resets the machine's inputs only. Parameters held by elements of the tree keep their layers;
// clearParameterLayer is the way to clear those.
void CProcessor::resetControlInputs() {
  resetLinks(myMachineControlInputs, myControlInputObservers);
}

void CProcessor::resetStateOutputs() { resetLinks(myMachineStateOutputs, myStateOutputObservers); }

// ---- where the walk stands ----

void CProcessor::publishElementIndexes(const CElementPointer& at) {
  const AElement* const element = at.getElement();
  // Gives the highest valid index: 5 children give 4, and both an empty and a missing container
  // give -1.
  const auto lastChild = [](const AElement* container) {
    return container != nullptr ? container->getChildCount() - 1 : -1;
  };
  const bool somewhere = element != nullptr;
  // values, maxima and ids run in parallel, from combination to action, and must keep the same
  // order. The combination's maximum is 0 because there is just one; without an element all four
  // maxima are -1.
  const std::int32_t values[] = {at.getCombinationNumber(), at.getPatternNumber(),
                                 at.getSegmentNumber(), at.getActionNumber()};
  const std::int32_t maxima[] = {somewhere ? 0 : -1,
                                 somewhere ? lastChild(at.getRootElement()) : -1,
                                 somewhere ? lastChild(at.getPatternElement()) : -1,
                                 somewhere ? lastChild(at.getSegmentElement()) : -1};
  const std::int32_t ids[] = {PARI::SEW_ELEMENT_COMBINATION_INDEX, PARI::SEW_ELEMENT_PATTERN_INDEX,
                              PARI::SEW_ELEMENT_SEGMENT_INDEX, PARI::SEW_ELEMENT_ACTION_INDEX};
  for (std::size_t index = 0; index < std::size(ids); ++index) {
    const TOperandPtr link = findStateOutput(ids[index]);
    const PARI::TParameterPtr parameter = parameterOf(link);
    if (parameter.isNull()) continue;
    const auto maximum = numberOf(parameter->getMax());
    const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, false);
    // Skipped only if maximum and value both match. A step to a pattern with more segments can
    // leave the segment index at 0 and still has to be published for its new maximum.
    if (maximum.has_value() && *maximum == maxima[index] && isSet(value) &&
        numberOf(value) == values[index]) {
      continue;
    }
    // The maximum goes first so that the new value is not measured against the old one: after a
    // pattern with 3 segments the limit is 2, and index 5 in the next pattern would lie outside
    // it.
    parameter->setMax(new PARI::CVariant(maxima[index]));
    parameter->setTempLong(values[index]);
    link->notify();
    tellValue(myStateOutputObservers, ids[index]);
  }
}

bool CProcessor::notifyScopeChange(const CElementPointer& from, const CElementPointer& to) {
  // During a snapshot the walk moves silently: no scope messages, and the element indexes are not
  // published either. This counts as success.
  if (!myNotifyObservers) return true;
  AElement* const before = from.getElement();
  AElement* const after = to.getElement();
  if (before == after) return true;
  // What both positions share stays in scope, so the paths are collected only with regard to the
  // common parent, one for the side being left and one for the side being entered.
  const AElement* const common = from.getCommonParent(to);
  std::vector<AElement*> left;
  std::vector<AElement*> entered;
  from.collectPath(left, common);
  to.collectPath(entered, common);
  bool complete = true;
  if (mySimpleScopeChange) {
    notifySimpleScopeChange(left, entered);
  } else {
    complete = notifyFullScopeChange(before, after, left, entered);
  }
  // The indexes follow after the scope messages, and also when the comparison was incomplete.
  publishElementIndexes(to);
  return complete;
}

void CProcessor::notifySimpleScopeChange(const std::vector<AElement*>& left,
                                         const std::vector<AElement*>& entered) {
  using Observer = IUniversalSewingProcessorParameterObserver;
  const auto each = [](const AElement::TIdList& ids, const TObservers& observers,
                       TObserverCall call) {
    for (const std::int32_t id : ids) tell(observers, call, id);
  };
  // Works element by element without merging: an id listed by two elements is told twice, and
  // values are not compared. For each element the changes come before the exits.
  for (const AElement* element : left) {
    each(element->getControlInputChangeSet(), myControlInputObservers, &Observer::changeScope);
    each(element->getStateOutputChangeSet(), myStateOutputObservers, &Observer::changeScope);
    each(element->getControlInputEnterExitSet(), myControlInputObservers, &Observer::exitScope);
    each(element->getStateOutputEnterExitSet(), myStateOutputObservers, &Observer::exitScope);
  }
  // Run backwards, so that the entered path is announced in the opposite order to the one being
  // left, as scopes nest.
  for (auto element = entered.rbegin(); element != entered.rend(); ++element) {
    each((*element)->getControlInputChangeSet(), myControlInputObservers, &Observer::changeScope);
    each((*element)->getStateOutputChangeSet(), myStateOutputObservers, &Observer::changeScope);
    each((*element)->getControlInputEnterExitSet(), myControlInputObservers, &Observer::enterScope);
    each((*element)->getStateOutputEnterExitSet(), myStateOutputObservers, &Observer::enterScope);
  }
}

bool CProcessor::notifyFullScopeChange(const AElement* before, const AElement* after,
                                       const std::vector<AElement*>& left,
                                       const std::vector<AElement*>& entered) {
  using Observer = IUniversalSewingProcessorParameterObserver;
  // Merges the change ids and the scope ids of a whole path into one set, so each id is handled
  // once however many elements list it.
  const auto collect = [](const std::vector<AElement*>& path, bool controlInputs) {
    PARI::CParamIdKeySet keys;
    for (const AElement* element : path) {
      const AElement::TIdList& changes = controlInputs ? element->getControlInputChangeSet()
                                                       : element->getStateOutputChangeSet();
      const AElement::TIdList& scopes = controlInputs ? element->getControlInputEnterExitSet()
                                                      : element->getStateOutputEnterExitSet();
      for (const std::int32_t id : changes) keys.insert(id);
      for (const std::int32_t id : scopes) keys.insert(id);
    }
    return keys;
  };
  const PARI::CParamIdKeySet oldInputs = collect(left, true);
  const PARI::CParamIdKeySet newInputs = collect(entered, true);
  const PARI::CParamIdKeySet oldOutputs = collect(left, false);
  const PARI::CParamIdKeySet newOutputs = collect(entered, false);
  // The common ids split the work in three. With {3, 7} left and {7, 9} entered, 7 is compared by
  // value, 3 leaves and 9 enters.
  const PARI::CParamIdKeySet commonInputs = oldInputs & newInputs;
  const PARI::CParamIdKeySet commonOutputs = oldOutputs & newOutputs;
  const auto forEach = [](const PARI::CParamIdKeySet& keys, const auto& visit) {
    PARI::CParamIdKeySet::Iterator walk = keys.begin();
    while (keys.findNext(walk)) visit(keys.dereference(walk));
  };
  bool complete = true;
  if (before != nullptr && after != nullptr) {
    // An id in scope on both sides changes scope when its value differs.
    const auto compare = [&](std::int32_t id, bool controlInputs) {
      const TOperandPtr oldLink = controlInputs ? before->findControlInputLink(id)
                                                : before->findStateOutputLink(id);
      const TOperandPtr newLink = controlInputs ? after->findControlInputLink(id)
                                                : after->findStateOutputLink(id);
      const PARI::TParameterPtr oldParameter = parameterOf(oldLink);
      const PARI::TParameterPtr newParameter = parameterOf(newLink);
      // A missing parameter spoils the result but not the run: it is traced, the return value
      // becomes false, and the remaining ids are still handled.
      if (oldParameter.isNull() || newParameter.isNull()) {
        traceLine(TCSI::eTraceError, std::string("CProcessor::changeScope()  no parameter for ") +
                                         PARI::CParameter(id).getName());
        complete = false;
        return;
      }
      const PARI::CVariant* const oldValue = oldParameter->getValue(PARI::TEMP, true);
      const PARI::CVariant* const newValue = newParameter->getValue(PARI::TEMP, true);
      // A value missing on either side counts as a change, so observers are told rather than left
      // with an old value.
      if (!isSet(oldValue) || !isSet(newValue) ||
          !PARI::CVariant::isEqual(oldValue, newValue)) {
        tell(controlInputs ? myControlInputObservers : myStateOutputObservers,
             &Observer::changeScope, id);
      }
    };
    forEach(commonInputs, [&](std::int32_t id) { compare(id, true); });
    forEach(commonOutputs, [&](std::int32_t id) { compare(id, false); });
  }
  // A control input that the machine table also holds does not vanish when the element is left,
  // since findControlInput falls back to the table. It has a new source, hence changeScope instead
  // of exitScope.
  forEach(oldInputs - commonInputs, [&](std::int32_t id) {
    tell(myControlInputObservers,
         myMachineControlInputs.count(id) != 0 ? &Observer::changeScope : &Observer::exitScope, id);
  });
  forEach(oldOutputs - commonOutputs,
          [&](std::int32_t id) { tell(myStateOutputObservers, &Observer::exitScope, id); });
  // Entering comes last, so observers have been told of the ids that went before they hear of new
  // ones.
  forEach(newInputs - commonInputs,
          [&](std::int32_t id) { tell(myControlInputObservers, &Observer::enterScope, id); });
  forEach(newOutputs - commonOutputs,
          [&](std::int32_t id) { tell(myStateOutputObservers, &Observer::enterScope, id); });
  return complete;
}

// ---- the sewable range and snapshot mode ----

void CProcessor::getSewableRange(double& min, double& max) const {
  // Starts unlimited and narrows with each range found, which gives the overlap: -4.5 to 4.5 for
  // the machine and -2 to 6 for the restriction make -2 to 4.5. A missing range or limit leaves
  // its side as it was.
  min = kNoRangeMin;
  max = kNoRangeMax;
  for (const std::int32_t id : {PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X}) {
    const PARI::TParameterPtr range = parameterOf(findControlInput(id));
    if (range.isNull()) continue;
    if (const auto low = numberOf(range->getMin()); low.has_value()) {
      // Rounded through float, the precision in which publishSewableRange writes the limits, so
      // the numbers compared here match the published ones.
      min = std::max(min, static_cast<double>(static_cast<float>(*low)));
    }
    if (const auto high = numberOf(range->getMax()); high.has_value()) {
      max = std::min(max, static_cast<double>(static_cast<float>(*high)));
    }
  }
}

void CProcessor::publishSewableRange() {
  double min = kNoRangeMin;
  double max = kNoRangeMax;
  getSewableRange(min, max);
  const PARI::TParameterPtr sewable = parameterOf(findStateOutput(PARI::SEW_RANGE_SEWABLE));
  if (!sewable.isNull()) {
    // The limits are put into the output's own parameter, which is then passed to setStateOutput.
    // That call does not skip equal limits, so it still fits the value to them and sends the
    // messages.
    sewable->setMinOverride(new PARI::CVariant(static_cast<float>(min)));
    sewable->setMaxOverride(new PARI::CVariant(static_cast<float>(max)));
    setStateOutput(sewable, true, true);
  }
  // The iterators get the range even if there is no output parameter to publish it in.
  setIteratorRanges(min, max);
}

// The flag is written straight into the parameter, not through setStateOutputValue, so the
// processor's observers are not told from here. Clearing myNotifyObservers is what silences
// notifyScopeChange; the two must be kept in step.
void CProcessor::enterSnapshotMode() {
  const PARI::TParameterPtr mode = parameterOf(findStateOutput(PARI::SEW_SNAPSHOT_MODE));
  if (!mode.isNull()) mode->setTempBool(true);
  myNotifyObservers = false;
}

// Scope messages resume with the next move. Those left out during the snapshot are not made up for
// here.
void CProcessor::leaveSnapshotMode() {
  const PARI::TParameterPtr mode = parameterOf(findStateOutput(PARI::SEW_SNAPSHOT_MODE));
  if (!mode.isNull()) mode->setTempBool(false);
  myNotifyObservers = true;
}

// ---- the notifier adapter ----

bool CProcessor::CParameterNotifierAdapter::setControlLinkTempValue(
    const PARI::TParameterPtr& parameter, bool notifyObservers, bool notifyLink,
    std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  // Three negative numbers mean "no address": the value goes to the link found at the current
  // position. A single number of 0 or more is enough to choose the write by address.
  if (pattern < 0 && segment < 0 && action < 0) {
    return myProcessor->setControlLinkValue(parameter, notifyObservers, notifyLink, false,
                                            PARI::TEMP);
  }
  return myProcessor->setControlLinkValue(parameter, pattern, segment, action, true, true, false,
                                          PARI::TEMP);
}

bool CProcessor::CParameterNotifierAdapter::setControlLinkRange(
    const PARI::TParameterPtr& parameter, bool notifyObservers, bool notifyLink,
    std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  if (pattern < 0 && segment < 0 && action < 0) {
    return myProcessor->setControlLinkRange(parameter, notifyObservers, notifyLink, false);
  }
  return myProcessor->setControlLinkRange(parameter, pattern, segment, action, notifyObservers,
                                          notifyLink, false);
}

bool CProcessor::CParameterNotifierAdapter::setControlLinkValue(
    const PARI::TParameterPtr& parameter, bool notifyObservers, bool notifyLink,
    std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t layer) {
  // Same choice as for the temporary value, but the caller names the layer. force stays false, so
  // an equal value is not announced again, except in the DEFAULT layer, which is written without a
  // comparison.
  if (pattern < 0 && segment < 0 && action < 0) {
    return myProcessor->setControlLinkValue(parameter, notifyObservers, notifyLink, false, layer);
  }
  return myProcessor->setControlLinkValue(parameter, pattern, segment, action, notifyObservers,
                                          notifyLink, false, layer);
}

bool CProcessor::CParameterNotifierAdapter::setStateOutput(const PARI::TParameterPtr& parameter,
                                                           bool notifyObservers, bool notifyLink,
                                                           std::int32_t pattern,
                                                           std::int32_t segment,
                                                           std::int32_t action) {
  // Elements publish their state outputs at the position, never by address.
  TCSI::assertThat(pattern < 0 && segment < 0 && action < 0, kAssertSource);
  // Passes on limits; a new value goes through updateStateOutput below.
  return myProcessor->setStateOutput(parameter, notifyObservers, notifyLink);
}

bool CProcessor::CParameterNotifierAdapter::updateStateOutput(
    const PARI::TParameterPtr& parameter, bool notifyObservers, bool notifyLink,
    std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  TCSI::assertThat(pattern < 0 && segment < 0 && action < 0, kAssertSource);
  return myProcessor->setStateOutputValue(parameter, notifyObservers, notifyLink);
}

// Writes nothing and only tells the observers of state outputs, for a parameter the tree has
// already changed itself.
void CProcessor::CParameterNotifierAdapter::notifyParameterChanged(std::int32_t id) {
  myProcessor->tellValue(myProcessor->myStateOutputObservers, id);
}

}  // namespace REZ
