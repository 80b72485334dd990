// The test sub-application inside the main application, on a window manager
// with a desktop: the display parameters it owns, the developer window it
// opens there, the refresh of that window's parameter list, its buttons and
// the key function of the test commands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_controls.h"
#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_fixture.h"
#include "support/exm_mgr_double.h"
#include "support/uui_mgr_double.h"
#include "system/sym/manager_slot.h"
#include "ui/main/uicmirel1/main_app_fixture.h"
#include "ui/main/uicmirel1/win_developer.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/param_list_models.h"

namespace sub_app_test_test {
namespace {

using UICMirel1::CUISubAppTest;
using UICMirel1::Root;
using uicmirel1test::MirelMainApp;

// The run-mode requests and the end of the system, as "run mode/sub mode"
// and "terminate", in the order they came.
class CModeRequests final : public MSBI::CMsgHandler {
 public:
  // Enables the seven request types. handleMsg() dispatches each one to its own handler, which
  // notes it as text, and take() hands the notes to the test. The leading digit is the run-mode
  // number that CUIChangeRunMode uses, so stitch regulator is 6 and 5 does not occur.
  CModeRequests() {
    for (const auto type : {MSBI::eMsgEnterSewingMode, MSBI::eMsgEnterEmbroideryMode, MSBI::eMsgEnterSetupMode,
                            MSBI::eMsgEnterServiceMode, MSBI::eMsgEnterProductionTestMode,
                            MSBI::eMsgEnterStitchRegulatorMode, MSBI::eMsgTerminateSystem}) {
      enableMsgType(type, true);
    }
  }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CModeRequests"; }
  void onMsgEnterSewingMode(MSBI::CMsgEnterSewingMode&) override { note("0/0"); }
  void onMsgEnterEmbroideryMode(MSBI::CMsgEnterEmbroideryMode&) override { note("1/0"); }
  void onMsgEnterServiceMode(MSBI::CMsgEnterServiceMode& m) override { note("2/" + std::to_string(m.getSubMode())); }
  void onMsgEnterSetupMode(MSBI::CMsgEnterSetupMode& m) override { note("3/" + std::to_string(m.getSubMode())); }
  void onMsgEnterProductionTestMode(MSBI::CMsgEnterProductionTestMode& m) override {
    note("4/" + std::to_string(m.getSubMode()));
  }
  void onMsgEnterStitchRegulatorMode(MSBI::CMsgEnterStitchRegulatorMode& m) override {
    note("6/" + std::to_string(m.getSubMode()));
  }
  void onMsgTerminateSystem(MSBI::CMsgTerminateSystem&) override { note("terminate"); }
  std::vector<std::string> take() {
    // Returns the notes and empties the list under one lock, so the next take() shows just what
    // came in between.
    std::lock_guard<std::mutex> lock(m_);
    return std::exchange(seen_, {});
  }

 private:
  void note(std::string what) {
    // The same lock as in take(), since requests may be noted on another thread than the one that
    // reads them.
    std::lock_guard<std::mutex> lock(m_);
    seen_.push_back(std::move(what));
  }
  std::mutex m_;
  std::vector<std::string> seen_;
};

// The change requests of one parameter id, as their DEFAULT values' text.
class CChangeRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // The filter limits the receiver to one id, so the entries of seen need no id of their own.
  explicit CChangeRequests(std::int32_t id) { setParamFilter(id, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::DEFAULT, false);
    std::string text;
    // A request without a DEFAULT value is recorded as "none", so it still counts as a message.
    seen.push_back(value == nullptr ? "none" : value->toString(text));
  }
  std::vector<std::string> seen;
};

// Keeps the item numbers in the order of arrival, without a lock: the test creates, reads and
// destroys it on one and the same thread.
class CViolatedItems final : public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver {
 public:
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) override {
    items.push_back(message.getConditionItem());
  }
  std::vector<std::int32_t> items;
};

// Adds a kit screen, a desktop and a window manager double around the main application, then
// initializes it, which opens the developer window on that desktop. The helpers do their widget
// work on the window thread and drain the virtual clock afterwards, so when one returns its
// effects can be checked.
class MirelTestSubApp : public MirelMainApp {
 protected:
  void SetUp() override {
    // The last published values outlive a test, so they are dropped here and again in TearDown.
    PARI::detail::forgetLastParameterValues();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    surface_ = std::make_unique<pegtest::CountingScreen>(peg::PegRect(0, 0, 319, 240));
    desktop_ = std::make_unique<peg::PegDesktop>(*surface_, peg::PegRect(0, 0, 319, 239));
    MirelMainApp::SetUp();
    // Needs the window thread's runner, which exists only after the base SetUp.
    windows_ = std::make_unique<vyxtest::CUUIMGRDouble>(ui_->getReactiveThread(), true);
    // The desktop has to be known before initialize(), because that is when the developer window
    // looks for one.
    if (withDesktop()) windows_->setDesktop(desktop_.get());
    app_->initialize(token());
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    // Deinitialized while the application and its thread still run; the base TearDown destroys
    // both. The window manager double, desktop, surface and kit screen follow, users before what
    // they use.
    app_->deinitialize(token());
    oxf::VirtualClock::drain();
    MirelMainApp::TearDown();
    windows_.reset();
    desktop_.reset();
    surface_.reset();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
  }
  // Called from SetUp() and not from a constructor, so an override in a derived fixture takes
  // effect.
  virtual bool withDesktop() const { return true; }

  CUISubAppTest* test() { return app_->getSubAppTest(); }
  Root* root() { return Root::getInstance(); }
  void start() {
    // The refresh periods of the developer window count from here, so tests advance the clock
    // relative to this call.
    onUI([&] { app_->startRunMode(); });
    oxf::VirtualClock::drain();
  }
  // Sends the parameter as changed, as its owner would. After the drain it is also the value that
  // getLastParameterChanged() and the list refresh see.
  void publish(const PARI::TParameterPtr& parameter) {
    onUI([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(parameter);
    });
    oxf::VirtualClock::drain();
  }
  // The kit's waiting messages handled on the window thread.
  void dispatchKit() {
    onUI([&] {
      // Handling a message may queue further ones, so the loop runs until the queue is empty. The
      // drain then delivers what the handlers sent over the bus.
      peg::PegMessage m;
      while (kit_->queue().pop(m)) (void)kit_->root().dispatch(m);
    });
    oxf::VirtualClock::drain();
  }
  // The control with the id on the page, pressed and released in its
  // middle; the page is shown first.
  void click(Root::EPage page, std::uint16_t id) {
    onUI([&] {
      // Showing the page comes before the search and the press, so the button is used in the state
      // a person would find it in.
      root()->getNotebook()->selectPage(page);
      peg::PegThing* button = find(root()->getNotebook()->page(page), id);
      // Leaves the job and not click() itself; the failure is recorded and dispatchKit() still
      // runs.
      ASSERT_NE(button, nullptr) << id;
      peg::PegMessage m(peg::eMsgLButtonDown, button);
      const peg::PegRect r = button->real();
      // The middle of the inclusive rectangle: from 10 to 29 it is (10 + 29) / 2 = 19.
      m.point = peg::PegPoint{static_cast<std::int16_t>((r.left + r.right) / 2),
                              static_cast<std::int16_t>((r.top + r.bottom) / 2)};
      // Handed straight to the button, past the desktop's routing. The test that clicks at a place
      // of the desktop covers that way.
      button->message(m);
      m.type = peg::eMsgLButtonUp;
      button->message(m);
    });
    // The button's answer to the release waits in the kit's queue, so nothing happens until it is
    // dispatched.
    dispatchKit();
  }
  static peg::PegThing* find(peg::PegThing* from, std::uint16_t id) {
    // Searches depth first. A thing with the same id that is not a text button is passed over, but
    // its children are still searched.
    for (peg::PegThing* c = from->first(); c != nullptr; c = c->next()) {
      if (dynamic_cast<peg::PegTextButton*>(c) != nullptr && c->id() == id) return c;
      if (peg::PegThing* deeper = find(c, id)) return deeper;
    }
    return nullptr;
  }
  // Selects the row of the parameter with a click on it.
  void selectRow(std::int32_t id) {
    onUI([&] {
      root()->getNotebook()->selectPage(Root::ePageParameter);
      peg::PegVertList* list = root()->getParameterList();
      // The id needs a row in the list, since the answer of rowOf() is used as the index as it is.
      peg::PegThing* row = list->rows()[static_cast<std::size_t>(root()->rowOf(id))];
      list->select(row);
      peg::PegMessage m(peg::eMsgLButtonDown, row);
      // Two pixels inside the upper left corner, which is on the row whatever its width.
      m.point = peg::PegPoint{static_cast<std::int16_t>(row->real().left + 2),
                              static_cast<std::int16_t>(row->real().top + 2)};
      row->message(m);
    });
    dispatchKit();
  }
  std::string field() {
    std::string text;
    // Copied on the window thread, so the caller gets a text that no later refresh can change.
    onUI([&] { text = root()->getValueField()->dataSet(); });
    return text;
  }
  void setField(const char* text) {
    onUI([&] { root()->getValueField()->setDataSet(text); });
  }
  std::string rowOf(std::int32_t id) {
    std::string text;
    onUI([&] {
      // The rows of the parameter list are prompts, hence the static cast; the text is name and
      // values in one string.
      text =
          static_cast<peg::PegPrompt*>(root()->getParameterList()->rows()[static_cast<std::size_t>(root()->rowOf(id))])
              ->text();
    });
    return text;
  }

  // TearDown resets these by hand in the reverse order of their making, before the base class
  // members go.
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<pegtest::CountingScreen> surface_;
  std::unique_ptr<peg::PegDesktop> desktop_;
  std::unique_ptr<vyxtest::CUUIMGRDouble> windows_;
};

// ---- the display parameters ----

TEST_F(MirelTestSubApp, ContrastAndBrightnessAnswerEachRequestWithANewParameterWithinTheirLimits) {
  // The activation published the contrast: its DEFAULT and limits only.
  const PARI::TParameterConstPtr first = PARI::getLastParameterChanged(PARI::VYX_DISPLAY_CONTRAST);
  ASSERT_FALSE(first.isNull());
  // Without a TEMP layer the next line's lookup falls through to the DEFAULT value, 38.
  EXPECT_FALSE(first->hasLayerValue(PARI::TEMP));
  EXPECT_EQ(first->getValue(PARI::TEMP, true)->getLong(), 38);
  EXPECT_EQ(first->getMin()->getLong(), 20);
  EXPECT_EQ(first->getMax()->getLong(), 70);

  // Takes the place of the kit's screen so that the contrast can be read back. It is local, so the
  // kit's screen is put back at the end of the test.
  peg::L32Screen screen(peg::PegRect(0, 0, 479, 271));
  onUI([&] { peg::PegThing::setScreen(&screen); });
  // The rows depend on their order, since the screen keeps its contrast between them. Contrast 50
  // against the default 38 gives 131 percent and 20 gives 52, fractions dropped. The first three
  // rows for id 75 then still see 52, and the refused contrast before the last 75 row has brought
  // it back to 100.
  const struct {
    std::int32_t id;
    float requested;
    bool taken;
    // The value that counts after the request: the requested one if taken, otherwise the default.
    std::int32_t seen;
    std::int32_t byDefault;
    std::int32_t minimum;
    std::int32_t maximum;
    // The screen's contrast after the answer, in percent of the default's:
    // each contrast the parameter then holds, a refused one back to the
    // default; the brightness leaves it as it was.
    int contrast;
  } cases[] = {
      {74, 50, true, 50, 38, 20, 70, 131},  {74, 90, false, 38, 38, 20, 70, 100},  {74, 20, true, 20, 38, 20, 70, 52},
      {75, 50, true, 50, 80, 20, 100, 52},  {75, 120, false, 80, 80, 20, 100, 52}, {75, 19, false, 80, 80, 20, 100, 52},
      // A value that is not a number is refused; a fraction within the limits is taken as its whole part.
      {74, std::numeric_limits<float>::quiet_NaN(), false, 38, 38, 20, 70, 100},
      {75, std::numeric_limits<float>::quiet_NaN(), false, 80, 80, 20, 100, 100},
      {74, 50.7f, true, 50, 38, 20, 70, 131},
  };
  for (const auto& c : cases) {
    onUI([&] {
      PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
      // Whole numbers go as a long, as the sliders send them; the rest as a float.
      const bool whole = c.requested == std::trunc(c.requested);
      EXPECT_TRUE(whole ? sender.sendLong(c.id, static_cast<std::int32_t>(c.requested))
                        : sender.sendFloat(c.id, c.requested));
    });
    oxf::VirtualClock::drain();
    const PARI::TParameterConstPtr now = PARI::getLastParameterChanged(c.id);
    ASSERT_FALSE(now.isNull());
    // A refused request is answered too, with a parameter that has no TEMP layer; the lookup in
    // the next line then gives the default.
    EXPECT_EQ(now->hasLayerValue(PARI::TEMP), c.taken) << c.id << " " << c.requested;
    EXPECT_EQ(now->getValue(PARI::TEMP, true)->getLong(), c.seen) << c.id << " " << c.requested;
    EXPECT_EQ(now->getValue(PARI::DEFAULT, false)->getLong(), c.byDefault);
    EXPECT_EQ(now->getMin()->getLong(), c.minimum);
    EXPECT_EQ(now->getMax()->getLong(), c.maximum);
    int percent = 0;
    onUI([&] { percent = screen.getContrast(); });
    EXPECT_EQ(percent, c.contrast) << c.id << " " << c.requested;
  }
  onUI([&] { peg::PegThing::setScreen(&kit_->screen()); });
}

// ---- the developer window ----

TEST_F(MirelTestSubApp, TheDeveloperWindowOpensOnTheDesktopAndStaysAfterTheDeinitialization) {
  ASSERT_NE(root(), nullptr);
  // The window hangs on the desktop that the window manager double offered, not on the kit's root.
  EXPECT_EQ(root()->parent(), desktop_.get());
  EXPECT_EQ(root()->real(), peg::PegRect(0, 0, 319, 239));
  EXPECT_EQ(root()->status() & 0x18, 0x18);
  EXPECT_FALSE(surface_->shown.empty());
  EXPECT_EQ(root()->getVersionPrompt()->text(), "Version: Siehe Setup-Programm");
  EXPECT_EQ(root()->getSelectPrompt()->text(), "Select Parameter");
  // TearDown deinitializes as well, so the test initializes again below and leaves the pair
  // balanced.
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  EXPECT_EQ(Root::getInstance(), root());
  EXPECT_EQ(root()->parent(), desktop_.get());
  // A second initialization opens no second window.
  app_->initialize(token());
  oxf::VirtualClock::drain();
  int windows = 0;
  // Counts the desktop's children of this type; the comparison adds 1 for a match and 0 otherwise.
  for (peg::PegThing* c = desktop_->first(); c != nullptr; c = c->next()) windows += dynamic_cast<Root*>(c) != nullptr;
  EXPECT_EQ(windows, 1);
}

TEST_F(MirelTestSubApp, TheParameterListIsRefreshedEvery500MsOnlyWhileStartedAndShown) {
  ASSERT_NE(root(), nullptr);
  // The refresh works for the shown page, so the parameter page has to be in front from the start.
  onUI([&] { root()->getNotebook()->selectPage(Root::ePageParameter); });
  const auto publishThickness = [&](float value) {
    // DEFAULT is always 1.0 here and TEMP carries the changing value, so a row shows at once which
    // layer its first number came from.
    PARI::TParameterPtr p(new PARI::CParameter(PARI::EBY_FABRIC_THICKNESS, new PARI::CVariant(1.0f)));
    p->setTemp(new PARI::CVariant(value));
    publish(p);
  };
  const std::string key = PARI::CParamInfo::getName(PARI::EBY_FABRIC_THICKNESS);
  publishThickness(1.5f);
  // Not started: no refresh.
  oxf::VirtualClock::advance(1000);
  oxf::VirtualClock::drain();
  // A row that has not been refreshed holds the bare name.
  EXPECT_EQ(rowOf(PARI::EBY_FABRIC_THICKNESS), key);
  start();
  // 499 ms must change nothing and the one that follows makes 500, which pins the period from both
  // sides.
  oxf::VirtualClock::advance(499);
  oxf::VirtualClock::drain();
  EXPECT_EQ(rowOf(PARI::EBY_FABRIC_THICKNESS), key);
  oxf::VirtualClock::advance(1);
  oxf::VirtualClock::drain();
  // The row reads TEMP, DEFAULT and then the limits. This parameter was made without limits, and
  // they are shown as -1.0.
  EXPECT_EQ(rowOf(PARI::EBY_FABRIC_THICKNESS), key + " --> 1.50, 1.00 [-1.0,-1.0]");
  // Again 500 ms later.
  publishThickness(2.0f);
  oxf::VirtualClock::advance(500);
  oxf::VirtualClock::drain();
  EXPECT_EQ(rowOf(PARI::EBY_FABRIC_THICKNESS), key + " --> 2.00, 1.00 [-1.0,-1.0]");
  // Another page shown: the list stays as it was.
  onUI([&] { root()->getNotebook()->selectPage(Root::ePageModes); });
  publishThickness(3.0f);
  // The period runs out while the other page is shown, so the row must still read 2.00 although
  // 3.0 has been published.
  oxf::VirtualClock::advance(500);
  oxf::VirtualClock::drain();
  EXPECT_EQ(rowOf(PARI::EBY_FABRIC_THICKNESS), key + " --> 2.00, 1.00 [-1.0,-1.0]");
  onUI([&] { root()->getNotebook()->selectPage(Root::ePageParameter); });
  // The value published meanwhile is not lost: the next refresh in front takes the last one.
  oxf::VirtualClock::advance(500);
  oxf::VirtualClock::drain();
  EXPECT_EQ(rowOf(PARI::EBY_FABRIC_THICKNESS), key + " --> 3.00, 1.00 [-1.0,-1.0]");
}

TEST_F(MirelTestSubApp, TheValueFieldShowsStepsAndSendsTheSelectedParametersValue) {
  ASSERT_NE(root(), nullptr);
  // EBY_FABRIC_THICKNESS is a float, and a bool of the catalogue.
  ASSERT_EQ(PARI::CParamInfo::getType(PARI::EBY_FABRIC_THICKNESS), 3);
  const std::int32_t boolId = PARI::SEW_FEED_DOG_MONITOR_IS_ON;
  // The type numbers decide how plus and minus step: 1 is the bool, 2 the long and 3 the float
  // above. ASSERTs, because the steps below mean nothing for another type.
  ASSERT_EQ(PARI::CParamInfo::getType(boolId), 1);
  const std::int32_t longId = PARI::VYX_DISPLAY_CONTRAST;
  ASSERT_EQ(PARI::CParamInfo::getType(longId), 2);
  PARI::TParameterPtr thickness(new PARI::CParameter(PARI::EBY_FABRIC_THICKNESS, new PARI::CVariant(1.5f)));
  publish(thickness);
  std::unique_ptr<CChangeRequests> requests;
  // Created on the window thread and released there again at the end of the test.
  onUI([&] { requests = std::make_unique<CChangeRequests>(PARI::EBY_FABRIC_THICKNESS); });

  selectRow(PARI::EBY_FABRIC_THICKNESS);
  std::string prompt;
  onUI([&] { prompt = root()->getSelectPrompt()->text(); });
  EXPECT_EQ(prompt, PARI::CParamInfo::getName(PARI::EBY_FABRIC_THICKNESS));
  // Selecting a row fills the field with the parameter's value, a float with two decimals.
  EXPECT_EQ(field(), "1.50");
  click(Root::ePageParameter, Root::eIdPlus);
  // A float steps by 0.01, so 1.50 becomes 1.51. Nothing is sent until the change button is
  // pressed.
  EXPECT_EQ(field(), "1.51");
  click(Root::ePageParameter, Root::eIdChange);
  std::string sent;
  // The expected text is made by the same toString() as the received one, so the two cannot differ
  // in format. One entry also proves that plus alone sent no request.
  onUI([&] { EXPECT_EQ(requests->seen, std::vector<std::string>{PARI::CVariant(1.51f).toString(sent)}); });
  // Text that is not a number counts as 0.
  setField("abc");
  click(Root::ePageParameter, Root::eIdMinus);
  // 0 less one step of 0.01.
  EXPECT_EQ(field(), "-0.01");

  // A bool stops at 0 and 1. In the last row 99999999999 is first cut to 2147483647, and minus
  // then gives 2147483646.
  const struct {
    std::int32_t id;
    const char* text;
    std::uint16_t button;
    const char* after;
  } steps[] = {{boolId, "0", Root::eIdMinus, "0"},
               {boolId, "1", Root::eIdPlus, "1"},
               {boolId, "0", Root::eIdPlus, "1"},
               // A long stays at the ends of the 32-bit range; a longer number is taken as the nearest end.
               {longId, "2147483647", Root::eIdPlus, "2147483647"},
               {longId, "-2147483648", Root::eIdMinus, "-2147483648"},
               {longId, "99999999999", Root::eIdMinus, "2147483646"}};
  selectRow(boolId);
  EXPECT_EQ(field(), "0");
  for (const auto& b : steps) {
    // Selecting comes before setField(), because the selection writes the parameter's own value
    // into the field.
    selectRow(b.id);
    setField(b.text);
    click(Root::ePageParameter, b.button);
    EXPECT_EQ(field(), b.after) << b.text;
  }
  onUI([&] { requests.reset(); });
}

TEST_F(MirelTestSubApp, TheButtonsAskForTheRunModesTheEndAndTheViolatedConditions) {
  ASSERT_NE(root(), nullptr);
  CModeRequests modes;
  // Has to be unsubscribed before it goes out of scope, which the last line of the test does.
  modes.subscribe(1);
  // On a thread of its own: the window thread's queue takes the
  // violated-conditions model's 66 events already.
  vyxtest::CRunner& recorder = thread("Recorder", 10);
  std::unique_ptr<CViolatedItems> violated;
  // The receiver is made inside a job of the recorder thread, so the violated items arrive there.
  recorder.run([&] { violated = std::make_unique<CViolatedItems>(); });
  // The order of the ids is the order of the expected texts below.
  for (const std::uint16_t id : {Root::eIdSewing, Root::eIdEmbroidery, Root::eIdService, Root::eIdSetup,
                                 Root::eIdProductionTest, Root::eIdKLV, Root::eIdTerminate}) {
    click(Root::ePageModes, id);
  }
  oxf::VirtualClock::drain();
  EXPECT_EQ(modes.take(), (std::vector<std::string>{"0/0", "1/0", "2/0", "3/1", "4/0", "6/6", "terminate"}));
  // The embroidery page's buttons send nothing.
  click(Root::ePageEmbroidery, Root::eIdEbyCalibrate);
  click(Root::ePageEmbroidery, Root::eIdDesignFinished);
  oxf::VirtualClock::drain();
  // The earlier take() emptied the list, so this one covers the two embroidery buttons alone.
  EXPECT_TRUE(modes.take().empty());

  click(Root::ePageSewing, Root::eIdConditionsViolated);
  std::vector<std::int32_t> expected;
  // One press reports the items 1 to 66, and they have to arrive in ascending order.
  for (std::int32_t item = 1; item <= 66; ++item) expected.push_back(item);
  oxf::VirtualClock::drain();
  // Compared and destroyed on the recorder thread, after the drain, so no item can arrive during
  // the comparison.
  recorder.run([&] {
    EXPECT_EQ(violated->items, expected);
    violated.reset();
  });
  modes.unsubscribe();
}

// As the desktop window hands on the developer's clicks: messages to the
// desktop at the click's place, which the desktop routes to what is there.
TEST_F(MirelTestSubApp, AClickAtAPlaceOfTheDesktopSwitchesThePageOrPressesTheButtonThere) {
  ASSERT_NE(root(), nullptr);
  CModeRequests modes;
  modes.subscribe(1);
  // Takes a function and not a rectangle, so that the place is worked out on the window thread.
  const auto clickAt = [&](auto placeOf) {
    onUI([&] {
      const peg::PegRect r = placeOf();
      // The target is the desktop itself; the point alone says which tab or button is meant.
      peg::PegMessage m(peg::eMsgLButtonDown, desktop_.get());
      m.point = peg::PegPoint{static_cast<std::int16_t>((r.left + r.right) / 2),
                              static_cast<std::int16_t>((r.top + r.bottom) / 2)};
      kit_->queue().push(m);
      m.type = peg::eMsgLButtonUp;
      kit_->queue().push(m);
    });
    // Both halves of the click are in the queue before it is dispatched, so press and release are
    // routed one after the other.
    dispatchKit();
  };
  clickAt([&] { return root()->getNotebook()->tabRect(Root::ePageParameter); });
  onUI([&] { EXPECT_EQ(root()->getNotebook()->currentPage(), Root::ePageParameter); });
  clickAt([&] { return root()->getNotebook()->tabRect(Root::ePageModes); });
  // The button clicked next is on this page, so without the switch its place would show something
  // else.
  onUI([&] { ASSERT_EQ(root()->getNotebook()->currentPage(), Root::ePageModes); });
  clickAt([&] { return find(root()->getNotebook()->page(Root::ePageModes), Root::eIdTerminate)->real(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(modes.take(), std::vector<std::string>{"terminate"});
  modes.unsubscribe();
}

TEST_F(MirelTestSubApp, ThrowExceptionHandsAFatalNotReachableToTheExceptionManager) {
  ASSERT_NE(root(), nullptr);
  std::vector<std::string> raised;
  vyxtest::CExmMGRDouble exceptions([&](EXMI::IException& e) {
    // Type, severity and text go into one string, so a single comparison covers all three.
    raised.push_back(std::to_string(e.getTypeId()) + ":" + std::to_string(e.getSeverity()) + ":" + e.getText());
  });
  // The slot holds a plain pointer to the local double: it is filled before the click and cleared
  // before the double goes out of scope.
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exceptions, "test");
  click(Root::ePageModes, Root::eIdThrowException);
  SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exceptions);
  EXPECT_EQ(raised, std::vector<std::string>{"18:2:Test Exception Handling"});
}

TEST_F(MirelTestSubApp, KeyFunction19RunsTheTestCommandsWhileTheWindowIsOpen) {
  std::vector<std::string> bound;
  onUI([&] {
    for (const auto& b : test()->getVFMActionDelegator()->getDelegators()) {
      if (b->getFunctionCode() == CUISubAppTest::kTestCommandsFunction) {
        auto* run = dynamic_cast<UICUtil::CUIActionExecuteCmd*>(b->getAction());
        // An action of another type is noted as "?", so a wrong binding fails the comparison
        // instead of being passed over.
        bound.push_back(run != nullptr ? run->getScript() : "?");
      }
    }
  });
  // Exactly one binding is expected, so a second one for the same key function would fail too.
  EXPECT_EQ(bound, std::vector<std::string>{"TestCommands.xml"});
}

class MirelTestSubAppWithoutDesktop : public MirelTestSubApp {
 protected:
  // The desktop is still created but not handed to the window manager double, so tests can check
  // that it stays empty.
  bool withDesktop() const override { return false; }
};

TEST_F(MirelTestSubAppWithoutDesktop, OpensNoWindowAndBindsNoKeyButStillOwnsTheDisplayParameters) {
  EXPECT_EQ(Root::getInstance(), nullptr);
  EXPECT_EQ(desktop_->first(), nullptr);
  onUI([&] {
    for (const auto& b : test()->getVFMActionDelegator()->getDelegators()) {
      // No binding may carry the function, since its commands belong to the window that was not
      // opened.
      EXPECT_NE(b->getFunctionCode(), CUISubAppTest::kTestCommandsFunction);
    }
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
    // 60 lies between the brightness limits 20 and 100, so it is taken and shows up as the TEMP
    // value.
    EXPECT_TRUE(sender.sendLong(PARI::VYX_DISPLAY_BRIGHTNESS, 60));
  });
  oxf::VirtualClock::drain();
  const PARI::TParameterConstPtr brightness = PARI::getLastParameterChanged(PARI::VYX_DISPLAY_BRIGHTNESS);
  ASSERT_FALSE(brightness.isNull());
  EXPECT_EQ(brightness->getValue(PARI::TEMP, true)->getLong(), 60);
  // The refresh finds no window: it opens none and leaves the parameter as it was.
  start();
  // Two refresh periods, so the refresh has run without a window before the checks.
  oxf::VirtualClock::advance(1000);
  oxf::VirtualClock::drain();
  EXPECT_EQ(Root::getInstance(), nullptr);
  EXPECT_EQ(desktop_->first(), nullptr);
  EXPECT_EQ(PARI::getLastParameterChanged(PARI::VYX_DISPLAY_BRIGHTNESS)->getValue(PARI::TEMP, true)->getLong(), 60);
}

}  // namespace
}  // namespace sub_app_test_test
