// Parameters: instance counts, reading the layers, the temporary layer within
// limits and overrides, the clamped-value cache, clearing layers, the typed
// setters, callbacks, copies and assignment, comparisons, and layer-qualified
// names.
#include "parameters/pari/parameter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"

namespace parameter_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterPtr;

// The source name an assertion failure in the parameter code reports. Failures about overrides
// carry the name of the additional data instead.
constexpr const char* kSource = "pari/defaultconfig/cparameter";

// A long parameter whose user value may not be cleared (flags 0x00), one
// whose user value may (0x0B), a float, a bool and a string parameter.
constexpr std::int32_t kLong = PARI::SEW_PATTERN_TYPE;
constexpr std::int32_t kClearableLong = PARI::SEW_MAX_SPEED;
constexpr std::int32_t kFloat = PARI::SEW_BALANCE_UPPER_Y;
constexpr std::int32_t kBool = PARI::SRC_CALIBRATION_BALANCE_DONE;
constexpr std::int32_t kString = PARI::TW_FLEECE_HELP;

// The result has no owner yet. It is meant to be handed straight to a parameter, whose reference
// then keeps it alive.
CVariant* longValue(std::int32_t value) { return new CVariant(value); }

// The long value of a variant, none for none.
std::optional<std::int32_t> longOf(const CVariant* value) {
  // A missing value must stay distinct from the number 0, which is a valid value in several cases
  // below.
  if (value == nullptr) return std::nullopt;
  return value->getLong();
}

// Counts the calls it gets.
class CCounter final : public CParameter::CParameterCB {
 public:
  void onParameterChanged(CParameter& parameter) override {
    ++calls;
    // Only the address is kept, without a reference, so it may be compared after the call but does
    // not keep the parameter alive.
    last = &parameter;
  }
  int calls = 0;
  CParameter* last = nullptr;
};

// ---- instance counts ----

TEST(ParameterInstanceCount, FollowsTheLiveObjectsOfEachIdAndKeepsTheHighest) {
  constexpr std::array<std::int32_t, 4> kIds{0, 59, 641, 700};
  for (std::int32_t id : kIds) {
    // The highest count belongs to the whole process and earlier tests may have raised it, so it
    // is read before any object is made.
    const std::int32_t highestBefore = CParameter::getMaxInstanceCount(id);
    {
      std::vector<std::unique_ptr<CParameter>> objects;
      for (int i = 0; i < 3; ++i) objects.push_back(std::make_unique<CParameter>(id));
      // A copy counts like any other object: three made in the loop and this one give 4. Ids from
      // kCountedParameterIds upwards are usable but not counted and read 0.
      const CParameter copy(*objects.front());
      EXPECT_EQ(copy.getId(), id);
      const std::int32_t counted = id < PARI::kCountedParameterIds ? 4 : 0;
      EXPECT_EQ(CParameter::getInstanceCount(id), counted) << id;
      // Taking one of the four away lowers the live count to 3, while the highest count must stay
      // at 4.
      objects.pop_back();
      EXPECT_EQ(CParameter::getInstanceCount(id), counted == 0 ? 0 : 3) << id;
    }
    EXPECT_EQ(CParameter::getInstanceCount(id), 0) << id;
    // The highest count does not fall when the objects go. If it was 9 before, it is still 9, and
    // if it was 2, it is now 4.
    EXPECT_EQ(CParameter::getMaxInstanceCount(id),
              id < PARI::kCountedParameterIds ? std::max(highestBefore, 4) : 0)
        << id;
  }
}

TEST(ParameterInstanceCount, AnIdThatDoesNotFitSixteenBitsIsAnAssertionFailure) {
  // 65535 is refused although it fits sixteen bits. The last entry is the smallest 32-bit number,
  // written as a difference because 2147483648 does not fit an int literal.
  constexpr std::array<std::int32_t, 4> kIds{-1, 65535, 70000, -2147483647 - 1};
  for (std::int32_t id : kIds) {
    EXPECT_EQ(vyxtest::assertionSourceOf([id] { CParameter parameter(id); }), kSource) << id;
    // Asking for the count of such an id is allowed and gives 0, also for negative ids, which must
    // not be used as an index.
    EXPECT_EQ(CParameter::getInstanceCount(id), 0) << id;
  }
}

// ---- layers ----

// A long value for each layer that has one: `DEFAULT` 1, `USER` 2, `TEMP` 3;
// a layer marked empty holds an empty value.
enum ELayerFill { eAbsent, eValue, eEmpty };

// An absent layer is set to nullptr rather than skipped. For the default this matters, because the
// constructor puts an empty value there, which setDefault(nullptr) takes away again.
TParameterPtr makeLayered(ELayerFill defaultFill, ELayerFill userFill, ELayerFill tempFill) {
  TParameterPtr parameter(new CParameter(kLong));
  const auto valueOf = [](ELayerFill fill, std::int32_t number) -> CVariant* {
    switch (fill) {
      case eAbsent: return nullptr;
      case eValue: return longValue(number);
      case eEmpty: return new CVariant;
    }
    return nullptr;
  };
  parameter->setDefault(valueOf(defaultFill, 1));
  parameter->setUser(valueOf(userFill, 2));
  parameter->setTemp(valueOf(tempFill, 3));
  return parameter;
}

// Reading starts at the given layer and, with inheritance, goes down from TEMP to USER to DEFAULT
// until one holds a value. It does not go upwards: with only a USER value, reading DEFAULT finds
// nothing.
TEST(ParameterLayers, ReadingWithInheritanceFallsBackToTheNextLowerLayerThatHasAValue) {
  struct CCase {
    ELayerFill fill[3];  // DEFAULT, USER, TEMP
    std::int32_t layer;
    bool inherit;
    std::int32_t value;  // -1: no value found
    bool null;           // isValueNull
  };
  constexpr std::array<CCase, 13> kCases{{
      {{eValue, eValue, eValue}, PARI::TEMP, true, 3, false},
      {{eValue, eValue, eAbsent}, PARI::TEMP, true, 2, false},
      {{eValue, eAbsent, eAbsent}, PARI::TEMP, true, 1, false},
      {{eValue, eAbsent, eAbsent}, PARI::TEMP, false, -1, true},
      {{eValue, eAbsent, eAbsent}, PARI::USER, true, 1, false},
      {{eValue, eValue, eValue}, PARI::USER, true, 2, false},
      {{eValue, eValue, eValue}, PARI::DEFAULT, false, 1, false},
      {{eAbsent, eValue, eAbsent}, PARI::DEFAULT, true, -1, true},
      {{eAbsent, eAbsent, eAbsent}, PARI::TEMP, true, -1, true},
      // An empty value is found like any other: it hides the lower layers.
      {{eValue, eValue, eEmpty}, PARI::TEMP, true, 0, true},
      {{eEmpty, eAbsent, eAbsent}, PARI::TEMP, true, 0, true},
      // Outside the three layers there is nothing to read.
      {{eValue, eValue, eValue}, 3, true, -1, true},
      {{eValue, eValue, eValue}, -1, true, -1, true},
  }};
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    const CCase& c = kCases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    const TParameterPtr parameter = makeLayered(c.fill[0], c.fill[1], c.fill[2]);
    const CVariant* value = parameter->getValue(c.layer, c.inherit);
    // The numbers stored are 1 to 3, so a negative one is free to mean that no pointer comes back.
    // A 0 means that a variant was found but is empty.
    if (c.value < 0) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->isNull() ? 0 : value->getLong(), c.value);
    }
    EXPECT_EQ(parameter->isValueNull(c.layer, c.inherit), c.null);
    // The range is tested first, so that the layers 3 and -1 do not index outside the three fill
    // entries.
    EXPECT_EQ(parameter->hasLayerValue(c.layer), c.layer >= 0 && c.layer <= 2 && c.fill[c.layer] != eAbsent);
  }
}

TEST(ParameterLayers, ANewParameterHasItsValuesAndAnEmptyDefaultUnlessGivenOne) {
  const TParameterPtr plain(new CParameter(kLong));
  ASSERT_NE(plain->getValue(PARI::DEFAULT, false), nullptr);
  // The default layer is present but empty, so a pointer comes back and the variant itself has to
  // be asked.
  EXPECT_TRUE(plain->getValue(PARI::DEFAULT, false)->isNull());
  EXPECT_EQ(plain->getMin(), nullptr);
  EXPECT_TRUE(plain->isMinNull());
  // The inherited read does reach the empty default, but an empty variant does not count as a
  // numeric value.
  EXPECT_FALSE(plain->isNumericValueSet(PARI::TEMP, true));
  auto* factory = new CVariant(2.5F);
  const TParameterPtr given(new CParameter(kFloat, factory, new CVariant(0.0F), new CVariant(9.0F)));
  // The same object comes back, not a copy: the parameter took over the variant it was given, and
  // reading TEMP falls through to it.
  EXPECT_EQ(given->getValue(PARI::TEMP, true), factory);
  EXPECT_EQ(given->getMin()->getFloat(), 0.0F);
  EXPECT_EQ(given->getMax()->getFloat(), 9.0F);
  EXPECT_TRUE(given->isNumericValueSet(PARI::TEMP, true));
  EXPECT_EQ(given->getType(), PARI::eVariantFloat);
  EXPECT_STREQ(given->getName(), "SEW_BALANCE_UPPER_Y");
  // An id outside the catalogue can still be constructed, and its name is then "UNDEF".
  EXPECT_STREQ(CParameter(700).getName(), "UNDEF");
}

// ---- the temporary layer within limits ----

// One setTemp: the limits, the overrides and the `TEMP` value before it
// (-1000 for none), the value set (a long; -1000 for none), and what follows.
struct CTempCase {
  const char* what;
  // An empty optional, written {} in the table, stands for a limit, override or value that is not
  // set. The numbers themselves have no special meaning.
  std::optional<std::int32_t> min, max, minOverride, maxOverride, before;
  std::optional<std::int32_t> set;
  std::optional<std::int32_t> stored;     // the `TEMP` layer itself
  // What a reader gets after inheritance and overrides. It can differ from the stored value: with
  // a maximum of 10 and an override of 8, setting 12 as the first value stores 10 and reads 8.
  std::optional<std::int32_t> effective;  // `getValue(TEMP, true)`
  // Calls to a callback registered just before the setTemp under test. A dropped value and one
  // equal to the present value give 0.
  int notifications;
};

// The own limits clamp, and only when both are set: with 0 and 10, a 12 becomes 10, but with a
// minimum alone -3 stays. An override does not clamp what is stored. If TEMP already holds a
// value, a new one beyond the override is dropped, so with 5 stored and an override of 8, a 12
// leaves the 5. If TEMP is empty, the own limits decide what is stored and the override acts on
// reading.
TEST(ParameterTemp, ANewValueIsClampedDroppedOrStoredAsTheLimitsSay) {
  const std::vector<CTempCase> cases{
      {"no limits", {}, {}, {}, {}, {}, 12, 12, 12, 1},
      {"within limits", 0, 10, {}, {}, 5, 7, 7, 7, 1},
      {"above the maximum", 0, 10, {}, {}, 5, 12, 10, 10, 1},
      {"below the minimum", 0, 10, {}, {}, 5, -3, 0, 0, 1},
      {"within limits, same value", 0, 10, {}, {}, 7, 7, 7, 7, 0},
      {"only one limit bounds nothing", 0, {}, {}, {}, 5, -3, -3, -3, 1},
      {"override, a value exists: dropped", 0, 10, {}, 8, 5, 12, 5, 5, 0},
      {"override, within it", 0, 10, {}, 8, 5, 6, 6, 6, 1},
      {"override, no value yet: own limits", 0, 10, {}, 8, {}, 12, 10, 8, 1},
      {"override below, no value yet", 0, 10, 3, {}, {}, -4, 0, 3, 1},
      {"override without own limits", {}, {}, 2, 4, {}, 9, 9, 4, 1},
      {"no value: cleared", 0, 10, {}, {}, 5, {}, {}, 0, 1},
  };
  for (const CTempCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TParameterPtr parameter(new CParameter(kLong, longValue(0)));
    if (c.min) parameter->setMin(longValue(*c.min));
    if (c.max) parameter->setMax(longValue(*c.max));
    if (c.minOverride) parameter->setMinOverride(longValue(*c.minOverride));
    if (c.maxOverride) parameter->setMaxOverride(longValue(*c.maxOverride));
    // The earlier value is set after the limits and overrides, and in each case it lies within
    // them, so it is stored as given.
    if (c.before) parameter->setTemp(longValue(*c.before));
    CCounter counter;
    // Registered only now, so that the changes made while setting up are not counted.
    parameter->addCallback(&counter);
    // A null value clears the layer. The inherited read then reaches the default, which is 0 in
    // every case.
    parameter->setTemp(c.set ? longValue(*c.set) : nullptr);
    EXPECT_EQ(longOf(parameter->getValue(PARI::TEMP, false)), c.stored);
    EXPECT_EQ(longOf(parameter->getValue(PARI::TEMP, true)), c.effective);
    EXPECT_EQ(counter.calls, c.notifications);
  }
}

TEST(ParameterTemp, WithoutCallbacksAnInRangeValueNeedsNoExtraData) {
  // The pool counts are shared by the whole process, so the tests compare with a count taken
  // beforehand instead of a fixed number.
  const std::int32_t extra = PARI::CParameterAdditionalData::getUsedCount();
  const TParameterPtr parameter(new CParameter(kLong, longValue(0), longValue(0), longValue(10)));
  parameter->setTemp(longValue(4));
  // Clamping to the own limits, 40 to 10, changes the value itself and needs no cache, and so no
  // additional data.
  parameter->setTemp(longValue(40));
  EXPECT_EQ(longOf(parameter->getValue(PARI::TEMP, true)), 10);
  EXPECT_EQ(PARI::CParameterAdditionalData::getUsedCount(), extra);
}

TEST(ParameterTemp, FloatsAreClampedByFloatLimitsAndTextsNever) {
  const TParameterPtr decimal(new CParameter(kFloat, new CVariant(0.0F), new CVariant(-1.5F),
                                             new CVariant(1.5F)));
  decimal->setTemp(new CVariant(2.25F));
  EXPECT_EQ(decimal->getValue(PARI::TEMP, false)->getFloat(), 1.5F);
  // The value keeps its own type when it is clamped. The long -7 lies below the minimum of -1.5,
  // and the limit read as a long is -1.
  decimal->setTemp(new CVariant(std::int32_t{-7}));
  EXPECT_EQ(decimal->getValue(PARI::TEMP, false)->getLong(), -1);
  const TParameterPtr text(new CParameter(kString, new CVariant("a"), new CVariant("b"),
                                          new CVariant("c")));
  // The text sorts after the maximum "c" and is stored unchanged, since limits do not apply to
  // texts.
  text->setTemp(new CVariant("zzz"));
  EXPECT_EQ(text->getValue(PARI::TEMP, false)->getString(), "zzz");
  // Limits that do not read as numbers bound nothing, and stop nothing.
  const TParameterPtr oddLimits(new CParameter(kLong, longValue(0), new CVariant("0"),
                                               new CVariant("10")));
  EXPECT_FALSE(oddLimits->isOutOfRange(longValue(99)));
  oddLimits->setTemp(longValue(99));
  EXPECT_EQ(oddLimits->getValue(PARI::TEMP, false)->getLong(), 99);
}

TEST(ParameterTemp, ClampingNeverChangesAValueSomebodyElseHolds) {
  const TParameterPtr parameter(new CParameter(kLong, longValue(0), longValue(0), longValue(10)));
  // This reference makes the variant a shared one. Clamping it in place would change the 25 its
  // holder sees, so the parameter has to store a variant of its own with 10.
  const PARI::TVariantPtr mine(longValue(25));
  parameter->setTemp(mine.get());
  EXPECT_EQ(mine->getLong(), 25);
  EXPECT_EQ(parameter->getValue(PARI::TEMP, false)->getLong(), 10);
  EXPECT_NE(parameter->getValue(PARI::TEMP, false), mine.get());
  // A value nobody else holds is clamped as it is.
  auto* fresh = longValue(30);
  parameter->setTemp(fresh);
  EXPECT_EQ(parameter->getValue(PARI::TEMP, false), fresh);
  EXPECT_EQ(fresh->getLong(), 10);
}

TEST(ParameterTemp, ADroppedValueGoesBackToItsPool) {
  const TParameterPtr parameter(new CParameter(kLong, longValue(0), longValue(0), longValue(10)));
  parameter->setMaxOverride(longValue(8));
  parameter->setTemp(longValue(5));
  // Counted while the limits, the override and the 5 are in place. The 12 lies above the override
  // of 8 and is dropped; if its variant were not released, the count would be one higher.
  const std::int32_t before = CVariant::getUsedCount();
  parameter->setTemp(longValue(12));
  EXPECT_EQ(CVariant::getUsedCount(), before);
}

// ---- the clamped-value cache ----

TEST(ParameterClampedCache, ATempSetBeforeAnOverrideReadsClampedWhileItStaysStored) {
  const TParameterPtr parameter(new CParameter(kLong, longValue(0), longValue(0), longValue(10)));
  parameter->setTemp(longValue(9));
  parameter->setMaxOverride(longValue(8));
  // The stored 9 exceeds the override of 8, so the read returns a separate variant holding 8. The
  // next read must return that same variant instead of making another.
  const CVariant* first = parameter->getValue(PARI::TEMP, true);
  EXPECT_EQ(longOf(first), 8);
  EXPECT_EQ(longOf(parameter->getValue(PARI::TEMP, false)), 9);
  EXPECT_EQ(parameter->getValue(PARI::TEMP, true), first) << "the cache is reused";
  // While an override is set, getMax answers with it. That is why the stored 9 is out of range
  // here although the own maximum is 10.
  EXPECT_EQ(parameter->getMax()->getLong(), 8);
  EXPECT_TRUE(parameter->isOutOfRange(parameter->getValue(PARI::TEMP, false)));
  // Without inheritance, or for another layer, nothing is clamped.
  parameter->setUser(longValue(9));
  // The 9 in USER also exceeds the override but is returned as it is: only the inherited read of
  // TEMP is clamped.
  EXPECT_EQ(longOf(parameter->getValue(PARI::USER, true)), 9);
  parameter->clearMaxOverride();
  // The stored value was not touched by the override, so the full 9 shows again. Clamping it in
  // place would have lost it.
  EXPECT_EQ(longOf(parameter->getValue(PARI::TEMP, true)), 9);
  EXPECT_EQ(parameter->getMax()->getLong(), 10);
}

TEST(ParameterClampedCache, ACacheSomebodyHoldsKeepsItsValue) {
  const TParameterPtr parameter(new CParameter(kLong, longValue(0), longValue(0), longValue(10)));
  parameter->setTemp(longValue(9));
  parameter->setMaxOverride(longValue(8));
  // The cast is needed because the smart pointer takes a non-const variant. The reference it adds
  // tells the parameter that its cached variant is in use elsewhere.
  const PARI::TVariantPtr held(const_cast<CVariant*>(parameter->getValue(PARI::TEMP, true)));
  // The cached 8 is now out of date. Because somebody holds that variant, the 7 must go into a new
  // one and may not overwrite it.
  parameter->setMaxOverride(longValue(7));
  EXPECT_EQ(longOf(parameter->getValue(PARI::TEMP, true)), 7);
  EXPECT_EQ(held->getLong(), 8);
}

TEST(ParameterClampedCache, ASharedParameterReadsClampedOnManyThreadsAtOnce) {
  TParameterPtr owned(new CParameter(kLong, longValue(0), longValue(0), longValue(10)));
  owned->setTemp(longValue(9));
  owned->setMaxOverride(longValue(8));
  // Handed out as a copy (as a message carries it), read everywhere.
  const PARI::TParameterConstPtr shared(CParameter::clone(owned.get()));
  std::vector<std::thread> readers;
  std::array<std::int32_t, 4> seen{};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    readers.emplace_back([&shared, &seen, i] {
      // Each thread writes only its own slot, and the slots are read after all threads are joined,
      // so the array needs no lock.
      for (int n = 0; n < 200; ++n) seen[i] = shared->getValue(PARI::TEMP, true)->getLong();
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (std::int32_t value : seen) EXPECT_EQ(value, 8);
}

// ---- clearing layers ----

TEST(ParameterClear, UserGoesOnlyWhereTheCatalogueAllowsItAndTempAlways) {
  struct CCase {
    std::int32_t id;
    std::int32_t layer;
    bool hasValue;
    bool cleared;
  };
  constexpr std::array<CCase, 6> kCases{{
      {kLong, PARI::USER, true, false},
      {kClearableLong, PARI::USER, true, true},
      {kClearableLong, PARI::USER, false, false},
      {kLong, PARI::TEMP, true, true},
      {kLong, PARI::TEMP, false, false},
      {700, PARI::USER, true, true},  // an unknown id reads flags 0x0F
  }};
  for (const CCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.id << " layer " << c.layer);
    const TParameterPtr parameter(new CParameter(c.id, longValue(1)));
    if (c.hasValue) {
      // These lines fill both layers whichever one the case clears. Without them the parameter has
      // only its default, and there is nothing to clear.
      parameter->setUser(longValue(2));
      parameter->setTemp(longValue(3));
    }
    CCounter counter;
    parameter->addCallback(&counter);
    // The result is true only if the layer held a value and clearing was allowed, and only then do
    // the callbacks hear of it. A refused clear leaves the value where it was.
    EXPECT_EQ(parameter->clearLayer(c.layer), c.cleared);
    EXPECT_EQ(parameter->hasLayerValue(c.layer), c.hasValue && !c.cleared);
    EXPECT_EQ(counter.calls, c.cleared ? 1 : 0);
  }
  const TParameterPtr parameter(new CParameter(kClearableLong, longValue(1)));
  // The default cannot be cleared through this call, and a layer outside the three is refused in
  // the same way. Both raise an assertion failure instead of returning false.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { parameter->clearLayer(PARI::DEFAULT); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { parameter->clearLayer(3); }), kSource);
}

// ---- typed setters ----

TEST(ParameterTypedSetters, BuildAValueOfTheCatalogueType) {
  const TParameterPtr whole(new CParameter(kLong));
  whole->setTempLong(16777217);
  // The number passes through a float, whose mantissa holds 24 bits. 16777217 is 2 to the 24th
  // plus 1 and becomes 16777216, so larger longs set this way can lose their last digits.
  EXPECT_EQ(whole->getValue(PARI::TEMP, false)->getLong(), 16777216);
  whole->setUserFloat(-2.75F);
  EXPECT_TRUE(whole->getValue(PARI::USER, false)->isLong());
  // The fraction is cut off towards zero: -2.75 gives -2, not -3.
  EXPECT_EQ(whole->getValue(PARI::USER, false)->getLong(), -2);
  const TParameterPtr flag(new CParameter(kBool));
  flag->setTempBool(true);
  EXPECT_TRUE(flag->getValue(PARI::TEMP, false)->isBool());
  EXPECT_TRUE(flag->getValue(PARI::TEMP, false)->getBool());
  flag->setUserLong(0);
  // The catalogue type decides, not the setter's name: a long given to a bool parameter is stored
  // as a bool, and 0 is false.
  EXPECT_FALSE(flag->getValue(PARI::USER, false)->getBool());
  const TParameterPtr decimal(new CParameter(kFloat));
  decimal->setTempLong(3);
  EXPECT_EQ(decimal->getValue(PARI::TEMP, false)->getFloat(), 3.0F);
  decimal->setUserBool(true);
  EXPECT_EQ(decimal->getValue(PARI::USER, false)->getFloat(), 1.0F);
  const TParameterPtr text(new CParameter(kString));
  // No number can be built for a text parameter, nor for an id without a catalogue entry, so both
  // typed setters end in an assertion failure.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { text->setTempLong(1); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CParameter(700).setUserBool(true); }), kSource);
}

// ---- changes and callbacks ----

TEST(ParameterCallbacks, EveryChangeTellsTheCallbacksInOrderOfRegistration) {
  const TParameterPtr parameter(new CParameter(kLong));
  std::vector<std::string> heard;
  struct CNamed final : CParameter::CParameterCB {
    CNamed(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    // The log is shared by both objects, so the order of its entries is the order of the calls.
    void onParameterChanged(CParameter&) override { log->push_back(name); }
    std::vector<std::string>* log;
    std::string name;
  };
  CNamed first(&heard, "a");
  CNamed second(&heard, "b");
  parameter->addCallback(&first);
  parameter->addCallback(&second);
  // Registering the same callback again has no effect, and neither does a null pointer: each
  // change below is still heard once as "a" and once as "b".
  parameter->addCallback(&first);
  parameter->addCallback(nullptr);
  // The order matters for the overrides, which are set before they are cleared. The last entry
  // clears a TEMP value that was not set, and clearTemp still tells the callbacks, where
  // clearLayer stays silent.
  const std::array<void (*)(CParameter&), 9> kChanges{{
      [](CParameter& p) { p.setDefault(longValue(1)); },
      [](CParameter& p) { p.setUser(longValue(2)); },
      [](CParameter& p) { p.setMin(longValue(0)); },
      [](CParameter& p) { p.setMax(longValue(9)); },
      [](CParameter& p) { p.setMinOverride(longValue(1)); },
      [](CParameter& p) { p.setMaxOverride(longValue(8)); },
      [](CParameter& p) { p.clearMinOverride(); },
      [](CParameter& p) { p.clearMaxOverride(); },
      [](CParameter& p) { p.clearTemp(); },
  }};
  for (std::size_t i = 0; i < kChanges.size(); ++i) {
    // The log is emptied before each change, so that a change which notifies twice or not at all
    // fails under its own index.
    heard.clear();
    kChanges[i](*parameter);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"})) << i;
  }
  parameter->removeCallback(&first);
  // Removing a null pointer is allowed and changes nothing, so "b" is still called afterwards.
  parameter->removeCallback(nullptr);
  heard.clear();
  parameter->notifyCallbacks();
  EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

// A limit can be replaced but not removed by passing null. Overrides have clearMinOverride and
// clearMaxOverride for that, and their failures report the additional data as source.
TEST(ParameterCallbacks, MissingLimitsAreAssertionFailures) {
  const TParameterPtr parameter(new CParameter(kLong));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { parameter->setMin(nullptr); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { parameter->setMax(nullptr); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { parameter->setMinOverride(nullptr); }),
            "pari/defaultconfig/cparameteradditionaldata");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { parameter->setMaxOverride(nullptr); }),
            "pari/defaultconfig/cparameteradditionaldata");
}

TEST(ParameterCallbacks, WithoutExtraDataNothingIsCalledAndNothingIsMade) {
  const std::int32_t extra = PARI::CParameterAdditionalData::getUsedCount();
  // No callback and no override is set, so this parameter has no additional data, and the four
  // calls that follow must work without it and without making it.
  const TParameterPtr parameter(new CParameter(kLong));
  parameter->notifyCallbacks();
  parameter->removeCallback(nullptr);
  CCounter counter;
  parameter->removeCallback(&counter);
  parameter->clearMaxOverride();
  EXPECT_EQ(PARI::CParameterAdditionalData::getUsedCount(), extra);
  parameter->addCallback(&counter);
  // The first callback is what makes the additional data necessary, and exactly one object is
  // taken for it.
  EXPECT_EQ(PARI::CParameterAdditionalData::getUsedCount(), extra + 1);
  parameter->notifyCallbacks();
  // Only the second notification can be heard, because the first one came before the callback was
  // registered.
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(counter.last, parameter.get());
}

TEST(ParameterCallbacks, ACallbackRemovedDuringARoundIsNotCalledAndAHolderMayLetGo) {
  TParameterPtr holder(new CParameter(kLong));
  CCounter later;
  struct CRemover final : CParameter::CParameterCB {
    void onParameterChanged(CParameter& parameter) override {
      // The round is already running when the later callback is removed, so the parameter must
      // look at the current registrations before each call.
      parameter.removeCallback(other);
      holder->release();  // the holder lets go of the parameter from inside the call
    }
    CParameter::CParameterCB* other = nullptr;
    TParameterPtr* holder = nullptr;
  } remover;
  remover.other = &later;
  remover.holder = &holder;
  // The remover has to come first in the order. The other callback would otherwise have been
  // called before its removal.
  holder->addCallback(&remover);
  holder->addCallback(&later);
  const std::int32_t live = CParameter::getUsedCount();
  // The bare pointer is taken because the holder is empty when the change returns. It must not be
  // used after setDefault, since the parameter is gone by then.
  CParameter* parameter = holder.get();
  // The holder's release inside the callback drops the last outside reference. The parameter has
  // to keep itself alive until the round is over, or the rest of the round would run on a
  // destroyed object.
  parameter->setDefault(longValue(4));
  EXPECT_EQ(later.calls, 0);
  EXPECT_TRUE(holder.isNull());
  EXPECT_EQ(CParameter::getUsedCount(), live - 1) << "gone once the round was over";
}

// ---- copies and assignment ----

TEST(ParameterCopy, ACopySharesTheValuesAndTheOverridesButNotTheCallbacks) {
  const TParameterPtr original = makeLayered(eValue, eValue, eAbsent);
  original->setMaxOverride(longValue(8));
  CCounter counter;
  original->addCallback(&counter);
  const TParameterPtr copy(CParameter::clone(original.get()));
  EXPECT_EQ(copy->getId(), kLong);
  // The pointers are equal, so the copy holds the same variant and not an equal one.
  EXPECT_EQ(copy->getValue(PARI::USER, false), original->getValue(PARI::USER, false));
  EXPECT_EQ(copy->getMax()->getLong(), 8);
  // There are no own limits and no TEMP value yet, so the 9 is stored although the copied override
  // is 8.
  copy->setTemp(longValue(9));
  original->setUser(nullptr);
  EXPECT_EQ(copy->getValue(PARI::TEMP, false)->getLong(), 9);
  // Clearing USER in the original gives up only the original's reference. The copy still reads 2,
  // and the original falls back to its default of 1.
  EXPECT_EQ(copy->getValue(PARI::USER, true)->getLong(), 2);
  EXPECT_EQ(original->getValue(PARI::TEMP, true)->getLong(), 1);
  // The copy's setTemp is not heard, because callbacks stay with the object they were registered
  // on.
  EXPECT_EQ(counter.calls, 1) << "only the original's change";
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)CParameter::clone(nullptr); }), kSource);
}

TEST(ParameterCopy, ACopyOfAParameterWithOnlyCallbacksTakesNoExtraData) {
  const TParameterPtr original(new CParameter(kLong));
  CCounter counter;
  original->addCallback(&counter);
  // Counted after the callback was added, so the original's own additional data is already
  // included. The five copies have no override to carry and must add nothing.
  const std::int32_t extra = PARI::CParameterAdditionalData::getUsedCount();
  std::vector<TParameterPtr> copies;
  for (int i = 0; i < 5; ++i) copies.emplace_back(CParameter::clone(original.get()));
  EXPECT_EQ(PARI::CParameterAdditionalData::getUsedCount(), extra);
}

TEST(ParameterCopy, AssignmentTakesTheValuesAndOverridesOfTheSameId) {
  const TParameterPtr source = makeLayered(eValue, eAbsent, eValue);
  source->setMinOverride(longValue(2));
  const TParameterPtr target(new CParameter(kLong, longValue(7)));
  // The source has no USER value, so this 6 has to disappear: assignment also takes over the
  // absence of a value.
  target->setUser(longValue(6));
  *target = *source;
  EXPECT_EQ(target->getValue(PARI::DEFAULT, false), source->getValue(PARI::DEFAULT, false));
  EXPECT_FALSE(target->hasLayerValue(PARI::USER));
  EXPECT_EQ(target->getValue(PARI::TEMP, false)->getLong(), 3);
  // The minimum override of 2 came over with the values, and getMin answers with it.
  EXPECT_EQ(target->getMin()->getLong(), 2);
  *target = *target;
  // Assigning a parameter to itself must not release its values before they are taken over again.
  EXPECT_EQ(target->getValue(PARI::TEMP, false)->getLong(), 3);
  const TParameterPtr other(new CParameter(kFloat));
  // The id is fixed for the life of a parameter, so assigning from one with another id is an
  // assertion failure.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { *target = *other; }), kSource);
}

TEST(ParameterCopy, TheLastReferenceReturnsTheParameterAndItsValuesToTheirPools) {
  const std::int32_t parameters = CParameter::getUsedCount();
  const std::int32_t variants = CVariant::getUsedCount();
  const std::int32_t extra = PARI::CParameterAdditionalData::getUsedCount();
  {
    const TParameterPtr parameter = makeLayered(eValue, eValue, eEmpty);
    parameter->setMaxOverride(longValue(1));
    const TParameterPtr copy(new CParameter(*parameter));
    EXPECT_EQ(CParameter::getUsedCount(), parameters + 2);
    // Four variants for two parameters: default, USER, the empty TEMP and the override are shared
    // by the copy. The additional data is not shared, so that count rises by two.
    EXPECT_EQ(CVariant::getUsedCount(), variants + 4);
    EXPECT_EQ(PARI::CParameterAdditionalData::getUsedCount(), extra + 2);
  }
  EXPECT_EQ(CParameter::getUsedCount(), parameters);
  EXPECT_EQ(CVariant::getUsedCount(), variants);
  EXPECT_EQ(PARI::CParameterAdditionalData::getUsedCount(), extra);
}

// ---- comparisons ----

TEST(ParameterCompare, ValuesOfTheSameIdCompareAsTheCatalogueType) {
  const TParameterPtr two(new CParameter(kLong, longValue(2)));
  const TParameterPtr three(new CParameter(kLong, longValue(3)));
  const TParameterPtr alsoTwo(new CParameter(kLong, longValue(1)));
  // The comparison uses the value as read with inheritance. The TEMP value 2 hides the default of
  // 1, so this parameter equals one whose default is 2.
  alsoTwo->setTemp(longValue(2));
  const TParameterPtr otherId(new CParameter(kClearableLong, longValue(2)));
  EXPECT_TRUE(two->isValueEqual(*alsoTwo));
  EXPECT_FALSE(two->isValueNotEqual(*alsoTwo));
  // Both hold 2, but values of different ids are not equal, whatever they contain.
  EXPECT_FALSE(two->isValueEqual(*otherId));
  EXPECT_TRUE(two->isTempLess(*three));
  EXPECT_TRUE(three->isTempGreater(*two));
  EXPECT_FALSE(two->isTempGreater(*alsoTwo));
  // Empty values compare as nothing, and stop nothing.
  const TParameterPtr empty(new CParameter(kLong));
  EXPECT_FALSE(empty->isTempLess(*two));
}

// A change made to the second of two parameters, and whether the two are
// still the same after it.
struct SChangeCase {
  const char* change;
  // A plain function pointer, so the changes in the tables have to be lambdas without captures.
  void (*apply)(CParameter&);
  bool same;
};

TEST(ParameterCompare, TheSameValuesInEveryLayerLimitAndOverrideMakeTheSameParameter) {
  // A float parameter with a default, limits and a TEMP value; each case
  // makes a second one like it and changes one thing.
  const auto made = [] {
    const TParameterPtr parameter(new CParameter(kFloat, new CVariant(1.0F), new CVariant(-5.0F), new CVariant(5.0F)));
    parameter->setTemp(new CVariant(2.0F));
    return parameter;
  };
  // Besides the values their types count: a default of 1 as a long is not the same as 1.0 as a
  // float. What an object has been through does not count, so an override that was cleared and a
  // callback that was removed leave the two the same.
  const std::array<SChangeCase, 12> cases{{
      {"nothing", [](CParameter&) {}, true},
      {"the same TEMP in a new variant", [](CParameter& p) { p.setTemp(new CVariant(2.0F)); }, true},
      {"another TEMP", [](CParameter& p) { p.setTemp(new CVariant(3.0F)); }, false},
      {"TEMP cleared", [](CParameter& p) { p.clearTemp(); }, false},
      {"a USER value", [](CParameter& p) { p.setUser(new CVariant(2.0F)); }, false},
      {"another default", [](CParameter& p) { p.setDefault(new CVariant(1.5F)); }, false},
      {"the default as a long", [](CParameter& p) { p.setDefault(new CVariant(std::int32_t{1})); }, false},
      {"another minimum", [](CParameter& p) { p.setMin(new CVariant(-4.0F)); }, false},
      {"another maximum", [](CParameter& p) { p.setMax(new CVariant(6.0F)); }, false},
      {"an override", [](CParameter& p) { p.setMaxOverride(new CVariant(4.0F)); }, false},
      {"an override set and cleared", [](CParameter& p) { p.setMaxOverride(new CVariant(4.0F)); p.clearMaxOverride(); }, true},
      {"only callbacks", [](CParameter& p) { static CParameter::CParameterCB callback; p.addCallback(&callback); p.removeCallback(&callback); }, true},
  }};
  const TParameterPtr first = made();
  for (const SChangeCase& c : cases) {
    // A fresh second parameter for each case keeps one change from leaking into the next. Both
    // directions are tested, since a value may be missing on either side.
    const TParameterPtr second = made();
    c.apply(*second);
    EXPECT_EQ(first->isSameAs(*second), c.same) << c.change;
    EXPECT_EQ(second->isSameAs(*first), c.same) << c.change << " (the other way round)";
  }
  EXPECT_TRUE(first->isSameAs(*first));
  const TParameterPtr copy(CParameter::clone(first.get()));
  EXPECT_TRUE(copy->isSameAs(*first)) << "a copy shares every value";
  // The change is made after the copy, which keeps its state without the override. The clone taken
  // next has it and is the same again.
  first->setMinOverride(new CVariant(-1.0F));
  EXPECT_FALSE(copy->isSameAs(*first));
  EXPECT_TRUE(TParameterPtr(CParameter::clone(first.get()))->isSameAs(*first)) << "overrides travel with a copy";
}

// A copy shares its values until one of the two is given another: the
// comparison reads only the values the two no longer share, and a value
// given anew but equal (in a variant of its own) still makes them the same.
TEST(ParameterCompare, ACopyIsTheSameUntilAValueItNoLongerSharesDiffers) {
  // Where a setter ran, the copy holds a new variant and the pointers differ, so the contents
  // decide: TEMP set to 3 and back to 2 is the same, a minimum of -4 instead of -5 is not.
  const std::array<SChangeCase, 9> cases{{
      {"shared as copied", [](CParameter&) {}, true},
      {"another TEMP", [](CParameter& p) { p.setTemp(new CVariant(3.0F)); }, false},
      {"the TEMP changed and changed back", [](CParameter& p) { p.setTemp(new CVariant(3.0F)); p.setTemp(new CVariant(2.0F)); }, true},
      {"TEMP cleared", [](CParameter& p) { p.clearTemp(); }, false},
      {"a USER value where none was", [](CParameter& p) { p.setUser(new CVariant(2.0F)); }, false},
      {"the same maximum anew", [](CParameter& p) { p.setMax(new CVariant(5.0F)); }, true},
      {"another minimum", [](CParameter& p) { p.setMin(new CVariant(-4.0F)); }, false},
      {"an override of its own", [](CParameter& p) { p.setMaxOverride(new CVariant(4.0F)); }, false},
      {"the shared override anew", [](CParameter& p) { p.setMinOverride(new CVariant(-1.0F)); }, true},
  }};
  const TParameterPtr original(new CParameter(kFloat, new CVariant(1.0F), new CVariant(-5.0F), new CVariant(5.0F)));
  original->setTemp(new CVariant(2.0F));
  // The override is set before cloning, so the copies share it. It stays below the TEMP values 2
  // and 3, and neither is clamped or dropped.
  original->setMinOverride(new CVariant(-1.0F));
  for (const SChangeCase& c : cases) {
    const TParameterPtr copy(CParameter::clone(original.get()));
    c.apply(*copy);
    EXPECT_EQ(copy->isSameAs(*original), c.same) << c.change;
    EXPECT_EQ(original->isSameAs(*copy), c.same) << c.change << " (the other way round)";
  }
}

TEST(ParameterCompare, SameParametersNeedTheSameIdAndFloatsTheSameBits) {
  const TParameterPtr zero(new CParameter(kFloat, new CVariant(0.0F)));
  const TParameterPtr negativeZero(new CParameter(kFloat, new CVariant(-0.0F)));
  const TParameterPtr alsoZero(new CParameter(kFloat, new CVariant(0.0F)));
  // Zero and minus zero compare equal as floats but differ in the sign bit. isValueEqual goes by
  // the number, isSameAs by the bits.
  EXPECT_TRUE(zero->isValueEqual(*negativeZero)) << "equal as numbers";
  EXPECT_FALSE(zero->isSameAs(*negativeZero)) << "but written differently";
  EXPECT_TRUE(zero->isSameAs(*alsoZero));
  EXPECT_FALSE(TParameterPtr(new CParameter(kBool, new CVariant(false)))->isSameAs(*TParameterPtr(new CParameter(kBool, new CVariant(true)))));
  EXPECT_TRUE(TParameterPtr(new CParameter(kString, new CVariant(std::string("3,20"))))
                  ->isSameAs(*TParameterPtr(new CParameter(kString, new CVariant(std::string("3,20"))))));
  EXPECT_FALSE(TParameterPtr(new CParameter(kString, new CVariant(std::string("3,20"))))
                   ->isSameAs(*TParameterPtr(new CParameter(kString, new CVariant(std::string("3"))))));
  // Equal values do not help when the ids differ, here as in the comparison of values.
  EXPECT_FALSE(TParameterPtr(new CParameter(kLong, longValue(2)))->isSameAs(*TParameterPtr(new CParameter(kClearableLong, longValue(2)))));
  EXPECT_TRUE(TParameterPtr(new CParameter(kLong))->isSameAs(*TParameterPtr(new CParameter(kLong)))) << "both without a value";
}

// ---- pointers and names ----

TEST(ParameterNames, ALayerQualifiedNameGivesIdAndLayer) {
  struct CCase {
    const char* text;
    bool known;
    std::int32_t id;
    std::int32_t layer;
  };
  // Without a suffix the layer is TEMP. The suffix is case sensitive, and one that is not
  // understood, such as "user" or "USER::X", also gives TEMP while the name stays known. Name and
  // layer are judged apart: "::USER" has no known name but still yields USER.
  constexpr std::array<CCase, 9> kCases{{
      {"SEW_PATTERN_TYPE", true, 59, PARI::TEMP},
      {"SEW_PATTERN_TYPE::USER", true, 59, PARI::USER},
      {"SEW_PATTERN_TYPE::DEFAULT", true, 59, PARI::DEFAULT},
      {"SEW_PATTERN_TYPE::TEMP", true, 59, PARI::TEMP},
      {"SEW_PATTERN_TYPE::user", true, 59, PARI::TEMP},
      {"SEW_PATTERN_TYPE::USER::X", true, 59, PARI::TEMP},
      {"SEW_PATTERN", false, -1, PARI::TEMP},
      {"::USER", false, -1, PARI::USER},
      {"", false, -1, PARI::TEMP},
  }};
  for (const CCase& c : kCases) {
    // Both start with numbers no case expects, so an output that parseParameterName leaves
    // unwritten is noticed, also when it returns false.
    std::int32_t id = 5;
    std::int32_t layer = 9;
    EXPECT_EQ(PARI::parseParameterName(c.text, id, layer), c.known) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
    EXPECT_EQ(layer, c.layer) << c.text;
  }
}

TEST(ParameterNames, PointersAnswerTheirIdAndWhetherTheyHoldAValue) {
  const TParameterPtr none;
  const PARI::TParameterConstPtr noneConst;
  // A null pointer is a valid argument: it has the id -1 and holds no value.
  EXPECT_EQ(PARI::getParameterId(none), -1);
  EXPECT_EQ(PARI::getParameterId(noneConst), -1);
  EXPECT_FALSE(PARI::hasParameterValue(noneConst, PARI::TEMP, true));
  const TParameterPtr empty(new CParameter(kLong));
  EXPECT_EQ(PARI::getParameterId(empty), kLong);
  // The parameter holds an empty default, which does not count as having a value even though its
  // layer is present.
  EXPECT_FALSE(PARI::hasParameterValue(empty, PARI::TEMP, true));
  empty->setUser(longValue(1));
  EXPECT_TRUE(PARI::hasParameterValue(empty, PARI::TEMP, true));
  // The value sits in USER, so it is found from TEMP only by inheritance.
  EXPECT_FALSE(PARI::hasParameterValue(empty, PARI::TEMP, false));
}

}  // namespace
}  // namespace parameter_test
