// The input pollers on an owner thread and virtual time: what they report
// when they start and at every poll, how they honour their settings and the
// order of the life cycle, and how they answer the phase tokens.
#include "io/uhd/input_pollers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "io/uhd/uhd_trace.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/test_io_points.h"

namespace input_pollers_test {
namespace {

using oxf::VirtualClock;
using vyxtest::CStringLog;

// Notes the life of an input point ("initialize", "activate", "deactivate").
template <class Kind>
class TLoggedPoint : public vyxtest::TTestNumericPoint<Kind> {
 public:
  // The call is noted before the answer, so a refused initialisation appears in `life` as well.
  // With `refuseInitialize` set, the poller gets false and has to fail its phase.
  bool initialize() override {
    life.add("initialize");
    return !refuseInitialize;
  }
  bool activate() override {
    life.add("activate");
    return true;
  }
  bool deactivate() override {
    life.add("deactivate");
    return true;
  }
  CStringLog life;
  bool refuseInitialize = false;
};

class CDigitalIn final : public TLoggedPoint<IOPI::IDigitalInput> {
 public:
  // Counts every reading, changed or not, so tests can tell a poll that found nothing new from no
  // poll at all.
  bool getValue(std::int32_t& v) override {
    ++reads;
    v = value.load();
    return true;
  }
  // Interrupts are declined, so a change of `value` reaches a poller only through `getValue`.
  bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
  bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }
  // Atomic because the test's thread sets the value and looks at the count while the owner thread
  // does the polling.
  std::atomic<std::int32_t> value{0};
  std::atomic<int> reads{0};
};

// Answers the values it is given one per reading, then keeps the last.
class CAnalogIn final : public TLoggedPoint<IOPI::IAnalogInput> {
 public:
  bool getValue(std::uint32_t& v, std::uint16_t filterCount) override {
    std::lock_guard lk(m_);
    filterCounts_.push_back(filterCount);
    // `next_` keeps growing past the end and the index is clamped: after {100, 95} the readings go
    // 100, 95, 95 and so on. The list must hold at least one value, because `size() - 1` would
    // wrap on an empty one.
    v = values_[std::min(next_++, values_.size() - 1)];
    return true;
  }
  // Swaps the list and rewinds under one lock, so a poll never meets the new list with the old
  // index. The filter counts noted so far are kept.
  void play(const std::vector<std::uint32_t>& values) {
    std::lock_guard lk(m_);
    values_ = values;
    next_ = 0;
  }
  std::vector<std::uint16_t> filterCounts() {
    std::lock_guard lk(m_);
    return filterCounts_;
  }

 private:
  // Guards the list, the index and the filter counts together, since the owner thread polls while
  // the test's thread plays and looks.
  std::mutex m_;
  std::vector<std::uint32_t> values_{0};
  std::size_t next_ = 0;
  std::vector<std::uint16_t> filterCounts_;
};

class CReports final : public UHDI::IInputPollerCB {
 public:
  void onInputChanged(std::int32_t value) override { log.add(std::to_string(value)); }
  CStringLog log;
};

// Receives what the confirmation tokens report. Each phase call in these tests hands over a token
// of its own, so each answered phase adds one entry.
class CPhaseAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { log.add("done"); }
  void confirmFatalError() override { log.add("fatal"); }
  CStringLog log;
};

using Texts = std::vector<std::string>;

class InputPollers : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    MSGI::startMessageDelivery();
    owner_ = &thread("FPR", 10);
  }
  void TearDown() override {
    // A poller goes only once it was deinitialised.
    for (auto& poller : pollers_) {
      // A test may leave its poller without ever initialising it. Such a poller has no started
      // behaviour to deinitialise, so it is initialised here first.
      if (!poller->isBehaviorStarted()) onOwner([&] { poller->doInitialize(token()); });
      poller->deinitialize(token());
    }
    // The deinitialisation has to be worked off before the pollers are deleted, and they are
    // deleted on the thread they were made on.
    VirtualClock::drain();
    onOwner([this] { pollers_.clear(); });
    ChannelRuntime::TearDown();
    // The capture goes last, so that lines traced while the runtime is taken down still have
    // somewhere to go.
    lines_.reset();
  }

  void onOwner(std::function<void()> job) { owner_->run(std::move(job)); }
  oxf::OMThread* ownerThread() { return owner_->getReactiveThread(); }
  // Makes a new token for each call; all of them answer into `answers`.
  SYMI::TConfirmationTokenPtr token() {
    return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers));
  }

  // Made on the owner's thread and kept to the end of the test.
  template <class T, class... Args>
  T& make(Args... args) {
    T* made = nullptr;
    // The owner thread is added as the last constructor argument, so callers leave it out. The
    // arguments are taken by value, which is why points and callbacks are passed as pointers.
    // `made` is read right after this call, so the job must have finished when `onOwner` returns.
    onOwner([&] { made = new T(args..., ownerThread()); });
    pollers_.emplace_back(made);
    return *made;
  }
  UHD::CDigitalInputPoller& digital(std::uint32_t rate) {
    return make<UHD::CDigitalInputPoller>(rate, &reports, &digitalIn);
  }
  UHD::CAnalogInputPoller& analog(std::uint32_t rate, std::uint16_t filter, std::uint32_t discriminator) {
    return make<UHD::CAnalogInputPoller>(rate, filter, discriminator, &reports, &analogIn);
  }
  void initialize(UHD::AInputPoller& poller) {
    onOwner([&] { poller.doInitialize(token()); });
  }
  // Initialisation has to come before `start`. The drain then lets the owner thread work off the
  // start, so the first reading and its report are there when this returns.
  void startPolling(UHD::AInputPoller& poller) {
    initialize(poller);
    poller.start();
    VirtualClock::drain();
  }
  bool traced(const std::string& text) { return lines_->has(text); }

  CDigitalIn digitalIn;
  CAnalogIn analogIn;
  CReports reports;
  CPhaseAnswers answers;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  vyxtest::CRunner* owner_ = nullptr;
  std::vector<std::unique_ptr<UHD::AInputPoller>> pollers_;
};

// The start reads once and the poll at 20 ms once more. The next 100 ms bring polls at 40, 60, 80,
// 100 and 120 ms, which makes 7 readings for only two reports.
TEST_F(InputPollers, StartingReportsTheValueAtOnceAndThenEveryChangeAtThePollingRate) {
  digitalIn.value = 1;
  auto& poller = digital(20);
  startPolling(poller);
  EXPECT_EQ(reports.log.entries(), Texts{"1"});
  EXPECT_EQ(digitalIn.life.entries(), (Texts{"initialize", "activate"}));
  digitalIn.value = 0;
  VirtualClock::advance(10);
  EXPECT_EQ(reports.log.entries(), Texts{"1"}) << "not polled before the period is over";
  VirtualClock::advance(10);
  EXPECT_EQ(reports.log.entries(), (Texts{"1", "0"}));
  VirtualClock::advance(100);
  EXPECT_EQ(reports.log.entries(), (Texts{"1", "0"})) << "an unchanged value is not reported";
  EXPECT_EQ(digitalIn.reads, 7);
  EXPECT_EQ(poller.getLastValue(), 0);
}

// The value is 1 from 20 to 40 ms, while the readings fall at 0, 50 and 100 ms. Each of them sees
// 0, so only the report of the start remains.
TEST_F(InputPollers, ADigitalChangeUndoneBetweenTwoPollsIsNotReported) {
  auto& poller = digital(50);
  startPolling(poller);
  VirtualClock::advance(20);
  digitalIn.value = 1;
  VirtualClock::advance(20);
  digitalIn.value = 0;
  VirtualClock::advance(60);
  EXPECT_EQ(reports.log.entries(), Texts{"0"});
}

// The last reported value must not suppress the first report after a start: the input stays 1
// throughout, yet 1 is reported twice. Stopping also deactivates the input, not just the timer.
TEST_F(InputPollers, ARestartReportsTheValueAgainEvenWhenUnchanged) {
  digitalIn.value = 1;
  auto& poller = digital(20);
  startPolling(poller);
  poller.stop();
  VirtualClock::advance(100);
  EXPECT_EQ(digitalIn.life.entries(), (Texts{"initialize", "activate", "deactivate"}));
  poller.start();
  VirtualClock::drain();
  EXPECT_EQ(reports.log.entries(), (Texts{"1", "1"}));
}

TEST_F(InputPollers, AnAnalogPollerReportsOnlyChangesAboveItsDiscriminator) {
  struct SCase {
    const char* what;
    std::uint32_t discriminator;
    std::vector<std::uint32_t> readings;
    Texts reported;
  };
  // A reading is compared with the last reported value, not with the last reading, and must differ
  // by more than the discriminator. From 100 with 5, 104 is 4 away and silent, 108 is 8 away and
  // reported; 95 is exactly 5 away and silent. In the last case 0xFFFFFFFE counts as -2, which is
  // 4 away from 2 and so above 3.
  const std::array kCases{
      SCase{"steps of 4 add up", 5, {100, 104, 108}, {"100", "108"}},
      SCase{"exactly the discriminator", 5, {100, 95}, {"100"}},
      SCase{"a slow drift", 5, {100, 102, 104, 106, 107, 109, 112}, {"100", "106", "112"}},
      SCase{"across zero as signed values", 3, {2, 0xFFFFFFFEu, 3}, {"2", "-2", "3"}},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    reports.log.take();
    analogIn.play(c.readings);
    auto& poller = analog(10, 3, c.discriminator);
    startPolling(poller);
    // The start takes the first reading and each period one more, so three readings get four
    // polls. The surplus poll sees the last value again and adds no report.
    VirtualClock::advance(static_cast<std::uint32_t>(10 * c.readings.size()));
    // Every case makes a new poller on the same input. One left running would take readings meant
    // for the next case and report into its log.
    poller.stop();
    VirtualClock::drain();
    EXPECT_EQ(reports.log.entries(), c.reported);
  }
}

// The reading at the start counts too: one at once and three in 30 ms give four entries.
TEST_F(InputPollers, EveryAnalogReadingCarriesTheFilterCount) {
  auto& poller = analog(10, 7, 0);
  startPolling(poller);
  VirtualClock::advance(30);
  EXPECT_EQ(analogIn.filterCounts(), (std::vector<std::uint16_t>{7, 7, 7, 7}));
  EXPECT_EQ(poller.getFilterCount(), 7);
}

TEST_F(InputPollers, ThePeriodIsTheLow16BitsOfThePollingRate) {
  // 70000 - 65536 = 4464 ms, counted in ticks of 10 ms: the poll comes with
  // the tick at 4460 ms (70000 ms would come 65 s later).
  auto& poller = digital(70000);
  startPolling(poller);
  VirtualClock::advance(4450);
  EXPECT_EQ(digitalIn.reads, 1);
  VirtualClock::advance(10);
  EXPECT_EQ(digitalIn.reads, 2);
  // The setting itself is kept in full; only the period derived from it is cut to 16 bits.
  EXPECT_EQ(poller.getPollingRate(), 70000u);
}

TEST_F(InputPollers, StartWhileRunningAndStopWhileIdleChangeNothing) {
  auto& poller = digital(20);
  initialize(poller);
  // Stopping a poller that never ran must not deactivate an input that was never activated, so
  // `life` holds nothing but the initialisation.
  poller.stop();
  VirtualClock::drain();
  EXPECT_EQ(digitalIn.life.entries(), Texts{"initialize"});
  poller.start();
  poller.start();
  VirtualClock::advance(20);
  EXPECT_TRUE(poller.isRunning());
  // Had the second start acted as a restart, 0 would have been reported twice. Two readings, one
  // at the start and one at 20 ms, show that no second timer runs.
  EXPECT_EQ(reports.log.entries(), Texts{"0"});
  EXPECT_EQ(digitalIn.reads, 2) << "one timer";
}

TEST_F(InputPollers, DeinitializingARunningPollerEndsItsPollingFirstAndConfirmsTheToken) {
  auto& poller = digital(20);
  startPolling(poller);
  // Drops the "done" of the initialisation, so that what follows belongs to the deinitialisation
  // alone.
  answers.log.take();
  poller.deinitialize(token());
  VirtualClock::drain();
  EXPECT_TRUE(poller.isDeinitialized());
  EXPECT_EQ(digitalIn.life.entries(), (Texts{"initialize", "activate", "deactivate"}));
  EXPECT_EQ(answers.log.entries(), Texts{"done"});
  const int reads = digitalIn.reads;
  // Five periods pass, enough for a timer still running to show up in the count.
  VirtualClock::advance(100);
  EXPECT_EQ(digitalIn.reads, reads) << "the timer is stopped";
  // Ignored, and confirmed all the same.
  poller.start();
  poller.deinitialize(token());
  VirtualClock::drain();
  EXPECT_EQ(answers.log.entries(), (Texts{"done", "done"}));
  EXPECT_FALSE(poller.isRunning());
}

TEST_F(InputPollers, AnInitializationThatSucceedsIsConfirmedAsDone) {
  initialize(analog(20, 1, 0));
  EXPECT_EQ(answers.log.entries(), Texts{"done"});
}

// The refusal of the input point must come out as a fatal answer to the token, not as a missing
// one.
TEST_F(InputPollers, AnInputThatCannotBeInitializedFailsThePhase) {
  digitalIn.refuseInitialize = true;
  initialize(digital(20));
  EXPECT_EQ(answers.log.entries(), Texts{"fatal"});
}

TEST_F(InputPollers, SettingsThatCannotBePolledWithFailThePhaseWithTheirText) {
  struct SCase {
    std::uint32_t rate;
    std::uint16_t filter;
    const char* text;
  };
  // The first case breaks both rules and expects both complaints in one line, so the check must
  // not end at the first fault it finds. The accepted filter counts include 1, as the last case
  // complains of the rate alone.
  constexpr std::array kCases{
      SCase{0, 0,
            "UHD::CAnalogInputPoller: PollingRate 0 gives no polling period, FilterCount 0 outside 1 to 10"},
      SCase{20, 11, "UHD::CAnalogInputPoller: FilterCount 11 outside 1 to 10"},
      SCase{0, 1, "UHD::CAnalogInputPoller: PollingRate 0 gives no polling period"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    answers.log.take();
    auto& poller = analog(c.rate, c.filter, 0);
    initialize(poller);
    EXPECT_EQ(answers.log.entries(), Texts{"fatal"});
    EXPECT_TRUE(traced(c.text));
    // Starting after a failed phase has to be harmless. In the case with rate 20, the 50 ms would
    // hold two polls if the timer ran.
    poller.start();
    VirtualClock::advance(50);
    EXPECT_FALSE(poller.isRunning()) << "never polls";
  }
  // Not even the report that normally comes with a start was made in any of the cases.
  EXPECT_TRUE(reports.log.entries().empty());
}

TEST_F(InputPollers, APollerWithoutSettingsTakesThemFromItsConfiguration) {
  // This constructor takes no settings, so they have to be read in before the initialisation,
  // which checks them.
  auto& poller = make<UHD::CAnalogInputPoller>(&reports, &analogIn);
  const std::string text =
      "<root>\r\n<UHD::CAnalogInputPoller ID=\"0\">\r\n<PollingRate>20</PollingRate>\r\n"
      "<FilterCount>4</FilterCount>\r\n<Discriminator>9</Discriminator>\r\n"
      "</UHD::CAnalogInputPoller>\r\n</root>\r\n";
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, poller), SERI::eStateOk);
  EXPECT_EQ(poller.getPollingRate(), 20u);
  EXPECT_EQ(poller.getFilterCount(), 4);
  EXPECT_EQ(poller.getDiscriminator(), 9u);
  // A "done" here shows that the check judges the values read from the configuration.
  initialize(poller);
  EXPECT_EQ(answers.log.entries(), Texts{"done"});
}

// The reading poller is built without a rate, so the 35 can only come from the byte stream.
TEST_F(InputPollers, TheDigitalPollersFormHoldsItsRate) {
  auto& written = digital(35);
  auto& read = make<UHD::CDigitalInputPoller>(&reports, &digitalIn);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, written);
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, text, read), SERI::eStateOk);
  EXPECT_EQ(read.getPollingRate(), 35u);
  EXPECT_STREQ(read.getClassName(), "UHD::CDigitalInputPoller");
}

TEST_F(InputPollers, APollerNeedsItsThreadInputAndCallback) {
  std::string where;
  onOwner([&] {
    where = vyxtest::assertionSourceOf(
        [&] { UHD::CDigitalInputPoller poller(20, nullptr, &digitalIn, ownerThread()); });
  });
  // Thread and input are given here; the missing callback alone sets off the assertion. The poller
  // is built on the owner thread like the others.
  EXPECT_EQ(where, "uhd/defaultconfig/cinputpoller");
}

// The state names carry the name of the concrete class without its namespace, and a started poller
// is in its Working state.
TEST_F(InputPollers, TheStatesAreNamedAfterThePollersClass) {
  auto& poller = digital(20);
  startPolling(poller);
  EXPECT_STREQ(poller.getActiveStateName(), "CDigitalInputPoller_Working");
  EXPECT_STREQ(poller.getRootState()->getName(), "CDigitalInputPoller_ROOT");
}

}  // namespace
}  // namespace input_pollers_test
