/*
 * Stands in for a working sewing worker by writing calls down instead of carrying them out. Void
 * operations pass their name and arguments to `journalNote`, while those with an answer go through
 * `journalNoteAndAnswer`, whose first argument is the default. The two limit getters differ: they
 * leave no note and read the worker's own axes through the base's `readLimits`. An operation that
 * is not overridden here keeps the base's behaviour and leaves nothing in the journal.
 */
#include "sewing/execution/swc/swc_recording_sewing_worker.h"

#include <string>
#include <string_view>
#include <utility>

#include "sewing/execution/swc/swc_execution_journal.h"

namespace SWC {
namespace {

// The base class's name, not this class's. It is part of the journal lines, and the answers are
// asked for under it, so whoever reads or fills the journal depends on this exact text.
constexpr std::string_view kOwner = "CSwcSewingWorker";

}  // namespace

// The override is needed even though it only notes the call: the base version ends in an assertion
// failure.
void CSwcRecordingSewingWorker::doEnterSilentMode() { journalNote(kOwner, "doEnterSilentMode"); }
void CSwcRecordingSewingWorker::doExitSilentMode() { journalNote(kOwner, "doExitSilentMode"); }
void CSwcRecordingSewingWorker::doForceProcessTrigger() { journalNote(kOwner, "doForceProcessTrigger"); }
// The base answers false here without failing, so this default turns an unanswered start into a
// successful one.
bool CSwcRecordingSewingWorker::doStartBehavior() { return journalNoteAndAnswer(true, kOwner, "doStartBehavior"); }
bool CSwcRecordingSewingWorker::doPrepareKLVFreeHandSewingMode() {
  return journalNoteAndAnswer(true, kOwner, "doPrepareKLVFreeHandSewingMode");
}
bool CSwcRecordingSewingWorker::doPrepareKLVSewingMode() {
  return journalNoteAndAnswer(true, kOwner, "doPrepareKLVSewingMode");
}
bool CSwcRecordingSewingWorker::doPrepareSewingMode() {
  return journalNoteAndAnswer(true, kOwner, "doPrepareSewingMode");
}
bool CSwcRecordingSewingWorker::configure() { return journalNoteAndAnswer(true, kOwner, "configure"); }
void CSwcRecordingSewingWorker::doRegisterCB() { journalNote(kOwner, "doRegisterCB"); }
void CSwcRecordingSewingWorker::doRestartActuations() { journalNote(kOwner, "doRestartActuations"); }
void CSwcRecordingSewingWorker::doUnregisterCB() { journalNote(kOwner, "doUnregisterCB"); }
// Both arguments are noted, so an immediate update can be told from an ordinary one.
void CSwcRecordingSewingWorker::doUpdateCurrentStitch(std::int32_t stitch, bool immediately) {
  journalNote(kOwner, "doUpdateCurrentStitch", stitch, immediately);
}
void CSwcRecordingSewingWorker::doUpdatePresserFootPressure(float pressure) {
  journalNote(kOwner, "doUpdatePresserFootPressure", pressure);
}
void CSwcRecordingSewingWorker::doUpdateThreadTension() { journalNote(kOwner, "doUpdateThreadTension"); }
void CSwcRecordingSewingWorker::doUpdateUpperFeedY() { journalNote(kOwner, "doUpdateUpperFeedY"); }
void CSwcRecordingSewingWorker::getFabricFeedYLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                                     float& upperMax, std::int32_t& lowerMaxSteps,
                                                     std::int32_t& lowerMinSteps, std::int32_t& upperMinSteps,
                                                     std::int32_t& upperMaxSteps) {
  // The address of a member is never null, so `readLimits` gets past its null check and asks the
  // axis for all eight values.
  readLimits(&myAxisFabricFeedY, lowerMax, lowerMin, upperMin, upperMax, lowerMaxSteps, lowerMinSteps,
             upperMinSteps, upperMaxSteps);
}
void CSwcRecordingSewingWorker::getNeedlePositionXLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                                         float& upperMax, std::int32_t& lowerMaxSteps,
                                                         std::int32_t& lowerMinSteps, std::int32_t& upperMinSteps,
                                                         std::int32_t& upperMaxSteps) {
  readLimits(&myAxisNeedlePositionX, lowerMax, lowerMin, upperMin, upperMax, lowerMaxSteps, lowerMinSteps,
             upperMinSteps, upperMaxSteps);
}
void CSwcRecordingSewingWorker::handleRestartSegment(std::int32_t stitch) {
  journalNote(kOwner, "handleRestartSegment", stitch);
}
// False fits the axes held here, as there is no fabric-feed-X axis among them. The base would fail
// an assertion instead.
bool CSwcRecordingSewingWorker::hasFabricFeedX() { return journalNoteAndAnswer(false, kOwner, "hasFabricFeedX"); }
bool CSwcRecordingSewingWorker::hasNeedleBarClutch() {
  return journalNoteAndAnswer(false, kOwner, "hasNeedleBarClutch");
}
void CSwcRecordingSewingWorker::finishTieUpStitches() { journalNote(kOwner, "finishTieUpStitches"); }
bool CSwcRecordingSewingWorker::setAxesFlag(bool flag) {
  return journalNoteAndAnswer(false, kOwner, "setAxesFlag", flag);
}
void CSwcRecordingSewingWorker::setOrientationAngle(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "setOrientationAngle", parameter);
}
void CSwcRecordingSewingWorker::enableDeclutchIfInvolved() { journalNote(kOwner, "enableDeclutchIfInvolved"); }
void CSwcRecordingSewingWorker::applyDeclutchEnabled() { journalNote(kOwner, "applyDeclutchEnabled"); }
void CSwcRecordingSewingWorker::setDeclutchEnabled(bool enabled) {
  journalNote(kOwner, "setDeclutchEnabled", enabled);
}
void CSwcRecordingSewingWorker::setDefaultAxisFlag(bool flag) { journalNote(kOwner, "setDefaultAxisFlag", flag); }
void CSwcRecordingSewingWorker::setKLVInsertSecuringStitchesIsActive(bool active) {
  journalNote(kOwner, "setKLVInsertSecuringStitchesIsActive", active);
}
// Built by hand because the twelve differences come as one array but are written as single
// arguments.
void CSwcRecordingSewingWorker::setMaxDifferenceCoords(const std::array<float, 12>& differences, bool force) {
  std::string line = journalLine(kOwner, "setMaxDifferenceCoords");
  // Drops the last character, which has to be the closing parenthesis, so that arguments can be
  // appended. "name()" thus becomes "name(d0, d1, ... d11, force)".
  line.pop_back();
  // Each difference brings its own ", " along; the last needs no special case because the flag
  // still follows.
  for (const float difference : differences) line += journalArgument(difference) + ", ";
  line += journalArgument(force) + ")";
  // The line is handed over by move, so it must not be used after this call.
  CSwcExecutionJournal::record(std::move(line));
}
void CSwcRecordingSewingWorker::setMyWaitForLMS(bool wait) { journalNote(kOwner, "setMyWaitForLMS", wait); }
void CSwcRecordingSewingWorker::setNeedleBarClutchState(bool engaged) {
  journalNote(kOwner, "setNeedleBarClutchState", engaged);
}
void CSwcRecordingSewingWorker::valueFromLMSReceived() { journalNote(kOwner, "valueFromLMSReceived"); }

}  // namespace SWC
