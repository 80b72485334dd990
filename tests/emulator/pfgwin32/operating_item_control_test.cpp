// The operating-item presenter: controls made from the items' announcements
// on the window thread, their value texts, the values sent for entries, the
// cascade of their positions, and the visibility and positions kept in the
// settings from one start to the next.
#include "emulator/pfgwin32/operating_item_control.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfgwin32/operating_item_thread.h"
#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"
#include "platform/os/settings_store.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/settings_file.h"
#include "support/string_log.h"

namespace operating_item_control_test {
namespace {

using PFGWin32::COperatingItemControl;
using PFGWin32::COperatingItemList;
using PFGWin32::CPlatformEmulatorStandardGuiMGR;
using Texts = std::vector<std::string>;

// What the presenter asks of the emulator's input items.
class CChangeRequests final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver {
 public:
  // std::to_string gives six decimals, which is why the tests expect texts such as
  // "Speed=15.000000".
  void onChangeItemValue(std::string itemId, double value) override {
    log.add(itemId + "=" + std::to_string(value));
  }
  vyxtest::CStringLog log;
};

// The emulator's side of the item messages.
struct SItems {
  // The output flag of an announcement decides its effect: true makes a control for the id, false
  // enables the input of the control that already exists.
  PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender announcements;
  PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender values;
};

// The test plays the emulator on the "PFE" thread and the person on the presenter's window thread.
// Announcements and reports go from the first to the second, entries come back as change requests.
// Each helper waits for its effects before it returns, so a test can check results right after the
// call.
class OperatingItems : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    emulator_ = &thread("PFE", 13);
    items_ = makeOn<SItems>(*emulator_);
    requests_ = makeOn<CChangeRequests>(*emulator_);
    // Delivery starts once both emulator ends exist; the presenter comes later, in start(), since
    // a test may want to store settings before it.
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    // Ends the presenter while the emulator's senders and receiver still exist; they are then
    // destroyed on the thread they were made on.
    endPresenter();
    emulator_->run([this] {
      items_.reset();
      requests_.reset();
    });
    ChannelRuntime::TearDown();
  }

  osl::CSettingsKey key(const std::string& path) {
    return *osl::CSettingsStore::processStore().openKey(path);
  }
  void setting(const char* name, std::uint32_t value) { key(PFGWin32::kSettingsKey).writeDword(name, value); }
  void start() {
    // Must be stored before create(), which makes no instance while DisplayItems is 0 or missing.
    setting("DisplayItems", 1);
    CPlatformEmulatorStandardGuiMGR::create();
    ASSERT_NE(CPlatformEmulatorStandardGuiMGR::instance(), nullptr);
  }
  // Also runs in TearDown for tests that never called start(), so it has to work without a
  // presenter. The drain between the two calls lets work pending after destroy() run before the
  // thread is ended.
  void endPresenter() {
    CPlatformEmulatorStandardGuiMGR::destroy();
    oxf::VirtualClock::drain();
    CPlatformEmulatorStandardGuiMGR::endPresenter();
  }
  // A new start of the program's presenter on the same settings.
  void restart() {
    endPresenter();
    start();
  }
  PFGWin32::COperatingItemThread& windows() { return *CPlatformEmulatorStandardGuiMGR::getOperatingItemThread(); }
  // The order matters: draining the clock delivers the messages, and only then can waiting for the
  // window thread cover the work they caused there.
  void settle() {
    oxf::VirtualClock::drain();
    windows().waitUntilIdle();
  }

  void announce(const std::string& id, std::uint32_t type, bool output, double value = 0, double factor = 1,
                double rangeMin = 0, double rangeMax = 10) {
    // The lambda captures by reference, which is sound because run() returns only after the job
    // has finished; control() relies on the same to get its result out.
    emulator_->run([&] {
      items_->announcements.send(id, type, output, "the " + id, value, factor, rangeMin, rangeMax, "mm");
    });
    settle();
  }
  void report(const std::string& id, double value) {
    emulator_->run([&] { items_->values.send(id, value); });
    settle();
  }
  // Needed before a test can see entries: the receiver is told which item ids it takes.
  void listen(const std::string& id) {
    emulator_->run([&] { requests_->setItemIdFilter(id, true); });
  }
  // Runs what a person does on the window thread, then lets the messages go.
  void act(std::function<void()> job) {
    windows().run(std::move(job));
    oxf::VirtualClock::drain();
  }
  // The id must have been announced with output true before. Looking up an unknown id is an
  // assertion failure, and the result is dereferenced without a check.
  COperatingItemControl& control(const std::string& id) {
    COperatingItemControl* found = nullptr;
    emulator_->run([&] { found = COperatingItemControl::find(id); });
    return *found;
  }

  // Belongs to the fixture and not to the presenter, so stored values outlive restart().
  vyxtest::CSettingsFile settings_;
  vyxtest::CLineCapture lines_;
  vyxtest::CRunner* emulator_ = nullptr;
  std::unique_ptr<SItems> items_;
  std::unique_ptr<CChangeRequests> requests_;
};

TEST_F(OperatingItems, AMissingDisplayItemsIsWrittenAsZeroAndMakesNothing) {
  CPlatformEmulatorStandardGuiMGR::create();
  EXPECT_EQ(CPlatformEmulatorStandardGuiMGR::instance(), nullptr);
  EXPECT_EQ(CPlatformEmulatorStandardGuiMGR::getOperatingItemThread(), nullptr);
  EXPECT_EQ(CPlatformEmulatorStandardGuiMGR::getEnvironment(), nullptr);
  std::uint32_t stored = 99;
  EXPECT_EQ(key(PFGWin32::kSettingsKey).readDword("DisplayItems", stored), osl::eSettingOk);
  EXPECT_EQ(stored, 0u);
}

// "Key" is announced as output only and stays at height 45 without input; the second announcement
// of "Knob", with output false, enables its input and makes it 20 higher.
TEST_F(OperatingItems, EachOutputItemGetsAControlWhoseInputItsInputItemEnables) {
  start();
  announce("Key", PFEI::eItemBinary, true);
  announce("Knob", PFEI::eItemFloating, true);
  announce("Knob", PFEI::eItemFloating, false);
  COperatingItemControl& key = control("Key");
  COperatingItemControl& knob = control("Knob");
  EXPECT_TRUE(key.hasWindows());
  EXPECT_FALSE(key.isInputEnabled());
  EXPECT_EQ(key.getHeight(), 45);
  EXPECT_TRUE(knob.isInputEnabled());
  EXPECT_EQ(knob.getWidth(), 150);
  EXPECT_EQ(knob.getHeight(), 65);
  EXPECT_EQ(knob.getDescription(), "the Knob");
  // A first start: every control hidden, the list holds them all, none selected.
  EXPECT_FALSE(key.isVisible());
  EXPECT_FALSE(knob.isVisible());
  EXPECT_EQ(COperatingItemList::instance().getCaptions(), (Texts{"Key", "Knob"}));
  EXPECT_EQ(COperatingItemList::instance().getSelection(), Texts{});
  EXPECT_EQ(COperatingItemList::instance().getX(), 1920 - 280);
  // This test stores no ScreenHeight, so 1080 is the height used by default.
  EXPECT_EQ(COperatingItemList::instance().getHeight(), 1080);
}

TEST_F(OperatingItems, AnInputItemWithoutAControlOrASecondControlForAnIdIsAnAssertionFailure) {
  start();
  EXPECT_EQ(vyxtest::assertionSourceOf([] { COperatingItemControl::find("Nothing"); }),
            "pfgwin32/defaultconfig/coperatingitemcontrol");
  // This first control succeeds and stays registered, which is what makes the next create() for
  // the same id fail.
  COperatingItemControl::create("Twice", PFEI::eItemBinary, "", 0, 1, 0, 1, "");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { COperatingItemControl::create("Twice", 0, "", 0, 1, 0, 1, ""); }),
            "pfgwin32/defaultconfig/coperatingitemcontrol");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { COperatingItemControl::create("Odd", 3, "", 0, 1, 0, 1, ""); }),
            "pfgwin32/defaultconfig/coperatingitemcontrol");
}

// One case: the text expected for value times factor with three decimals, padded on the left to
// eight characters. Eight is a minimum width: 12345.6789 * 1000 gives the twelve characters
// "12345678.900" in full.
struct SValueText {
  double factor;
  double value;
  const char* text;
};

constexpr std::array kValueTexts = {
    SValueText{2, 1.5, "   3.000"},
    SValueText{1, -0.25, "  -0.250"},
    SValueText{1000, 12345.6789, "12345678.900"},
    // Longer than the value text holds: cut to 35 characters.
    SValueText{1, 1e40, "10000000000000000303786028427003666"},
};

TEST_F(OperatingItems, TheValueTextIsTheValueTimesTheFactorInEightCharacters) {
  start();
  setting("Unused", 0);
  int n = 0;
  for (const SValueText& c : kValueTexts) {
    const std::string id = "Item" + std::to_string(n++);
    announce(id, PFEI::eItemFloating, true, c.value, c.factor);
    EXPECT_STREQ(control(id).getValueText(), c.text) << id;
  }
}

// One case: what limitValue() makes of an entered number for a control of the given type with the
// range -2 to 10.
struct SLimit {
  std::uint32_t type;
  double entered;
  double sent;
};

// Binary turns any nonzero entry into 1, even -0.5. Floating clamps to the range, so 12 becomes 10
// and -3 becomes -2. Round ignores the range and keeps the part within one turn: 1.25 becomes
// 0.25, and -0.25 wraps up to 0.75.
constexpr std::array kLimits = {
    SLimit{PFEI::eItemBinary, 0, 0},       SLimit{PFEI::eItemBinary, 7, 1},
    SLimit{PFEI::eItemBinary, -0.5, 1},    SLimit{PFEI::eItemFloating, 4, 4},
    SLimit{PFEI::eItemFloating, 12, 10},   SLimit{PFEI::eItemFloating, -3, -2},
    SLimit{PFEI::eItemRound, 1.25, 0.25},  SLimit{PFEI::eItemRound, -0.25, 0.75},
    SLimit{PFEI::eItemRound, 0.5, 0.5},
};

TEST_F(OperatingItems, EachClassLimitsTheEnteredValueItsOwnWay) {
  int n = 0;
  for (const SLimit& c : kLimits) {
    const std::string id = "Limit" + std::to_string(n++);
    // Made directly and without start(), since limiting a value needs neither windows nor
    // messages.
    COperatingItemControl* made = COperatingItemControl::create(id, c.type, "", 0, 1, -2, 10, "");
    EXPECT_DOUBLE_EQ(made->limitValue(c.entered), c.sent) << id;
  }
}

// The factor is 2, so the typed 30 is sent as 30 / 2 = 15. The range of 0 to 100 keeps limiting
// out of the result.
TEST_F(OperatingItems, AnEntryIsSentDividedByTheFactorOnlyWhileSetIsEnabled) {
  start();
  announce("Speed", PFEI::eItemFloating, true, 0, 2, 0, 100);
  listen("Speed");
  COperatingItemControl& speed = control("Speed");
  // Only the output item is announced so far, so Enter and the Set click both have to be without
  // effect.
  act([&] {
    speed.typeEntry("30");
    speed.pressEnter();
    speed.clickSet();
  });
  EXPECT_EQ(requests_->log.entries(), Texts{}) << "no input item yet";
  announce("Speed", PFEI::eItemFloating, false);
  // Nothing is typed again: the field still holds the 30 from before input was enabled, and this
  // Enter sends it as 15.
  act([&] { speed.pressEnter(); });
  act([&] {
    // Text that is no number counts as 0 and is still sent.
    speed.typeEntry("no number");
    speed.clickSet();
  });
  EXPECT_EQ(requests_->log.entries(), (Texts{"Speed=15.000000", "Speed=0.000000"}));
  // Both start at 99 because the expected position is 0, the first cascade slot; a value that was
  // never stored would otherwise look right.
  std::uint32_t x = 99, y = 99;
  EXPECT_EQ(key(speed.itemKeyPath()).readDword("xPosition", x), osl::eSettingOk) << "stored with each notification of the entry field and each click";
  EXPECT_EQ(key(speed.itemKeyPath()).readDword("yPosition", y), osl::eSettingOk);
  EXPECT_EQ(x, 0u);
  EXPECT_EQ(y, 0u);
  EXPECT_EQ(speed.getShownValueText(), "   0.000") << "the value shown changes with the item's report";
}

TEST_F(OperatingItems, AnEntryWhileTheFactorIsZeroIsNotSent) {
  start();
  announce("Flat", PFEI::eItemFloating, true, 0, 0);
  // Enables the input, so that the zero factor and not a disabled Set is the reason nothing is
  // sent.
  announce("Flat", PFEI::eItemFloating, false);
  listen("Flat");
  COperatingItemControl& flat = control("Flat");
  act([&] {
    flat.typeEntry("3");
    flat.pressEnter();
  });
  EXPECT_EQ(requests_->log.entries(), Texts{});
  EXPECT_TRUE(lines_.has("operating item 'Flat': an entry while the display factor is 0 is not sent"));
}

// A slot is 50 high and an enabled input adds 25. A opens at 0 and B at 50; the cursor goes to 100
// and B's input moves it to 125 for C. D takes 175, the next would be 225, which is past 220, so E
// starts the next column at x 150, y 0.
TEST_F(OperatingItems, ControlsCascadeDownAColumnAndWrapToTheNext) {
  // Room for four slots a column: the column wraps once y reaches 300 - 80.
  setting("ScreenHeight", 300);
  start();
  const std::array<const char*, 6> ids{"A", "B", "C", "D", "E", "F"};
  for (const char* id : ids) {
    announce(id, PFEI::eItemBinary, true);
    // The second one has input: the next one opens 25 pixels lower.
    if (std::string(id) == "B") announce(id, PFEI::eItemBinary, false);
  }
  std::vector<std::pair<int, int>> positions;
  for (const char* id : ids) positions.emplace_back(control(id).getX(), control(id).getY());
  EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{
                           {0, 0}, {0, 50}, {0, 125}, {0, 175}, {150, 0}, {150, 50}}));
}

// The limit is 210 - 80 = 130. A, B and C take 0, 50 and 100; the next y of 150 wraps the cursor
// to (150, 0). C then gets its input, but the cursor is no longer below C, so no 25 is added and D
// opens at y 0.
TEST_F(OperatingItems, InputAtTheTopOfAFreshColumnReservesNothing) {
  // Three slots a column: after the third the cursor stands at the top of the
  // second column.
  setting("ScreenHeight", 210);
  start();
  for (const char* id : {"A", "B", "C"}) announce(id, PFEI::eItemBinary, true);
  announce("C", PFEI::eItemBinary, false);
  announce("D", PFEI::eItemBinary, true);
  EXPECT_EQ(control("C").getHeight(), 65);
  EXPECT_EQ(control("D").getX(), 150);
  EXPECT_EQ(control("D").getY(), 0);
}

// The control grows only once, to 65, but the cursor moves by 25 for each input announcement: 50 +
// 25 + 25 = 100 for B.
TEST_F(OperatingItems, ASecondInputItemReservesAnotherSlotPart) {
  start();
  announce("A", PFEI::eItemBinary, true);
  announce("A", PFEI::eItemBinary, false);
  announce("A", PFEI::eItemBinary, false);
  announce("B", PFEI::eItemBinary, true);
  EXPECT_EQ(control("A").getHeight(), 65);
  EXPECT_EQ(control("B").getY(), 100);
}

TEST_F(OperatingItems, VisibilityAndPositionAreStoredAndReadAtTheNextStart) {
  start();
  for (const char* id : {"A", "B", "C"}) announce(id, PFEI::eItemBinary, true);
  COperatingItemControl& b = control("B");
  // Selecting in the list shows A and B and leaves C hidden; the selection and the move are both
  // stored without a separate save.
  act([&] {
    COperatingItemList::instance().select({"A", "B"});
    b.moveTo(400, 300);
  });
  EXPECT_TRUE(control("A").isVisible());
  EXPECT_FALSE(control("C").isVisible());
  // Passed in as the room in the buffer and returned as the stored length, so the 1 below shows
  // that the visibility takes one byte although its type is DWORD.
  std::uint32_t type = 0, size = 4;
  std::uint8_t visible[4] = {};
  EXPECT_EQ(key(b.itemKeyPath()).queryValue("Visible", type, visible, size), osl::eSettingOk);
  EXPECT_EQ(size, 1u) << "one byte";
  EXPECT_EQ(type, static_cast<std::uint32_t>(osl::eSettingDword));

  restart();
  for (const char* id : {"A", "B", "C"}) announce(id, PFEI::eItemBinary, true);
  EXPECT_TRUE(control("A").isVisible());
  EXPECT_TRUE(control("B").isVisible());
  EXPECT_FALSE(control("C").isVisible());
  EXPECT_EQ(COperatingItemList::instance().getSelection(), (Texts{"A", "B"}));
  EXPECT_EQ(control("B").getX(), 400);
  EXPECT_EQ(control("B").getY(), 300);
  // B opens at its stored (400, 300) but still uses up the slot at y 50, so a stored position does
  // not shift the controls after it.
  EXPECT_EQ(control("C").getY(), 100) << "the cascade went on past the stored one";
}

// The settings file may be edited by hand: a stored visibility or position
// of another type is told and left aside, never an assertion.
TEST_F(OperatingItems, StoredValuesOfAnotherTypeAreToldAndLeftAside) {
  start();
  for (const char* id : {"A", "B"}) announce(id, PFEI::eItemBinary, true);
  const std::string path = control("B").itemKeyPath();
  // B is never moved, so this is its plain cascade slot, which the restarted presenter must arrive
  // at again.
  const int cascadeY = control("B").getY();
  act([] { COperatingItemList::instance().select({"A", "B"}); });
  const char text[] = "yes";
  // "yes" with its terminating zero is four bytes, the length of a DWORD, so only the type can
  // tell this value from a valid one.
  ASSERT_EQ(key(path).setValue("Visible", osl::eSettingString, text, sizeof(text)), osl::eSettingOk);
  ASSERT_EQ(key(path).setValue("xPosition", osl::eSettingString, text, sizeof(text)), osl::eSettingOk);

  restart();
  for (const char* id : {"A", "B"}) announce(id, PFEI::eItemBinary, true);
  // A was selected together with B and its stored value is intact, so B is hidden because of its
  // own unreadable value alone.
  EXPECT_TRUE(control("A").isVisible());
  EXPECT_FALSE(control("B").isVisible());
  EXPECT_EQ(control("B").getX(), 0) << "the cascade position";
  EXPECT_EQ(control("B").getY(), cascadeY);
  EXPECT_TRUE(lines_.has("operating item 'B': the stored Visible is no DWORD; the control is hidden"));
  EXPECT_TRUE(lines_.has("operating item 'B': the stored xPosition is no DWORD; the cascade position is kept"));
}

// While hidden, a report changes getValue() but not the shown text, which stays at the announced
// 1. Selecting the control brings the text up to the latest value, 3, skipping 2; from then on
// each report shows at once.
TEST_F(OperatingItems, AHiddenControlTakesValuesSilentlyAndShowsTheLatestWhenShown) {
  start();
  announce("Temp", PFEI::eItemFloating, true, 1, 1);
  COperatingItemControl& temp = control("Temp");
  report("Temp", 2);
  report("Temp", 3);
  EXPECT_EQ(temp.getShownValueText(), "   1.000");
  EXPECT_DOUBLE_EQ(temp.getValue(), 3);
  act([] { COperatingItemList::instance().select({"Temp"}); });
  EXPECT_EQ(temp.getShownValueText(), "   3.000");
  report("Temp", 4.5);
  EXPECT_EQ(temp.getShownValueText(), "   4.500");
}

// The id has 40 characters and the key path keeps 34 of them. The list caption, the change request
// and the value report have to go on using the whole id, or the messages would not match the item.
TEST_F(OperatingItems, ALongItemIdIsCutInTheSettingsKeyOnly) {
  start();
  const std::string id(40, 'L');
  announce(id, PFEI::eItemFloating, true, 0, 1, 0, 100);
  announce(id, PFEI::eItemFloating, false);
  listen(id);
  COperatingItemControl& item = control(id);
  EXPECT_EQ(item.itemKeyPath(), "Software\\Orvanel\\Vyx\\PFGWin32\\OperatingItems\\" + std::string(34, 'L'));
  EXPECT_EQ(COperatingItemList::instance().getCaptions(), Texts{id});
  act([&] {
    item.typeEntry("5");
    item.clickSet();
  });
  EXPECT_EQ(requests_->log.entries(), Texts{id + "=5.000000"});
  report(id, 5);
  EXPECT_DOUBLE_EQ(item.getValue(), 5);
}

}  // namespace
}  // namespace operating_item_control_test
