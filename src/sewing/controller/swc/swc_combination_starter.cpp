/*
 * Rewinds the processor, brings the controller and its worker into line with the new position, and
 * keeps track of which pattern carries each length-control feature. An analysis pass records one
 * pattern index per feature; applying a mode and rewinding to a feature both depend on these
 * indexes, so the analysis has to come first. Feature rewinds are posted and carried out by the
 * statechart's outer state, while the other rewinds run within the call. The leaves below that
 * state merely record the kind of sewing and have no influence on where a rewind goes.
 */
#include "sewing/controller/swc/swc_combination_starter.h"

#include <array>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcCombinationStarterSource = "swc/defaultconfig/cswccombinationstarter";

// The four length-control features, as their flags' slots.
enum EFeature : std::size_t { eLms, eStitchCounter, eMmCounter, eManual, eFeatureCount };

// Indexed by `EFeature`, so both must keep the same order. A swap here would send one feature's
// flag to the pattern of another.
constexpr std::array<std::int32_t, eFeatureCount> kFlagIds{
    PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_IS_ACTIVE,
    PARI::SEW_MANUAL_IS_ACTIVE};

// The order in which a combination's patterns are searched for the flags.
constexpr std::array<EFeature, eFeatureCount> kAnalysisOrder{eLms, eManual, eStitchCounter,
                                                             eMmCounter};

using TWorkingFlags = std::array<PARI::TParameterPtr, eFeatureCount>;

// A state's transitions on an event to another state (target none: unused).
struct SSwitch {
  oxf::OMEventId id;
  oxf::OMState* target;
};
using TSwitches = std::array<SSwitch, 2>;

// The first matching entry wins. An entry with a null target is skipped before its id is looked
// at, so the filler id 0 can never match an event.
oxf::TakeEventStatus takeSwitch(oxf::OMReactive& owner, const oxf::OMEvent& ev,
                                const TSwitches& switches) {
  for (const SSwitch& s : switches) {
    if (s.target != nullptr && ev.isTypeOf(s.id)) return owner.transition(*s.target);
  }
  return oxf::eEventNotConsumed;
}

// A flag without a value says that the feature is absent, which differs from a flag holding false:
// that one says the feature is there but not active.
PARI::TParameterPtr flagWithoutValue(std::int32_t id) {
  return PARI::TParameterPtr(new PARI::CParameter(id));
}

PARI::TParameterPtr flagWithValue(std::int32_t id, bool value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The flags for a mode that sets them all: `active` is the one set true
// (eFeatureCount: none).
void setFlags(TWorkingFlags& flags, std::size_t active) {
  // Exactly one slot becomes true when `active` names a feature: `eLms` gives true, false, false,
  // false. `eFeatureCount` is 4 and matches no slot, so all four become false.
  for (std::size_t f = 0; f < eFeatureCount; ++f) flags[f] = flagWithValue(kFlagIds[f], f == active);
}

std::int32_t patternCount(USPI::IUniversalSewingProcessor& processor) {
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  // The call fills three counts at once; segments and actions are fetched because it asks for them
  // and are then dropped.
  processor.getCurrentChildCounts(patterns, segments, actions);
  return patterns;
}

}  // namespace

// ---- states ----

class CSwcCombinationStarter::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcCombinationStarter& owner) : OMComponentState(owner, "CSwcCombinationStarter") {}
};

// Takes the posted rewinds and stays in the same leaf.
class CSwcCombinationStarter::CWorking final : public oxf::OMOrState {
 public:
  CWorking(CSwcCombinationStarter& owner, oxf::OMOrState& parent)
      : OMOrState("working", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (!ev.isTypeOf(evSwcReleaseRewind_id)) return oxf::eEventNotConsumed;
    const auto& rewind = static_cast<const evSwcReleaseRewind&>(ev);
    // Capturing the event by reference is sound because the action runs during the dispatch,
    // before the event is released. Naming the active leaf as the target keeps the kind of sewing
    // across the rewind.
    return owner_.transition(owner_.activeLeaf(), [this, &rewind] {
      owner_.rewindAndInitialise(rewind.getPattern(), rewind.getSegment(), rewind.getAction(), false);
    });
  }

 private:
  CSwcCombinationStarter& owner_;
};

// A leaf that only records the kind of sewing.
class CSwcCombinationStarter::CLeaf final : public oxf::OMLeafState {
 public:
  CLeaf(CSwcCombinationStarter& owner, oxf::OMOrState& parent, const char* name)
      : OMLeafState(name, parent), owner_(owner) {}
  // Set after construction because the leaves refer to each other, so no order of creation could
  // supply all targets. Until then the table holds null targets and the leaf consumes nothing.
  void setSwitches(const TSwitches& switches) { switches_ = switches; }

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override { return takeSwitch(owner_, ev, switches_); }

 private:
  CSwcCombinationStarter& owner_;
  TSwitches switches_{};
};

// Entered at `sewingLMS`; left for regular sewing.
class CSwcCombinationStarter::CLengthControlMode final : public oxf::OMOrState {
 public:
  CLengthControlMode(CSwcCombinationStarter& owner, oxf::OMOrState& parent)
      : OMOrState("lengthControlMode", parent), owner_(owner) {}

 protected:
  oxf::OMState& defaultTransition() override { return *owner_.itsSewingLMS; }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // Kept on the enclosing state so that length control can be left from whichever of its three
    // leaves is active, without an entry in each leaf's table.
    return takeSwitch(owner_, ev, {{{evSWCLeaveLengthControlMode_id, owner_.itsRegularSewing.get()}, {0, nullptr}}});
  }

 private:
  CSwcCombinationStarter& owner_;
};

// ---- life cycle ----

CSwcCombinationStarter::CSwcCombinationStarter(ISewingController* sewingController,
                                               oxf::OMThread* thread)
    : OMReactive(thread),
      itsISewingController(sewingController),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsWorking(std::make_unique<CWorking>(*this, *itsRoot)),
      itsRegularSewing(std::make_unique<CLeaf>(*this, *itsWorking, "regularSewing")),
      itsLengthControlMode(std::make_unique<CLengthControlMode>(*this, *itsWorking)),
      itsSewingStCnt(std::make_unique<CLeaf>(*this, *itsLengthControlMode, "sewingStCnt")),
      itsSewingManual(std::make_unique<CLeaf>(*this, *itsLengthControlMode, "sewingManual")),
      itsSewingLMS(std::make_unique<CLeaf>(*this, *itsLengthControlMode, "sewingLMS")) {
  // The controller is required: the rewinds and `processor()` use it without a further test.
  TCSI::assertThat(sewingController != nullptr, kSwcCombinationStarterSource);
  itsRegularSewing->setSwitches({{{evSWCEnterLengthControlMode_id, itsLengthControlMode.get()},
                                  {0, nullptr}}});
  // Each length-control leaf knows the two others. The event for the leaf that is already active
  // has no entry, so repeating it changes nothing.
  itsSewingStCnt->setSwitches({{{evSWCEnterSewingManual_id, itsSewingManual.get()},
                                {evSWCEnterSewingLMS_id, itsSewingLMS.get()}}});
  itsSewingManual->setSwitches({{{evSWCEnterSewingLMS_id, itsSewingLMS.get()},
                                 {evSWCEnterSewingStCnt_id, itsSewingStCnt.get()}}});
  itsSewingLMS->setSwitches({{{evSWCEnterSewingManual_id, itsSewingManual.get()},
                              {evSWCEnterSewingStCnt_id, itsSewingStCnt.get()}}});
}

// Placed here because the state classes behind the `unique_ptr` members are complete only in this
// file.
CSwcCombinationStarter::~CSwcCombinationStarter() = default;

void CSwcCombinationStarter::setControlLinkValue(const PARI::TParameterPtr& aParameter,
                                                 const USPI::CElementScope* scope,
                                                 bool notifyObservers, bool notifyLink, bool force,
                                                 std::int32_t layer) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr || aParameter.isNull()) return;
  // A refusal by the processor is only traced. Callers get no result, and a missing processor or
  // parameter returns without even a trace.
  if (!sewingProcessor->setControlLinkValue(aParameter, scope, notifyObservers, notifyLink, force,
                                            layer)) {
    traceLine(TCSI::eTraceInfo, std::string("setControlLinkValue(aParameter)   Parameter: ") +
                                    aParameter->getName() + " failed");
  }
}

bool CSwcCombinationStarter::startBehavior() {
  if (CObservableReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceWarning, " CSwcCombinationStarter::startBehavior() failed !!!");
  return false;
}

// ---- rewinds ----

bool CSwcCombinationStarter::rewindAndInitialise(std::int32_t pattern, std::int32_t segment,
                                                 std::int32_t action, bool flag) {
  // Has to precede the rewind, since it concerns the position that is about to be left. Its answer
  // is kept for the last step.
  const bool tieUp = itsISewingController->doMoveToProcessorPosition();
  itsISewingController->doSetSewingWorkerProcessorFlag(true);
  rewindProcessor(pattern, segment, action, flag);
  // With no action given, the pattern is initialised as a whole; with one, processing is forced to
  // go on from that action. `resumeAtIteratorPosition` in the stitch manager makes the same
  // choice.
  if (action < 0) {
    itsISewingController->initCombination(pattern);
  } else {
    itsISewingController->doForceProcessTrigger();
  }
  itsISewingController->stopSewingWorkerAndReset();
  // Tie-up stitches are reset only if the move reported true, as the `&&` skips the call
  // otherwise. The answer is true only when both calls succeed. The reset happens at once here,
  // whereas the stitch manager queues it.
  return tieUp && itsISewingController->doSetTieUpStitches(0);
}

std::int32_t CSwcCombinationStarter::startCombination(std::int32_t kind) {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  getCurrentElementIndexes(&pattern, &segment, &action);
  // The kind says how much of the current position is kept. At (2, 1, 7), kind 0 rewinds to (-1,
  // -1, -1), kind 1 to (2, -1, -1), kind 2 to (2, 1, -1) and kind 3 to (2, 1, 7).
  switch (kind) {
    case 0:
      return rewindAndInitialise(-1, -1, -1, false) ? 1 : 0;
    case 1:
      return rewindAndInitialise(pattern, -1, -1, false) ? 1 : 0;
    case 2:
      return rewindAndInitialise(pattern, segment, -1, false) ? 1 : 0;
    case 3:
      return rewindAndInitialise(pattern, segment, action, false) ? 1 : 0;
    default:
      // An unknown kind rewinds nothing and is handed back as it came. As 0 and 1 are known kinds,
      // such an answer cannot be confused with a result.
      return kind;
  }
}

void CSwcCombinationStarter::rewindToFirstPattern() {
  // Runs within the call, unlike the feature rewinds below, so the processor has been rewound
  // before the index is set to 0.
  rewindAndInitialise(0, -1, -1, false);
  myCurrentLengthControlPatternIndex = 0;
}

void CSwcCombinationStarter::rewindToLMSPattern() {
  rewindToFeaturePattern(myLMSPatternIndex, "rewindToLMSPattern() failed --> first pattern selected instead");
}

void CSwcCombinationStarter::rewindToManualPattern() {
  rewindToFeaturePattern(myManualPatternIndex,
                         "rewindToManualPattern() failed --> first pattern selected instead");
}

void CSwcCombinationStarter::rewindToMmCounterPattern() {
  rewindToFeaturePattern(myMmCounterPatternIndex,
                         "rewindToMmCounterPattern() failed --> first pattern selected instead");
}

void CSwcCombinationStarter::rewindToStitchCounterPattern() {
  rewindToFeaturePattern(myStitchCounterPatternIndex,
                         "rewindToStitchCounterPattern() failed --> first pattern selected instead");
}

// ---- length control ----

void CSwcCombinationStarter::saveLengthControlMode() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  const PARI::TParameterConstPtr mode =
      sewingProcessor->getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false);
  // Without a value in the processor, the mode saved earlier stays in force and is what the next
  // restore writes.
  if (hasValue(mode)) mySavedLengthControlMode = mode->getValue(PARI::TEMP, true)->getLong();
}

void CSwcCombinationStarter::restoreLengthControlMode() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  // Built anew from the saved number, so the restore does not depend on the processor still
  // holding a mode parameter.
  const PARI::TParameterPtr mode(new PARI::CParameter(
      PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mySavedLengthControlMode)));
  sewingProcessor->setControlLinkValue(mode, nullptr, true, true, false, PARI::TEMP);
}

void CSwcCombinationStarter::analyseLengthControlPatterns() {
  // Clearing first means that the early return below leaves no index from an earlier combination
  // behind.
  clearLengthControlPatterns();
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  // The order of the tests matters: the processor must be known to exist before it is asked. An
  // empty combination, or one without a length-control mode, counts as having no features.
  const bool runs =
      sewingProcessor != nullptr && !sewingProcessor->isCombinationEmpty() &&
      !sewingProcessor->getParameterAtPosition(-1, -1, -1, PARI::SEW_LENGTH_CONTROL_MODE).isNull();
  if (!runs) {
    // Publishing all four flags without a value tells observers that none of the features is
    // present.
    for (const std::int32_t id : kFlagIds) itsISewingController->publishParameter(flagWithoutValue(id));
    clearCurrentLengthControlPattern();
    return;
  }
  const std::int32_t patterns = patternCount(*sewingProcessor);
  for (std::int32_t i = 0; i < patterns; ++i) {
    for (const EFeature feature : kAnalysisOrder) {
      const std::int32_t id = kFlagIds[feature];
      std::int32_t& index = featureIndex(feature);
      // The search goes on after a hit, so the last pattern with the feature decides the index:
      // with LMS in patterns 0 and 2 the index ends at 2.
      if (sewingProcessor->getParameterAtPosition(i, -1, -1, id).isNull()) {
        // "Absent" is published only until the feature has been found. If it is in pattern 1 of
        // three, pattern 0 publishes no value, pattern 1 publishes false, and pattern 2 publishes
        // nothing that would undo this.
        if (index < 0) itsISewingController->publishParameter(flagWithoutValue(id));
        continue;
      }
      index = i;
      // A feature that is found starts as present but inactive. `applyLengthControlMode` is the
      // step that can set it to true.
      const PARI::TParameterPtr flag = flagWithValue(id, false);
      // Restricts the write to pattern `i`, so the flags of the other patterns keep their values.
      const USPI::CElementScope scope(i, -1, -1);
      sewingProcessor->setControlLinkValue(flag, &scope, false, false, false, PARI::TEMP);
      itsISewingController->publishParameter(flag);
    }
  }
}

void CSwcCombinationStarter::applyLengthControlMode(const PARI::TParameterConstPtr& modeParameter) {
  TCSI::assertThat(!modeParameter.isNull(), kSwcCombinationStarterSource);
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;

  // Each flag as the lowest pattern that holds it has it.
  TWorkingFlags flags;
  // Counting down lets lower patterns overwrite higher ones. If patterns 3 and 1 both hold a flag,
  // the clone from 3 is replaced by the one from 1. A flag that no pattern holds stays null.
  for (std::int32_t i = patternCount(*sewingProcessor) - 1; i >= 0; --i) {
    for (std::size_t f = 0; f < eFeatureCount; ++f) {
      const PARI::TParameterConstPtr held = sewingProcessor->getParameter(kFlagIds[f], i, -1, -1, false);
      if (!held.isNull()) flags[f] = PARI::TParameterPtr(PARI::CParameter::clone(held.get()));
    }
  }
  PARI::TParameterConstPtr tapering =
      sewingProcessor->getParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, -1, -1, -1, false);

  // A parameter without a value is treated as mode 0, which no case handles. The flags collected
  // above are then written back as they were found.
  const std::int32_t mode =
      hasValue(modeParameter) ? modeParameter->getValue(PARI::TEMP, true)->getLong() : 0;
  switch (mode) {
    case 1:
    case 3:
    case 7:
      setFlags(flags, eFeatureCount);
      break;
    case 2:
      setFlags(flags, eStitchCounter);
      break;
    case 5:
      setFlags(flags, eLms);
      break;
    case 6:
      setFlags(flags, eMmCounter);
      break;
    case 4: {
      // The tapering length read above is replaced by one without a value, so the publication
      // further down withdraws it for this mode.
      tapering = flagWithoutValue(PARI::SEW_PATTERN_TAPERING_LENGTH);
      const PARI::TParameterConstPtr model = PARI::getLastParameterChanged(PARI::VYX_MODEL);
      // If the model is unknown, the collected flags stay unchanged, but the emptied tapering
      // length is still published.
      if (!hasValue(model)) break;
      const std::int32_t value = model->getValue(PARI::TEMP, true)->getLong();
      setFlags(flags, eManual);
      // For these two model values the other three flags lose their value altogether instead of
      // holding false, so they are published as absent rather than inactive.
      if (value == 2 || value == 3) {
        for (const EFeature f : {eLms, eStitchCounter, eMmCounter}) flags[f] = flagWithoutValue(kFlagIds[f]);
      }
      break;
    }
    default:
      break;
  }

  if (!tapering.isNull()) itsISewingController->publishParameter(tapering);
  for (std::size_t f = 0; f < eFeatureCount; ++f) {
    const std::int32_t index = featureIndex(f);
    // A flag is dropped if the analysis found no pattern for it. In mode 2, with the stitch
    // counter in pattern 1 and LMS in pattern 0, true goes to pattern 1 and false to pattern 0;
    // the other two are skipped.
    if (index < 0 || flags[f].isNull()) continue;
    const USPI::CElementScope scope(index, -1, -1);
    sewingProcessor->setControlLinkValue(flags[f], &scope, false, false, false, PARI::TEMP);
    itsISewingController->publishParameter(flags[f]);
  }
}

void CSwcCombinationStarter::clearCurrentLengthControlPattern() {
  myCurrentLengthControlPatternIndex = -1;
}

void CSwcCombinationStarter::clearLengthControlPatterns() {
  // -1 stands for "not found": applying a mode skips such a feature, and a rewind to it falls back
  // to the first pattern.
  myLMSPatternIndex = -1;
  myStitchCounterPatternIndex = -1;
  myMmCounterPatternIndex = -1;
  myManualPatternIndex = -1;
}

// ---- kinds of sewing ----

void CSwcCombinationStarter::enterLengthControlMode() { post(new evSWCEnterLengthControlMode()); }
void CSwcCombinationStarter::leaveLengthControlMode() { post(new evSWCLeaveLengthControlMode()); }
// Has an effect only inside `lengthControlMode`. From `regularSewing`, `enterLengthControlMode`
// has to be posted first, because that leaf has no entry for this event.
void CSwcCombinationStarter::enterSewingLMS() { post(new evSWCEnterSewingLMS()); }
void CSwcCombinationStarter::enterSewingManual() { post(new evSWCEnterSewingManual()); }
void CSwcCombinationStarter::enterSewingStCnt() { post(new evSWCEnterSewingStCnt()); }

// ---- private ----

USPI::IUniversalSewingProcessor* CSwcCombinationStarter::processor() const {
  return itsISewingController->getItsIUniversalSewingProcessor();
}

oxf::OMState& CSwcCombinationStarter::activeLeaf() const {
  for (oxf::OMState* leaf : {static_cast<oxf::OMState*>(itsSewingStCnt.get()),
                             static_cast<oxf::OMState*>(itsSewingManual.get()),
                             static_cast<oxf::OMState*>(itsSewingLMS.get())}) {
    // Only the three length-control leaves are tested; `regularSewing` is the answer for
    // everything else. A new leaf would have to be added to the list, or a posted rewind would
    // switch out of it.
    if (leaf->isActive()) return *leaf;
  }
  return *itsRegularSewing;
}

// Answers a reference so that the analysis can store through it as well as read. Every slot other
// than the first three leads to the manual index.
std::int32_t& CSwcCombinationStarter::featureIndex(std::size_t feature) {
  switch (feature) {
    case eLms:
      return myLMSPatternIndex;
    case eStitchCounter:
      return myStitchCounterPatternIndex;
    case eMmCounter:
      return myMmCounterPatternIndex;
    default:
      return myManualPatternIndex;
  }
}

void CSwcCombinationStarter::post(oxf::OMEvent* event) {
  // On success the event passes to the runtime; on refusal it is deleted here, before the
  // assertion, as nobody else holds it.
  if (send(event)) return;
  delete event;
  TCSI::assertThat(false, kSwcCombinationStarterSource);
}

void CSwcCombinationStarter::rewindToFeaturePattern(std::int32_t patternIndex, const char* failure) {
  if (patternIndex >= 0) {
    // The rewind waits in the queue while the current index is set at once, so for a short time
    // the index is ahead of the processor's position.
    post(new evSwcReleaseRewind(patternIndex, -1, -1));
    myCurrentLengthControlPatternIndex = patternIndex;
    return;
  }
  traceLine(TCSI::eTraceWarning, failure);
  // Without a known pattern, sewing still gets a defined place to begin: pattern 0 is queued and
  // the warning tells which rewind was meant.
  post(new evSwcReleaseRewind(0, -1, -1));
}

}  // namespace SWC
