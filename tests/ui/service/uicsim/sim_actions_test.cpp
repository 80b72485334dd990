// The simulated panel's actions (item changes, keys with the sensing item,
// knobs, the save request, the immediate end) and the key LED models.
#include "ui/service/uicsim/sim_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "sim_fixture.h"
#include "ui/service/uicsim/sim_key_led.h"

namespace sim_actions_test {
namespace {

using namespace UICSim;
using Lines = std::vector<std::string>;

class SimActions : public uicsimtest::SimRuntime {
 protected:
  std::vector<std::string> emulatorInputs() const override {
    return {kKeySenseItem, "BobbinWinderSwitch", "FootControlSensor"};
  }
};

TEST_F(SimActions, KeysThreeToTenSetTheSensingItemFirstOnlyForTheSensingKeys) {
  struct SRow {
    std::uint16_t code;
    bool sensing;
  };
  // Key 3 is expected to log "change SCKeySenseActive 1" and then "pressed 3", key 4 just "pressed
  // 4". On release the item goes to 0, again ahead of the key's own line.
  const SRow rows[] = {{3, true}, {4, false}, {5, true}, {6, true},
                       {7, true}, {8, false}, {9, true}, {10, true}};
  for (const SRow& row : rows) {
    const std::string code = std::to_string(row.code);
    MMU::CRcPtr<CUISimActionKey> press;
    MMU::CRcPtr<CUISimActionKey> release;
    onUi([&] {
      press = new CUISimActionKey(row.code, true);
      release = new CUISimActionKey(row.code, false);
    });
    onUi([&] { press->execute(nullptr, UIF::CUIFActionPos{0, 0, 12, 34, true}); });
    const Lines pressed = row.sensing ? Lines{"change SCKeySenseActive 1", "pressed " + code}
                                      : Lines{"pressed " + code};
    // Taking the log also empties it, so the release below is compared with its own lines alone.
    EXPECT_EQ(log_.take(), pressed) << code;
    onUi([&] { release->execute(nullptr, UIF::CUIFActionPos{}); });
    const Lines released = row.sensing ? Lines{"change SCKeySenseActive 0", "released " + code}
                                       : Lines{"released " + code};
    EXPECT_EQ(log_.take(), released) << code;
    // Let go inside a UI job; left alone, both pointers would end with the loop's body, outside
    // it.
    onUi([&] {
      press = nullptr;
      release = nullptr;
    });
  }
  EXPECT_FALSE(isSensingKey(0));
  EXPECT_FALSE(isSensingKey(11));
}

TEST_F(SimActions, ItemKnobAndSaveActionsSendTheirMessages) {
  onUi([&] {
    MMU::CRcPtr<UIF::IUIFActionCB> change = new CUISimActionChangePFEItemValue("BobbinWinderSwitch", 1.0);
    MMU::CRcPtr<UIF::IUIFActionPosCB> pressed =
        new CUISimActionPressedChangePFEItemValue("FootControlSensor", 0.25);
    MMU::CRcPtr<UIF::IUIFActionCB> left = new CUISimActionEncoder(2, -3);
    // 70000 does not fit in 16 bits, where it would become 4464, so the log shows that the count
    // travels whole, as -3 shows for the sign.
    MMU::CRcPtr<UIF::IUIFActionCB> right = new CUISimActionEncoder(1, 70000);
    MMU::CRcPtr<UIF::IUIFActionCB> save = new CUISimActionSavePFEItemValues();
    change->execute(nullptr);
    pressed->execute(nullptr, UIF::CUIFActionPos{0, 0, 100, 200, true});
    save->execute(nullptr);
    left->execute(nullptr);
    right->execute(nullptr);
  });
  EXPECT_EQ(log_.take(), (Lines{"change BobbinWinderSwitch 1", "change FootControlSensor 0.25", "save",
                                "turned 2 -3", "turned 1 70000"}));
}

// A plain function takes the place of the exit and can't capture, hence the global. It is set to
// -1 first, so a 0 afterwards can only come from the call.
int gExitStatus = -1;
void noteExit(int status) { gExitStatus = status; }

TEST_F(SimActions, TerminateEndsWithStatusZeroThroughTheExit) {
  CUISimActionTerminate::setExitForTests(&noteExit);
  gExitStatus = -1;
  onUi([&] {
    MMU::CRcPtr<UIF::IUIFActionCB> terminate = new CUISimActionTerminate();
    terminate->execute(nullptr);
  });
  // The replacement is set on the class, not on one action, so it has to be taken out again or it
  // would outlast this test.
  CUISimActionTerminate::setExitForTests(nullptr);
  EXPECT_EQ(gExitStatus, 0);
  // It sends nothing on its way out.
  EXPECT_EQ(log_.take(), Lines{});
}

TEST(SimActionsDeathTest, TerminateEndsTheProcessAtOnceWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // If execute came back, the abort would end the child other than with code 0 and the test would
  // fail.
  EXPECT_EXIT(
      {
        CUISimActionTerminate terminate;
        terminate.execute(nullptr);
        std::abort();
      },
      ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- LEDs

TEST_F(SimActions, AKeyLedFollowsItsLedAndNotifiesEveryMessageOfIt) {
  auto led = makeOn<CUISimModelKeyLED>(*ui_, 4);
  uicsimtest::CCounter counter;
  onUi([&] {
    EXPECT_FALSE(led->isSelected());
    led->addCallback(&counter);
  });
  struct SStep {
    std::int32_t id;
    bool on;
    bool selected;
    int notifications;
  };
  // The last column is a running total. LEDs 5 and 3 leave both values alone, while the second
  // "on" for LED 4 changes no state and still counts, from 1 to 2.
  const SStep steps[] = {{5, true, false, 0}, {4, true, true, 1}, {4, true, true, 2},
                         {3, false, true, 2}, {4, false, false, 3}};
  for (const SStep& step : steps) {
    onUi([&] { emulator_->led(step.id, step.on); });
    onUi([&] {
      EXPECT_EQ(led->isSelected(), step.selected) << step.id << " " << step.on;
      EXPECT_EQ(counter.count, step.notifications) << step.id << " " << step.on;
    });
  }
  // The counter is declared after the model and so would be destroyed before it; the callback is
  // removed and the model dropped while the counter still exists.
  ui_->run([&] {
    led->removeCallback(&counter);
    led.reset();
  });
}

}  // namespace
}  // namespace sim_actions_test
