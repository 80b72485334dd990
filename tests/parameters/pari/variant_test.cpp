// Typed values: what each type reads as, the five-decimal double, texts,
// copies, writing, comparison, sums, the text form, streaming a variant
// pointer, and the life of a variant in its pool.
#include "parameters/pari/variant.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_attribute.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace variant_test {
namespace {

using PARI::CVariant;
using PARI::TVariantPtr;

constexpr const char* kSource = "pari/defaultconfig/cvariant";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Variant, BoolsLongsAndFloatsReadAsEachOther) {
  struct CCase {
    TVariantPtr value;
    bool asBool;
    std::int32_t asLong;
    float asFloat;
    double asDouble;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::array<CCase, 12> cases{{
      {new CVariant(true), true, 1, 1.0F, 1.0},
      {new CVariant(false), false, 0, 0.0F, 0.0},
      {new CVariant(std::int32_t{-7}), true, -7, -7.0F, -7.0},
      {new CVariant(std::int32_t{0}), false, 0, 0.0F, 0.0},
      {new CVariant(std::uint32_t{0xFFFFFFFF}), true, -1, -1.0F, -1.0},
      {new CVariant(-2.9F), true, -2, -2.9F, -2.9},
      {new CVariant(0.5F), true, 0, 0.5F, 0.5},
      {new CVariant(0.0F), false, 0, 0.0F, 0.0},
      // Beyond the long range a float saturates; NaN has no long.
      {new CVariant(3.0e9F), true, kMax, 3.0e9F, 21474.83647},
      {new CVariant(-3.0e9F), true, kMin, -3.0e9F, -21474.83648},
      {new CVariant(kNaN), true, 0, kNaN, 0.0},
      {new CVariant(1.234567F), true, 1, 1.234567F, 1.23456},
  }};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(c.value->getBool(), c.asBool);
    EXPECT_EQ(c.value->getLong(), c.asLong);
    if (c.asFloat == c.asFloat) {
      EXPECT_EQ(c.value->getFloat(), c.asFloat);
    }
    EXPECT_DOUBLE_EQ(c.value->getDouble(), c.asDouble);
  }
}

TEST(Variant, ADoubleKeepsFiveDecimalsByTruncationAndSaturatesBeyondItsRange) {
  struct CCase {
    float value;
    double expected;
  };
  constexpr std::array<CCase, 7> kCases{{
      // The float nearest to 2.0000097 is 2.0000097751...; that nearest to
      // 2.0000099 is already 2.0000100135..., which keeps 2.00001.
      {2.0000097F, 2.0},
      {2.0000099F, 2.00001},
      {-1.234567F, -1.23456},
      {21474.0F, 21474.0},
      {1.0e6F, 21474.83647},
      {-1.0e30F, -21474.83648},
      {std::numeric_limits<float>::infinity(), 21474.83647},
  }};
  for (const CCase& c : kCases) {
    EXPECT_DOUBLE_EQ(CVariant(c.value).getDouble(), c.expected) << c.value;
  }
}

TEST(Variant, EachTypeTellsWhatItIs) {
  const std::array<TVariantPtr, 9> values{{
      new CVariant, new CVariant(true), new CVariant(std::int32_t{1}), new CVariant(1.0F),
      new CVariant("text"), new CVariant(std::vector<std::int32_t>{1}),
      new CVariant(std::vector<double>{1.0}), new CVariant(std::vector<std::string>{"a"}),
      new CVariant(new BTI::CByteArray(2)),
  }};
  for (std::uint16_t type = 0; type < values.size(); ++type) {
    const CVariant& v = *values[type];
    SCOPED_TRACE(type);
    EXPECT_EQ(v.getType(), type);
    const std::array<bool, 9> is{v.isNull(),       v.isBool(),         v.isLong(),
                                 v.isFloat(),      v.isString(),       v.isLongVector(),
                                 v.isDoubleVector(), v.isStringVector(), v.isByteArray()};
    for (std::size_t other = 0; other < is.size(); ++other) EXPECT_EQ(is[other], other == type) << other;
    EXPECT_EQ(v.isReal(), type == PARI::eVariantFloat);
    EXPECT_EQ(v.isNumeric(), type == PARI::eVariantLong || type == PARI::eVariantFloat);
  }
}

TEST(Variant, TheEmptyValueOfATypeCodeAndTheFloatConversion) {
  EXPECT_FALSE(CVariant(PARI::eVariantBool).getBool());
  EXPECT_EQ(CVariant(PARI::eVariantLong).getLong(), 0);
  EXPECT_EQ(CVariant(PARI::eVariantFloat).getFloat(), 0.0F);
  EXPECT_EQ(CVariant(PARI::eVariantString).getString(), "");
  EXPECT_TRUE(CVariant(PARI::eVariantLongVector).getLongVector().empty());
  EXPECT_TRUE(CVariant(PARI::eVariantDoubleVector).getDoubleVector().empty());
  EXPECT_TRUE(CVariant(PARI::eVariantStringVector).getStringVector().empty());
  EXPECT_EQ(CVariant(PARI::eVariantByteArray).getByteArray().getSize(), 0);
  EXPECT_EQ(CVariant(static_cast<PARI::EVariantType>(12)).getType(), 12);

  EXPECT_TRUE(CVariant(0.25F, PARI::eVariantBool).getBool());
  EXPECT_FALSE(CVariant(0.0F, PARI::eVariantBool).getBool());
  EXPECT_EQ(CVariant(-2.9F, PARI::eVariantLong).getLong(), -2);
  EXPECT_EQ(CVariant(16777217.0F, PARI::eVariantLong).getLong(), 16777216);
  EXPECT_EQ(CVariant(2.5F, PARI::eVariantFloat).getFloat(), 2.5F);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CVariant(1.0F, PARI::eVariantString); }), kSource);
}

TEST(Variant, GettersAndAccessorsOfAnotherTypeAreAssertionFailures) {
  const TVariantPtr text(new CVariant("x"));
  const TVariantPtr number(new CVariant(std::int32_t{3}));
  const TVariantPtr empty(new CVariant);
  const std::array<void (*)(CVariant&), 15> kMisuses{{
      [](CVariant& v) { (void)v.getBool(); },
      [](CVariant& v) { (void)v.getLong(); },
      [](CVariant& v) { (void)v.getFloat(); },
      [](CVariant& v) { (void)v.getDouble(); },
      [](CVariant& v) { (void)v.getByteArray(); },
      [](CVariant& v) { (void)v.getLongVector(); },
      [](CVariant& v) { (void)v.getDoubleVector(); },
      [](CVariant& v) { (void)v.getStringVector(); },
      [](CVariant& v) { (void)v.boolRef(); },
      [](CVariant& v) { (void)v.longRef(); },
      [](CVariant& v) { (void)v.floatRef(); },
      [](CVariant& v) { (void)v.longVectorRef(); },
      [](CVariant& v) { (void)v.stringVectorRef(); },
      [](CVariant& v) {
        std::vector<double> out;
        v.copyDoubleVector(out);
      },
      [](CVariant& v) { v.assignByteArray(nullptr); },
  }};
  for (std::size_t i = 0; i < kMisuses.size(); ++i) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { kMisuses[i](*text); }), kSource) << i;
  }
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)number->getString(); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)number->stringRef(); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)empty->getLong(); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { delete empty->add(number); }), kSource);
}

TEST(Variant, ACopyOwnsCopiesOfItsStorage) {
  CVariant original(std::vector<std::string>{"a", "b"});
  const TVariantPtr copy(original.clone());
  original.stringVectorRef().push_back("c");
  EXPECT_EQ(copy->getStringVector(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(copy->getRefCount(), 1);
  BTI::CByteArray bytes(3);
  bytes.getData()[1] = 7;
  CVariant array(PARI::eVariantByteArray);
  array.setValue(bytes);
  bytes.getData()[1] = 9;
  EXPECT_EQ(array.getByteArray().getDataPtr()[1], 7);
  const CVariant arrayCopy(array);
  EXPECT_EQ(arrayCopy.getByteArray(), array.getByteArray());
}

TEST(Variant, WritingReplacesTypeAndValue) {
  CVariant v(std::vector<std::int32_t>{1, 2});
  v.setValue(2.5);
  EXPECT_TRUE(v.isFloat());
  EXPECT_EQ(v.getFloat(), 2.5F);
  v.setValue("abc");
  EXPECT_EQ(v.getString(), "abc");
  v.setValue(v.getString());
  EXPECT_EQ(v.getString(), "abc");
  v.setValue(true);
  EXPECT_EQ(v.getLong(), 1);
  v.setValue(std::vector<double>{0.5, 1.5});
  std::vector<double> doubles{9.0};
  v.copyDoubleVector(doubles);
  EXPECT_EQ(doubles, (std::vector<double>{0.5, 1.5}));
  v.assignByteArray(new BTI::CByteArray(4));
  EXPECT_EQ(v.getByteArray().getSize(), 4);
  v.setValue(v);
  EXPECT_EQ(v.getByteArray().getSize(), 4);
  v.setValue(std::int32_t{-3});
  v.longRef() = 8;
  EXPECT_EQ(v.getLong(), 8);
}

TEST(Variant, EqualityByTypeAndValue) {
  struct CCase {
    TVariantPtr a;
    TVariantPtr b;
    bool equal;
  };
  const TVariantPtr same(new CVariant(std::vector<std::int32_t>{1}));
  const std::array<CCase, 10> cases{{
      {nullptr, nullptr, true},
      {new CVariant, nullptr, false},
      {new CVariant, new CVariant, true},
      {new CVariant(std::int32_t{1}), new CVariant(1.0F), false},
      {new CVariant(std::int32_t{4}), new CVariant(std::int32_t{4}), true},
      {new CVariant(1.5F), new CVariant(1.5F), true},
      {new CVariant("ab"), new CVariant("ab"), true},
      {new CVariant("ab"), new CVariant("aB"), false},
      // Vectors of equal content are still two values; one is equal to itself.
      {new CVariant(std::vector<std::int32_t>{1}), new CVariant(std::vector<std::int32_t>{1}), false},
      {same, same, true},
  }};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(CVariant::isEqual(cases[i].a.get(), cases[i].b.get()), cases[i].equal) << i;
  }
}

TEST(Variant, ComparisonsAsATypeConvertAndNeverStopTheProgram) {
  const TVariantPtr two(new CVariant(std::int32_t{2}));
  const TVariantPtr three(new CVariant(std::int32_t{3}));
  const TVariantPtr twoHalf(new CVariant(2.5F));
  const TVariantPtr empty(new CVariant);
  const TVariantPtr otherEmpty(new CVariant);
  const TVariantPtr a(new CVariant("a"));
  const TVariantPtr b(new CVariant("b"));
  EXPECT_TRUE(CVariant::isLessAs(two.get(), three.get(), PARI::eVariantLong));
  EXPECT_FALSE(CVariant::isGreaterAs(two.get(), three.get(), PARI::eVariantLong));
  // 2.5 read as a long is 2.
  EXPECT_FALSE(CVariant::isLessAs(two.get(), twoHalf.get(), PARI::eVariantLong));
  EXPECT_TRUE(CVariant::isLessAs(two.get(), twoHalf.get(), PARI::eVariantFloat));
  EXPECT_FALSE(CVariant::isGreaterAs(two.get(), three.get(), PARI::eVariantBool));
  EXPECT_TRUE(CVariant::isLessAs(a.get(), b.get(), PARI::eVariantString));
  EXPECT_TRUE(CVariant::isGreaterAs(b.get(), a.get(), PARI::eVariantString));
  EXPECT_TRUE(CVariant::isEqualAs(two.get(), two.get(), PARI::eVariantLong));
  EXPECT_TRUE(CVariant::isEqualAs(empty.get(), otherEmpty.get(), PARI::eVariantLong));
  EXPECT_FALSE(CVariant::isEqualAs(two.get(), twoHalf.get(), PARI::eVariantLong));
  EXPECT_FALSE(CVariant::isEqualAs(two.get(), three.get(), PARI::eVariantString));
  // No reading of the type, no answer but false; never an assertion.
  EXPECT_FALSE(CVariant::isLessAs(empty.get(), three.get(), PARI::eVariantLong));
  EXPECT_FALSE(CVariant::isLessAs(a.get(), three.get(), PARI::eVariantLong));
  EXPECT_FALSE(CVariant::isLessAs(two.get(), three.get(), PARI::eVariantByteArray));
  EXPECT_FALSE(CVariant::isGreaterAs(nullptr, three.get(), PARI::eVariantLong));
  const TVariantPtr nan(new CVariant(kNaN));
  EXPECT_FALSE(CVariant::isLessAs(nan.get(), two.get(), PARI::eVariantFloat));
  EXPECT_FALSE(CVariant::isGreaterAs(nan.get(), two.get(), PARI::eVariantFloat));
}

TEST(Variant, SumsKeepTheFirstTypeAndNoOperandGivesNone) {
  const TVariantPtr five(new CVariant(std::int32_t{5}));
  const TVariantPtr half(new CVariant(0.5F));
  EXPECT_EQ(five->add(TVariantPtr()), nullptr);
  const TVariantPtr longSum(five->add(half));
  EXPECT_TRUE(longSum->isLong());
  EXPECT_EQ(longSum->getLong(), 5);
  EXPECT_EQ(longSum->getRefCount(), 1);
  const TVariantPtr floatSum(half->add(five));
  EXPECT_EQ(floatSum->getFloat(), 5.5F);
  const TVariantPtr joined(CVariant("ab").add(new CVariant("cd")));
  EXPECT_EQ(joined->getString(), "abcd");
  const TVariantPtr top(CVariant(std::numeric_limits<std::int32_t>::max()).add(five));
  EXPECT_EQ(top->getLong(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(PARI::addSaturated(std::numeric_limits<std::int32_t>::min(), -1),
            std::numeric_limits<std::int32_t>::min());
}

TEST(Variant, TheTextFormOfEachType) {
  struct CCase {
    TVariantPtr value;
    const char* text;
  };
  const std::array<CCase, 10> cases{{
      {new CVariant, ""},
      {new CVariant(true), "1 "},
      {new CVariant(std::int32_t{5}), "5 "},
      {new CVariant(-1.5F), "-1.500000e+000 "},
      {new CVariant("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\""},
      {new CVariant(std::vector<std::int32_t>{1, -2}), "1 -2 "},
      {new CVariant(std::vector<double>{0.25}), "2.500000e-001 "},
      {new CVariant(std::vector<std::string>{"a", "b"}), "\"a\"\"b\""},
      {new CVariant(new BTI::CByteArray("\x01\x02\x03", 3)), "\"AQID\""},
      {new CVariant(PARI::eVariantStringVector), ""},
  }};
  for (const CCase& c : cases) {
    std::string text = "old";
    EXPECT_EQ(c.value->toString(text), c.text);
    EXPECT_EQ(text, c.text);
  }
}

// ---- streaming ----

// A holder of one variant pointer as a streamed object.
class CHolder final : public SERI::IComplexType {
 public:
  ~CHolder() override {
    if (value != nullptr) value->release();
  }
  const char* getClassName() const override { return "Holder"; }
  void describe(SERI::ISerContext& context) override {
    CVariant::CStreamer streamer(&value);
    SERI::CComplexAttribute attribute("Value", &streamer);
    context.addComplex(attribute);
    // Reading made a variant without a reference; the holder keeps one.
    if (value != nullptr && value->getRefCount() == 0) value->addRef();
  }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}

  CVariant* value = nullptr;
};

using vyxtest::EStreamForm;

std::string toBytes(CHolder& holder) { return vyxtest::writeInForm(EStreamForm::eByteStream, holder); }

int fromBytes(const std::string& bytes, CHolder& holder) {
  return vyxtest::readInForm(EStreamForm::eByteStream, bytes, holder);
}

TEST(VariantStreamer, EveryTypeComesBackFromTheByteStream) {
  const std::array<CVariant*, 9> values{{
      nullptr, new CVariant(true), new CVariant(std::int32_t{-9}), new CVariant(0.125F),
      new CVariant("text"), new CVariant(std::vector<std::int32_t>{4, 5}),
      new CVariant(std::vector<double>{1.5}), new CVariant(std::vector<std::string>{"x", ""}),
      new CVariant(new BTI::CByteArray("ab", 2)),
  }};
  for (CVariant* value : values) {
    CHolder written;
    written.value = value;
    if (value != nullptr) value->addRef();
    CHolder read;
    ASSERT_EQ(fromBytes(toBytes(written), read), SERI::eStateOk);
    SCOPED_TRACE(value != nullptr ? value->getType() : 0);
    if (value == nullptr) {
      EXPECT_EQ(read.value, nullptr);
      continue;
    }
    ASSERT_NE(read.value, nullptr);
    std::string expected;
    std::string got;
    EXPECT_EQ(read.value->getType(), value->getType());
    EXPECT_EQ(read.value->toString(got), value->toString(expected));
  }
}

TEST(VariantStreamer, ANullPointerIsTypeZeroWithoutAValue) {
  CHolder none;
  const std::string bytes = toBytes(none);
  // Class name "Holder", id, version, then the attribute's class "VARIANT"
  // and the type 0; nothing after it.
  const std::string tail = std::string("\x07\x00VARIANT\x00\x00", 11);
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(VariantStreamer, ATypeCodeOfNoTypeIsRefusedAsBadFormat) {
  CHolder written;
  written.value = new CVariant(std::int32_t{1});
  written.value->addRef();
  std::string bytes = toBytes(written);
  // The type code follows "VARIANT"; make it 9.
  const std::size_t at = bytes.find("VARIANT") + 7;
  bytes[at] = 9;
  vyxtest::CTraceCapture lines;
  CHolder read;
  EXPECT_EQ(fromBytes(bytes, read), SERI::eStateBadFormat);
  EXPECT_EQ(read.value, nullptr);
  EXPECT_EQ(lines.count("PARI/Error/Default> CVariant::CStreamer: no value type has the code 9"), 1u);
}

TEST(VariantStreamer, TheCompactXmlFormCarriesTypeAndValueByName) {
  CHolder written;
  written.value = new CVariant(std::vector<std::string>{"p", "q"});
  written.value->addRef();
  const std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, written);
  EXPECT_NE(text.find("<VARIANT_TYPE>7 </VARIANT_TYPE>"), std::string::npos) << text;
  CHolder read;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  ASSERT_NE(read.value, nullptr);
  EXPECT_EQ(read.value->getStringVector(), (std::vector<std::string>{"p", "q"}));
}

TEST(VariantStreamer, ReadingIntoATargetThatHoldsAVariantIsAnAssertionFailure) {
  CVariant* held = new CVariant(true);
  CVariant::CStreamer streamer(&held);
  EXPECT_EQ(streamer.getClassName(), std::string("VARIANT"));
  CHolder source;
  const std::string bytes = toBytes(source);
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj input(&reader);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { streamer.read(input); }), kSource);
  delete held;
}

// ---- pool ----

TEST(VariantPool, TheLastReferenceReturnsAVariantWithItsStorage) {
  const std::int32_t before = CVariant::getUsedCount();
  {
    TVariantPtr first(new CVariant(std::vector<std::string>{"a"}));
    EXPECT_EQ(CVariant::getUsedCount(), before + 1);
    const TVariantPtr second = first;
    first.release();
    EXPECT_EQ(second->getStringVector().size(), 1u);
  }
  EXPECT_EQ(CVariant::getUsedCount(), before);
}

TEST(VariantPool, AHandleNamesAPooledVariant) {
  const TVariantPtr value(new CVariant(std::int32_t{3}));
  const std::uint16_t handle = CVariant::toHandle(value.get());
  EXPECT_LT(handle, CVariant::kCapacity);
  EXPECT_EQ(CVariant::fromHandle(handle), value.get());
  EXPECT_EQ(CVariant::toHandle(nullptr), PARI::kNoHandle);
  EXPECT_EQ(CVariant::fromHandle(PARI::kNoHandle), nullptr);
  const CVariant onStack;
  EXPECT_EQ(CVariant::toHandle(&onStack), PARI::kNoHandle);
}

}  // namespace
}  // namespace variant_test
