// The combination: its identity and stored form, the structure check and
// validation, the repair of missing settings, the program-wide links, the
// repeat count and remainder, mirroring, and deep copies.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace combination_test {
namespace {

using REZ::CCombination;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;

// Gives the parameter a value but no minimum or maximum, unlike the numeric helpers, which are
// mostly called with limits below.
PARI::TParameterPtr stringParameter(std::int32_t id, const std::string& text) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text)));
}

// A combination is stored inside its program: a stored combination carries
// no object id or version of its own.
class CHolder final : public SERI::IComplexType {
 public:
  // Only a reference is kept, so the combination has to outlive the holder. When reading, it is
  // filled in place and not created by the stream.
  explicit CHolder(REZ::AElement& combination) : combination_(combination) {}
  const char* getClassName() const override { return "Holder"; }
  // The same description serves writing and reading, so the attribute name cannot differ between
  // the two directions.
  void describe(SERI::ISerContext& context) override {
    SERI::CComplexAttribute attribute("Combination", &combination_);
    context.addComplex(attribute);
  }
  std::uint16_t getObjectId() const override { return 1; }
  // A stored id is dropped, so the holder's id stays 1 whatever the stream says.
  void setObjectId(std::uint16_t /*id*/) override {}

 private:
  REZ::AElement& combination_;
};

// A real combination of real patterns, each with one segment of two steps,
// with the recording notifier on the tree.
class CombinationElement : public testing::Test {
 protected:
  CombinationElement() {
    registrations.factory.realPatterns = true;
    combination->setParameterObserver(&notifier);
  }
  // Runs before the members are destroyed, so the tree and the registrations still exist while the
  // remembered values are dropped.
  ~CombinationElement() override { PARI::detail::forgetLastParameterValues(); }

  // The cast to a reference throws if the handle holds anything but a CCombination, so a wrong
  // type ends the test at once and is not used by mistake.
  CCombination& c() const { return dynamic_cast<CCombination&>(*combination); }
  // The first step's x is the one thing that differs between patterns, which lets a test give them
  // different extents.
  TElementPtr addPattern(float firstX = 1.0F) {
    const TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->addChild(reztest::newRealSegment({{firstX, 1.0F}, {-2.0F, 1.0F}}));
    combination->addChild(pattern);
    // The constructor handed the notifier down when the combination had no patterns yet. A pattern
    // added later needs it set again, after its segment is in place, so that it reaches the levels
    // below.
    pattern->setParameterObserver(&notifier);
    return pattern;
  }
  std::vector<std::string>& reports() { return registrations.errors.reports; }

  // Members are destroyed in reverse order: the combination goes first, then the notifier it
  // points to, then the registrations. Moving the combination up would leave it holding a
  // destroyed observer.
  reztest::CSegmentRegistrations registrations;
  reztest::CRecordingNotifier notifier;
  const TElementPtr combination{new CCombination(0.0F, 0.0F)};
};

TEST_F(CombinationElement, ANewCombinationHasItsIdentity) {
  EXPECT_STREQ(c().getClassName(), "Combination");
  EXPECT_EQ(c().getLevel(), 1);
  EXPECT_EQ(c().getVersion(), 0);
  EXPECT_EQ(c().getObjectId(), 0);
  EXPECT_STREQ(c().getTitle(), "(combination)");
  c().setObjectId(17);
  EXPECT_EQ(c().getObjectId(), 17);
}

TEST_F(CombinationElement, IsStoredWithTitleAndPropertiesButNotItsPatterns) {
  addPattern();
  combination->setTitle("border");
  combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 3, 0, 99));
  for (const auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                          vyxtest::EStreamForm::eXmlenv}) {
    CHolder written(*combination);
    const std::string stored = vyxtest::writeInForm(form, written);
    EXPECT_EQ(stored.find("Pattern"), std::string::npos) << stored;
    // A new combination has its default title, no settings and no patterns, so the title and the
    // count checked below can only come from the stream.
    const TElementPtr read(new CCombination(0.0F, 0.0F));
    CHolder holder(*read);
    ASSERT_EQ(vyxtest::readInForm(form, stored, holder), SERI::eStateOk) << stored;
    EXPECT_STREQ(read->getTitle(), "border");
    EXPECT_EQ(read->getRepeatCount(), 3);
    EXPECT_EQ(read->getChildCount(), 0) << "the packer keeps the patterns";
    EXPECT_EQ(read->getVersion(), 0);
  }
}

// ---- the structure check ----

TEST_F(CombinationElement, WithoutPatternsFailsValidationAndInstallsNoLink) {
  // With this setting present, a validation that went on to the links would have an output to
  // publish. The null link below therefore shows that the failed structure check ended it earlier.
  combination->setProperty(boolParameter(PARI::SEW_PATTERN_HAS_USER_SETTINGS, false));
  EXPECT_FALSE(combination->validate());
  EXPECT_EQ(reports(), std::vector<std::string>{"error 11 Combination"});
  EXPECT_TRUE(c().getStateOutputLink(PARI::SEW_PATTERN_HAS_USER_SETTINGS).isNull());
}

TEST_F(CombinationElement, ReleaseInformationOtherThanApprovedIsReportedButDoesNotStopValidation) {
  struct SCase {
    const char* release;
    std::vector<std::string> reports;
  };
  const std::array<SCase, 2> cases{{
      {"approved", {}},
      {"beta", {"error 58 beta  --> combination under construction!!!"}},
  }};
  addPattern();
  for (const SCase& each : cases) {
    // The reports add up in the fixture, so each round starts with an empty list.
    reports().clear();
    combination->setProperty(stringParameter(PARI::SEW_COMBINATION_RELEASE_INFO, each.release));
    EXPECT_TRUE(combination->validate()) << each.release;
    EXPECT_EQ(reports(), each.reports) << each.release;
    // Takes down the links of this round, so that the next release text is validated on an
    // unlinked combination.
    combination->resetLinks();
  }
}

TEST_F(CombinationElement, CombinationModeWithAButtonholeSettingFailsValidation) {
  addPattern();
  reztest::machineInput(*combination, boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
  // Combination mode alone passes the structure check, so the failure below comes from the added
  // setting.
  EXPECT_TRUE(combination->checkStructure());
  // The value is false and validation still fails: the presence of the setting decides, not what
  // it says.
  combination->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, false));
  EXPECT_FALSE(combination->validate());
  EXPECT_EQ(reports(), std::vector<std::string>{"error 29 ButtonholeMode in CombinationMode"});
}

TEST_F(CombinationElement, CheckValidatedReportsAnUnvalidatedCombination) {
  // The call only reports the state and does not validate, so an untouched combination fails it.
  EXPECT_FALSE(combination->checkValidated());
  EXPECT_EQ(reports(), std::vector<std::string>{"error 34 Combination"});
  addPattern();
  // Validation needs at least one pattern, which is why one is added before this call.
  ASSERT_TRUE(combination->isValid(true));
  reports().clear();
  EXPECT_TRUE(combination->checkValidated());
  EXPECT_TRUE(reports().empty());
}

// ---- the repair of missing settings ----

TEST_F(CombinationElement, AMissingScaleIsAddedWithItsDefaultAndTracedOnce) {
  addPattern();
  // Three of the four settings are given with values other than their defaults, so a repair that
  // overwrote them would show. Only the vertical scale is missing.
  combination->setProperty(floatParameter(PARI::SEW_COMBINATION_SCALE_X, 2.0F, 0.0F, 100.0F));
  combination->setProperty(floatParameter(PARI::SEW_COMBINATION_OFFSET_X, 0.5F, -1.0F, 1.0F));
  combination->setProperty(
      floatParameter(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, 0.25F, -0.5F, 0.5F));
  const reztest::CRezTraceLevel level(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  c().addMissingDefaultProperties();
  // Counting the common beginning of the names catches an addition of any combination setting.
  // Together with the next line, one match in all means that the vertical scale was the only one
  // added.
  EXPECT_EQ(trace.count("REZ::eMissingDefaultPropertyAdded, PARI::SEW_COMBINATION_"), 1U);
  EXPECT_EQ(trace.count("REZ::eMissingDefaultPropertyAdded, PARI::SEW_COMBINATION_SCALE_Y, "), 1U);
  const PARI::TParameterPtr added = c().getProperty(PARI::SEW_COMBINATION_SCALE_Y);
  ASSERT_FALSE(added.isNull());
  EXPECT_EQ(added->getValue(PARI::TEMP, true)->getDouble(), 1.0);
  EXPECT_EQ(added->getMin()->getDouble(), 0.0);
  EXPECT_EQ(added->getMax()->getDouble(), 100.0);
  EXPECT_FLOAT_EQ(c().getProperty(PARI::SEW_COMBINATION_SCALE_X)->getValue(PARI::TEMP, true)->getDouble(),
                  2.0);
  EXPECT_FLOAT_EQ(
      c().getProperty(PARI::SEW_COMBINATION_OFFSET_X)->getValue(PARI::TEMP, true)->getDouble(), 0.5);
  EXPECT_FLOAT_EQ(c().getProperty(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET)
                      ->getValue(PARI::TEMP, true)
                      ->getDouble(),
                  0.25);
  EXPECT_TRUE(reports().empty()) << "the repair is traced, not reported";
}

TEST_F(CombinationElement, ValidationAddsAllFourMissingSettings) {
  addPattern();
  ASSERT_TRUE(combination->validate());
  // One validation both adds the settings and links them, so the repair has to come before the
  // links are installed.
  for (const std::int32_t id :
       {PARI::SEW_COMBINATION_SCALE_X, PARI::SEW_COMBINATION_SCALE_Y, PARI::SEW_COMBINATION_OFFSET_X,
        PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET}) {
    EXPECT_TRUE(combination->hasProperty(id)) << id;
    EXPECT_FALSE(c().getControlInputLink(id).isNull()) << id;
  }
  // The repeat count is optional: its absence has a meaning of its own, so the repair leaves it
  // out.
  EXPECT_FALSE(combination->hasProperty(PARI::SEW_COMBINATION_REPEAT_COUNT));
}

// ---- links ----

TEST_F(CombinationElement, ValidationInstallsStandaloneOutputsWhereSettingsAreMissing) {
  TElementPtr first = addPattern();
  TElementPtr second = addPattern();
  // Both positions are negative. The larger is -1, but the published baseline is held at 0 from
  // below, so neither value gets through.
  first->setProperty(floatParameter(PARI::SEW_BASELINE_POSITION, -2.0F, -10.0F, 10.0F));
  second->setProperty(floatParameter(PARI::SEW_BASELINE_POSITION, -1.0F, -10.0F, 10.0F));
  ASSERT_TRUE(combination->validate());
  const TOperandPtr baseline = c().getStateOutputLink(PARI::SEW_BASELINE_POSITION);
  EXPECT_EQ(reztest::valueOf(baseline), 0.0) << "never below 0";
  EXPECT_EQ(baseline->getParameter()->getMax()->getDouble(), 10000.0);
  EXPECT_EQ(reztest::valueOf(c().getStateOutputLink(PARI::SEW_PATTERN_HAS_USER_SETTINGS)), 0.0);
  // The overall width and length have no setting here and start at 0 as inputs of their own. The
  // mirror, in contrast, gets no link at all when its setting is missing.
  EXPECT_EQ(reztest::valueOf(c().getControlInputLink(PARI::SEW_COMBINATION_OVERALL_WIDTH)), 0.0);
  EXPECT_EQ(reztest::valueOf(c().getControlInputLink(PARI::SEW_COMBINATION_OVERALL_LENGTH)), 0.0);
  EXPECT_TRUE(c().getControlInputLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL).isNull());

  second->setProperty(floatParameter(PARI::SEW_BASELINE_POSITION, 3.5F, -10.0F, 10.0F));
  // The tree had already been validated, so this call has to bring the links up to date after the
  // changed setting. The largest of -2, 3.5 and the floor of 0 is 3.5.
  ASSERT_TRUE(combination->isValid(true));
  EXPECT_FLOAT_EQ(reztest::valueOf(c().getStateOutputLink(PARI::SEW_BASELINE_POSITION)), 3.5);
}

TEST_F(CombinationElement, ASiblingIndexWithoutValueIsReplacedAndWarned) {
  addPattern();
  combination->setTitle("row");
  // The parameter exists but holds no value, which is a different case from a missing setting: a
  // link made from it would have nothing to answer.
  combination->setProperty(
      PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_SIBLING_INDEX, nullptr)));
  vyxtest::CTraceCapture trace;
  ASSERT_TRUE(combination->validate());
  EXPECT_EQ(trace.count("row:  Property  SEW_PATTERN_SIBLING_INDEX  has no default value!!!"), 1U);
  // The replacement brings its own value 0 and maximum 1, so those who read the link never meet
  // the empty parameter.
  const TOperandPtr sibling = c().getControlInputLink(PARI::SEW_PATTERN_SIBLING_INDEX);
  EXPECT_EQ(reztest::valueOf(sibling), 0.0);
  EXPECT_EQ(sibling->getParameter()->getMax()->getDouble(), 1.0);
}

TEST_F(CombinationElement, ResetLinksRemovesWhatValidationInstalledButTheOverallSizes) {
  addPattern();
  combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 2, 0, 9));
  combination->setProperty(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false));
  // Besides the repeat count and the mirror, this text is published as a state output, so links of
  // both kinds are there to be removed.
  combination->setProperty(stringParameter(PARI::VYX_NEEDLE_RECOMMENDATION, "80"));
  ASSERT_TRUE(combination->validate());
  EXPECT_FALSE(c().getStateOutputLink(PARI::VYX_NEEDLE_RECOMMENDATION).isNull());
  EXPECT_FALSE(c().getMyRepeatCondition().isNull());
  EXPECT_TRUE(combination->resetLinks());
  // Control inputs and state outputs are kept in separate lists, so the ids are checked in two
  // loops.
  for (const std::int32_t id : {PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::SEW_COMBINATION_SCALE_X,
                                PARI::SEW_COMBINATION_MIRROR_HORIZONTAL}) {
    EXPECT_TRUE(c().getControlInputLink(id).isNull()) << id;
  }
  for (const std::int32_t id :
       {PARI::SEW_COMBINATION_REPEAT_REMAINDER, PARI::SEW_BASELINE_POSITION,
        PARI::SEW_PATTERN_HAS_USER_SETTINGS, PARI::VYX_NEEDLE_RECOMMENDATION}) {
    EXPECT_TRUE(c().getStateOutputLink(id).isNull()) << id;
  }
  EXPECT_TRUE(c().getMyRepeatCondition().isNull());
  // The overall size is an input that survives the reset, so code that resets links must not take
  // an empty input list for granted.
  EXPECT_FALSE(c().getControlInputLink(PARI::SEW_COMBINATION_OVERALL_WIDTH).isNull());
}

TEST_F(CombinationElement, ProgramWideLinksAreFoundAfterTheOwnOnes) {
  // This link belongs to the combination itself and has the same id as a program-wide one handed
  // over below. The values 5 and 9 tell the two apart.
  const TOperandPtr own = reztest::machineInput(*combination, longParameter(PARI::SEW_MAX_SPEED, 5));
  const TOperandPtr wide(new REZ::CControlLink(longParameter(PARI::SEW_MAX_SPEED, 9)));
  const TOperandPtr mode(new REZ::CControlLink(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true)));
  c().setCombinationControlInputKeys(
      {{PARI::SEW_MODE_IS_COMBINATION, mode}, {PARI::SEW_MAX_SPEED, wide}});
  // The operand is filed under the id it is handed with, not under the id of its own parameter,
  // which is the maximum speed.
  c().setCombinationStateOutputKeys({{PARI::SEW_RANGE_SEWABLE, wide}});
  EXPECT_EQ(c().getControlInputLink(PARI::SEW_MAX_SPEED).get(), own.get());
  EXPECT_EQ(c().getControlInputLink(PARI::SEW_MODE_IS_COMBINATION).get(), mode.get());
  EXPECT_EQ(c().getStateOutputLink(PARI::SEW_RANGE_SEWABLE).get(), wide.get());
  // The same operand is known as an output only under the other id, and being an input under this
  // id does not make it an output.
  EXPECT_TRUE(c().getStateOutputLink(PARI::SEW_MAX_SPEED).isNull());
  PARI::CParamIdKeySet keys;
  c().getCombinationControlInputKeys(keys);
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  // The maximum speed was handed second but is listed first, and it appears once although an own
  // link and a program-wide link share the id.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED, PARI::SEW_MODE_IS_COMBINATION}));
  // Asked from below, the combination-wide key sets come from the root.
  const TElementPtr pattern = addPattern();
  PARI::CParamIdKeySet below;
  pattern->getCombinationStateOutputKeys(below);
  // The list still holds the two ids from above, so the single id expected next also shows that
  // toIdList() replaces the content and does not append to it.
  below.toIdList(ids);
  EXPECT_EQ(ids, std::vector<std::int32_t>{PARI::SEW_RANGE_SEWABLE});
}

TEST_F(CombinationElement, EveryProgramWideLinkIsFoundAmongManyAndFromBelow) {
  // Handed out of order, one id twice (the last one handed wins), one empty.
  REZ::AElement::TLinks given;
  std::vector<TOperandPtr> kept(40);
  // Counting down hands the ids over in falling order, from 218 to 101 in steps of three, so a
  // lookup that relies on sorted ids has to sort them itself.
  for (std::int32_t i = 39; i >= 0; --i) {
    const std::int32_t id = 101 + 3 * i;
    kept[static_cast<std::size_t>(i)] = TOperandPtr(new REZ::CControlLink(longParameter(id, i)));
    // For i = 17 the id is 152. The link with value -1 goes in just before the one that is kept,
    // so the later entry must win even after the list has been sorted.
    if (i == 17) given.emplace_back(id, TOperandPtr(new REZ::CControlLink(longParameter(id, -1))));
    given.emplace_back(id, kept[static_cast<std::size_t>(i)]);
  }
  // An empty link under 99, below all the other ids, has to read the same as an id that was never
  // handed over.
  given.emplace_back(99, TOperandPtr());
  c().setCombinationControlInputKeys(given);
  const TElementPtr pattern = addPattern();
  for (std::int32_t i = 0; i < 40; ++i) {
    const std::int32_t id = 101 + 3 * i;
    EXPECT_EQ(c().getControlInputLink(id).get(), kept[static_cast<std::size_t>(i)].get()) << id;
    // The pattern has no such link of its own, so the search has to climb to the combination and
    // arrive at the same operand.
    EXPECT_EQ(pattern->findControlInputLink(id).get(), kept[static_cast<std::size_t>(i)].get()) << id;
    // The ids between are not there, and state outputs keep their own list.
    EXPECT_TRUE(c().getControlInputLink(id + 1).isNull()) << id + 1;
    EXPECT_TRUE(c().getStateOutputLink(id).isNull()) << id;
  }
  EXPECT_TRUE(c().getControlInputLink(99).isNull());
  EXPECT_TRUE(pattern->findControlInputLink(99).isNull());
  // The ids 100 and 221 lie just outside the range of 101 to 218, where a search could run past
  // either end of the list.
  EXPECT_TRUE(c().getControlInputLink(100).isNull());
  EXPECT_TRUE(c().getControlInputLink(101 + 3 * 40).isNull());
}

// ---- summary values ----

TEST_F(CombinationElement, SummaryValuesComeFromThePatterns) {
  addPattern(1.0F);
  // The larger first step carries the second pattern further to the right, so it supplies the
  // maximum x, while the start point is still that of the first pattern.
  addPattern(4.0F);
  // Set on the combination itself, so the speed answered below is its own setting, while extents
  // and step widths are gathered from the patterns.
  combination->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(combination->calculateExtents());
  EXPECT_EQ(c().getMaxSpeed(), 700);
  EXPECT_DOUBLE_EQ(c().getMaxX(), combination->getChild(1)->getMaxX());
  EXPECT_DOUBLE_EQ(c().getMinX(), std::min(combination->getChild(0)->getMinX(),
                                           combination->getChild(1)->getMinX()));
  EXPECT_DOUBLE_EQ(c().getMaxStepX(), std::max(combination->getChild(0)->getMaxStepX(),
                                               combination->getChild(1)->getMaxStepX()));
  EXPECT_EQ(c().getStartPoint().x, combination->getChild(0)->getStartPoint().x);
}

// ---- repeat count and remainder ----

TEST_F(CombinationElement, RepeatQueriesAnswerTheEndlessCountForZero) {
  EXPECT_EQ(c().getRepeatRemainder(), 0) << "no remainder link";
  addPattern();
  struct SCase {
    std::int32_t count;
    std::int32_t remainder;
    std::int32_t countAnswer;
    std::int32_t remainderAnswer;
  };
  // A count of 0 answers 9999 for both queries. A remainder of 0 with a count of 3 stays 0, so it
  // is the count and not the remainder that decides whether the repeat is endless.
  constexpr std::array<SCase, 3> cases{{{0, 0, 9999, 9999}, {3, 0, 3, 0}, {3, 2, 3, 2}}};
  for (const SCase& each : cases) {
    combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, each.count, 0, 99));
    ASSERT_TRUE(combination->isValid(true));
    // The remainder has to be set after the validation, which installs the link and starts it at
    // the count.
    c().getStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER)
        ->getParameter()
        ->setTempLong(each.remainder);
    EXPECT_EQ(c().getRepeatCount(), each.countAnswer) << each.count;
    EXPECT_EQ(c().getRepeatRemainder(), each.remainderAnswer) << each.count;
  }
}

TEST_F(CombinationElement, ARepeatCountChangePublishesTheFittedRemainder) {
  struct SCase {
    std::int32_t before;
    std::int32_t after;
    std::int32_t remainder;
    double published;
  };
  // The remainder moves by the change of the count and is then fitted. From 3 to 5 with 2 left
  // gives 4, and from 5 to 2 with 4 left gives 1. From 3 to 1 with 1 left would give -1 and is
  // raised to 1. A new count of 0 gives 0. From 3 to 5 with 5 left would give 7 and is cut to 5.
  constexpr std::array<SCase, 5> cases{
      {{3, 5, 2, 4}, {5, 2, 4, 1}, {3, 1, 1, 1}, {3, 0, 2, 0}, {3, 5, 5, 5}}};
  addPattern();
  for (const SCase& each : cases) {
    combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, each.before, 0, 99));
    ASSERT_TRUE(combination->isValid(true));
    const TOperandPtr remainder = c().getStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    EXPECT_EQ(reztest::valueOf(remainder), each.before) << "starts at the count";
    remainder->getParameter()->setTempLong(each.remainder);
    // The validation above may have notified as well, so the list is emptied to leave only the
    // calls that the change of the count causes.
    notifier.calls.clear();
    const TOperandPtr count = c().getControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT);
    count->getParameter()->setTempLong(each.after);
    // The new count is already in the parameter when the observers hear of it, so they can read it
    // from there.
    count->notify();
    // The output is updated before the change is announced, so listeners do not act on the old
    // remainder. The first call carries the value checked next.
    ASSERT_EQ(notifier.summary(),
              (std::vector<std::string>{"updateStateOutput 25", "notifyParameterChanged 25"}))
        << each.before << " to " << each.after;
    EXPECT_EQ(notifier.calls[0].value, each.published) << each.before << " to " << each.after;
    // The combination sends the new remainder out through the notifier and does not write it into
    // its own link. The recording notifier only notes it, so the old value stays.
    EXPECT_EQ(reztest::valueOf(remainder), each.remainder) << "the link's own stays";
  }
}

TEST_F(CombinationElement, ASecondChangeCountsFromTheLastCountSeen) {
  addPattern();
  combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 3, 0, 99));
  ASSERT_TRUE(combination->isValid(true));
  const TOperandPtr count = c().getControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT);
  count->getParameter()->setTempLong(5);
  count->notify();
  // The remainder in the link is still 3, as the first change was only recorded. The step
  // therefore counts from 5 to 6 and gives 4; counting from the first count of 3 would give 6.
  count->getParameter()->setTempLong(6);
  notifier.calls.clear();
  count->notify();
  ASSERT_FALSE(notifier.calls.empty());
  EXPECT_EQ(notifier.calls[0].value, 4.0) << "3 + (6 - 5)";
}

TEST_F(CombinationElement, ResetRepeatRemainderNotifiesOnlyWithTheOutput) {
  // Before validation there is no remainder output, so the call does nothing and does not fail.
  c().resetRepeatRemainder();
  EXPECT_TRUE(notifier.calls.empty());
  addPattern();
  combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 3, 0, 99));
  ASSERT_TRUE(combination->isValid(true));
  notifier.calls.clear();
  c().resetRepeatRemainder();
  // Here the change is only announced. No separate output update goes out, unlike after a change
  // of the count.
  EXPECT_EQ(notifier.summary(), std::vector<std::string>{"notifyParameterChanged 25"});
}

// ---- mirroring and offsets ----

TEST_F(CombinationElement, MirroringHorizontallyInvertsEveryOffset) {
  const TElementPtr first = addPattern();
  const TElementPtr second = addPattern();
  first->setProperty(floatParameter(PARI::SEW_PATTERN_OFFSET_X, 0.5F, -1.0F, 1.0F));
  second->setProperty(floatParameter(PARI::SEW_PATTERN_OFFSET_X, -0.125F, -1.0F, 1.0F));
  // The mirror starts as false, so switching it to true below is a real change and not a repeated
  // value.
  combination->setProperty(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false));
  combination->setProperty(floatParameter(PARI::SEW_COMBINATION_OFFSET_X, 0.25F, -1.0F, 1.0F));
  ASSERT_TRUE(combination->validate());
  const auto offsetOf = [](const TElementPtr& element, std::int32_t id) {
    return element->getProperty(id)->getValue(PARI::TEMP, true)->getDouble();
  };

  // The combination listens to its offset as well, but a message from that link must not turn any
  // sign.
  c().getControlInputLink(PARI::SEW_COMBINATION_OFFSET_X)->notify();
  EXPECT_FLOAT_EQ(offsetOf(combination, PARI::SEW_COMBINATION_OFFSET_X), 0.25) << "observed, ignored";

  const TOperandPtr mirror = c().getControlInputLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
  // Each offset changes its sign once, both the combination's own and those of its patterns: 0.25
  // becomes -0.25, 0.5 becomes -0.5 and -0.125 becomes 0.125.
  mirror->getParameter()->setTempBool(true);
  mirror->notify();
  EXPECT_FLOAT_EQ(offsetOf(combination, PARI::SEW_COMBINATION_OFFSET_X), -0.25);
  EXPECT_FLOAT_EQ(offsetOf(first, PARI::SEW_PATTERN_OFFSET_X), -0.5);
  EXPECT_FLOAT_EQ(offsetOf(second, PARI::SEW_PATTERN_OFFSET_X), 0.125);
}

TEST_F(CombinationElement, VerticalMirrorIsTheOwnSettingWhateverIsAsked) {
  // No validation has run here, so the answer comes from the setting itself and not from a link. A
  // missing setting means not mirrored.
  EXPECT_FALSE(c().isMirroredVertically(true));
  combination->setProperty(boolParameter(PARI::SEW_COMBINATION_MIRROR_VERTICAL, true));
  EXPECT_TRUE(c().isMirroredVertically(false));
  EXPECT_TRUE(c().isMirroredVertically(true));
}

TEST_F(CombinationElement, MirrorVerticalReversesThePatternOrder) {
  const TElementPtr first = addPattern();
  const TElementPtr second = addPattern();
  // Both patterns stay in the list and only change places, so pointers held by the caller remain
  // good while their indexes do not.
  c().mirrorVertical(0.0F, 0.0F, 7, 7);
  EXPECT_EQ(combination->getChild(0).get(), second.get());
  EXPECT_EQ(combination->getChild(1).get(), first.get());
}

// ---- user settings ----

TEST_F(CombinationElement, UserSettingsOfAnyPatternSetTheFlag) {
  // There is nowhere to write the result before validation installs the output, and the answer is
  // simply false.
  EXPECT_FALSE(c().updateUserSettingsFlag()) << "no flag output yet";
  addPattern();
  const TElementPtr second = addPattern();
  ASSERT_TRUE(combination->validate());
  const TOperandPtr flag = c().getStateOutputLink(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
  // The output exists now, but no pattern carries a user value yet, so the answer is still false.
  EXPECT_FALSE(c().updateUserSettingsFlag());
  const PARI::TParameterPtr width = floatParameter(PARI::SEW_PATTERN_OFFSET_X, 0.0F, -1.0F, 1.0F);
  // The user value is kept beside the default of 0 and makes this a user setting. It goes on the
  // second pattern, so looking at the first one alone would miss it.
  width->setUser(new PARI::CVariant(0.5F));
  second->setProperty(width);
  EXPECT_TRUE(c().hasUserSettings());
  EXPECT_TRUE(c().updateUserSettingsFlag());
  // The update shows up in the temporary value. After the consistency check below, the default
  // value holds the flag too, so the two agree.
  EXPECT_EQ(flag->getParameter()->getValue(PARI::TEMP, false)->getBool(), true);
  EXPECT_TRUE(c().isConsistent());
  EXPECT_EQ(flag->getParameter()->getValue(PARI::DEFAULT, false)->getBool(), true);
}

// ---- copies ----

TEST_F(CombinationElement, DeepCopyHasTheSameContentAndNoLinks) {
  const TElementPtr first = addPattern();
  first->setTitle("one");
  addPattern()->setTitle("two");
  combination->setTitle("pair");
  combination->setObjectId(42);
  combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 4, 0, 99));
  // The original has to be validated first, because only then does it have links that a copy could
  // wrongly take over.
  ASSERT_TRUE(combination->validate());
  const TElementPtr copy = combination->makeDeepCopy();
  ASSERT_NE(dynamic_cast<CCombination*>(copy.get()), nullptr);
  // The copy is created through the registered factory. The fixture's own combination was built
  // directly and does not count.
  EXPECT_EQ(registrations.factory.combinationsMade, 1);
  EXPECT_EQ(copy->getObjectId(), 42);
  EXPECT_STREQ(copy->getTitle(), "pair");
  EXPECT_EQ(copy->getRepeatCount(), 4);
  ASSERT_EQ(copy->getChildCount(), 2);
  EXPECT_STREQ(copy->getChild(0)->getTitle(), "one");
  EXPECT_STREQ(copy->getChild(1)->getTitle(), "two");
  EXPECT_NE(copy->getChild(0).get(), first.get());
  // Shared links would tie the copy to the parameters of the original, so the copy starts without
  // any and needs a validation of its own.
  EXPECT_TRUE(copy->getControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT).isNull());
  EXPECT_TRUE(copy->getStateOutputLink(PARI::SEW_BASELINE_POSITION).isNull());
  // Changing the copy's count to 8 must leave the original at 4, which fails if the two
  // combinations share the parameter object.
  copy->getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT)->setTempLong(8);
  EXPECT_EQ(c().getRepeatCount(), 4) << "the parameters are copies";
}

}  // namespace
}  // namespace combination_test
