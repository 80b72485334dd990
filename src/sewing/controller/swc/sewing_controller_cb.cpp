/*
 * Turns the calls of the stitch supply into operations on the central sewing controller, which is
 * held as a plain pointer and not owned, so the controller has to outlive this object. Where the
 * callback is declared void, a bool answer of the controller ends here; where it returns a value,
 * the controller's value is passed on or tested. Beyond plain forwarding the code picks fixed
 * arguments, tells two callbacks apart by one number, and hands the stitch snapshot out as a copy.
 * No state of its own is kept besides the pointer.
 */
#include "sewing/controller/swc/sewing_controller_cb.h"

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {
constexpr const char* kSewingControllerCbSource = "swc/defaultconfig/csewingcontrollercb";
// The kinds of start the stitch supply asks for: the whole combination, the
// current pattern.
constexpr std::int32_t kStartWholeCombination = 0;
constexpr std::int32_t kStartCurrentPattern = 1;
}  // namespace

CSewingControllerCB::CSewingControllerCB(ISewingController* controller)
    : myController(controller) {
  TCSI::assertThat(controller != nullptr, kSewingControllerCbSource);
}

// Accepts the notification and drops its four values; nothing reaches the controller.
void CSewingControllerCB::notifyUser(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void CSewingControllerCB::moveToProcessorPosition() { myController->doMoveToProcessorPosition(); }

// Withdraws the permission to start. onCombinationInitialized is the opposite step, but there the
// controller still decides whether the start is allowed.
void CSewingControllerCB::onCombinationDeselected() { myController->doDisableStart(); }

void CSewingControllerCB::onCombinationInitialized() { myController->enableStartIfAllowed(); }

void CSewingControllerCB::flushMsgBusClient() { myController->flushMsgBusClient(); }

MSBI::TSewCombinationPtr CSewingControllerCB::getStitchSnapShot(bool flag) {
  // The stitch supply switches the snapshot with this call (on while it
  // exports the sewn stitches) and takes what the snapshot holds.
  myController->setStitchSnapShotEnabled(flag);
  // Fetched after the switch is set and for false as well, so a call that turns the snapshot off
  // can still return stitches.
  const MSBI::CSewCombinationStitches* const snapshot = myController->getSnapShotInMachineRange(flag);
  // An empty pointer means that there is no snapshot, which differs from a copy that holds no
  // stitches.
  if (snapshot == nullptr) return {};
  // A copy: the snapshot goes on changing after the caller took it.
  MSBI::TSewCombinationPtr copy(new MSBI::CSewCombinationStitches());
  snapshot->copyTo(*copy);
  return copy;
}

bool CSewingControllerCB::getDragAndDropRegularSize(std::int32_t& size) {
  // The size arrives in thousandths of the configured value, so 1.5 becomes 1500. On false there
  // was no configuration, and the caller must not use the size.
  return myController->getDragAndDropRegularSize(&size);
}

bool CSewingControllerCB::getReselectDelay(std::int32_t& delay) {
  return myController->getElongationProcessDelayTimeInMs(&delay);
}

bool CSewingControllerCB::isConfigurationFlagSet() {
  const CSwcConfiguration* const configuration = myController->getItsCSwcConfiguration();
  // The null test has to come first; a missing configuration gives the same answer as a processor
  // that is switched off.
  return configuration != nullptr && configuration->getEnableElementTreeProcessor();
}

// Connecting stitches are asked for where the feed moves sideways too.
bool CSewingControllerCB::usesConnectingStitches() { return myController->hasFabricFeedX(); }

bool CSewingControllerCB::initCombination() { return myController->initCombination(-1); }

void CSewingControllerCB::onGeneratorFinished() { myController->doUpdateTieUpStitches(); }

void CSewingControllerCB::onBackSteppingActive() {
  // Uses the same operation as onRegularSewing; only the number differs, 1 here and 0 there.
  myController->doNotifySewingWorker(kNotifyBackStepping);
}

void CSewingControllerCB::onRegularSewing() {
  myController->doNotifySewingWorker(kNotifyRegularSewing);
}

void CSewingControllerCB::prepareForNewCombination() { myController->prepareCombinationStart(); }

void CSewingControllerCB::enterEditing() { myController->enterEditing(); }

std::int32_t CSewingControllerCB::quitEditing() { return myController->quitEditing(); }

void CSewingControllerCB::updateStitchSnapShot() { myController->snapShotUpdateAll(); }

void CSewingControllerCB::updateStitchSnapShotFromPattern(std::int32_t patternIndex) {
  myController->requestPatternSnapShot(patternIndex);
}

void CSewingControllerCB::onPatternInserted(std::int32_t /*patternIndex*/, bool flag) {
  // The pattern index is not used. This overload gets the flag as 1 or 0 and a fixed false, while
  // updateStitchSnapShot calls the one without arguments.
  myController->snapShotUpdateAll(flag ? 1 : 0, false);
}

void CSewingControllerCB::resetStitchSnapShot() { myController->resetSnapShot(); }

std::int32_t CSewingControllerCB::startCombination() {
  // Start and restart share one controller operation and differ only in the kind, 0 here and 1 in
  // restartCombination; the controller's result goes back unchanged.
  return myController->startCombination(kStartWholeCombination);
}

std::int32_t CSewingControllerCB::restartCombination() {
  return myController->startCombination(kStartCurrentPattern);
}

void CSewingControllerCB::sendBoolParameter(std::int32_t parameterId, bool value) {
  myController->requestParameterChange(parameterId, value);
}

void CSewingControllerCB::publishParameter(const PARI::TParameterConstPtr& parameter) {
  // The stitch supply may hand over nothing: there is nothing to publish.
  if (parameter.isNull()) return;
  myController->publishParameter(parameter);
}

void CSewingControllerCB::stretchStitchSnapShot(std::int32_t patternIndex, double factor) {
  myController->snapShotSetValue(patternIndex, factor);
}

void CSewingControllerCB::onCombinationProcessed() { myController->publishElementPointerIndex(); }

void CSewingControllerCB::notifyCombinationSelected(bool flag) {
  // Works in both directions: false clears a modified mark that was set before.
  myController->setCombinationModified(flag);
}

}  // namespace SWC
