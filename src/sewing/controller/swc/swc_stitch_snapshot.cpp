/*
 * Fetches the stitches of a pattern or of the whole combination from the sewing processor and
 * sends them as a message on the bus. Requests just set indices and flags; the work waits for
 * applyStretchAndSend or flushSnapShot, whose shared helper sendPending releases the wanted
 * snapshot into myStitchSnapShot, traces it and sends it. A release also passes the measured sizes
 * to the processor and the coordinate results to the controller. restateElementIndices maps sewing
 * positions onto stitches of the stored snapshot and counts segment loops between calls, so its
 * calls have to follow the sewing order.
 */
#include "sewing/controller/swc/swc_stitch_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/helpers/helpers.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcStitchSnapshotSource = "swc/defaultconfig/cswcstitchsnapshot";
constexpr const char* kStretchedNote = "modified snapshot without REZ-Command-Generator";
// Rules, header and padded titles of the trace table are all built from this width, so changing it
// here keeps the columns aligned.
constexpr std::size_t kTitleWidth = 40;
// The machine's X range when the processor gives none.
constexpr double kDefaultMachineRangeX = 9.0;

bool isInfoEnabled() { return TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo); }

TCSI::TWriterPtr openLine(std::int32_t level, std::int32_t kind) {
  return TCSI::openTraceLine(traceSource(), level, kind);
}

// One line "p  s  a )" closing the index traces of `restateElementIndices`.
void writeIndexes(BTI::ITypedWriter& line, std::int32_t p, std::int32_t s, std::int32_t a) {
  line.writeLong(p).writeCString("  ").writeLong(s).writeCString("  ").writeLong(a).writeCString(" )");
}

// The parts of the trace table.
class CTable {
 public:
  // Starts the relative columns at the combination's origin, so the rows written before the first
  // stitch show that origin and not zero.
  explicit CTable(const MSBI::CSewCombinationStitches& stitches) {
    stitches.getOrigin(relX_, relY_);
  }

  void line(std::int32_t kind, const std::string& text) const {
    openLine(TCSI::eTraceInfo, kind)->writeCString("snapshot ").writeString(text);
  }
  void closingRule() const {
    line(TCSI::eKindOut, "--------|-" + std::string(kTitleWidth, '-') +
                             "-|------|------|------|---------|---------|---------|---------|"
                             "---------| " + "   OK  " + " |");
  }
  // One row with the running values and the given repeat, title, balance
  // and mark.
  void row(std::int32_t kind, std::int32_t repeat, const std::string& title, std::int32_t balX,
           std::int32_t balY, bool ok) const {
    // Large enough for the widest numbers: eight 32-bit values of up to 11 characters, each
    // followed by a three-character separator, take 112 characters.
    char cells[160];
    std::snprintf(cells, sizeof cells, "%4d | %4d | %4d | %7d | %7d | %7d | %7d | %7d | ", pIdx,
                  sIdx, aIdx, accumX, relX_, relY_, balX, balY);
    char repeatCell[16];
    std::snprintf(repeatCell, sizeof repeatCell, "%6d", repeat);
    line(kind, std::string(" ") + repeatCell + " | " + title + " | " + cells +
                   (ok ? "   OK  " : "  NOK  ") + " |");
  }
  // Advances the running values before the row is written, so the row shows the position after
  // this stitch. accumX is never set back and therefore adds up over segments and patterns:
  // relative steps of 200, 300 and -100 show as 200, 500 and 400.
  void stitch(const MSBI::CSewStitch& s, std::int32_t position, std::int32_t count) {
    relX_ = s.relativeX;
    relY_ = s.relativeY;
    accumX += relX_;
    aIdx = position;
    const char* title = "...Action";
    std::int32_t kind = TCSI::eKindOut;
    if (s.skip) {
      // The first position is tested before the last one, so a skip that is the sole stitch of its
      // segment is titled as a start skip.
      if (position == 0) {
        title = "StartSkip";
        kind = TCSI::eKindProcessing;
      } else if (position == count - 1) {
        title = ".StopSkip";
        kind = TCSI::eKindSlave;
      } else {
        title = ".JumpSkip";
        kind = TCSI::eKindMaster;
      }
    }
    row(kind, 1, helpers::padLeft(title, '.', kTitleWidth), s.balanceX, s.balanceY, s.inRangeX);
  }

  std::int32_t pIdx = -1;
  std::int32_t sIdx = -1;
  std::int32_t aIdx = -1;
  std::int32_t accumX = 0;

 private:
  std::int32_t relX_ = 0;
  std::int32_t relY_ = 0;
};

std::string padTitle(const char* prefix, const std::string& name) {
  return helpers::padRight(prefix + name, '.', kTitleWidth);
}

PARI::TParameterPtr floatParameter(std::int32_t id, float value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// A missing parameter, a missing value and a value of another type than bool all count as false,
// so callers need no checks of their own.
bool holdsTrue(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return false;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value != nullptr && value->isBool() && value->getBool();
}

}  // namespace

// The controller must not be null: later methods use the pointer without testing it.
CSwcStitchSnapShot::CSwcStitchSnapShot(ISewingController* controller)
    : itsCSewingController(controller) {
  TCSI::assertThat(controller != nullptr, kSwcStitchSnapshotSource);
  myStitchSnapShot.clear();
}

CSwcStitchSnapShot::~CSwcStitchSnapShot() = default;

// ---------------------------------------------------------------- requests

void CSwcStitchSnapShot::requestCompleteSnapShot() {
  // An index of -1 stands for no restriction, so this asks for all patterns, segments and actions.
  if (itsCSewingController->isStitchSnapShotEnabled()) requestSnapShot(-1, -1, -1);
}

void CSwcStitchSnapShot::requestPatternSnapShot(std::int32_t patternIndex) {
  if (itsCSewingController->isStitchSnapShotEnabled()) requestSnapShot(patternIndex, -1, -1);
}

void CSwcStitchSnapShot::requestCompleteSnapShot(std::int32_t /*patternIndex*/, bool /*flag*/) {
  requestCompleteSnapShot();
}

void CSwcStitchSnapShot::resetSnapShot() {
  if (itsCSewingController->isStitchSnapShotEnabled()) clearSnapShot();
}

// Notes a request without fetching anything; a later send point carries it out. Without merging,
// the last request wins: 2 followed by 3 leaves pattern 3. Once merging is on and a release is
// pending, a further request widens the pending one to the whole combination, so -1 followed by 3
// stays at -1 and the complete request is not narrowed.
void CSwcStitchSnapShot::requestSnapShot(std::int32_t pattern, std::int32_t segment,
                                         std::int32_t action) {
  if (!itsCSewingController->isStitchSnapShotEnabled()) return;
  // Set before the early return below, so that a complete request is remembered even when it is
  // merged into a pending one.
  if (pattern < 0) myCompleteRequested = true;
  if (myReleasePending && myMergeRequests) {
    myPatternIdx = -1;
    return;
  }
  myPatternIdx = pattern;
  mySegmentIdx = segment;
  myActionIdx = action;
  if (myCompleteRequested) myMergeRequests = true;
  myReleasePending = true;
}

void CSwcStitchSnapShot::requestSnapShot(std::int32_t pattern, std::int32_t segment,
                                         std::int32_t action, bool /*flag*/) {
  requestSnapShot(pattern, segment, action);
}

// An empty snapshot has to reach the receivers too, so clearing marks it for sending. Merging is
// switched on because a delta for one pattern would have nothing to build on after this.
void CSwcStitchSnapShot::clearSnapShot() {
  myStitchSnapShot.clear();
  mySendPending = true;
  myMergeRequests = true;
}

void CSwcStitchSnapShot::resetSegmentLoopCount() { mySnapshotSegmentLoopCount = 0; }

// ---------------------------------------------------------------- release

bool CSwcStitchSnapShot::releaseSnapShot(std::int32_t pattern, std::int32_t segment,
                                         std::int32_t action) {
  const CSwcConfiguration* configuration = itsCSewingController->getItsCSwcConfiguration();
  if (configuration == nullptr || !configuration->getWantGetSnapShot()) {
    // A configuration that switches snapshots off (no screen draws them) is
    // a choice, noted only; a controller without configuration is not.
    const TCSI::ETraceLevel level =
        configuration == nullptr ? TCSI::eTraceWarning : TCSI::eTraceInfo;
    if (TCSI::isTraceEnabled(traceSource(), level)) {
      openLine(level, TCSI::eKindMaster)
          ->writeCString(" ======> the SnapShot is switched off due to ---> MyWantGetSnapShot() == "
                         "false !!! ")
          .writeCString(" CSwcStitchSnapShot::releaseSnapShot(aPatternIdx = ")
          .writeLong(pattern)
          .writeCString(" , aSegmentIdx = ")
          .writeLong(segment)
          .writeCString(" , aActionIdx = ")
          .writeLong(action)
          .writeCString(" ) ");
    }
    return false;
  }
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr || processor->isCombinationEmpty() || !processor->isCombinationReady()) {
    clearSnapShot();
    return false;
  }
  const PARI::TParameterConstPtr needleBarRange =
      PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  bool coordinatesSuitable = true;
  // The adapter of the processor leaves both differences as they are.
  float firstDifference = 0.0F;
  float secondDifference = 0.0F;
  // The processor's answer decides whether sendPending has something to send, so any caller of
  // this method, getSnapShotInMachineRange included, changes what the next send point does.
  mySendPending = processor->getVisualStitchSnapshot(pattern, segment, myStitchSnapShot,
                                                     needleBarRange, coordinatesSuitable,
                                                     firstDifference, secondDifference);
  // Zero is the published size when no pattern carries the current number, because getPatternSize
  // then leaves its outputs untouched.
  double patternWidth = 0.0;
  double patternLength = 0.0;
  double combinationWidth = 0.0;
  double combinationLength = 0.0;
  getPatternSize(myStitchSnapShot, getCurrentPatternIndex(), patternWidth, patternLength);
  getCombinationSize(myStitchSnapShot, combinationWidth, combinationLength);
  // Outside combination mode, a length-controlled pattern is published with length 0; the
  // combination length keeps its measured value.
  if (!itsCSewingController->isCombinationMode()) {
    patternLength = static_cast<float>(patternLength);
    if (itsCSewingController->isLengthControlled()) patternLength = 0.0;
  }
  // The sizes are rounded in place through the pointers, before they are narrowed to float for the
  // processor. The step is the float 0.001 widened to double, not the double literal.
  const double step = static_cast<double>(0.001F);
  for (double* value : {&patternWidth, &patternLength, &combinationWidth, &combinationLength}) {
    helpers::roundToMultiple(*value, step);
  }
  setControlLinkValue(PARI::SEW_PATTERN_OVERALL_LENGTH, static_cast<float>(patternLength));
  setControlLinkValue(PARI::SEW_PATTERN_OVERALL_WIDTH, static_cast<float>(patternWidth));
  setControlLinkValue(PARI::SEW_COMBINATION_OVERALL_LENGTH, static_cast<float>(combinationLength));
  setControlLinkValue(PARI::SEW_COMBINATION_OVERALL_WIDTH, static_cast<float>(combinationWidth));
  itsCSewingController->setSuitableSewingCoordinatesChecked(coordinatesSuitable);
  // The check takes a pointer to double, so it gets a local copy; whatever it writes there is not
  // read again.
  double difference = firstDifference;
  itsCSewingController->checkMaxDifferenceCoords(&difference);
  return true;
}

void CSwcStitchSnapShot::setControlLinkValue(std::int32_t id, float value) {
  if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor()) {
    processor->setControlLinkValue(floatParameter(id, value), nullptr, true, true, false, 0);
  }
}

void CSwcStitchSnapShot::setControlLinkRange(const PARI::TParameterPtr& parameter) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr || processor->setParameter(parameter, nullptr, true, true, false)) return;
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
    openLine(TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeCString("setControlLinkRange( ")
        .writeCString(parameter->getName())
        .writeCString(" )  FAILED  ControlLink returns false");
  }
}

// Releases a snapshot with the X range opened to the machine's full width and then puts the former
// range back. The result points to the member, so this object keeps ownership and the next release
// or clear changes what the caller sees. Null means that nothing was released.
MSBI::CSewCombinationStitches* CSwcStitchSnapShot::getSnapShotInMachineRange(bool adjustRange) {
  const std::int32_t pattern =
      itsCSewingController->isCombinationMode() ? -1 : getCurrentPatternIndex();
  float range = static_cast<float>(kDefaultMachineRangeX);
  double min = 0.0;
  double max = 0.0;
  // Only the total width counts, and it is laid evenly around zero: limits of -3 and 6 give 9,
  // hence a range from -4.5 to 4.5.
  if (getMachineRangeX(&min, &max)) range = static_cast<float>(std::fabs(min) + std::fabs(max));
  const PARI::TParameterPtr widened(new PARI::CParameter(
      PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F), new PARI::CVariant(-range / 2.0F),
      new PARI::CVariant(range / 2.0F)));
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  PARI::TParameterConstPtr setAside;
  if (processor != nullptr) {
    // Has to be read before the widened range is set, otherwise the old range could not be
    // restored.
    setAside = processor->getParameter(PARI::SEW_RESTRICTED_RANGE_X, -1, -1, -1, false);
  }
  if (adjustRange && processor != nullptr) setControlLinkRange(widened);
  const bool released = releaseSnapShot(pattern, -1, -1);
  if (adjustRange && processor != nullptr && !setAside.isNull()) {
    // The parameter set aside is const while the setter wants a modifiable one, so a clone is
    // handed over.
    setControlLinkRange(PARI::TParameterPtr(PARI::CParameter::clone(setAside.get())));
  }
  return released ? &myStitchSnapShot : nullptr;
}

// ---------------------------------------------------------------- send points

bool CSwcStitchSnapShot::applyStretchAndSend(std::int32_t patternIndex, double factor) {
  bool modified = false;
  const char* note = "";
  if (patternIndex >= 0) {
    if (myStitchSnapShot.isWholeCombination() && myStitchSnapShot.getPatternCount() > 0 &&
        myStitchSnapShot.stretchPattern(patternIndex, factor)) {
      modified = true;
      note = kStretchedNote;
    }
  } else {
    myStitchSnapShot.setStretchFactor(1.0);
  }
  return sendPending(note, modified, /*keepMerge=*/false, /*traceNote=*/true);
}

// Unlike applyStretchAndSend it leaves myMergeRequests as it is, so merging stays on for the
// requests that follow.
bool CSwcStitchSnapShot::flushSnapShot() {
  return sendPending("", false, /*keepMerge=*/true, /*traceNote=*/false);
}

bool CSwcStitchSnapShot::sendPending(const char* note, bool modified, bool keepMerge,
                                     bool traceNote) {
  // A stretched snapshot must not be fetched again here, since the release would overwrite the
  // stretch. The pending request stays noted and is carried out by the next call without a
  // modification. Otherwise the request is used up even if the release fails.
  if (myReleasePending && !modified) {
    releaseSnapShot(myPatternIdx, mySegmentIdx, myActionIdx);
    if (!keepMerge) myMergeRequests = false;
    myReleasePending = false;
  }
  if (!mySendPending && !modified) return false;
  ++mySnapShotNumber;
  if (traceNote && isInfoEnabled()) {
    openLine(TCSI::eTraceInfo, TCSI::eKindOut)
        ->writeCString("snapshot  ")
        .writeCString(note)
        .writeCString("  =====>   myStitchSnapShot.myLastStretchFactor = ")
        .writeDouble(myStitchSnapShot.getStretchFactor());
  }
  // Receivers learn from this flag whether to replace everything or just one pattern. It follows
  // the last noted pattern index, also when a stretched snapshot is sent.
  const bool complete = myPatternIdx < 0;
  traceSnapShot(myStitchSnapShot);
  // The message holds its own record of the combination; a pattern that is
  // stretched later is copied first (see `stretchPattern`).
  auto* message = new MSBI::CMsgSewStitchSnapShot(myStitchSnapShot, complete);
  MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus != nullptr) {
    bus->send(message);
  } else {
    // Without a bus nobody takes the message over; taking one reference and giving it back lets
    // its reference count dispose of it.
    message->addRef();
    message->release();
  }
  if (isInfoEnabled()) {
    openLine(TCSI::eTraceInfo, TCSI::eKindOut)
        ->writeCString(complete ? " ====> sent snapshot as complete one "
                                : " ====> sent snapshot as delta ");
  }
  mySendPending = false;
  // Cleared only after the trace, which still reads this flag for its first row.
  myCompleteRequested = false;
  return true;
}

// ---------------------------------------------------------------- element indices

bool CSwcStitchSnapShot::restateElementIndices(std::int32_t& p, std::int32_t& s, std::int32_t& a) {
  if (isInfoEnabled()) {
    auto line = openLine(TCSI::eTraceInfo, TCSI::eKindProcessing);
    line->writeCString("snapshot   ---> mySnapshotSegmentLoopCount = ")
        .writeLong(mySnapshotSegmentLoopCount)
        .writeCString("  methoden start........CSwcStitchSnapShot::restateElementIndices( ");
    writeIndexes(*line, p, s, a);
  }
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  std::int32_t np = -1, ns = -1, na = -1;
  getElementCounts(&np, &ns, &na);
  bool mirrored = false;
  if (processor != nullptr) {
    // Mirroring matters here only with several segments, because it reverses their order, and only
    // if no sibling index is set.
    mirrored =
        holdsTrue(processor->getParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, -1, -1, -1, false)) &&
        !hasValue(processor->getParameter(PARI::SEW_PATTERN_SIBLING_INDEX, -1, -1, -1, false)) &&
        ns > 1;
  }
  // An invalid index or a move to another pattern or segment starts the loop count afresh.
  // Repeating the same pattern and segment keeps it, which is how a further pass is recognised.
  if (p < 0 || s < 0 || a < 0 || p != myRestatedPatternIdx || s != myRestatedSegmentIdx) {
    if (isInfoEnabled()) {
      auto line = openLine(TCSI::eTraceInfo, TCSI::eKindManual);
      line->writeCString("snapshot  stand mySnapshotSegmentLoopCount = ")
          .writeLong(mySnapshotSegmentLoopCount)
          .writeCString("  wird hier genullt.....CSwcStitchSnapShot::restateElementIndices( ");
      writeIndexes(*line, p, s, a);
    }
    mySnapshotSegmentLoopCount = 0;
    myLoopStitchOffset = 0;
  }
  np = ns = na = -1;
  getElementCounts(&np, &ns, &na);
  if (processor != nullptr &&
      hasValue(processor->getParameter(PARI::SEW_PATTERN_SIBLING_INDEX, p, -1, -1, false))) {
    s = 0;
  }
  if (a >= 0) {
    const std::int32_t loops = mySnapshotSegmentLoopCount;
    // A snapshot of a single pattern holds that pattern at place 0, whatever its index in the
    // combination.
    const std::int32_t q = myStitchSnapShot.isWholeCombination() ? p : 0;
    const std::int32_t n = myStitchSnapShot.getStitchCountAt(q, s);
    std::int32_t last = 0;
    // With 15 stitches last is 12; with two or fewer it stays 0, so the limits below never become
    // negative.
    if (n > 2) {
      last = n - 3;
    } else if (isInfoEnabled()) {
      openLine(TCSI::eTraceInfo, TCSI::eKindOut)
          ->writeCString("snapshot   maxSnapshotIdx = ")
          .writeLong(n)
          .writeCString("    CSwcStitchSnapShot::restateElementIndices( aPatternIdx = ")
          .writeLong(p)
          .writeCString(" aSegmentIdx = ")
          .writeLong(s)
          .writeCString(" aActionIdx = ")
          .writeLong(a);
    }
    // A step past the start of the next loop of a repeated segment.
    const auto addLoopOffset = [&] {
      a += myLoopStitchOffset;
      if (a > 0) --a;
    };
    // Uses the count from before the increment. With 6 actions end is 4 and a pass adds 5
    // stitches: the first pass gets offset 0, the second 5, the third 10. Action 0 then becomes 0,
    // 4 and 9, since addLoopOffset takes one off a positive sum.
    const auto startNextLoop = [&](std::int32_t end) {
      ++mySnapshotSegmentLoopCount;
      myLoopStitchOffset = (end + 1) * loops;
      addLoopOffset();
    };
    // Outside combination mode, action 0 marks the start of a pass, so it moves the loop count on
    // as long as one pass is shorter than the snapshot's segment. In combination mode action 0
    // passes through unchanged.
    if (a == 0 && !itsCSewingController->isCombinationMode()) {
      std::int32_t np2 = -1, ns2 = -1, na2 = -1;
      getElementCounts(&np2, &ns2, &na2);
      const std::int32_t end = na2 - 2;
      if (end < last) {
        startNextLoop(end);
      } else {
        // One pass already reaches the end of the stored segment, so there are no repeats to
        // count. With 6 actions and 7 stitches end and last are both 4, and the index becomes 4.
        a = end;
        myLoopStitchOffset = 0;
      }
    } else if (a >= 1) {
      // The order is turned round: of three segments, 0 becomes 2 and 1 stays.
      if (mirrored) s = (ns - 1) - s;
      const std::int32_t end = na - 2;
      // A segment with just two actions has end 0, and from its second pass on action 1 does the
      // counting itself. In other cases the offset set at the start of the pass is simply added:
      // with offset 5, action 2 becomes 6.
      if (loops < 1 || a != 1 || end != 0) {
        addLoopOffset();
      } else if (last < 1) {
        a = 0;
        myLoopStitchOffset = 0;
      } else {
        startNextLoop(end);
      }
    }
    // Keeps the index inside the segment: with 15 stitches the highest result is 13. The lower
    // bound catches negative offsets, which arise when the action count is still -1 and end is
    // therefore -3.
    a = std::max(std::min(a, last + 1), 0);
  }
  if (isInfoEnabled()) {
    auto line = openLine(TCSI::eTraceInfo, TCSI::eKindMaster);
    line->writeCString("snapshot   <--- mySnapshotSegmentLoopCount = ")
        .writeLong(mySnapshotSegmentLoopCount)
        .writeCString("  methoden ende.........CSwcStitchSnapShot::restateElementIndices( ");
    writeIndexes(*line, p, s, a);
  }
  // Stored as restated, not as passed in; the next call compares its pattern and segment with
  // these values.
  myRestatedPatternIdx = p;
  myRestatedSegmentIdx = s;
  myRestatedActionIdx = a;
  return false;
}

// ---------------------------------------------------------------- sizes

bool CSwcStitchSnapShot::getCombinationSize(const MSBI::CSewCombinationStitches& stitches,
                                            double& width, double& length) {
  std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  stitches.getBoundingBox(minX, minY, maxX, maxY);
  // Widened to 64 bits before subtracting, so that far apart limits cannot overflow. Limits of
  // -2500 and 4000 give 6.5.
  width = static_cast<double>(static_cast<std::int64_t>(maxX) - minX) / 1000.0;
  length = static_cast<double>(static_cast<std::int64_t>(maxY) - minY) / 1000.0;
  return true;
}

// Takes the first pattern with the given number and skips null entries. If none matches it returns
// false and leaves width and length as the caller set them.
bool CSwcStitchSnapShot::getPatternSize(const MSBI::CSewCombinationStitches& stitches,
                                        std::int32_t patternNumber, double& width,
                                        double& length) {
  MSBI::TSewPatternPtr pattern;
  for (auto it = stitches.getFirstPattern(); stitches.nextPattern(it, pattern);) {
    if (pattern.isNull() || pattern->getPatternNumber() != patternNumber) continue;
    std::int32_t w = 0, l = 0;
    pattern->getExtent(w, l);
    width = w / 1000.0;
    length = l / 1000.0;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- trace table

void CSwcStitchSnapShot::traceSnapShot(const MSBI::CSewCombinationStitches& stitches) {
  // Leaves before any text is built, so a disabled trace costs no walk over the stitches.
  if (!isInfoEnabled()) return;
  CTable table(stitches);
  const std::string doubleRule(104, '=');
  std::uint16_t objectId = 0;
  std::string title = "undefined";
  if (CStitchManager* stitchManager = itsCSewingController->getItsCStitchManager()) {
    objectId = stitchManager->getCombinationObjectId();
    stitchManager->getCombinationTitle(title);
  }
  table.line(TCSI::eKindOut, doubleRule);
  openLine(TCSI::eTraceInfo, TCSI::eKindOut)
      ->writeCString("snapshot ")
      .writeCString(" Snapshot-Nr:")
      .writeLong(mySnapShotNumber)
      .writeCString("  ObjId: ")
      .writeUShort(objectId)
      .writeCString("      Title: ")
      .writeString(title);
  table.line(TCSI::eKindOut, doubleRule);
  table.line(TCSI::eKindOut, " RptCnt | " + std::string(kTitleWidth, ' ') +
                                 " | PIdx | SIdx | AIdx | accum x |  rel x  |   rel y |   xBal. | "
                                 " yBal.  | inRangeX |");
  table.line(TCSI::eKindOut, "--------|-" + std::string(kTitleWidth, '-') +
                                 "-|------|------|------|---------|---------|---------|---------|"
                                 "---------|----------|");
  const std::int32_t current = getCurrentPatternIndex();
  // Shows in the combination row which pattern comes before the current one: 3 gives 2. A complete
  // request shows -1. The pattern rows below overwrite it.
  table.pIdx = !myCompleteRequested && current >= 0 ? current - 1 : -1;
  table.row(TCSI::eKindOut, 1, padTitle("C: ", stitches.getName()), 0, 0, true);
  MSBI::TSewPatternPtr pattern;
  for (auto pi = stitches.getFirstPattern(); stitches.nextPattern(pi, pattern);) {
    if (pattern.isNull()) {
      table.row(TCSI::eKindOut, 1, padTitle("P: ", ""), 0, 0, true);
      table.closingRule();
      continue;
    }
    table.pIdx = pattern->getPatternNumber();
    table.row(TCSI::eKindOut, 1, padTitle("P: ", pattern->getName()), 0, 0, true);
    MSBI::TSewSegmentPtr segment;
    for (auto si = pattern->getFirstSegment(); pattern->nextSegment(si, segment);) {
      if (segment.isNull()) continue;
      table.sIdx = segment->getSegmentNumber();
      table.row(TCSI::eKindOut, segment->getRepetitions(), padTitle("S: ", segment->getName()), 0,
                0, true);
      auto it = segment->getFirstStitch();
      std::int32_t position = 0;
      while (const MSBI::CSewStitch* stitch = segment->nextStitch(it)) {
        table.stitch(*stitch, position++, segment->getStitchCount());
      }
      // Back to -1 so that the closing rows and the next segment's heading do not carry the last
      // stitch's position.
      table.aIdx = -1;
      table.closingRule();
    }
    table.sIdx = -1;
    table.closingRule();
  }
  table.pIdx = -1;
  table.closingRule();
}

}  // namespace SWC
