// The sewing controller's configuration: its identity as a stored object,
// every key with its default in the order of the stored form, and its values
// through the real persistence manager: imported from a file, stored into
// the archive and loaded back, and a stored object that does not read.
#include "sewing/controller/swc/swc_configuration.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "serialization/seri/text_file.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"
#include "support/data_root.h"
#include "support/real_persistence.h"
#include "support/stream_forms.h"
#include "support/system_runtime.h"

namespace swc_configuration_test {
namespace {

using SWC::CSwcConfiguration;

// The stored form's line of each key after construction: the key, then the
// value as the text form writes it (bools as 0 and 1, floats in exponent
// form, strings quoted).
struct SKey {
  std::string_view key;
  // Includes the blank that the text form puts after a number, as in "300 ". A quoted string has
  // no such blank, so the two kinds must be entered differently.
  std::string_view value;
};

constexpr std::string_view kFalse = "0 ";
constexpr std::string_view kZero = "0.000000e+000 ";

// The position in this table counts: the test compares entry i with line i of the stored form. A
// new key therefore has to be entered at the place where the class writes it, not at the end or
// beside a related key.
constexpr auto kDefaults = std::to_array<SKey>({
    {"SendParameterAnyway", kFalse},
    {"EnableGetSeparatedCoords", kFalse},
    {"EnableElementTreeProcessor", kFalse},
    {"HandleReverseSewingImmediately", kFalse},
    {"HandleBacksteppingImmediately", kFalse},
    {"UseOnTheFlyElongationAndDensity", kFalse},
    {"UseElongationAndDensity", kFalse},
    {"UseRealAbsXMaxStroke", kFalse},
    {"UseMsgQueue", kFalse},
    {"UseEventsForNotifyImmediatelyBeforeStart", kFalse},
    {"ElongationProcessDelayTimeInMs", "300 "},
    {"DragAndDropRegularSize", "1.000000e+001 "},
    {"WantFadeAndBreak", kFalse},
    {"WantGetSnapShot", kFalse},
    {"HotSnapShotNotificationEnabled", kFalse},
    {"NotificationTimeOutMsgParameterChangedQueue", "333 "},
    {"NotificationTimeOutSnapShotEnabled", "333 "},
    {"NotificationTimeOutSnapShotDisabled", "100 "},
    {"IgnoreSpeedRestrictions", kFalse},
    {"SpeedCheckRequired", kFalse},
    {"NeedleBarClutchSpeedRestriction", "1200 "},
    {"BalanceXResolution", kZero},
    {"BalanceYResolution", kZero},
    {"RestrictedRangeXTolerance", kZero},
    {"RestrictedRangeYTolerance", kZero},
    {"SetNeedleBarClutchInvolvedAlways", kFalse},
    {"TriggerPointForAbsoluteCoordsProcessing", "\"FFY_Enable\""},
    {"TriggerPointForRelativeCoordsProcessing", "\"NPX_Enable\""},
    {"ScalingDelayTime", "100 "},
    {"ScalingDelayAscendingActive", kFalse},
    {"ScalingDelayDescendingActive", kFalse},
    {"MappingSewThreadTensionToVyxThreadTensionIsActive", kFalse},
    {"MappingSewPresserFootPressureToVyxPresserFootPressureIsActive", kFalse},
    {"BackSteppingHistorySize", "100 "},
    {"NotifyDifferentMaxTraversingRangeOnly", kFalse},
    {"TestPin1", "\"\""},
    {"TestPin2", "\"\""},
    {"UseOldRezNotification", kFalse},
    {"UseTieUpSecuringStitchesAfterThreadCutter", kFalse},
    {"FitScaleXToResolution", kFalse},
    {"FitScaleYToResolution", kFalse},
    {"FitCuttingSpaceWidthToResolution", kFalse},
    {"FitScaleXToGUIResolution", kFalse},
    {"ScaleXGUIResolution", kZero},
    {"FitScaleYToGUIResolution", kFalse},
    {"ScaleYGUIResolution", kZero},
    {"FitCuttingSpaceWidthToGUIResolution", kFalse},
    {"CuttingSpaceWidthGUIResolution", kZero},
    {"UseDefaultThreadTension", kFalse},
    {"DefaultThreadTension", kZero},
    {"DefaultThreadTensionShifter", "\"\""},
    {"DefaultThreadTensionShifterEmphasis", kZero},
    {"EmpiricalTTShifterOffsetForNeedleBarStrokeMm0", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm1", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm2", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm3", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm4", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm5", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm6", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm7", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm8", kZero},
    {"EmpTTShifterOffsetFNBStrokeMm9", kZero},
    {"StepStitchTTShifterOffsetInterpolated", kFalse},
    {"StepStitchTTShifterIsEnabled", kFalse},
    {"StepStitchTTShifterOffsetSL0_0", kZero},
    {"StepStitchTTShifterOffsetSL0_3", kZero},
    {"StepStitchTTShifterOffsetSL0_5", kZero},
    {"StepStitchTTShifterOffsetSL1_0", kZero},
    {"StepStitchTTShifterOffsetSL1_5", kZero},
    {"StepStitchTTShifterOffsetSL2_0", kZero},
    {"StepStitchTTShifterOffsetSL2_5", kZero},
    {"StepStitchTTShifterOffsetSL3_0", kZero},
    {"StepStitchTTShifterOffsetSL4_0", kZero},
    {"StepStitchTTShifterOffsetSL5_0", kZero},
    {"StepStitchTTShifterOffsetSL6_0", kZero},
    {"PracticalStitchTTShifterOffsetInterpolated", kFalse},
    {"PracticalStitchTTShifterIsEnabled", kFalse},
    {"PracticalStitchTTShifterOffsetSB0", kZero},
    {"PracticalStitchTTShifterOffsetSB1", kZero},
    {"PracticalStitchTTShifterOffsetSB2", kZero},
    {"PracticalStitchTTShifterOffsetSB3", kZero},
    {"PracticalStitchTTShifterOffsetSB4", kZero},
    {"PracticalStitchTTShifterOffsetSB5", kZero},
    {"PracticalStitchTTShifterOffsetSB6", kZero},
    {"PracticalStitchTTShifterOffsetSB7", kZero},
    {"PracticalStitchTTShifterOffsetSB8", kZero},
    {"PracticalStitchTTShifterOffsetSB9", kZero},
    {"DecorativeStitchTTShifterOffsetInterpolated", kFalse},
    {"DecorativeStitchTTShifterIsEnabled", kFalse},
    {"DecorativeStitchTTShifterOffsetSB0", kZero},
    {"DecorativeStitchTTShifterOffsetSB1", kZero},
    {"DecorativeStitchTTShifterOffsetSB2", kZero},
    {"DecorativeStitchTTShifterOffsetSB3", kZero},
    {"DecorativeStitchTTShifterOffsetSB4", kZero},
    {"DecorativeStitchTTShifterOffsetSB5", kZero},
    {"DecorativeStitchTTShifterOffsetSB6", kZero},
    {"DecorativeStitchTTShifterOffsetSB7", kZero},
    {"DecorativeStitchTTShifterOffsetSB8", kZero},
    {"DecorativeStitchTTShifterOffsetSB9", kZero},
});

// The attribute lines of the object's text form, without their indentation.
std::vector<std::string> attributeLines(CSwcConfiguration& configuration) {
  // Reduces the object to one string per key, such as "<UseMsgQueue>0 </UseMsgQueue>", so that two
  // configurations can be compared as a whole without calling a getter for each key. This form
  // puts strings in quotes, unlike the file form that writeImport edits.
  std::istringstream text(vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, configuration));
  std::vector<std::string> lines;
  std::string line;
  std::getline(text, line);  // the object's own opening tag
  while (std::getline(text, line)) {
    // getline splits at the line feed only, so a line ended by carriage return and line feed keeps
    // the former at its end. Left there, it would make every comparison with the table fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Exactly two blanks before the bracket mark a direct attribute of the object. The closing tag
    // of the object has no indentation and is dropped here, and a line nested deeper would have a
    // third blank in place of the bracket.
    if (line.rfind("  <", 0) == 0) lines.push_back(line.substr(2));
  }
  return lines;
}

TEST(SwcConfiguration, IsStoredUnderItsClassNameAsObjectOne) {
  CSwcConfiguration configuration;
  EXPECT_STREQ(configuration.getClassName(), "SWC::CSwcConfiguration");
  EXPECT_EQ(configuration.getObjectId(), 1);
  EXPECT_EQ(configuration.getVersion(), 0);
  configuration.setObjectId(7);
  EXPECT_EQ(configuration.getObjectId(), 7);
  configuration.setReadVersion(3);
  // The version read from a stored object is kept apart from the version the class reports: after
  // setReadVersion(3) the class still answers 0.
  EXPECT_EQ(configuration.getVersion(), 0);
}

TEST(SwcConfiguration, DescribesEveryKeyWithItsDefaultInTheStoredOrder) {
  CSwcConfiguration configuration;
  const std::vector<std::string> lines = attributeLines(configuration);
  // This has to be a fatal check, since the loop below indexes lines by the table's size and would
  // run past the end if the object wrote fewer keys.
  ASSERT_EQ(lines.size(), kDefaults.size());
  for (std::size_t i = 0; i < kDefaults.size(); ++i) {
    const SKey& k = kDefaults[i];
    EXPECT_EQ(lines[i], "<" + std::string(k.key) + ">" + std::string(k.value) + "</" +
                            std::string(k.key) + ">")
        << "key " << i + 1;
  }
}

TEST(SwcConfiguration, UsersReadTheDefaultsAsTheirValues) {
  const CSwcConfiguration configuration;
  EXPECT_EQ(configuration.getNotificationTimeOutMsgParameterChangedQueue(), 333);
  EXPECT_EQ(configuration.getNotificationTimeOutSnapShotEnabled(), 333);
  EXPECT_EQ(configuration.getNotificationTimeOutSnapShotDisabled(), 100);
  EXPECT_EQ(configuration.getBackSteppingHistorySize(), 100);
  EXPECT_EQ(configuration.getTriggerPointForRelativeCoordsProcessing(), "NPX_Enable");
  // The default 10 is exact in a float and so is the product 10000, so plain equality holds here
  // without a tolerance.
  EXPECT_EQ(configuration.getDragAndDropRegularSize() * 1000, 10000.0F);
  EXPECT_EQ(configuration.getTestPin1(), "");
}

// --- through the real persistence manager ---

class StoredSwcConfiguration : public vyxtest::SystemRuntime {
 protected:
  // The data root is made before the persistence helper, because writeCatalog already puts a file
  // into it. The manager itself is not started here: each test first writes its import file and
  // then calls start().
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    persistence_.emplace();
    // The import name carries neither object id nor extension; with id 1 it leads to
    // SwcConfiguration1.xml, the file writeImport makes. The class name is in capitals here while
    // the loads pass the mixed-case getClassName(), so the tests also rely on the two matching
    // regardless of case.
    persistence_->writeCatalog(40, "SWC::CSWCCONFIGURATION", "SwcConfiguration.oba",
                               "SwcConfiguration");
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the persistence helper goes while the data root it
    // works on still exists, and the base runtime goes last.
    persistence_.reset();
    root_.reset();
    SystemRuntime::TearDown();
  }
  // The file the store imports object 1 from, holding the text form of a
  // configuration whose lines were changed as given.
  void writeImport(const std::vector<std::pair<std::string, std::string>>& changes) {
    {
      // The inner block ends the life of the output object before the file is read back, so that
      // the text is complete on disk by then.
      CSwcConfiguration defaults;
      SERI::CTextFileOutput out("SwcConfiguration1.xml", 2);
      out.doWriteObject(defaults);
    }
    std::string text = root_->read("SwcConfiguration1.xml");
    for (const auto& [from, to] : changes) {
      const std::size_t at = text.find(from);
      // A pattern that is not found means that the key or its default has changed, and the test
      // would otherwise go on with an unedited file. The fatal check leaves only this helper, so
      // the file is then not rewritten and the calling test continues.
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    root_->write("SwcConfiguration1.xml", text);
  }
  static PLAI::IPersistenceMGR& persistence() { return *PLAI::IPersistenceMGR::getInstance(); }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  // Optional because the helper must not be constructed with the fixture object: that happens
  // before SetUp, when neither the runtime nor the data root is there yet.
  std::optional<vyxtest::CRealPersistence> persistence_;
};

TEST_F(StoredSwcConfiguration, ValuesImportedStoredAndLoadedAgainStayAsTheyWere) {
  // The changes cover each kind of value: whole numbers including a negative one, a flag, floats,
  // a string, and the last key of the form, which is reached only if all before it are read
  // correctly. Each pattern starts at the opening tag, since a bare "0 " would match the first
  // flag in the file. The floats 0.25 and -1.5 are exact in binary, so they can be compared with
  // plain equality.
  writeImport({{"<NotificationTimeOutMsgParameterChangedQueue>333 ",
                "<NotificationTimeOutMsgParameterChangedQueue>250 "},
               {"<UseRealAbsXMaxStroke>0 ", "<UseRealAbsXMaxStroke>1 "},
               {"<ElongationProcessDelayTimeInMs>300 ", "<ElongationProcessDelayTimeInMs>-12 "},
               {"<RestrictedRangeXTolerance>0.000000e+000 ",
                "<RestrictedRangeXTolerance>2.500000e-001 "},
               {"<TestPin1></TestPin1>", "<TestPin1>DO_TestPin</TestPin1>"},
               {"<DecorativeStitchTTShifterOffsetSB9>0.000000e+000 ",
                "<DecorativeStitchTTShifterOffsetSB9>-1.500000e+000 "}});
  persistence_->start();
  CSwcConfiguration imported;
  ASSERT_TRUE(persistence().loadObject(imported, imported.getClassName()));
  EXPECT_EQ(imported.getNotificationTimeOutMsgParameterChangedQueue(), 250);
  EXPECT_TRUE(imported.getUseRealAbsXMaxStroke());
  EXPECT_EQ(imported.getElongationProcessDelayTimeInMs(), -12);
  EXPECT_EQ(imported.getRestrictedRangeXTolerance(), 0.25F);
  EXPECT_EQ(imported.getTestPin1(), "DO_TestPin");
  EXPECT_EQ(imported.getDecorativeStitchTTShifterOffsetSB9(), -1.5F);
  // Taken before the store, from the object whose values were just checked one by one. The
  // comparison at the end then covers all keys, also those that have no check of their own.
  const std::vector<std::string> expected = attributeLines(imported);

  PLAI::CAccessSynch stored;
  persistence().storeObject(&imported, &stored);
  // The store is given a pointer to the object and reports through the synch object, so both have
  // to stay alive until this wait returns. The result is only asked for afterwards.
  stored.wait();
  ASSERT_TRUE(stored.isSuccessful());
  // A fresh object starts from the defaults, so a value lost on the way would show up, for example
  // as 333 instead of 250.
  CSwcConfiguration loaded;
  ASSERT_TRUE(persistence().loadObject(loaded, loaded.getClassName()));
  EXPECT_EQ(attributeLines(loaded), expected);
}

TEST_F(StoredSwcConfiguration, AnObjectThatDoesNotReadFailsTheLoadWithoutStoppingTheProgram) {
  // The text "many" stands where a whole number is expected. The file is present and otherwise
  // well formed, so the load fails on this value alone and has to say so through its return value.
  writeImport({{"<BackSteppingHistorySize>100 ", "<BackSteppingHistorySize>many "}});
  persistence_->start();
  CSwcConfiguration configuration;
  EXPECT_FALSE(persistence().loadObject(configuration, configuration.getClassName()));
  CSwcConfiguration missing;
  // Only a file for object 1 was written, so id 5 has nothing behind it. This is the other way to
  // fail: no object at all, rather than one that cannot be read.
  missing.setObjectId(5);
  EXPECT_FALSE(persistence().loadObject(missing, missing.getClassName()));
}

}  // namespace
}  // namespace swc_configuration_test
