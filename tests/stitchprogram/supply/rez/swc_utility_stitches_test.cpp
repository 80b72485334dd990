// The utility stitches, read from a "Utility" device of the test's own: the
// load order, each missing kind's warning once per load, the connecting
// stitch's warning only for a controller that uses connecting stitches, the
// securing data handed to the processor, the two function chains'
// securing by their settings, and the prepared copy of the connecting
// stitch.
#include "stitchprogram/supply/rez/swc_utility_stitches.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "combination_supplier_test_support.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/virtual_clock.h"
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/exm_mgr_double.h"
#include "support/fake_device_provider.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"

namespace swc_utility_stitches_test {
namespace {

using REZ::CSwcUtilityStitches;
using REZ::TElementPtr;
using TTexts = std::vector<std::string>;

// Loads utility stitches through a fake storage device and checks what is read, what is warned of
// and what reaches the processor. store() adds a catalogue entry to children_ and the matching
// program to programs_; after registerDevice() the object under test finds the entry and the
// device's reader callback looks the program up by the entry's name. Storing has to be finished
// before registering. warnings() and reads() empty their logs as they answer, so each check sees
// just what happened since the last one. missing() builds the expected warning for one absent
// kind.
std::string missing(const char* kind, const char* name) {
  return std::string(kind) + " PARI::Csew_pattern_type::" + name +
         " not found - basic securing will be used instead";
}

// Puts an exception manager double and a device manager in place, then prepares the fake device
// without registering it, so that a test can store stitches first or go without the device
// altogether.
class UtilityStitches : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    root_ = SDDI::TCatalogFolderPtr(new PCC::CCatalogFolder("\\", nullptr, children_));
    device_ = new vyxtest::CFakeProvider(CSwcUtilityStitches::kUtilityDevice, deviceLog_);
    // The fixture keeps a reference of its own until the release() in TearDown, so device_ stays
    // usable after it is unregistered.
    device_->addRef();
    device_->setRoot(root_);
    // The lookup happens at each read, not here, so programs stored or removed later count. An
    // entry without a program gets a null reader, which is how a test makes an object unreadable.
    device_->setReaders([this](const PCC::CCatalogEntry& entry) {
      const auto stored = programs_.find(entry.getName());
      return stored == programs_.end() ? SDDI::TCatalogReaderPtr()
                                       : suppliertest::readerOf(stored->second);
    });
    holder_.setItsIUniversalSewingProcessorUserCB(&callbacks_);
  }
  void TearDown() override {
    // The flag is static and outlives the test. If a test ended with it false, requests in later
    // tests would load nothing.
    CSwcUtilityStitches::setStorageReady(true);
    // Some tests never register the device. The unregistering has to come before uninstall(),
    // while the manager can still be asked for.
    if (registered_) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device_);
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    device_->release();
    root_ = {};
    REZ::CRezManager::destroyInstance();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    SystemRuntime::TearDown();
  }

  // The stored utility combination of the type, titled "U<type>": one
  // pattern of one segment that repeats once.
  TElementPtr store(std::int32_t type) {
    const std::string name = "U" + std::to_string(type);
    auto* entry = new PCC::CCatalogEntry(name, root_.get());
    // The type is put on the catalogue entry, while the program shares the entry's name and gets
    // it as title. That lets a test recognise a loaded stitch: type 43 comes back as "U43".
    entry->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, type));
    children_->add(entry);
    const TElementPtr pattern = suppliertest::newPattern(name + " pattern");
    // One repeat is the starting value that the function chain cases compare with: where they set
    // no amount, they expect 1.
    pattern->getChild(0)->setProperty(reztest::longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1));
    programs_[name] = suppliertest::newProgram({pattern}, name);
    return programs_[name];
  }
  void storeAll(const std::vector<std::int32_t>& types) {
    for (const std::int32_t type : types) store(type);
  }
  // Registered once everything is stored: the device's thread reads the
  // stored programs from then on.
  void registerDevice() {
    // A failed assertion leaves just this helper, before registered_ is set, so TearDown then does
    // not unregister a device that was never taken.
    ASSERT_TRUE(SDDI::IDeviceMGR::getInstance()->registerDevice(device_));
    registered_ = true;
    oxf::VirtualClock::drain();
  }
  TTexts warnings() {
    std::lock_guard lock(exmLock_);
    // Hands out the collected texts and leaves the list empty in one step under the lock, which
    // the exception callback takes as well.
    return std::exchange(warnings_, {});
  }
  // The entries read, in order.
  TTexts reads() {
    TTexts read;
    // take() empties the whole device log, so lines about requests other than reader openings are
    // lost here too. A test that wants those must read the log before it calls reads().
    for (const std::string& line : deviceLog_.take()) {
      const std::string prefix = "Utility openCatalogEntryReader ";
      if (line.rfind(prefix, 0) == 0) read.push_back(line.substr(prefix.size()));
    }
    return read;
  }
  static std::string titleOf(const TElementPtr& element) {
    // Gives a missing element a text of its own, so a failed load shows up as a mismatch of titles
    // and not as a null access.
    return element.isNull() ? "(none)" : element->getTitle();
  }

  std::mutex exmLock_;
  TTexts warnings_;
  // The callback uses the mutex and the list declared above it. That order keeps both alive for as
  // long as the double exists.
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& exception) {
    std::lock_guard lock(exmLock_);
    warnings_.push_back(exception.getText());
  }};
  vyxtest::CStringLog deviceLog_;
  // Kept beside root_ so that store() can still add entries after the folder has been built over
  // it.
  vyxtest::CGivenChildren* children_ = new vyxtest::CGivenChildren;
  SDDI::TCatalogFolderPtr root_;
  vyxtest::CFakeProvider* device_ = nullptr;
  bool registered_ = false;
  std::map<std::string, TElementPtr> programs_;
  supplytest::CFreshSupplyState fresh_;
  supplytest::CProcessorDouble processor_;
  supplytest::CAnsweringCallbacks callbacks_;
  REZ::CUniversalSewingProcessorCB holder_;
};

TEST_F(UtilityStitches, LoadsAllKindsInOrderAndWarnsOfEachMissingOneOncePerLoad) {
  storeAll({31, 38, 39, 43, 48});
  registerDevice();
  CSwcUtilityStitches utility(&holder_);
  // One request for a single kind loads the whole set, in a fixed order that differs from the
  // order of storing. The getters further down are answered from that load.
  EXPECT_EQ(titleOf(utility.getTieUpRegular()), "U43");
  EXPECT_EQ(reads(), (TTexts{"U43", "U48", "U31", "U39", "U38"}));
  // No connecting stitch is stored either, yet it brings no warning here; that depends on the
  // controller, as the next test shows.
  EXPECT_EQ(warnings(), (TTexts{missing("Tie Up Stitch", "TIE_UP_STITCHES_DECORATIVE_STITCH"),
                                missing("Tie Up Stitch", "TIE_UP_STITCHES_BUTTONHOLE")}));
  EXPECT_EQ(titleOf(utility.getSecuringInLine()), "U39");
  EXPECT_EQ(titleOf(utility.getSecuringOnPosition()), "U38");
  EXPECT_EQ(titleOf(utility.getSecuring()), "U31");
  EXPECT_EQ(titleOf(utility.getTieUpStepStitch()), "U48");
  EXPECT_TRUE(reads().empty()) << "what is kept is not loaded again";

  // A missing kind is not remembered as missing: asking for it repeats the five reads and both
  // warnings. Asking often for a stitch that is not there is therefore costly.
  EXPECT_TRUE(utility.getTieUpButtonhole().isNull());
  EXPECT_EQ(reads().size(), 5u) << "a missing kind loads all again";
  EXPECT_EQ(warnings().size(), 2u);
}

TEST_F(UtilityStitches, TheConnectingStitchIsMissedOnlyByAControllerThatUsesIt) {
  // 49 and 50 are stored as well, so the two tie-up warnings of the test above do not appear and
  // the connecting stitch is the one kind missing.
  storeAll({31, 38, 39, 43, 48, 49, 50});
  registerDevice();
  for (const bool uses : {false, true}) {
    callbacks_.usesConnecting = uses;
    CSwcUtilityStitches utility(&holder_);
    utility.loadAllUtilityStitches();
    const TTexts expected =
        uses ? TTexts{missing("Securing Stitch", "CONNECTING_STITCH")} : TTexts{};
    EXPECT_EQ(warnings(), expected) << uses;
  }
  // With no callback in the holder there is no controller to ask, and that counts as one that does
  // not use connecting stitches.
  holder_.clearItsIUniversalSewingProcessorUserCB();
  CSwcUtilityStitches withoutController(&holder_);
  withoutController.loadAllUtilityStitches();
  EXPECT_TRUE(warnings().empty());
}

TEST_F(UtilityStitches, DuringTheStartUpARequestLoadsNothingAndTheFirstOneAfterLoadsAll) {
  storeAll({31, 38, 39, 43, 48, 49, 50});
  CSwcUtilityStitches utility(&holder_);
  // While the flag is false, a request ends before it looks for a device. Otherwise the
  // unregistered device would bring the "Unknown Device" warning, as in the next test.
  CSwcUtilityStitches::setStorageReady(false);
  // Before the storage devices are registered: no device request, no warning.
  EXPECT_TRUE(utility.getTieUpRegular().isNull());
  EXPECT_TRUE(utility.getSecuring().isNull());
  EXPECT_TRUE(warnings().empty());
  EXPECT_TRUE(deviceLog_.take().empty());
  registerDevice();
  CSwcUtilityStitches::setStorageReady(true);
  // The empty answers given during the start-up are not kept, so the first request now reads all
  // seven stored kinds.
  EXPECT_EQ(titleOf(utility.getTieUpRegular()), "U43");
  EXPECT_EQ(reads(), (TTexts{"U43", "U48", "U49", "U50", "U31", "U39", "U38"}));
  EXPECT_TRUE(warnings().empty());
}

TEST_F(UtilityStitches, WithoutTheDeviceEveryLoadWarnsAndFindsNothing) {
  CSwcUtilityStitches utility(&holder_);
  // The warning names the device problem in place of the missing kind.
  EXPECT_TRUE(utility.loadUtilityStitch("Utility", 31).isNull());
  EXPECT_EQ(warnings(),
            TTexts{"Loading Utility Stitch: Unknown Device - basic securing will be used instead"});
}

TEST_F(UtilityStitches, AnEntryWhoseObjectCannotBeReadIsAMissingStitch) {
  store(31);
  // The catalogue entry stays in children_ and is still found; just its reader is null. The
  // outcome is the same as for a kind that has no entry.
  programs_.clear();
  registerDevice();
  CSwcUtilityStitches utility(&holder_);
  EXPECT_TRUE(utility.loadUtilityStitch("Utility", 31).isNull());
  EXPECT_EQ(warnings(), TTexts{"Securing Stitch not found - basic securing will be used instead"});
}

TEST_F(UtilityStitches, TheProcessorGetsTheSecuringDataOrThePlainSecuring) {
  storeAll({31, 37});
  registerDevice();
  CSwcUtilityStitches utility(&holder_);
  utility.compileSecuringStitchData();
  utility.resetSecuringStitchData();
  // Each call hands the processor one element: compiling gives the securing data, type 37, and
  // resetting gives the plain securing stitch, type 31.
  ASSERT_EQ(processor_.securingData.size(), 2u);
  EXPECT_EQ(titleOf(processor_.securingData[0]), "U37");
  EXPECT_EQ(titleOf(processor_.securingData[1]), "U31");
}

TEST_F(UtilityStitches, MissingSecuringDataLeavesTheProcessorItsBasicSecuring) {
  registerDevice();
  CSwcUtilityStitches utility(&holder_);
  utility.compileSecuringStitchData();
  // The processor is still called, with a null element. Leaving out the call would let securing
  // data from an earlier call stay in force.
  ASSERT_EQ(processor_.securingData.size(), 1u);
  EXPECT_TRUE(processor_.securingData[0].isNull());
  EXPECT_EQ(warnings(),
            TTexts{"Securing Stitch Data not found - basic securing will be used instead"});
}

TEST_F(UtilityStitches, TheFunctionChainsPickTheirSecuringByTheirSettings) {
  struct SSetting {
    std::int32_t id;
    std::int32_t value;
  };
  struct SCase {
    bool backKick;
    std::vector<SSetting> settings;
    bool result;
    const char* securing;
    std::int32_t repeats;
    std::int32_t breakAtEnd;  // -1: none set
  };
  using namespace PARI;
  // The result is false when the mode is unset or 0, yet the on-position stitch U38 is handed over
  // with one repeat. Foot controller modes 1 and 2 choose U38 and U39, pattern modes 4 and 5 do
  // the same; foot controller mode 3 and pattern mode 1 give true but hand over nothing. The break
  // setting is translated, not copied: with pattern mode 4 a setting of 1 becomes 2, with mode 5 a
  // setting of 2 becomes 1 and 7 becomes 0. Without the setting no break is put on the pattern.
  const std::array<SCase, 10> cases{{
      {true, {}, false, "U38", 1, -1},
      {true, {{SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 0}}, false, "U38", 1, 1},
      {true,
       {{SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 1},
        {SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 3}},
       true, "U38", 3, -1},
      {true,
       {{SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 2},
        {SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 4},
        {SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 0}},
       true, "U39", 4, 3},
      {true, {{SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 3}}, true, nullptr, 0, -1},
      {false,
       {{SEW_SECURING_STITCH_MODE, 4},
        {SEW_SECURING_STITCH_ON_POSITION_AMOUNT, 5},
        {SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 1}},
       true, "U38", 5, 2},
      {false,
       {{SEW_SECURING_STITCH_MODE, 5},
        {SEW_SECURING_STITCH_IN_LINE_AMOUNT, 6},
        {SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 2}},
       true, "U39", 6, 1},
      {false,
       {{SEW_SECURING_STITCH_MODE, 5}, {SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 7}},
       true, "U39", 1, 0},
      {false, {{SEW_SECURING_STITCH_MODE, 1}}, true, nullptr, 0, -1},
      {false,
       {{SEW_SECURING_STITCH_MODE, 0}, {SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 2}},
       false, "U38", 1, 1},
  }};
  storeAll({38, 39});
  registerDevice();
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const SCase& c = cases[n];
    // Published values last beyond one case. Without this the in-line amount 6 would still hold in
    // the next case, which publishes no amount and expects one repeat.
    PARI::detail::forgetLastParameterValues();
    for (const SSetting& s : c.settings) supplytest::publish(reztest::longParameter(s.id, s.value));
    processor_.securingData.clear();
    vyxtest::CLineCapture trace;
    // A new object starts with no stitch kept from the case before.
    CSwcUtilityStitches utility(&holder_);
    const bool result =
        c.backKick ? utility.overrideSecuringStitchDataForFunctionChainFootControllerBackKick()
                   : utility.overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd();
    EXPECT_EQ(result, c.result) << "case " << n;
    // Nothing was handed over, so there is no element to look at; the warning is the sole sign
    // that regular securing stays in use.
    if (c.securing == nullptr) {
      EXPECT_TRUE(processor_.securingData.empty()) << "case " << n;
      EXPECT_TRUE(trace.has("REZ/Warning/Default> Could not load securing stitch for function "
                            "chain ---> regular securing stitch will be used instead (info: "
                            "CRez2003StitchManager::overrideSecuringStitchDataForFunctionChain())"))
          << "case " << n;
      continue;
    }
    // Must stop the test on failure, because the next line takes the first element.
    ASSERT_EQ(processor_.securingData.size(), 1u) << "case " << n;
    const TElementPtr securing = processor_.securingData[0];
    EXPECT_EQ(titleOf(securing), c.securing) << "case " << n;
    const TElementPtr pattern = securing->getChild(0);
    EXPECT_EQ(pattern->getChild(0)
                  ->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT)
                  ->getValue(PARI::TEMP, true)
                  ->getLong(),
              c.repeats)
        << "case " << n;
    const PARI::TParameterPtr breakAtEnd = pattern->getProperty(PARI::SEW_BREAK_AT_END);
    if (c.breakAtEnd < 0) {
      EXPECT_TRUE(breakAtEnd.isNull()) << "case " << n;
    } else {
      ASSERT_FALSE(breakAtEnd.isNull()) << "case " << n;
      EXPECT_EQ(breakAtEnd->getValue(PARI::TEMP, true)->getLong(), c.breakAtEnd) << "case " << n;
    }
  }
}

TEST_F(UtilityStitches, TheConnectingStitchCopyHasNoPatternOffsetsAndAlwaysASpeedLimit) {
  const TElementPtr connecting = store(44);
  const TElementPtr pattern = connecting->getChild(0);
  for (const std::int32_t id :
       {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
        PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    // The four offsets are put on the stored pattern so that their absence from the copy proves a
    // removal and not a gap in the test data.
    pattern->setProperty(reztest::longParameter(id, 10));
  }
  // Default 5 and temporary value 7 both differ from the 0 expected in the copy, so the check
  // below can pass only if the copy's counter was reset.
  pattern->getChild(0)->setProperty(suppliertest::withTemp(
      reztest::floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 5.0F, 0.0F, 100.0F),
      new PARI::CVariant(7.0F)));
  registerDevice();
  suppliertest::CStitchManagerRecorder stitchManager;
  REZ::CSwcCombinationSupplierSingleMode supplier(&stitchManager);
  CSwcUtilityStitches utility(&holder_);
  // This call does not load by itself. getConnectingStitch() has to run first; until then the
  // answer is null.
  EXPECT_TRUE(utility.getConnectingStitchPattern(supplier).isNull()) << "nothing loaded yet";

  EXPECT_FALSE(utility.getConnectingStitch().isNull());
  const TElementPtr copy = utility.getConnectingStitchPattern(supplier);
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy.get(), utility.getConnectingStitch()->getChild(0).get());
  for (const std::int32_t id :
       {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
        PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    EXPECT_FALSE(copy->hasProperty(id)) << id;
  }
  const PARI::TParameterPtr speed = copy->getProperty(PARI::SEW_MAX_SPEED);
  ASSERT_FALSE(speed.isNull());
  // The test puts no speed limit on the stored pattern; the copy gets one whose default is the
  // largest signed 32-bit value, with a minimum of 100.
  EXPECT_EQ(speed->getValue(PARI::DEFAULT, false)->getLong(), 2147483647);
  EXPECT_EQ(speed->getMin()->getLong(), 100);
  EXPECT_FLOAT_EQ(copy->getChild(0)
                      ->getProperty(PARI::SEW_MM_COUNTER_AMOUNT)
                      ->getValue(PARI::TEMP, false)
                      ->getFloat(),
                  0.0F);
  EXPECT_TRUE(utility.getConnectingStitch()->getChild(0)->hasProperty(
      PARI::SEW_CHANGE_PATTERN_OFFSET_X))
      << "the cached stitch keeps its own";
}

}  // namespace
}  // namespace swc_utility_stitches_test
