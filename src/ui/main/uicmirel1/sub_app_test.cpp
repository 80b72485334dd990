/*
 * Builds the children once in create and lets the container carry them through the later phases.
 * Two flows run beside that: change requests enter through onMessage and leave as freshly built
 * parameters, and a time-out that is armed again after each refresh drives the developer window's
 * list while started. The raw child pointers are valid only until the children terminate, so they
 * are nulled there or in the destructor.
 */
#include "ui/main/uicmirel1/sub_app_test.h"

#include <utility>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/main/uicmirel1/sub_app_support.h"
#include "ui/main/uicmirel1/win_developer.h"
#include "ui/util/uicutil/param_list_models.h"

namespace UICMirel1 {

namespace {
CUISubAppTest* gInstance = nullptr;
}  // namespace

CUISubAppTest::CUISubAppTest() : IUISubApp("CUISubAppTest") {}

CUISubAppTest::~CUISubAppTest() {
  // A later instance's create may have replaced the pointer, and that instance must stay
  // reachable.
  if (gInstance == this) gInstance = nullptr;
  // Destroyed without its terminate: the calibration gives back the
  // reference of its create.
  if (calibrate_ != nullptr) std::exchange(calibrate_, nullptr)->terminate();
  if (changeRunMode_ != nullptr) std::exchange(changeRunMode_, nullptr)->terminate();
  // The container still lists the terminated actions and the delegator that goes with this object,
  // so its entries are dropped without being visited.
  getContainer().forgetAll();
  if (isSubscribed()) unsubscribe();
}

CUISubAppTest* CUISubAppTest::getInstance() noexcept { return gInstance; }

Root* CUISubAppTest::getDeveloperWindow() noexcept { return Root::getInstance(); }

bool CUISubAppTest::create() {
  gInstance = this;
  // A repeated create keeps the existing children and only runs the container's create again.
  if (changeRunMode_ == nullptr) {
    changeRunMode_ = new CUIChangeRunMode();
    delegator_ = std::make_unique<UICUtil::CUIVFMActionDelegator>();
    UICI::CUIThingContainer& children = getContainer();
    children.addThing(changeRunMode_);
    calibrate_ = addCalibrateTouch(children, getParameters());
    children.addThing(delegator_.get());
  }
  return getContainer().create();
}

void CUISubAppTest::initialize(UICI::CUIConfirmationTokenPtr token) {
  UUII::IUUIMGR* manager = UUII::IUUIMGR::instance();
  UUII::IUUIWindowManager* windows = manager != nullptr ? manager->getWindowManager() : nullptr;
  peg::PegThing* desktop = windows != nullptr ? windows->getDesktop() : nullptr;
  if (desktop != nullptr && Root::getInstance() == nullptr) Root::open(*desktop);
  IUISubApp::initialize(std::move(token));
}

void CUISubAppTest::terminateChildren() {
  // The base ends the children first; nulling the pointers afterwards keeps the destructor from
  // terminating them a second time.
  IUISubApp::terminateChildren();
  calibrate_ = nullptr;
  changeRunMode_ = nullptr;
}

void CUISubAppTest::activate(UICI::CUIConfirmationTokenPtr token) {
  if (Root::getInstance() != nullptr && delegator_ != nullptr) {
    delegator_->delegateFunction(kTestCommandsFunction, new UICUtil::CUIActionExecuteCmd(kScriptName));
  }
  getContainer().initialize(std::move(token));
  (void)CMsgPARParameterChangedSender::send(makeDisplayParameter(kContrast, nullptr));
  setParamFilter(kContrast.id, true);
  setParamFilter(kBrightness.id, true);
}

void CUISubAppTest::deactivate(UICI::CUIConfirmationTokenPtr token) { getContainer().deinitialize(std::move(token)); }

// TEMP is added last, so each early return yields a parameter with DEFAULT and limits only. For
// kContrast a request of 55 gives TEMP 55, while 71 or a null request leaves just 38 with 20..70;
// the limits themselves are accepted.
PARI::TParameterPtr CUISubAppTest::makeDisplayParameter(const SDisplayParameter& which,
                                                        const PARI::CVariant* requested) {
  PARI::TParameterPtr made(new PARI::CParameter(which.id, new PARI::CVariant(which.byDefault),
                                                new PARI::CVariant(which.minimum), new PARI::CVariant(which.maximum)));
  if (requested == nullptr || !requested->isNumeric()) return made;
  // A value outside the limits is not taken: the readers see the DEFAULT.
  const float value = requested->getFloat();
  // Written so that a value that is not a number (NaN) is refused as well.
  if (!(value >= static_cast<float>(which.minimum) && value <= static_cast<float>(which.maximum))) return made;
  // Stored as a long because CUIMainApp applies a contrast only when its TEMP value is one.
  made->setTemp(new PARI::CVariant(requested->getLong()));
  return made;
}

void CUISubAppTest::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr request = message.getParameter();
  // A request without a TEMP value gets no answer at all, unlike one outside the limits.
  if (request.isNull() || request->isValueNull(PARI::TEMP, true)) return;
  const SDisplayParameter* which = request->getId() == kContrast.id     ? &kContrast
                                   : request->getId() == kBrightness.id ? &kBrightness
                                                                        : nullptr;
  if (which == nullptr) return;
  (void)CMsgPARParameterChangedSender::send(makeDisplayParameter(*which, request->getValue(PARI::TEMP, true)));
}

void CUISubAppTest::refreshParameterList() {
  if (Root* window = Root::getInstance()) window->refreshParameters();
}

void CUISubAppTest::enterStarted() { refresh_ = scheduleTimeout(kRefreshMs); }

void CUISubAppTest::exitStarted() {
  if (refresh_) cancelTimeout(refresh_);
}

oxf::TakeEventStatus CUISubAppTest::handleInReady(oxf::OMEvent& ev) {
  if (isStarted() && refresh_ && isTimeout(ev, refresh_)) {
    // Leaves the started state and enters it again: the next time-out is
    // 500 ms from now.
    refresh_.reset();
    // Arming only after the refresh keeps time-outs from piling up: a refresh of 80 ms makes the
    // period at least 580 ms.
    refreshParameterList();
    refresh_ = scheduleTimeout(kRefreshMs);
    return oxf::eEventConsumed;
  }
  // Events other than this object's own time-out go to the base state handling.
  return IUISubApp::handleInReady(ev);
}

}  // namespace UICMirel1
