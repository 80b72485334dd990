// The clock in the running program: the daily alarm opens the clock window
// on the headless screen, the touches of the example script
// "clock_set_time.xml" step the hour and the minute and touch OK, and the
// simulated machine's RTC outputs take the new time in BCD. The process's
// local time moves; the host's clock stays as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/pfei/item_messages.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing_screen_run.h"
#include "support/factory_dir.h"
#include "support/local_time.h"
#include "support/text_search.h"
#include "system/thm/thread_mgr.h"
#include "ui/util/uicutil/ui_clock.h"

namespace clock_run_test {
namespace {

using oxf::VirtualClock;
using UICUtil::CUIClock;

// -1 stands for a parameter that was never published, so it cannot pass for the expected minute
// 30.
std::int32_t lastPublished(std::int32_t id) { return PARI::getLastPublishedLong(id).value_or(-1); }

// The constructor and destructor both walk this list, so each filter switched on is switched off
// again.
constexpr const char* kOutputs[] = {"doRtcHour", "doRtcMinute"};

// The values the machine's RTC outputs report, and the user's parameter
// changes.
class CRtcWatcher final : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CRtcWatcher() {
    for (const char* id : kOutputs) setItemIdFilter(id, true);
  }
  ~CRtcWatcher() override {
    for (const char* id : kOutputs) setItemIdFilter(id, false);
  }
  void onMessage(PFEI::CMsgPFEItemValueChanged& m) override {
    // `valuesOf` is called straight from the test body and not through the runner, so the map
    // needs the lock on both sides.
    std::lock_guard lock(mutex_);
    values_[m.ItemId].push_back(m.Value);
  }
  std::vector<double> valuesOf(const std::string& id) {
    std::lock_guard lock(mutex_);
    // An id that never reported yields an empty list, so a comparison fails instead of throwing.
    // The result is a copy made under the lock.
    return values_[id];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<double>> values_;
};

// The screen points the script touches, in its order.
std::vector<peg::PegPoint> touchesOf(const std::string& script) {
  std::ifstream in(script);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::vector<peg::PegPoint> points;
  // The two elements must stand directly next to each other; white space between them would hide a
  // touch. A script that cannot be opened gives no points either, and the test's count of six
  // catches both.
  for (const auto& click : vyxtest::allMatches(all, "<PositionX>([0-9]+)</PositionX><PositionY>([0-9]+)</PositionY>")) {
    points.push_back(peg::PegPoint{static_cast<std::int16_t>(std::stoi(click[1])),
                                   static_cast<std::int16_t>(std::stoi(click[2]))});
  }
  return points;
}

class ClockOnTheMachine : public apptest::CSewingScreenRun {
 protected:
  void SetUp() override {
    CSewingScreenRun::SetUp();
    localTime_ = std::make_unique<vyxtest::CLocalTimeKept>();
  }
  void TearDown() override {
    // The order matters: the watcher goes on the thread that made it, while the runner can still
    // run work there, and the owner is unregistered before it is deleted. The null checks cover a
    // test that stopped before `startTheUser`.
    if (user_) user_->run([this] { watcher_.reset(); });
    user_.reset();
    if (owner_) THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    localTime_.reset();
    CSewingScreenRun::TearDown();
  }
  // The owner is registered before the runner takes its thread, and the watcher comes last because
  // it is made through the runner.
  void startTheUser() {
    owner_ = std::make_unique<vyxtest::CWorkOwner>("CLOCKTEST", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    user_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    user_->run([this] { watcher_ = std::make_unique<CRtcWatcher>(); });
  }
  bool clockWindowIsOpen() {
    // Filled by reference from the window's thread, so the result counts only because
    // `onWindowThread` returns after the work has run. A missing main window or clock window reads
    // as closed.
    bool open = false;
    onWindowThread([&] {
      auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
      open = mainApp != nullptr && mainApp->getClockWindow() != nullptr && mainApp->getClockWindow()->isOpen();
    });
    return open;
  }

  std::unique_ptr<vyxtest::CLocalTimeKept> localTime_;
  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> user_;
  std::unique_ptr<CRtcWatcher> watcher_;
};

TEST_F(ClockOnTheMachine, TheExampleScriptsTouchesSetTheTimeTheRtcOutputsFollowAndTheHostsClockStays) {
  startAtTheSewingScreen();
  startTheUser();
  const std::vector<peg::PegPoint> touches = touchesOf(vyxtest::factoryDir() + "/../tools/examples/clock_set_time.xml");
  ASSERT_EQ(touches.size(), 6u) << "hour plus twice, minute minus three times, OK";

  // The alarm at 10:30, the machine's clock at 10:29:45.
  user_->run([this] {
    (void)watcher_->sendLong(PARI::VYX_CLOCK_ALARM_HOUR, 10);
    (void)watcher_->sendLong(PARI::VYX_CLOCK_ALARM_MINUTE, 30);
    (void)watcher_->sendBool(PARI::VYX_CLOCK_ALARM_ACTIVE, true);
  });
  // Gives the three queued parameter changes virtual time to be applied and published before they
  // are checked.
  VirtualClock::advance(100);
  ASSERT_EQ(lastPublished(PARI::VYX_CLOCK_ALARM_MINUTE), 30) << "the set's owner applied it";
  ASSERT_EQ(PARI::getLastPublishedBool(PARI::VYX_CLOCK_ALARM_ACTIVE), std::optional<bool>(true));
  vyxtest::setTimeOfDay(10, 29, 45);
  const std::time_t hostBefore = std::time(nullptr);
  // From 10:29:45 the alarm is due after 15 virtual seconds; the limit of 40 leaves room and ends
  // the loop if the window never opens.
  for (int second = 0; second < 40 && !clockWindowIsOpen(); ++second) VirtualClock::advance(1000);
  ASSERT_TRUE(clockWindowIsOpen()) << "the alarm opened the clock";
  ASSERT_EQ(CUIClock::getHour(), 10);
  ASSERT_EQ(CUIClock::getMinute(), 30);

  // As the script waits between its touches.
  for (const peg::PegPoint& at : touches) {
    // The six touches take 1.8 virtual seconds together. They step the hour 10 to 12 and the
    // minute 30 to 27, then OK takes the time over.
    touch(at);
    VirtualClock::advance(300);
  }
  EXPECT_FALSE(clockWindowIsOpen()) << "OK closed it";
  EXPECT_EQ(CUIClock::getHour(), 12);
  EXPECT_EQ(CUIClock::getMinute(), 27);
  // Comparing the whole list also proves that there was just one report: the steps through 11 or
  // 29 must not reach the outputs. In BCD each decimal digit fills four bits, so hour 12 is 0x12
  // (18) and minute 27 is 0x27 (39).
  EXPECT_EQ(watcher_->valuesOf("doRtcHour"), (std::vector<double>{0x12}));
  EXPECT_EQ(watcher_->valuesOf("doRtcMinute"), (std::vector<double>{0x27}));
  // The bound leaves room for the real time that passes between the two readings, which virtual
  // time does not affect.
  EXPECT_LE(std::llabs(static_cast<long long>(std::time(nullptr) - hostBefore)), 60) << "the host's clock is not set";
}

}  // namespace
}  // namespace clock_run_test
