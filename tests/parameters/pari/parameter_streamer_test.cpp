// Streaming a parameter: the compact shape of the XMLENV form (the layers and
// limits that hold values, typed by the catalogue) and the generic shape of
// every other form (id, minimum, default and maximum as variant objects).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace parameter_streamer_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterPtr;

// An object holding one parameter as its attribute "Parameter".
class CHolder final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "Holder"; }
  // The streamer gets the address of the member, so this one description serves both directions:
  // writing takes the parameter from it, reading puts a parameter into it. Streamer and attribute
  // live only for the duration of this call.
  void describe(SERI::ISerContext& context) override {
    CParameter::CStreamer streamer(&parameter);
    SERI::CComplexAttribute attribute("Parameter", &streamer);
    context.addComplex(attribute);
  }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}

  TParameterPtr parameter;
};

using vyxtest::EStreamForm;

std::string writeParameter(EStreamForm form, const TParameterPtr& parameter) {
  CHolder holder;
  holder.parameter = parameter;
  return vyxtest::writeInForm(form, holder);
}

// Without a state pointer a read that ends in anything but eStateOk fails the running test. With
// one, the caller receives the state and has to check it. The result is copied out of the holder,
// so the parameter outlives it.
TParameterPtr readParameter(EStreamForm form, const std::string& text, int* state = nullptr) {
  CHolder holder;
  const int reached = vyxtest::readInForm(form, text, holder);
  if (state != nullptr) {
    *state = reached;
  } else {
    EXPECT_EQ(reached, SERI::eStateOk);
  }
  return holder.parameter;
}

std::string toXmlenv(const TParameterPtr& parameter) { return writeParameter(EStreamForm::eXmlenv, parameter); }

TParameterPtr fromXmlenv(const std::string& text, int* state = nullptr) {
  return readParameter(EStreamForm::eXmlenv, text, state);
}

std::string toBytes(const TParameterPtr& parameter) { return writeParameter(EStreamForm::eByteStream, parameter); }

TParameterPtr fromBytes(const std::string& bytes) { return readParameter(EStreamForm::eByteStream, bytes); }

// A null pointer reads as "(none)", which keeps a missing value apart from an empty one. Numbers
// come with a trailing blank, so the long 4 gives "4 ".
std::string textOf(const CVariant* value) {
  std::string text = "(none)";
  if (value != nullptr) value->toString(text);
  return text;
}

// The five values, as text, in the order MIN, MAX, DEFAULT, USER, TEMP.
std::string valuesOf(const CParameter& parameter) {
  // The layers are read without inheritance, since a missing USER or TEMP value would otherwise
  // show the value of a lower layer.
  const CVariant* user = parameter.hasLayerValue(PARI::USER) ? parameter.getValue(PARI::USER, false) : nullptr;
  return textOf(parameter.getMin()) + "|" + textOf(parameter.getMax()) + "|" +
         textOf(parameter.getValue(PARI::DEFAULT, false)) + "|" + textOf(user) + "|" +
         textOf(parameter.getValue(PARI::TEMP, false));
}

// The constructor takes default, minimum and maximum in that order. The TEMP value -1.75 lies
// within -2 to 2 and is therefore stored unclamped, and all five numbers are exact in binary, so
// they can be compared after a round trip through text.
TParameterPtr fullFloat() {
  TParameterPtr parameter(new CParameter(PARI::SEW_BALANCE_UPPER_Y, new CVariant(0.5F),
                                         new CVariant(-2.0F), new CVariant(2.0F)));
  parameter->setUser(new CVariant(1.25F));
  parameter->setTemp(new CVariant(-1.75F));
  return parameter;
}

TEST(ParameterCompactShape, NamesEachLayerAndLimitThatHoldsAValue) {
  const TParameterPtr onlyDefault(new CParameter(PARI::SEW_PATTERN_TYPE, new CVariant(std::int32_t{4})));
  const std::string text = toXmlenv(onlyDefault);
  EXPECT_NE(text.find("<ID>59 </ID>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Def>4 </Def>"), std::string::npos) << text;
  // Only the start of a tag is searched for, so a tag with attributes would be found too. PARAM_ID
  // and VALUE belong to the generic shape and must not show up here.
  for (const char* absent : {"Min", "Max", "Usr", "Tmp", "PARAM_ID", "VALUE"}) {
    EXPECT_EQ(text.find(std::string("<") + absent), std::string::npos) << absent;
  }
  const TParameterPtr read = fromXmlenv(text);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getId(), PARI::SEW_PATTERN_TYPE);
  EXPECT_EQ(valuesOf(*read), "(none)|(none)|4 |(none)|(none)");
}

TEST(ParameterCompactShape, AllFiveValuesComeBackTypedByTheCatalogue) {
  const TParameterPtr written = fullFloat();
  const TParameterPtr read = fromXmlenv(toXmlenv(written));
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(valuesOf(*read), valuesOf(*written));
  // The text names no type, so a float here shows that the type was taken from the catalogue by
  // the id.
  EXPECT_TRUE(read->getValue(PARI::TEMP, false)->isFloat());
}

// The byte stream carries each value's type, the compact shape only the
// catalogue's: what came in by bytes must still read back from the text.
TEST(ParameterCompactShape, AValueOfAnotherTypeIsWrittenAsTheCatalogueTypeOrLeftOut) {
  // Neither value has the type the catalogue gives this id: the float 2.75 can be turned into a
  // long and is written as 2, while the text "fast" cannot, so the maximum is left out and a trace
  // line says so.
  const TParameterPtr stored(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(2.75F), nullptr,
                                            new CVariant(std::string("fast"))));
  const TParameterPtr carried = fromBytes(toBytes(stored));
  // The capture has to exist before the writing, because the line about the maximum is traced
  // while the text is made.
  vyxtest::CTraceCapture lines;
  const std::string text = toXmlenv(carried);
  EXPECT_NE(text.find("<Def>2 </Def>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<Max"), std::string::npos) << text;
  EXPECT_EQ(lines.count("the Max value of id 1 is not of the catalogue's type and is not written"),
            1u);
  const TParameterPtr read = fromXmlenv(text);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(valuesOf(*read), "(none)|(none)|2 |(none)|(none)");
}

TEST(ParameterCompactShape, AnEmptyDefaultIsNotWritten) {
  // A parameter made without a default holds an empty one. The compact shape leaves it out, so
  // after reading the layer is absent and no longer present but empty.
  const std::string text = toXmlenv(TParameterPtr(new CParameter(PARI::SEW_PATTERN_TYPE)));
  EXPECT_EQ(text.find("<Def"), std::string::npos) << text;
  const TParameterPtr read = fromXmlenv(text);
  EXPECT_FALSE(read->hasLayerValue(PARI::DEFAULT));
}

TEST(ParameterCompactShape, AnIdOutsideTheCatalogueReadsWithEmptyValuesAndAWarning) {
  std::string text = toXmlenv(TParameterPtr(new CParameter(PARI::SEW_PATTERN_TYPE, new CVariant(std::int32_t{4}))));
  // The 12 is the length of "<ID>59 </ID>": four characters, three and five. The rest of the text,
  // with its default of 4, stays as it was written.
  text.replace(text.find("<ID>59 </ID>"), 12, "<ID>700 </ID>");
  vyxtest::CTraceCapture lines;
  int state = 0;
  const TParameterPtr read = fromXmlenv(text, &state);
  EXPECT_EQ(state, SERI::eStateOk);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getId(), 700);
  ASSERT_TRUE(read->hasLayerValue(PARI::DEFAULT));
  // The default was in the text, so its layer exists, but without a catalogue entry there is no
  // type to read the 4 with, and the value stays empty. The read as a whole still ends in
  // eStateOk.
  EXPECT_TRUE(read->getValue(PARI::DEFAULT, false)->isNull());
  EXPECT_EQ(lines.count("PARI/Warning/Default> CParameter::CStreamer: id 700 is not in the catalogue"), 1u);
}

TEST(ParameterGenericShape, KeepsIdLimitsAndDefaultButNeitherUserNorTemp) {
  const TParameterPtr written = fullFloat();
  const TParameterPtr read = fromBytes(toBytes(written));
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getId(), PARI::SEW_BALANCE_UPPER_Y);
  // The order is that of valuesOf: minimum, maximum, default, USER, TEMP. The USER value 1.25 and
  // the TEMP value -1.75 were set before writing and are lost on this way.
  EXPECT_EQ(valuesOf(*read), "-2.000000e+000 |2.000000e+000 |5.000000e-001 |(none)|(none)");
}

TEST(ParameterGenericShape, AMissingValueIsVariantTypeZero) {
  const TParameterPtr written(new CParameter(PARI::SEW_PATTERN_TYPE, new CVariant(std::int32_t{4})));
  const std::string bytes = toBytes(written);
  // "PARAM_ID", then MIN_VALUE: the class "VARIANT" and the type 0.
  const std::string minimum = std::string("\x3B\x00\x07\x00VARIANT\x00\x00", 13);
  // The length 13 is given explicitly because the searched bytes contain zeros, at which a plain C
  // string would end: four bytes before the name, its seven letters and two for the type.
  EXPECT_NE(bytes.find(minimum), std::string::npos);
  const TParameterPtr read = fromBytes(bytes);
  // Type 0 comes back as no variant at all, not as an empty one, so a limit that was missing stays
  // missing.
  EXPECT_EQ(read->getMin(), nullptr);
  EXPECT_EQ(read->getMax(), nullptr);
  EXPECT_EQ(read->getValue(PARI::DEFAULT, false)->getLong(), 4);
}

TEST(ParameterGenericShape, TheAttributeXmlFormWritesTheVariantObjectsByName) {
  const std::string text = writeParameter(EStreamForm::eAttributeXml, fullFloat());
  for (const char* name : {"<PARAM_ID>", "<MIN_VALUE TYPE=\"VARIANT\">", "<VALUE TYPE=\"VARIANT\">",
                           "<MAX_VALUE TYPE=\"VARIANT\">", "<VARIANT_TYPE>3 </VARIANT_TYPE>"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  }
  const TParameterPtr read = readParameter(EStreamForm::eAttributeXml, text);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getMax()->getFloat(), 2.0F);
}

TEST(ParameterStreaming, AReadParameterCountsUnderItsIdAndNoneIsWrittenAsIdWithoutValues) {
  const std::string bytes = toBytes(fullFloat());
  // The parameter behind the bytes was a temporary and is already gone, so it is not part of this
  // count.
  const std::int32_t before = CParameter::getInstanceCount(PARI::SEW_BALANCE_UPPER_Y);
  const std::int32_t zero = CParameter::getInstanceCount(0);
  {
    const TParameterPtr read = fromBytes(bytes);
    EXPECT_EQ(CParameter::getInstanceCount(PARI::SEW_BALANCE_UPPER_Y), before + 1);
    // A count left under id 0 would mean that the object was not counted under the id it read.
    EXPECT_EQ(CParameter::getInstanceCount(0), zero);
  }
  EXPECT_EQ(CParameter::getInstanceCount(PARI::SEW_BALANCE_UPPER_Y), before);
  // A null pointer does not come back as null: it is written as the id 0xFFFF without values and
  // reads as a parameter with that id.
  const TParameterPtr nothing = fromBytes(toBytes(TParameterPtr()));
  ASSERT_FALSE(nothing.isNull());
  EXPECT_EQ(nothing->getId(), 0xFFFF);
  EXPECT_EQ(valuesOf(*nothing), "(none)|(none)|(none)|(none)|(none)");
}

}  // namespace
}  // namespace parameter_streamer_test
