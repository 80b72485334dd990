// Nullable values: null or a value, copies and assignment, and their
// streamed form, in which a null value is written as such and the owner's
// attributes after it are read from the owner again.
#include "parameters/pari/nullable_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "serialization/seri/complex_attribute.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"

namespace nullable_value_test {
namespace {

using PARI::CNullableValue;

TEST(NullableValue, NullUntilGivenAValueAndNullAgainOnRequest) {
  const CNullableValue<std::int32_t> none;
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)none.getValue(); }), "pari/defaultconfig/cnullablevalue");
  CNullableValue<std::int32_t> five(5);
  five.setObjectId(9);
  CNullableValue<std::int32_t> copy(five);
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(copy.getValue(), 5);
  EXPECT_EQ(copy.getObjectId(), 0) << "a copy starts with object id 0";
  copy.setNull();
  EXPECT_TRUE(copy.isNull());
  copy.setObjectId(4);
  copy.assign(CNullableValue<std::int32_t>(7));
  EXPECT_EQ(copy.getValue(), 7);
  EXPECT_EQ(copy.getObjectId(), 4) << "assignment keeps the object id";
  copy = none;
  EXPECT_TRUE(copy.isNull());
  EXPECT_STREQ(CNullableValue<double>().getClassName(), "NullableValue");
  EXPECT_STREQ(CNullableValue<bool>().getClassName(), "NullableValue");
}

// A message-like owner: a nullable field between two plain ones.
class COwner final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "Owner"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> before("Before", &first);
    context.addSimple(before);
    SERI::CComplexAttribute field("WorkFeedSteps", &steps);
    context.addComplex(field);
    SERI::CSimpleAttribute<std::int32_t> after("After", &last);
    context.addSimple(after);
  }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}

  std::int32_t first = 0;
  CNullableValue<std::int32_t> steps;
  std::int32_t last = 0;
};

using vyxtest::EStreamForm;

// Writes the owner in the form and reads it back into `read`.
int roundTrip(EStreamForm form, COwner& written, COwner& read, std::string* text = nullptr) {
  const std::string out = vyxtest::writeInForm(form, written);
  if (text != nullptr) *text = out;
  return vyxtest::readInForm(form, out, read);
}

TEST(NullableValueStreaming, AValueAndANullComeBackInEveryFormWithTheOwnersNextAttribute) {
  for (EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    COwner written;
    written.first = 1;
    written.steps.assign(CNullableValue<std::int32_t>(120));
    written.last = 3;
    COwner read;
    ASSERT_EQ(roundTrip(form, written, read), SERI::eStateOk);
    EXPECT_EQ(read.first, 1);
    ASSERT_FALSE(read.steps.isNull());
    EXPECT_EQ(read.steps.getValue(), 120);
    EXPECT_EQ(read.last, 3);

    COwner nothing;
    nothing.last = 4;
    COwner filled;
    filled.steps.assign(CNullableValue<std::int32_t>(7));
    ASSERT_EQ(roundTrip(form, nothing, filled), SERI::eStateOk);
    EXPECT_TRUE(filled.steps.isNull());
    EXPECT_EQ(filled.last, 4);
  }
}

TEST(NullableValueStreaming, ANullIsWrittenWithIsNullOnly) {
  COwner nothing;
  COwner read;
  std::string text;
  ASSERT_EQ(roundTrip(EStreamForm::eAttributeXml, nothing, read, &text), SERI::eStateOk);
  EXPECT_NE(text.find("<WorkFeedSteps TYPE=\"NullableValue\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<IsNull>1 </IsNull>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<Value>"), std::string::npos) << text;
  std::string bytes;
  COwner again;
  ASSERT_EQ(roundTrip(EStreamForm::eByteStream, nothing, again, &bytes), SERI::eStateOk);
  // Before, then the class name, IsNull true, then After.
  EXPECT_NE(bytes.find(std::string("\x0D\x00NullableValue\x01\x00\x00\x00\x00\x00", 21)), std::string::npos);
}

TEST(NullableValueStreaming, EachTypeKeepsItsValue) {
  struct CDoubles final : SERI::IComplexType {
    const char* getClassName() const override { return "Doubles"; }
    void describe(SERI::ISerContext& context) override {
      SERI::CComplexAttribute a("A", &real);
      context.addComplex(a);
      SERI::CComplexAttribute b("B", &flag);
      context.addComplex(b);
      SERI::CComplexAttribute c("C", &count);
      context.addComplex(c);
      SERI::CComplexAttribute d("D", &single);
      context.addComplex(d);
    }
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}
    CNullableValue<double> real;
    CNullableValue<bool> flag;
    CNullableValue<std::uint32_t> count;
    CNullableValue<float> single;
  };
  CDoubles written;
  written.real.assign(CNullableValue<double>(0.1));
  written.flag.assign(CNullableValue<bool>(true));
  written.count.assign(CNullableValue<std::uint32_t>(4000000000U));
  written.single.assign(CNullableValue<float>(-2.5F));
  CDoubles read;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, vyxtest::writeInForm(EStreamForm::eByteStream, written),
                                read),
            SERI::eStateOk);
  EXPECT_EQ(read.real.getValue(), 0.1);
  EXPECT_TRUE(read.flag.getValue());
  EXPECT_EQ(read.count.getValue(), 4000000000U);
  EXPECT_EQ(read.single.getValue(), -2.5F);
}

}  // namespace
}  // namespace nullable_value_test
