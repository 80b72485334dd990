// The embroidery control's road of a stitch-out: the state table alone
// (state, input and facts to the next state and its page), then the
// control on its test bed with the sample square: the pages it shows, what
// it sends the design feed, the states the module's messages move it to,
// and the events it refuses with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/ebyi/eby_stitches.h"
#include "machine/maci/mode_msgs.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "eby_designs_fixture.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_hoop_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_stitch_data.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/color.h"
#include "ui/embroidery/uiceby/eby_states.h"

namespace eby_stitch_out_test {
namespace {

using UICEby::EEbyInput;
using UICEby::EEbyState;
using UICEby::SEbyFacts;

// ---- the table

SEbyFacts allClear() {
  // The starting point for the table: with these facts no check holds up a stitch-out. The fields
  // the checks look at are written out here, so the rows do not lean on the defaults of the
  // struct.
  SEbyFacts facts;
  facts.designs = 1;
  facts.hoopAttached = true;
  facts.hoopSensorsOk = true;
  facts.designsFitIntoHoop = true;
  facts.recalculating = false;
  facts.startStitchInHoop = true;
  return facts;
}

// Gives the clear facts with one change applied. The parameter is a plain function pointer, so the
// lambdas passed in must not capture anything; the change works on a copy and leaves the other
// fact sets alone.
SEbyFacts with(void (*change)(SEbyFacts&)) {
  SEbyFacts facts = allClear();
  change(facts);
  return facts;
}

// Runs the state table without a control or threads: a row gives a state, an input and the facts,
// and then the state and page expected.
TEST(EbyStateTable, EachInputOfTheRoadLeadsToItsStateAndPage) {
  const SEbyFacts clear = allClear();
  // Each of these sets differs from the clear one in a single fact, so the state a row leads to
  // can be put down to that fact. The rows therefore do not settle which check comes first when
  // two facts are wrong at once.
  const SEbyFacts noHoop = with([](SEbyFacts& f) { f.hoopAttached = false; });
  const SEbyFacts sensors = with([](SEbyFacts& f) { f.hoopSensorsOk = false; });
  const SEbyFacts tooBig = with([](SEbyFacts& f) { f.designsFitIntoHoop = false; });
  const SEbyFacts busy = with([](SEbyFacts& f) { f.recalculating = true; });
  const SEbyFacts outside = with([](SEbyFacts& f) { f.startStitchInHoop = false; });
  const SEbyFacts none = with([](SEbyFacts& f) { f.designs = 0; });
  // An expected state equal to the starting one means the input was taken and changed nothing, as
  // with a second stitch-out in eStitchStopped. std::nullopt means the input was refused, and the
  // page is then that of the state kept. The same fact can lead to different states by the input:
  // without a hoop, eStitchOut gives eStitchOutNoHoopAttached, whose escape goes back to the edit,
  // but eOK gives eNoHoopAttached. The sensors hold up eOK and not eStitchOut.
  const vyxtest::SEbyRoadCase cases[] = {
      {"a design chosen", EEbyState::eSelect, EEbyInput::eDesignsChanged, clear, EEbyState::eEditDesign, 6},
      {"no design yet", EEbyState::eSelect, EEbyInput::eDesignsChanged, none, EEbyState::eSelect, 0},
      {"the designs went", EEbyState::eEditDesign, EEbyInput::eDesignsChanged, none, EEbyState::eSelect, 0},
      {"stitch-out, all clear", EEbyState::eEditDesign, EEbyInput::eStitchOut, clear, EEbyState::eStitchStopped, 7},
      {"stitch-out, no hoop", EEbyState::eEditDesign, EEbyInput::eStitchOut, noHoop,
       EEbyState::eStitchOutNoHoopAttached, 9},
      {"stitch-out, too big", EEbyState::eEditDesign, EEbyInput::eStitchOut, tooBig,
       EEbyState::eStitchOutCheckDesignFitsIntoHoop, 20},
      {"stitch-out, recalculating", EEbyState::eEditDesign, EEbyInput::eStitchOut, busy,
       EEbyState::eStitchOutRecalculateStitches, 21},
      {"stitch-out sensors are not checked", EEbyState::eEditDesign, EEbyInput::eStitchOut, sensors,
       EEbyState::eStitchStopped, 7},
      {"the hoop comes", EEbyState::eStitchOutNoHoopAttached, EEbyInput::eHoopChanged, clear,
       EEbyState::eStitchStopped, 7},
      {"escape from a stitch-out check", EEbyState::eStitchOutCheckDesignFitsIntoHoop, EEbyInput::eEscape, tooBig,
       EEbyState::eEditDesign, 6},
      {"the recalculation ends", EEbyState::eStitchOutRecalculateStitches, EEbyInput::eRecalculationEnded, clear,
       EEbyState::eStitchStopped, 7},
      {"OK, all clear", EEbyState::eStitchStopped, EEbyInput::eOK, clear, EEbyState::eReadyToStart, 11},
      {"OK, no hoop", EEbyState::eStitchStopped, EEbyInput::eOK, noHoop, EEbyState::eNoHoopAttached, 9},
      {"OK, sensors", EEbyState::eStitchStopped, EEbyInput::eOK, sensors, EEbyState::eDetectHoop, 10},
      {"OK, too big", EEbyState::eStitchStopped, EEbyInput::eOK, tooBig, EEbyState::eCheckDesignFitsIntoHoop, 20},
      {"OK, recalculating", EEbyState::eStitchStopped, EEbyInput::eOK, busy, EEbyState::eRecalculateStitches, 21},
      {"OK, start stitch outside", EEbyState::eStitchStopped, EEbyInput::eOK, outside,
       EEbyState::eNextStitchOutOfHoop, 16},
      {"OK again after the hoop check", EEbyState::eNoHoopAttached, EEbyInput::eOK, clear, EEbyState::eReadyToStart,
       11},
      {"escape from an OK check", EEbyState::eDetectHoop, EEbyInput::eEscape, sensors, EEbyState::eStitchStopped, 7},
      {"escape from the stitch-out", EEbyState::eStitchStopped, EEbyInput::eEscape, clear, EEbyState::eEditDesign, 6},
      {"skip while stopped", EEbyState::eStitchStopped, EEbyInput::eSkipStitches, clear,
       EEbyState::eSkippingStitches, 23},
      {"skip again", EEbyState::eSkippingStitches, EEbyInput::eSkipStitches, clear, EEbyState::eSkippingStitches, 23},
      {"escape from skipping", EEbyState::eSkippingStitches, EEbyInput::eEscape, clear, EEbyState::eStitchStopped, 7},
      {"OK after skipping", EEbyState::eSkippingStitches, EEbyInput::eOK, clear, EEbyState::eReadyToStart, 11},
      {"OK after skipping, no hoop", EEbyState::eSkippingStitches, EEbyInput::eOK, noHoop, EEbyState::eNoHoopAttached,
       9},
      {"the designs went while skipping", EEbyState::eSkippingStitches, EEbyInput::eDesignsChanged, none,
       EEbyState::eSelect, 0},
      {"endless from the edit", EEbyState::eEditDesign, EEbyInput::eEndlessEbyFillHoop, clear,
       EEbyState::eEndlessPrepare, 27},
      {"OK after placing the copies", EEbyState::eEndlessPrepare, EEbyInput::eOK, clear, EEbyState::eEditDesign, 6},
      {"OK while the copies recalculate", EEbyState::eEndlessPrepare, EEbyInput::eOK, busy,
       EEbyState::eEndlessEbyFillHoopRecalculateStitches, 21},
      {"escape from endless", EEbyState::eEndlessPrepare, EEbyInput::eEscape, clear, EEbyState::eEditDesign, 6},
      {"the copies recalculated", EEbyState::eEndlessEbyFillHoopRecalculateStitches, EEbyInput::eRecalculationEnded,
       clear, EEbyState::eEditDesign, 6},
      {"border after the finished design", EEbyState::eDesignFinished, EEbyInput::eEndlessEbyFillHoop, clear,
       EEbyState::eBorderEbyMoveFabric, 25},
      {"the fabric moved on", EEbyState::eBorderEbyMoveFabric, EEbyInput::eOK, clear, EEbyState::eBorderEbyRefStart,
       26},
      {"border left before placing", EEbyState::eBorderEbyMoveFabric, EEbyInput::eEndlessEbyFillHoop, clear,
       EEbyState::eEditDesign, 6},
      {"escape from moving the fabric", EEbyState::eBorderEbyMoveFabric, EEbyInput::eEscape, clear,
       EEbyState::eEditDesign, 6},
      {"the next design placed", EEbyState::eBorderEbyRefStart, EEbyInput::eEndlessEbyFillHoop, clear,
       EEbyState::eEditDesign, 6},
      {"back to moving the fabric", EEbyState::eBorderEbyRefStart, EEbyInput::eEscape, clear,
       EEbyState::eBorderEbyMoveFabric, 25},
      {"the hoop goes while placing", EEbyState::eBorderEbyRefStart, EEbyInput::eHoopChanged, noHoop,
       EEbyState::eBorderEbyRefStart, 26},
      {"started", EEbyState::eReadyToStart, EEbyInput::eStitchingStarted, clear, EEbyState::eRunning, 8},
      {"the hoop goes before the start", EEbyState::eReadyToStart, EEbyInput::eHoopChanged, noHoop,
       EEbyState::eNoHoopAttached, 9},
      {"escape before the start", EEbyState::eReadyToStart, EEbyInput::eEscape, clear, EEbyState::eStitchStopped, 7},
      {"a layer's end", EEbyState::eRunning, EEbyInput::eStoppedAtLayerEnd, clear, EEbyState::eLayerFinished, 13},
      {"the design's end", EEbyState::eRunning, EEbyInput::eStoppedAtDesignEnd, clear, EEbyState::eDesignFinished, 15},
      {"another stop", EEbyState::eRunning, EEbyInput::eStoppedElsewhere, clear, EEbyState::eStitchStopped, 7},
      {"OK after a layer", EEbyState::eLayerFinished, EEbyInput::eOK, clear, EEbyState::eReadyToStart, 11},
      {"OK after the design", EEbyState::eDesignFinished, EEbyInput::eOK, clear, EEbyState::eEditDesign, 6},
      // Beside the road.
      {"by number", EEbyState::eSelect, EEbyInput::eSelectDesignByNumber, none, EEbyState::eFindByNumber, 1},
      {"a number's design chosen", EEbyState::eFindByNumber, EEbyInput::eDesignsChanged, clear,
       EEbyState::eEditDesign, 6},
      {"a number without a design", EEbyState::eFindByNumber, EEbyInput::eDesignsChanged, none,
       EEbyState::eFindByNumber, 1},
      {"escape from the number", EEbyState::eFindByNumber, EEbyInput::eEscape, none, EEbyState::eSelect, 0},
      {"thread tension", EEbyState::eStitchStopped, EEbyInput::eAdjustThreadTension, clear, EEbyState::eThreadTension,
       18},
      {"OK after the tension", EEbyState::eThreadTension, EEbyInput::eOK, clear, EEbyState::eStitchStopped, 7},
      {"a corner checked", EEbyState::eStitchStopped, EEbyInput::eCheckDesignPosition, clear,
       EEbyState::eCheckDesignPositions, 12},
      {"another corner", EEbyState::eCheckDesignPositions, EEbyInput::eCheckDesignPosition, clear,
       EEbyState::eCheckDesignPositions, 12},
      {"escape from the corners", EEbyState::eCheckDesignPositions, EEbyInput::eEscape, clear,
       EEbyState::eStitchStopped, 7},
      {"threading position", EEbyState::eStitchStopped, EEbyInput::eMoveHoopToThreadingPosition, clear,
       EEbyState::eThreadingPosition, 19},
      {"escape from threading", EEbyState::eThreadingPosition, EEbyInput::eEscape, clear, EEbyState::eStitchStopped,
       7},
      {"the designs went while threading", EEbyState::eThreadingPosition, EEbyInput::eDesignsChanged, none,
       EEbyState::eSelect, 0},
      // The start key's stitch-out while one is open: it goes on with that one.
      {"stitch-out twice", EEbyState::eStitchStopped, EEbyInput::eStitchOut, clear, EEbyState::eStitchStopped, 7},
      {"the start key on the notice", EEbyState::eStitchOutNoHoopAttached, EEbyInput::eStitchOut, noHoop,
       EEbyState::eStitchOutNoHoopAttached, 9},
      {"the start key on the start prompt", EEbyState::eReadyToStart, EEbyInput::eStitchOut, clear,
       EEbyState::eReadyToStart, 11},
      {"the start key while running", EEbyState::eRunning, EEbyInput::eStitchOut, clear, EEbyState::eRunning, 8},
      {"the start key after a layer", EEbyState::eLayerFinished, EEbyInput::eStitchOut, clear,
       EEbyState::eLayerFinished, 13},
      // Refused: the state and its page stay.
      {"OK in select", EEbyState::eSelect, EEbyInput::eOK, clear, std::nullopt, 0},
      {"tension before the stitch-out", EEbyState::eEditDesign, EEbyInput::eAdjustThreadTension, clear, std::nullopt,
       6},
      {"a corner from the tension", EEbyState::eThreadTension, EEbyInput::eCheckDesignPosition, clear, std::nullopt,
       18},
      {"a stitch-out from the number", EEbyState::eFindByNumber, EEbyInput::eStitchOut, clear, std::nullopt, 1},
      {"edit without a design", EEbyState::eSelect, EEbyInput::eEditDesign, none, std::nullopt, 0},
      {"escape while running", EEbyState::eRunning, EEbyInput::eEscape, clear, std::nullopt, 8},
      {"OK while running", EEbyState::eRunning, EEbyInput::eOK, clear, std::nullopt, 8},
      {"a start before OK", EEbyState::eStitchStopped, EEbyInput::eStitchingStarted, clear, std::nullopt, 7},
      {"tension while skipping", EEbyState::eSkippingStitches, EEbyInput::eAdjustThreadTension, clear, std::nullopt,
       23},
      {"no stitch-out while placing", EEbyState::eBorderEbyRefStart, EEbyInput::eStitchOut, clear, std::nullopt, 26},
      {"endless from the stitch-out", EEbyState::eStitchStopped, EEbyInput::eEndlessEbyFillHoop, clear, std::nullopt,
       7},
  };
  vyxtest::expectRoad(cases);
}

// Pages are not unique to a state: 21 serves the recalculation for the endless copies as well as
// the two other recalculation states of the road above, and 18 both thread tension states. Code
// that knows just the page therefore cannot tell the state.
TEST(EbyStateTable, EveryStateShowsItsPageUnderItsName) {
  struct SPage {
    EEbyState state;
    const char* name;
    int page;
  };
  const SPage pages[] = {{EEbyState::eNewDesignSelect, "newDesign_select", 0},
                         {EEbyState::eNewDesignFindByNumber, "newDesign_findByNumber", 1},
                         {EEbyState::eSaving, "saving", 3},
                         {EEbyState::eCreateDesignDeleteDesign, "createDesign_deleteDesign", 4},
                         {EEbyState::eDetectingHoop, "detectingHoop", 10},
                         {EEbyState::eCheckDesignPositions, "checkDesignPositions", 12},
                         {EEbyState::eBeginSecured, "beginSecured", 14},
                         {EEbyState::eReadyToStitchThreadTension, "readyToStitch_threadTension", 18},
                         {EEbyState::eThreadingPosition, "threadingPosition", 19},
                         {EEbyState::eEndlessEbyFillHoopRecalculateStitches, "endlessEbyFillHoop_recalculateStitches", 21},
                         {EEbyState::eChangeThreadBrand, "changeThreadBrand", 22},
                         {EEbyState::eSkippingStitches, "skippingStitches", 23},
                         {EEbyState::eChange, "change", 24},
                         {EEbyState::eBorderEbyMoveFabric, "borderEbyMoveFabric", 25},
                         {EEbyState::eBorderEbyRefStart, "borderEbyRefStart", 26},
                         {EEbyState::eEndlessPrepare, "endlessPrepare", 27},
                         {EEbyState::eAddDesign, "addDesign", 28}};
  for (const SPage& p : pages) {
    // The expected name is made a std::string so that text is compared and not the address of a
    // literal.
    EXPECT_EQ(UICEby::nameOf(p.state), std::string(p.name));
    EXPECT_EQ(UICEby::pageOf(p.state), p.page) << p.name;
  }
  // eCount is one past the last state, and asking for its page must give a defined answer, here 0,
  // instead of reaching beyond the table.
  EXPECT_EQ(UICEby::pageOf(EEbyState::eCount), 0) << "no state is page 0 of select";
}

TEST(EbyStateTable, OnlyReadyToStartAndRunningLetTheMachineRun) {
  // Walks the whole enumeration, so a state added before eCount is covered without touching this
  // test. It is expected to forbid running unless it is named in the condition below.
  for (int s = 0; s < static_cast<int>(EEbyState::eCount); ++s) {
    const auto state = static_cast<EEbyState>(s);
    EXPECT_EQ(UICEby::allowsRunning(state), state == EEbyState::eReadyToStart || state == EEbyState::eRunning)
        << UICEby::nameOf(state);
  }
}

TEST(EbySkipAction, AnAmountWithinTenIsOneStitchElseItsWholePart) {
  // The border is inclusive and makes a jump: 10.0 still counts as a single stitch, but 10.5 is
  // already ten. Beyond it the fraction is cut off towards zero, so -11.9 gives -11 and not -12.
  // Zero stays zero and does not become a step of one.
  const std::pair<float, int> cases[] = {{0.5F, 1},  {10.0F, 1},   {-7.0F, -1}, {-10.0F, -1},
                                         {96.0F, 96}, {10.5F, 10}, {-11.9F, -11}, {0.0F, 0}};
  for (const auto& [amount, skipped] : cases) EXPECT_EQ(UICEby::skipAmountOf(amount), skipped) << amount;
}

// ---- the control on its test bed

// What the control sends the design feed, heard on the window thread.
class CFeedListener final : public EBYI::CMsgEBYStitchData::CMsgEBYStitchDataReceiver,
                            public EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::
                                CMsgEBYMoveHoopToPositionAndSetStitchIndexReceiver,
                            public EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedReceiver {
 public:
  // IMsgReceiverThread is a virtual base shared by the three receiver bases, so this most derived
  // class has to initialise it. The one thread given here then holds for all three kinds of
  // message.
  explicit CFeedListener(oxf::OMThread* thread) : MSGI::IMsgReceiverThread(thread) {}
  void onMessage(EBYI::CMsgEBYStitchData& message) override {
    std::lock_guard lock(mutex_);
    // A message without a stitch list is written as a count of 0 instead of being followed through
    // a null pointer. All three handlers add to the same list of texts, so one comparison checks
    // the contents of the messages and their order across the kinds.
    const EBYI::CEbyStitches* stitches = message.getStitches();
    sent.push_back("stitches " + std::to_string(stitches == nullptr ? 0 : stitches->getStitchCount()));
  }
  void onMessage(EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message) override {
    std::lock_guard lock(mutex_);
    sent.push_back("start " + std::to_string(message.getStitchIndex()) + " at " +
                   std::to_string(message.getPositionX()) + "," + std::to_string(message.getPositionY()));
  }
  void onMessage(EBYI::CMsgEBYRunningIsAllowed& message) override {
    std::lock_guard lock(mutex_);
    sent.push_back(message.getIsAllowed() ? "allowed" : "not allowed");
  }
  // Hands over what was heard since the last call and leaves the list empty. A test that wants to
  // tie messages to one step must therefore call this before the step, or the result includes the
  // earlier ones.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(sent, {});
  }

 private:
  // Guards sent, which the handlers fill on the window thread while the test's own thread empties
  // it.
  std::mutex mutex_;
  std::vector<std::string> sent;
};

// Adds to the design fixture what a stitch-out needs from outside: a listener in place of the
// design feed, a way to publish the module's messages, and a count of the warnings logged.
class EbyStitchOut : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    // The control starts with the hoop of the last status; a test's hoop
    // status stays with the process.
    MSGI::TLastMessage<EBYI::CMsgEBYHoopStatus>::forget();
    EbyDesignsTest::SetUp();
    // The listener needs windowThread_, which comes from the base's set-up, so it is made after
    // that and on the thread that delivers to it.
    onWindow([this] { feed_ = std::make_unique<CFeedListener>(windowThread_); });
  }
  void TearDown() override {
    // Undone in the reverse order of the set-up: the listener goes, on its own thread, while the
    // base's window thread is still there.
    onWindow([this] { feed_.reset(); });
    EbyDesignsTest::TearDown();
  }
  // The callers name the types in A themselves, because they select the sender and have to match
  // the payload of the message; a plain 0 is converted to the type named. The values can be
  // captured by reference since onWindow has run the call by the time it returns.
  template <class TMessage, class... A>
  void publish(A... values) {
    // As the module link publishes them: from a thread of the system.
    onWindow([&] {
      MSGI::TSenderOf<TMessage, A...> sender;
      (void)sender.send(values...);
    });
  }
  // Both sensor flags of the status get the same value, so a test sees them either both in order
  // or both not. Passing type 0, a code of no hoop, is how the tests take the hoop off.
  void attachHoop(std::int32_t type, bool sensorsOk = true) {
    publish<EBYI::CMsgEBYHoopStatus, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, bool>(
        type, 1, 0, 0, sensorsOk, sensorsOk);
  }
  // Counts over all the lines logged so far, not since the last call. Where the same text can come
  // up more than once, a test has to take the count before the step and compare the difference.
  int warnings(const std::string& text) {
    int count = 0;
    for (const std::string& line : lines_->lines()) {
      if (line.find("Warning") != std::string::npos && line.find(text) != std::string::npos) ++count;
    }
    return count;
  }
  std::unique_ptr<CFeedListener> feed_;
};

TEST_F(EbyStitchOut, TheSquareGoesFromSelectionToItsEndAndTheFeedGetsItsStitchesOnce) {
  EXPECT_EQ(state(), "select");
  EXPECT_EQ(status().page, 0);
  load("EBY_PC_CARD/SQUARE.EXP");
  EXPECT_EQ(state(), "editDesign") << "a design chosen";
  EXPECT_EQ(status().page, 6);

  // No hoop has been reported yet, so the stitch-out is held at its check. It need not be asked
  // for again: the hoop status published below lets the control carry on by itself to
  // stitchStopped.
  post(new UICEby::evUICEbyStitchOut());
  EXPECT_EQ(state(), "stitchOut_noHoopAttached");
  EXPECT_EQ(status().page, 9);
  attachHoop(10);
  EXPECT_EQ(state(), "stitchStopped") << "the hoop clears the check";
  // A copy of the status, so the values checked below belong to one moment.
  const UICEby::SEbyControlStatus stopped = status();
  EXPECT_EQ(stopped.page, 7);
  // The 54 records are 41 of the first layer and 13 of the second, each layer's end included. The
  // indices expected further down follow from this: 0 to 40 lie in the first layer and 41 is the
  // first of the second.
  EXPECT_EQ(stopped.stitchCount, 54u) << "one record per entry of the square";
  EXPECT_EQ(stopped.stitchIndex, 0u);
  EXPECT_EQ(stopped.layerCount, 41u) << "the first layer: 40 stitches and its end";
  EXPECT_EQ(stopped.hoopIndex, 4);
  EXPECT_TRUE(feed_->take().empty()) << "nothing reaches the feed before OK";

  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "readyToStart");
  EXPECT_EQ(status().page, 11);
  // The order counts: the stitches go first, then the place to start, and the permission to run
  // comes last, when the feed has everything it needs for the start.
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"stitches 54", "start 0 at 0,0", "allowed"}));

  publish<EBYI::CMsgEBYStitchingStarted>();
  EXPECT_EQ(state(), "running");
  EXPECT_TRUE(feed_->take().empty()) << "running keeps the permission";
  // Stitch 40 is the end record of the first layer. Together with the stop for reason 0 it makes
  // the control move on to 41, the next index to be sewn.
  publish<EBYI::CMsgEBYStitchingStatus, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>(40, 0, 0, 3);
  publish<EBYI::CMsgEBYStitchingStopped, std::int32_t>(0);
  EXPECT_EQ(state(), "layerFinished");
  EXPECT_EQ(status().page, 13);
  EXPECT_EQ(status().stitchIndex, 41u) << "the next layer's first stitch";
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"not allowed"}));

  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "readyToStart");
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"start 41 at 0,0", "allowed"}))
      << "the same stitches stay with the feed; the start where the second layer begins";
  publish<EBYI::CMsgEBYStitchingStarted>();
  // The reasons used in these tests are 0 for the end of a layer and 1 for the end of the design;
  // the 2 used further down counts as a stop elsewhere.
  publish<EBYI::CMsgEBYStitchingStopped, std::int32_t>(1);
  EXPECT_EQ(state(), "designFinished");
  EXPECT_EQ(status().page, 15);
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"not allowed"}));
  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "editDesign");
  // Covers the whole way from selection back to the edit, so any event refused on the regular road
  // would show here.
  EXPECT_EQ(warnings("CUICEbyControl"), 0);
}

TEST_F(EbyStitchOut, ARefusedEventLeavesStateAndPageWithAWarning) {
  struct SCase {
    const char* what;
    // A factory and not a finished event, because post is given a newly allocated event each time.
    std::function<oxf::OMEvent*()> event;
    const char* name;
  };
  const SCase cases[] = {
      {"OK", [] { return new UICEby::evUICEbyOK(); }, "evUICEbyOK is not taken in select"},
      {"edit", [] { return new UICEby::evUICEbyEditDesign(); }, "evUICEbyEditDesign is not taken in select"},
      {"skip", [] { return new UICEby::evUICEbySkipStitches(3); }, "evUICEbySkipStitches is not taken in select"},
      {"save", [] { return new UICEby::evUICEbySaveDesign(); }, "is not taken in select"},
  };
  for (const SCase& c : cases) {
    // The text of the save row also fits the warnings of the rows before it, so only the increase
    // over this count says something about the current row.
    const int before = warnings(c.name);
    post(c.event());
    EXPECT_EQ(state(), "select") << c.what;
    EXPECT_EQ(status().page, 0) << c.what;
    EXPECT_EQ(warnings(c.name), before + 1) << c.what;
  }
  // A message from the module, unlike the rows above, which are events of the user. Arriving in
  // select it must neither open a page of the stitch-out nor send the feed a withdrawal of the
  // permission.
  publish<EBYI::CMsgEBYStitchingStopped, std::int32_t>(1);
  EXPECT_EQ(state(), "select") << "a stop without a stitch-out";
  EXPECT_TRUE(feed_->take().empty());
}

TEST_F(EbyStitchOut, TheComponentsEventsOpenThePagesBesideTheRoadAndOKOrEscapeReturns) {
  struct SStep {
    std::function<oxf::OMEvent*()> event;
    const char* state;
    int page;
  };
  // The last step goes back into findByNumber on purpose, so that the design loaded below is
  // chosen from that state and not from select.
  const SStep byNumber[] = {{[] { return new UICEby::evUICEbySelectDesignByNumber(); }, "findByNumber", 1},
                            {[] { return new UICEby::evUICEbyEscape(); }, "select", 0},
                            {[] { return new UICEby::evUICEbySelectDesignByNumber(); }, "findByNumber", 1}};
  for (const SStep& step : byNumber) {
    post(step.event());
    EXPECT_EQ(state(), step.state);
    EXPECT_EQ(status().page, step.page) << step.state;
  }
  load("EBY_PC_CARD/SQUARE.EXP");
  EXPECT_EQ(state(), "editDesign") << "the design chosen by its number";
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  ASSERT_EQ(state(), "stitchStopped");
  (void)feed_->take();
  // The steps build on each other, each starting in the state the one before left. From the
  // corners both escape and OK lead back to stitchStopped. The bottom right check comes while the
  // thread tension is open and is refused, which is why its row repeats the state and page of the
  // row above.
  const SStep beside[] = {{[] { return new UICEby::evUICEbyCheckDesignTopLeft(); }, "checkDesignPositions", 12},
                          {[] { return new UICEby::evUICEbyCheckDesignCenter(); }, "checkDesignPositions", 12},
                          {[] { return new UICEby::evUICEbyEscape(); }, "stitchStopped", 7},
                          {[] { return new UICEby::evUICEbyCheckDesignOutline(); }, "checkDesignPositions", 12},
                          {[] { return new UICEby::evUICEbyOK(); }, "stitchStopped", 7},
                          {[] { return new UICEby::evUICEbyAdjustThreadTension(); }, "threadTension", 18},
                          {[] { return new UICEby::evUICEbyCheckDesignBottomRight(); }, "threadTension", 18},
                          {[] { return new UICEby::evUICEbyOK(); }, "stitchStopped", 7},
                          {[] { return new UICEby::evUICEbyMoveHoopToThreadingPosition(); }, "threadingPosition", 19},
                          {[] { return new UICEby::evUICEbyEscape(); }, "stitchStopped", 7}};
  for (const SStep& step : beside) {
    post(step.event());
    EXPECT_EQ(state(), step.state);
    EXPECT_EQ(status().page, step.page) << step.state;
  }
  // The checks of the design's position are warned of by this common wording and not by the name
  // of the event. The count of one belongs to the bottom right check posted in threadTension.
  EXPECT_EQ(warnings("a check of the design's position is not taken in threadTension"), 1);
  EXPECT_TRUE(feed_->take().empty()) << "the pages beside the stitch-out send the feed nothing";
  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "readyToStart") << "the stitch-out goes on from there";
}

TEST_F(EbyStitchOut, TheChecksOfOKHoldTheStitchOutUntilClearedAndEscapeLeavesThem) {
  load("EBY_PC_CARD/SQUARE.EXP");
  // The hoop is there but its sensors are not in order. That does not hold up evUICEbyStitchOut,
  // only the OK after it.
  attachHoop(10, false);
  post(new UICEby::evUICEbyStitchOut());
  EXPECT_EQ(state(), "stitchStopped");
  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "detectHoop") << "the sensors are not in order";
  EXPECT_EQ(status().page, 10);
  post(new UICEby::evUICEbyEscape());
  EXPECT_EQ(state(), "stitchStopped");
  attachHoop(0);
  EXPECT_EQ(status().hoopIndex, UICEby::kNoHoop) << "a code of no hoop";
  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "noHoopAttached");
  EXPECT_EQ(status().page, 9);
  // The check was opened by OK, so clearing it completes that OK and leads straight to
  // readyToStart. The check opened by the stitch-out event ends one state earlier, in
  // stitchStopped.
  attachHoop(10);
  EXPECT_EQ(state(), "readyToStart") << "the hoop clears the checks";
  // Nothing was taken from the listener before this in the test, so the list also shows that the
  // two OKs held up by a check sent the feed nothing.
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"stitches 54", "start 0 at 0,0", "allowed"}));
  post(new UICEby::evUICEbyEscape());
  EXPECT_EQ(state(), "stitchStopped");
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"not allowed"}));

  // Moved 3 m away, the square leaves the hoop: the stitch-out ends.
  onControl([](UICEby::CUICEbyControl& control) {
    UICEby::STransformRequest far;
    far.moveX = 30000.0;
    // Lengths are in tenths of a millimetre, so 30000 are the 3 m. The change reaches the control
    // as a change of the designs while the stitch-out is open in stitchStopped.
    ASSERT_TRUE(control.transformDesign(far, {}));
  });
  EXPECT_EQ(state(), "editDesign");
  post(new UICEby::evUICEbyStitchOut());
  EXPECT_EQ(state(), "stitchOut_checkDesignFitsIntoHoop");
  EXPECT_EQ(status().page, 20);
  // OK on this page does not override the check but runs it again with the present facts. As the
  // design has not moved back, the state stays.
  post(new UICEby::evUICEbyOK());
  EXPECT_EQ(state(), "stitchOut_checkDesignFitsIntoHoop") << "checked again, still outside";
  post(new UICEby::evUICEbyEscape());
  EXPECT_EQ(state(), "editDesign");
  // The permission was already withdrawn by the escape from readyToStart, so leaving the
  // stitch-out from stitchStopped must not send it a second time.
  EXPECT_TRUE(feed_->take().empty());
}

// Two squares one on the other: the move from the first's end back to the
// second's start is longer than a record holds and is led by jumps; the
// records reach every entry.
TEST_F(EbyStitchOut, TheRecordsOfTwoDesignsApartReachEveryEntryWithinARecordsReach) {
  load("EBY_PC_CARD/SQUARE.EXP");
  load("EBY_PC_CARD/SQUARE.EXP");
  // The combined design is read on the control's thread, where it is also changed, so the walk and
  // the records made from it see the same stitches.
  onControl([](UICEby::CUICEbyControl&) {
    UEPI::ICombinedDesign* const combined = UEPI::IUepMGR::getInstance()->getCombinedDesign();
    EBYI::CEbyStitches* const stitches = UICEby::makeStitchData(*combined);
    ASSERT_NE(stitches, nullptr);
    // The reference taken here is given back by the deleter of held, so the list is also released
    // when one of the assertions below leaves the lambda early.
    stitches->addRef();
    const std::unique_ptr<EBYI::CEbyStitches, void (*)(EBYI::CEbyStitches*)> held(
        stitches, [](EBYI::CEbyStitches* list) { list->release(); });
    std::vector<std::pair<int, int>> entries;
    const UEPI::TStitchIteratorAccess walk = combined->getStitchIterator();
    walk.get()->reset();
    // next gives a null pointer after the last entry, which ends the loop. The positions are
    // copied out as whole numbers, so the checks below do not need the iterator any more.
    while (UEPI::IStitchCoord* const entry = walk.get()->next()) {
      float x = 0;
      float y = 0;
      entry->getPosition(x, y);
      entries.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    // Two squares of 54 entries make 108; more are allowed.
    ASSERT_GE(entries.size(), 108u) << "the move may cut long stitches into hidden jumps";
    // A step of n times a record's reach needs n - 1 jumps ahead of it.
    std::uint32_t leads = 0;
    // Works out independently how many extra jumps the records need. A record reaches 127 on each
    // axis, so the longer axis decides, divided by 127 and rounded up. A step of 400 gives (400 +
    // 126) / 127 = 4 records, of which 3 are leads; 127 still needs none and 128 needs one. A step
    // of length zero would come to -1, hence the max with 0.
    for (std::size_t k = 1; k < entries.size(); ++k) {
      const int longest = std::max(std::abs(entries[k].first - entries[k - 1].first),
                                   std::abs(entries[k].second - entries[k - 1].second));
      leads += static_cast<std::uint32_t>(std::max(0, (longest + 126) / 127 - 1));
    }
    EXPECT_GT(leads, 0u) << "the second square starts 40 mm from the first one's end";
    // n entries have n - 1 steps between them, and the record of the design's end makes it n
    // again; the leads come on top.
    EXPECT_EQ(stitches->getStitchCount(), entries.size() + leads) << "one record per step and the end, the leads beside";
    EXPECT_EQ(stitches->getLayerCount(), 4u);
    // The positions the records reach hold every entry, in order.
    std::size_t next = 1;
    // The offsets are relative, so adding them up from the first entry gives the position after
    // each record.
    std::int32_t x = entries[0].first;
    std::int32_t y = entries[0].second;
    for (std::uint32_t i = 0; i < stitches->getStitchCount(); ++i) {
      x += stitches->getStitch(i).offsetX;
      y += stitches->getStitch(i).offsetY;
      // Moves on when the next expected entry is exactly reached. Positions in the middle of a
      // long step, left by the leads, match nothing and are passed over. An entry left out or out
      // of order would stop next for good, and the comparison after the loop would fail.
      if (next < entries.size() && std::make_pair(x, y) == entries[next]) ++next;
    }
    EXPECT_EQ(next, entries.size());
    EXPECT_EQ(std::make_pair(x, y), entries.back()) << "the end of the design stays at the last entry";
    // Index 40 is the end of the first layer, as with a single square: the long move comes after
    // the first square, so no lead shifts the records before it.
    EXPECT_EQ(stitches->getStitch(40).type, UICEby::eRecordLayerEnd);
    EXPECT_EQ(stitches->getStitch(stitches->getStitchCount() - 1).type, UICEby::eRecordDesignEnd);
  });
}

TEST_F(EbyStitchOut, SkippingStaysWithinTheStitchesAndMovesTheStart) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  // The amounts add up from the current stitch and are held within 0 to 53, the last of the 54
  // records: 5, then 3, then 3 - 10 kept at 0, then 0 + 100 kept at 53, then 53 - 12 = 41.
  const std::pair<int, unsigned> steps[] = {{5, 5}, {-2, 3}, {-10, 0}, {100, 53}, {-12, 41}};
  for (const auto& [amount, index] : steps) {
    post(new UICEby::evUICEbySkipStitches(amount));
    EXPECT_EQ(status().stitchIndex, index) << amount;
  }
  // The distance between the present stitch and the one where the skipping began, not the sum of
  // the amounts asked for, which would be 81. The parts cut off at either end do not count.
  EXPECT_EQ(status().skipped, 41);
  EXPECT_EQ(status().layerIndex, 1u);
  // One undo takes back all five skips at once and not just the last.
  post(new UICEby::evUICEbyUndoSkipStitches());
  EXPECT_EQ(status().stitchIndex, 0u);
  post(new UICEby::evUICEbySkipStitches(45));
  post(new UICEby::evUICEbyOK());
  // No skip before the OK reaches the feed; it hears just the final place. The position sent along
  // is that of stitch 45, so it is no longer 0, 0.
  EXPECT_EQ(feed_->take(), (std::vector<std::string>{"stitches 54", "start 45 at 240,200", "allowed"}));
}

// One row per step of a stitch-out of the square in the Grandrim: what the
// user or the module does, the state and page it leads to and what the
// design feed hears; a step the state does not take is warned of.
struct SFeedStep {
  const char* what;
  std::function<void()> act;
  const char* state;
  int page;
  // What the feed hears during this step alone; an empty list demands that it hears nothing.
  std::vector<std::string> sent;
  // Null for a step the state takes. Otherwise a part of the warning expected, the name of the
  // event or message refused.
  const char* refused = nullptr;
};

TEST_F(EbyStitchOut, EachStepOfTheStitchOutLeadsToItsStateAndPageAndTellsTheFeedWhatItMust) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  // The event is made when the step runs and not when the table is built. The factory is captured
  // by value because the function returned here outlives the call that made it.
  const auto event = [this](std::function<oxf::OMEvent*()> make) { return [this, make] { post(make()); }; };
  const auto hoop = [this](std::int32_t type) { return [this, type] { attachHoop(type); }; };
  const auto started = [this] { publish<EBYI::CMsgEBYStitchingStarted>(); };
  const auto stopped = [this](std::int32_t reason) {
    return [this, reason] { publish<EBYI::CMsgEBYStitchingStopped, std::int32_t>(reason); };
  };
  const auto ok = event([] { return new UICEby::evUICEbyOK(); });
  const auto escape = event([] { return new UICEby::evUICEbyEscape(); });
  const std::vector<std::string> none;
  // The first OK hands the stitches over. Later starts send just the place and the permission,
  // since the design has not changed and the feed still has its stitches. No stitching status is
  // published in this test, so each later start is at stitch 0 again.
  const std::vector<std::string> handedOver{"stitches 54", "start 0 at 0,0", "allowed"};
  const std::vector<std::string> startAgain{"start 0 at 0,0", "allowed"};
  const std::vector<std::string> stop{"not allowed"};
  // The rows are one continuous run and cannot be reordered. Taking the hoop off in readyToStart
  // withdraws the permission at once, and putting it back gives it again without another OK. A
  // refused start or OK must leave the feed untouched, as its empty list says.
  const SFeedStep steps[] = {
      {"stitch-out", event([] { return new UICEby::evUICEbyStitchOut(); }), "stitchStopped", 7, none},
      {"a start before OK", started, "stitchStopped", 7, none, "CMsgEBYStitchingStarted"},
      {"OK", ok, "readyToStart", 11, handedOver},
      {"escape before the start", escape, "stitchStopped", 7, stop},
      {"OK again", ok, "readyToStart", 11, startAgain},
      {"the hoop taken off", hoop(0), "noHoopAttached", 9, stop},
      {"the hoop back", hoop(10), "readyToStart", 11, startAgain},
      {"started", started, "running", 8, none},
      {"OK while running", ok, "running", 8, none, "evUICEbyOK"},
      {"escape while running", escape, "running", 8, none, "evUICEbyEscape"},
      {"stopped, neither a layer's nor the design's end", stopped(2), "stitchStopped", 7, stop},
      {"OK once more", ok, "readyToStart", 11, startAgain},
      {"started again", started, "running", 8, none},
      {"the design's end", stopped(1), "designFinished", 15, stop},
      {"OK after the design", ok, "editDesign", 6, none},
  };
  (void)feed_->take();
  for (const SFeedStep& step : steps) {
    SCOPED_TRACE(step.what);
    // A step that is taken has no name to look for, so the general wording is used and both counts
    // below must stay unchanged. For a refused step, the first count shows that exactly one
    // warning came and the second that it names the right event.
    const std::string refused = step.refused != nullptr ? step.refused : "is not taken";
    const int warned = warnings("is not taken");
    const int named = warnings(refused);
    step.act();
    EXPECT_EQ(state(), step.state);
    EXPECT_EQ(status().page, step.page);
    EXPECT_EQ(feed_->take(), step.sent);
    const int expected = step.refused != nullptr ? 1 : 0;
    EXPECT_EQ(warnings("is not taken") - warned, expected) << "a warning only for a step not taken";
    EXPECT_EQ(warnings(refused) - named, expected);
  }
}

// Border embroidery: the design finished, the fabric moved on, the point
// where the embroidered design now ends touched on the drawn design; the
// confirm places the design again so that its reference start point lies
// on that point, and the edit page shows it there.
TEST_F(EbyStitchOut, TheBorderConfirmPlacesTheNextDesignAtTheReferencePoint) {
  onWindow([this] { designs_->start(); });
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  post(new UICEby::evUICEbyOK());
  publish<EBYI::CMsgEBYStitchingStarted>();
  publish<EBYI::CMsgEBYStitchingStopped, std::int32_t>(1);
  ASSERT_EQ(state(), "designFinished");
  // The same event has two meanings on this road: after the finished design it opens the border
  // pages, and in borderEbyRefStart it is the confirm that places the design.
  post(new UICEby::evUICEbyEndlessEbyFillHoop());
  ASSERT_EQ(state(), "borderEbyMoveFabric");
  post(new UICEby::evUICEbyOK());
  ASSERT_EQ(state(), "borderEbyRefStart");
  refresh();
  // Kept as a copy, because the later refreshes bring a new snapshot and the extent is compared
  // with the old one.
  const UEPI::CDesignRect before = snapshot().designs.at(0).extent;
  // The reference start at the square's bottom left, the end where the
  // user touched: 300 right of it and 500 up.
  const UICEby::SStitchPoint start{before.getLeft(), before.getBottom(), false};
  onWindow([&] {
    (void)designs_->request([start](UICEby::CUICEbyDesignSide& side, UICEby::CUICEbyControl&) {
      // Start and end are first set to the same point, then the end alone is moved to where the
      // user touched. The design is shifted by the difference of the two, here 300 and 500.
      side.setReferencePoints(start, start);
      side.setBorderReferenceEnd(start.x + 300, start.y + 500);
    });
  });
  refresh();
  EXPECT_EQ(snapshot().designs.at(0).extent.getLeft(), before.getLeft()) << "nothing moves before the confirm";
  post(new UICEby::evUICEbyEndlessEbyFillHoop());
  EXPECT_EQ(state(), "editDesign");
  refresh();
  const UEPI::CDesignRect after = snapshot().designs.at(0).extent;
  EXPECT_EQ(after.getLeft(), before.getLeft() + 300);
  EXPECT_EQ(after.getBottom(), before.getBottom() + 500);
  // Had the start point stayed behind, the difference to the touched end would remain and a
  // further placing would shift the design again.
  EXPECT_EQ(snapshot().referenceStart.x, start.x + 300) << "the start point goes with the design";
  EXPECT_EQ(snapshot().referenceStart.y, start.y + 500);
  post(new UICEby::evUICEbyStitchOut());
  post(new UICEby::evUICEbyEscape());
  refresh();
  // Going into the stitch-out and back passes through editDesign once more. The shift belongs to
  // the confirm and not to entering that state, so the extent must not become before + 600.
  EXPECT_EQ(snapshot().designs.at(0).extent.getLeft(), before.getLeft() + 300) << "placed once, not again";
}

// ---- the screens' hoop-type table

class EbyHoopTypes : public EbyStitchOut {
 protected:
  // The store in place of the factory's hoops.
  void useStore(vyxtest::CPersistenceDoubleBase& store) {
    // The slot is emptied by naming the manager it holds now, and then takes the new one.
    // useFactory does the same the other way round.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&hoops_);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
  }
  // To be called before the test ends: the store is a local of the test, and the slot must not go
  // on pointing to it.
  void useFactory(vyxtest::CPersistenceDoubleBase& store) {
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&hoops_, "test");
  }
};

TEST_F(EbyHoopTypes, TheTableIsTheFactorysAndAMissingOrUnevenOneSaysSo) {
  UICEby::CUICEbyHoopTypes table;
  // Loaded while the factory's store is still in place. A loaded table keeps its own contents, so
  // it can be asked later, after the stores have been changed.
  ASSERT_TRUE(table.load());
  EXPECT_EQ(table.getThirdPlateName(), "STRAIGHT");
  EXPECT_EQ(warnings("hoop-type table"), 0);
  vyxtest::CStoreByClassName store;
  // Two module types and two free arm entries, but just one hoop. Type 5 has a full row, while
  // type 6 lacks its hoop and serves to show what a table of uneven length answers.
  store.objects[UICEby::CUICEbyHoopTypes::kClassName] =
      "<root>\n<EBY_UIHoopTypes ID=\"1\">\n<ModuleTypes><e>5 </e><e>6 </e></ModuleTypes>\n"
      "<Hoops><e>1 </e></Hoops>\n<FreeArm><e>1 </e><e>0 </e></FreeArm>\n"
      "<ThirdPlateName>FLAT</ThirdPlateName>\n</EBY_UIHoopTypes>\n</root>\n";
  useStore(store);
  UICEby::CUICEbyHoopTypes uneven;
  // Uneven lists are warned of but do not make the load fail, and the entries that are complete
  // stay in use. A class that the store does not have, as below, does make it fail.
  EXPECT_TRUE(uneven.load());
  EXPECT_EQ(warnings("differ in length"), 1);
  store.objects.clear();
  UICEby::CUICEbyHoopTypes missing;
  EXPECT_FALSE(missing.load());
  EXPECT_EQ(warnings("no hoop-type table"), 1);
  // The lookups that follow use the three tables as loaded, so the factory's store can go back
  // first.
  useFactory(store);
  struct SCase {
    std::int32_t type;
    std::int32_t factoryHoop;
    bool factoryFreeArm;
    std::int32_t unevenHoop;
    bool unevenFreeArm;
  };
  // Hoop and free arm are looked up independently: type 2 has no hoop of the screens and still
  // tells a free arm. Type 7 is in no table and gets -1 and false, the same answers as from a
  // table that could not be loaded.
  const SCase cases[] = {{5, 1, false, 1, true},    {6, 3, false, -1, false}, {10, 4, false, -1, false},
                         {14, 0, true, -1, false},  {2, -1, true, -1, false}, {113, 0, false, -1, false},
                         {215, 2, false, -1, false}, {7, -1, false, -1, false}};
  for (const SCase& c : cases) {
    EXPECT_EQ(table.hoopOf(c.type), c.factoryHoop) << c.type;
    EXPECT_EQ(table.freeArmOf(c.type), c.factoryFreeArm) << c.type;
    EXPECT_EQ(uneven.hoopOf(c.type), c.unevenHoop) << c.type;
    EXPECT_EQ(uneven.freeArmOf(c.type), c.unevenFreeArm) << c.type;
    EXPECT_EQ(missing.hoopOf(c.type), UICEby::kNoHoop) << c.type;
    EXPECT_FALSE(missing.freeArmOf(c.type)) << c.type;
  }
  EXPECT_EQ(uneven.getThirdPlateName(), "FLAT");
  EXPECT_EQ(missing.getThirdPlateName(), "");
}

// ---- the control as the windows see it

class EbyControlModels : public EbyStitchOut {
 protected:
  void SetUp() override {
    // The control, the window thread and the hoop status forgotten by the base come first; the
    // model is built on top of them.
    EbyStitchOut::SetUp();
    onWindow([this] {
      model_ = new UICEby::CUICEbyControlModel(windowThread_);
      model_->start();
    });
    // Lets everything the start has set going be handled, so that a test begins with a model that
    // already shows the control's state.
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    // Gives up the reference on the window thread and before the base takes down what the model
    // was built on.
    onWindow([this] { model_ = nullptr; });
    EbyStitchOut::TearDown();
  }
  // The way for a test to ask a model: what runs on the window thread and its result is copied
  // back. T cannot be deduced from a lambda, so the callers name it, and it must have a default
  // value for the time before the call.
  template <class T>
  T read(std::function<T()> what) {
    T value{};
    onWindow([&] { value = what(); });
    return value;
  }
  std::string text(UIF::CUIFModel* model) {
    // The text is copied into a string while still on the window thread, so the test does not hold
    // on to a buffer the model may write anew.
    return read<std::string>([model] { return std::string(model->getTextProvider()->getText()); });
  }
  MMU::CRcPtr<UICEby::CUICEbyControlModel> model_;
};

TEST_F(EbyControlModels, TheDecksModelShowsThePageOfTheControlsStateAndKeepsItsLimits) {
  EXPECT_EQ(read<float>([this] { return model_->getValue(); }), 0.0F) << "select";
  load("EBY_PC_CARD/SQUARE.EXP");
  EXPECT_EQ(read<float>([this] { return model_->getValue(); }), 6.0F) << "editDesign";
  // The limits are fixed at 0 and 2, and setting them has no effect. They do not confine the value
  // either: 30 is accepted, so a button can open a page beyond those of the states.
  onWindow([this] {
    model_->setMax(31.0F);
    model_->setMin(5.0F);
    model_->setValue(30.0F);
  });
  EXPECT_EQ(read<float>([this] { return model_->getMax(); }), 2.0F);
  EXPECT_EQ(read<float>([this] { return model_->getMin(); }), 0.0F);
  EXPECT_EQ(read<float>([this] { return model_->getValue(); }), 30.0F) << "a button's page";
  attachHoop(10);
  // The control writes its page into the model when its state changes and not with each status. A
  // hoop put on during editDesign therefore does not take the user away from the page the button
  // opened.
  EXPECT_EQ(read<float>([this] { return model_->getValue(); }), 30.0F) << "the state stays; so does the button's page";
  post(new UICEby::evUICEbyStitchOut());
  EXPECT_EQ(read<float>([this] { return model_->getValue(); }), 7.0F) << "the next state's page";
}

TEST_F(EbyControlModels, TheHoopStatusChoosesTheHoopByTheFactoryTableAndTellsItsSensorsAndTheFreeArm) {
  struct SCase {
    std::int32_t type;
    // The fields after the type and its sensors are what the model is expected to tell. Selected
    // means that the hoop shown is the one attached, pressed that none is attached.
    bool sensors;
    float value;
    bool selected;
    bool pressed;
    bool freeArm;
  };
  // A type without a hoop of the screens gives value 0 with pressed set, so the value alone cannot
  // tell it from hoop 0, which types 13 and 14 give with selected set. Type 2 has no hoop either
  // but still reports the free arm. Types 105 and 214 lead to the same hoops as 5 and 14.
  const SCase cases[] = {{13, true, 0, true, false, false},  {14, false, 0, true, false, true},
                         {5, true, 1, true, false, false},   {15, true, 2, true, false, false},
                         {6, true, 3, true, false, false},   {10, true, 4, true, false, false},
                         {105, true, 1, true, false, false}, {214, true, 0, true, false, true},
                         {2, true, 0, false, true, true},    {1, true, 0, false, true, false},
                         {0, false, 0, false, true, false},  {-1, true, 0, false, true, false},
                         {7, true, 0, false, true, false}};
  UICEby::CUICEbyModelHoop* hoop = read<UICEby::CUICEbyModelHoop*>([this] { return model_->getModelHoop(); });
  // Before any status the value is -1, which differs from the 0 shown once a status without a hoop
  // has come.
  EXPECT_EQ(read<float>([hoop] { return hoop->getValue(); }), -1.0F) << "none chosen at first";
  EXPECT_TRUE(read<bool>([hoop] { return hoop->isPressed(); })) << "none attached at first";
  for (const SCase& c : cases) {
    attachHoop(c.type, c.sensors);
    EXPECT_EQ(read<float>([hoop] { return hoop->getValue(); }), c.value) << c.type;
    EXPECT_EQ(read<bool>([hoop] { return hoop->isSelected(); }), c.selected) << c.type;
    EXPECT_EQ(read<bool>([hoop] { return hoop->isPressed(); }), c.pressed) << c.type;
    EXPECT_EQ(read<bool>([hoop] { return hoop->getModelXSensorDetected()->isSelected(); }), c.sensors) << c.type;
    EXPECT_EQ(read<bool>([hoop] { return hoop->getModelFreeArmAttached()->isSelected(); }), c.freeArm) << c.type;
  }
  attachHoop(5);
  // Setting the maximum has no effect, it stays at 5. The value is the user's pick of hoop 3 while
  // type 5, hoop 1, is attached, so the model is no longer selected.
  onWindow([hoop] {
    hoop->setMax(1.0F);
    hoop->setValue(3.0F);
  });
  EXPECT_EQ(read<float>([hoop] { return hoop->getMax(); }), 5.0F);
  EXPECT_EQ(read<float>([hoop] { return hoop->getValue(); }), 3.0F) << "chosen by the user";
  EXPECT_FALSE(read<bool>([hoop] { return hoop->isSelected(); })) << "another hoop is attached";
}

TEST_F(EbyControlModels, TheHoopModelIsTheProcesssOneAndANewControlStartsItAfresh) {
  UICEby::CUICEbyModelHoop* hoop = read<UICEby::CUICEbyModelHoop*>([this] { return model_->getModelHoop(); });
  EXPECT_EQ(hoop, UICEby::CUICEbyModelHoop::getInstance());
  attachHoop(5);
  EXPECT_EQ(read<float>([hoop] { return hoop->getValue(); }), 1.0F);
  // Building a second control model puts the shared hoop model back to its start. The change is
  // seen through the first model's pointer, as both lead to the same object.
  onWindow([] {
    UICEby::CUICEbyControlModel another;
    EXPECT_EQ(another.getModelHoop(), UICEby::CUICEbyModelHoop::getInstance());
  });
  EXPECT_EQ(read<float>([hoop] { return hoop->getValue(); }), -1.0F) << "no hoop chosen";
  EXPECT_TRUE(read<bool>([hoop] { return hoop->isPressed(); })) << "none attached";
}

TEST_F(EbyControlModels, TheStitchingStatusMovesTheCountersAndTheTimes) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  post(new UICEby::evUICEbyOK());
  publish<EBYI::CMsgEBYStitchingStarted>();
  auto* total = read<UIF::CUIFValueModel*>([this] { return model_->getModelTotalRemainingStitches(); });
  auto* layer = read<UIF::CUIFValueModel*>([this] { return model_->getModelLayerRemainingStitches(); });
  auto* totalTime = read<UIF::CUIFModel*>([this] { return model_->getModelTotalRemainingStitchingTime(); });
  auto* layerTime = read<UIF::CUIFModel*>([this] { return model_->getModelLayerRemainingStitchingTime(); });
  // The display counts from one while the index counts from zero, so stitch 0 already reads 1.
  EXPECT_EQ(text(total), "1 / 54");
  EXPECT_EQ(text(totalTime), "< 1 min.") << "before the module told a time: the design's 54 at 800 a minute";
  EXPECT_EQ(text(layerTime), "< 1 min.");
  struct SCase {
    std::uint32_t stitch;
    std::int32_t layerMinutes;
    std::int32_t totalMinutes;
    const char* total;
    const char* layer;
    float layerMax;
    const char* layerTime;
    const char* totalTime;
  };
  // Stitch 45 is the 46th of the design and, with 41 records before its layer, 45 - 41 + 1 = 5th
  // of 13. An index beyond the end, 500, is held at the last stitch of both counters. Zero minutes
  // are shown as less than one.
  const SCase cases[] = {{9, 3, 5, "10 / 54", "10 / 41", 41, "3 min.", "5 min."},
                         {40, 0, 2, "41 / 54", "41 / 41", 41, "< 1 min.", "2 min."},
                         {45, 0, 0, "46 / 54", "5 / 13", 13, "< 1 min.", "< 1 min."},
                         {500, 0, 0, "54 / 54", "13 / 13", 13, "< 1 min.", "< 1 min."}};
  for (const SCase& c : cases) {
    // The second number stays 0 even for stitch 45, whose counters are expected to be those of the
    // second layer: the layer is found from the stitch index. The minutes follow in the order
    // layer, total.
    publish<EBYI::CMsgEBYStitchingStatus, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>(
        c.stitch, 0, c.layerMinutes, c.totalMinutes);
    EXPECT_EQ(text(total), c.total) << c.stitch;
    EXPECT_EQ(text(layer), c.layer) << c.stitch;
    EXPECT_EQ(read<float>([layer] { return layer->getMax(); }), c.layerMax) << c.stitch;
    EXPECT_EQ(text(layerTime), c.layerTime) << c.stitch;
    EXPECT_EQ(text(totalTime), c.totalTime) << c.stitch;
  }
  EXPECT_EQ(read<float>([total] { return total->getMax(); }), 54.0F);
}

TEST_F(EbyControlModels, UntilTheModuleTellsTheTimesTheDesignsStitchesAtTheTopSpeedTellThem) {
  // Ten stitches a minute: the square's sewn stitches, the first layer's
  // and all, in whole minutes.
  onWindow([] {
    // The speed is set this low so that the two estimates come out as different whole minutes; at
    // 800 a minute both would read less than one.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_MAX_SPEED, new PARI::CVariant(std::int32_t{10}))));
  });
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  auto* totalTime = read<UIF::CUIFModel*>([this] { return model_->getModelTotalRemainingStitchingTime(); });
  auto* layerTime = read<UIF::CUIFModel*>([this] { return model_->getModelLayerRemainingStitchingTime(); });
  EXPECT_EQ(text(totalTime), "") << "no stitch-out yet";
  post(new UICEby::evUICEbyStitchOut());
  // Sewn stitches divided by the speed: some 50 / 10 for the design and some 40 / 10 for its first
  // layer.
  EXPECT_EQ(text(totalTime), "5 min.") << "the square sews some 50 stitches";
  EXPECT_EQ(text(layerTime), "4 min.") << "its first layer some 40";
  // From the first status on, the minutes sent by the module replace the estimate. The 7 and 3 are
  // chosen to differ from the 5 and 4 worked out before.
  publish<EBYI::CMsgEBYStitchingStatus, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>(9, 0, 3, 7);
  EXPECT_EQ(text(totalTime), "7 min.") << "the module's own";
  EXPECT_EQ(text(layerTime), "3 min.");
  // The last value of a parameter is kept for the whole process, so without this the speed of ten
  // would carry over into the tests that follow.
  PARI::detail::forgetLastParameterValues();
}

TEST_F(EbyControlModels, TheLayersBarIsDrawnInTheLayersThreadColour) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  post(new UICEby::evUICEbyOK());
  publish<EBYI::CMsgEBYStitchingStarted>();
  // The bar graph's look: the bar's fill in its selected aspect.
  const auto barColour = [this](bool layer) {
    std::uint32_t drawn = 0;
    onWindow([&] {
      UIF::CUIFValueModel* model = layer ? static_cast<UIF::CUIFValueModel*>(model_->getModelLayerRemainingStitches())
                                         : model_->getModelTotalRemainingStitches();
      UIF::CUIFBarGraph bar(0, 0, 100, 10, model, 1, 0);
      // A marker colour is put in before drawing. If it is still there afterwards, onDraw left the
      // bar alone; if not, it holds the colour the model chose.
      bar.getVisualAspect(UICEby::CUICEbyControlModel::CModelRemainingStitches::kBarAspect)->fillColor().setRgb(1, 2, 3);
      model->onDraw(&bar);
      drawn = bar.findVisualAspect(UICEby::CUICEbyControlModel::CModelRemainingStitches::kBarAspect)
                  ->fillColor()
                  .getValue() & 0xFFFFFFu;
    });
    return drawn;
  };
  // Takes the packed colour of the status apart, red in the upper byte of the three, and passes it
  // through CUIFColor, so both sides of a comparison are packed the same way. The highest byte is
  // masked off on both.
  const auto rgb = [](std::int32_t colour) {
    UIF::CUIFColor expected;
    expected.setRgb(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                    static_cast<std::uint8_t>(colour));
    return expected.getValue() & 0xFFFFFFu;
  };
  UIF::CUIFColor untouched(1, 2, 3);
  // The square's two layers are of two threads.
  publish<EBYI::CMsgEBYStitchingStatus, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>(9, 0, 3, 5);
  const std::int32_t first = status().layerColour;
  // Keeps a negative value, which is no colour, from being taken apart by rgb.
  ASSERT_GE(first, 0);
  EXPECT_EQ(barColour(true), rgb(first));
  EXPECT_EQ(barColour(false), untouched.getValue() & 0xFFFFFFu) << "the design's bar keeps its look";
  publish<EBYI::CMsgEBYStitchingStatus, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>(45, 1, 0, 0);
  const std::int32_t second = status().layerColour;
  ASSERT_GE(second, 0);
  // Without this the last comparison would also hold for a bar that kept the first layer's colour.
  EXPECT_NE(second, first);
  EXPECT_EQ(barColour(true), rgb(second));
}

TEST_F(EbyControlModels, TheSkipModelSkipsAndShowsWhatWasSkipped) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  auto* skip = read<UICEby::CUICEbyControlModel::CModelSkipStitches*>([this] { return model_->getModelSkipStitches(); });
  EXPECT_FALSE(read<bool>([skip] { return skip->isSelected(); }));
  // The model passes the skip on to the control, which works on it later; the text and the index
  // are settled only after the drain.
  onWindow([skip] { skip->setValue(12.0F); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(text(skip), "12");
  EXPECT_TRUE(read<bool>([skip] { return skip->isSelected(); }));
  EXPECT_EQ(status().stitchIndex, 12u);
  const MMU::CRcPtr<UICI::IUIAction> undo(new UICEby::CUIActionEbyUndoSkipStitches());
  onWindow([&undo] { undo->execute(0.0F); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(text(skip), "0");
  EXPECT_EQ(status().stitchIndex, 0u);
}

// The number pad as the user answers it: each box is recorded with the
// number it was preset to, then the next answer is typed (none: the text
// emptied) and confirmed or escaped.
class CNumberPadAnswers final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  struct SAnswer {
    // Without a value the user has emptied the field, which is not the same as typing 0.
    std::optional<std::int32_t> typed;
    std::int32_t result;
  };
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox** /*boxOut*/) override {
    const PARI::CVariant* preset = parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, false);
    // Type, text, parameter number and preset are put into one line, so a test checks the whole
    // call with a single comparison. A missing parameter is written as -1 and a missing preset as
    // none.
    calls.push_back(std::to_string(type) + " " + (text != nullptr ? text : "") + " " +
                    std::to_string(parameter.isNull() ? -1 : parameter->getId()) + " " +
                    (preset != nullptr ? std::to_string(preset->getLong()) : "none"));
    // The call just recorded picks the answer of the same position. One box more than there are
    // answers throws from at instead of repeating an old answer.
    const SAnswer answer = answers.at(calls.size() - 1);
    if (answer.typed) {
      // The answer goes back to the caller in the parameter's temporary layer, where the preset
      // was read from, and the return value says just how the box was closed.
      parameter->setTempLong(*answer.typed);
    } else {
      (void)parameter->clearLayer(PARI::TEMP);
    }
    return answer.result;
  }
  std::vector<SAnswer> answers;
  std::vector<std::string> calls;
};

// The locks of the system mode as the mode controller hears them.
class CModeLocks final : public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver {
 public:
  void onCMsgMACLockSystemMode(MACI::CMsgMACLockSystemMode& message) override {
    std::lock_guard lock(mutex_);
    // One character for each message, so +- stands for one lock followed by one release. A release
    // left out, a second lock or the wrong order would give another text.
    locks += message.getLock() ? "+" : "-";
  }
  std::string take() {
    std::lock_guard lock(mutex_);
    return std::exchange(locks, {});
  }

 private:
  std::mutex mutex_;
  std::string locks;
};

TEST_F(EbyControlModels, GoingToATypedStitchSkipsByItsDistanceFromTheCurrentOneWithTheModeLocked) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachHoop(10);
  post(new UICEby::evUICEbyStitchOut());
  auto* boxes = new CNumberPadAnswers();
  // The factory is handed over as a plain pointer and stays in use until deleteFactory at the end;
  // boxes is not to be used after that.
  UICUtil::IUIWinMsgBox::setFactory(boxes);
  std::unique_ptr<CModeLocks> locks;
  onWindow([&] { locks = std::make_unique<CModeLocks>(); });
  const MMU::CRcPtr<UICEby::CUIActionEbyGoToUserStitch> goTo(new UICEby::CUIActionEbyGoToUserStitch(*model_));
  struct SCase {
    CNumberPadAnswers::SAnswer answer;
    const char* box;
    std::uint32_t stitchIndex;
  };
  constexpr std::int32_t kConfirmed = UICUtil::IUIWinMsgBox::kConfirmed;
  constexpr std::int32_t kEscaped = UICUtil::IUIWinMsgBox::kEscaped;
  // The preset is the current stitch counted from one, and the skip is the number typed minus that
  // preset. Typing 13 at 1 skips 12 to index 12, and 13 again moves nothing. An escaped or emptied
  // box changes nothing. Typing 5 at 13 goes by the full -8 to index 4, where skipAmountOf would
  // make a single step of it. Numbers outside the design end at its first or last stitch, 0 or 53.
  const SCase cases[] = {{{13, kConfirmed}, "6 # 236 1", 12},  {{13, kConfirmed}, "6 # 236 13", 12},
                         {{40, kEscaped}, "6 # 236 13", 12},   {{std::nullopt, kConfirmed}, "6 # 236 13", 12},
                         {{5, kConfirmed}, "6 # 236 13", 4},   {{-100, kConfirmed}, "6 # 236 5", 0},
                         {{999, kConfirmed}, "6 # 236 1", 53}};
  for (const SCase& c : cases) boxes->answers.push_back(c.answer);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const SCase& c = cases[i];
    onWindow([&] { goTo->execute(0.0F); });
    oxf::VirtualClock::drain();
    // One box for each time the action runs, no more and no fewer; it also makes sure that the
    // entry read next exists.
    ASSERT_EQ(boxes->calls.size(), i + 1);
    EXPECT_EQ(boxes->calls[i], c.box) << i;
    EXPECT_EQ(status().stitchIndex, c.stitchIndex) << i;
    EXPECT_EQ(locks->take(), "+-") << "locked while the box is open, " << i;
  }
  // The receiver is removed on the thread it was made on, while the fixture's window thread still
  // runs.
  onWindow([&] { locks.reset(); });
  UICUtil::IUIWinMsgBox::deleteFactory();
}

TEST(EbyIncrementKnobActions, TheCurrentValueAgainActsAndMinusFourLeavesFour) {
  // Without a running control the design requests go nowhere; the values
  // are the model's own.
  UICEby::CUICEbyCombinedDesign designs;
  // No fixture is used, so the calls run directly on the thread of the test and no draining is
  // needed between a value set and read.
  const MMU::CRcPtr<UICEby::CUICEbyModelIncrementKnobActions> knobs(new UICEby::CUICEbyModelIncrementKnobActions(designs));
  EXPECT_EQ(knobs->getValue(), -1.0F);
  struct SStep {
    float set;
    float value;
  };
  // The value starts at -1, nothing selected. -4 takes back a 4 and nothing else: it is ignored at
  // -1 and at 3, and after 4 it gives -1 again. Setting 2 twice keeps 2. The 7 lies above the
  // maximum and is ignored, not cut down to 4.
  const SStep steps[] = {{-4, -1}, {3, 3}, {-4, 3}, {4, 4}, {-4, -1}, {2, 2}, {2, 2}, {7, 2}, {0, 0}};
  for (const SStep& step : steps) {
    knobs->setValue(step.set);
    EXPECT_EQ(knobs->getValue(), step.value) << step.set;
  }
  EXPECT_EQ(knobs->getMin(), 0.0F);
  EXPECT_EQ(knobs->getMax(), 4.0F);
}

// Counts the notifications of a model.
class CNotified final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

TEST(EbyAddBastingStitches, TheModelFollowsTheParametersPublicationWithinItsRange) {
  const MMU::CRcPtr<UICI::CUIParamAdapter> parameter(new UICI::CUIParamAdapter(PARI::EBY_INSERT_BASTING_STITCHES));
  const MMU::CRcPtr<UICEby::CUICEbyModelAddBastingStitches> basting(
      new UICEby::CUICEbyModelAddBastingStitches(parameter.get()));
  CNotified notified;
  basting->addCallback(&notified);
  EXPECT_EQ(basting->getValue(), 0.0F) << "nothing published yet";
  EXPECT_FALSE(basting->isSelected());
  struct SCase {
    std::int32_t published;
    float value;
    bool selected;
  };
  // Values outside the range are moved to its nearest end: 7 becomes 2 and counts as selected, -3
  // becomes 0 and does not.
  const SCase cases[] = {{2, 2, true}, {1, 1, true}, {0, 0, false}, {7, 2, true}, {-3, 0, false}};
  int notifications = 0;
  for (const SCase& c : cases) {
    parameter->setParameter(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::EBY_INSERT_BASTING_STITCHES, new PARI::CVariant(c.published))));
    EXPECT_EQ(basting->getValue(), c.value) << c.published;
    EXPECT_EQ(basting->isSelected(), c.selected) << c.published;
    // Asks for at least one notification for each publication, without fixing how many a single
    // one may cause.
    EXPECT_GT(notified.count, notifications) << "the publication notifies: " << c.published;
    notifications = notified.count;
  }
  EXPECT_EQ(basting->getMin(), 0.0F);
  EXPECT_EQ(basting->getMax(), 2.0F);
  // notified is destroyed before the model, being declared after it, so the model must let go of
  // its address first.
  basting->removeCallback(&notified);
}

}  // namespace
}  // namespace eby_stitch_out_test
