// The developer window's texts: a parameter row by the value's type, what
// the value field shows, and how "--", "+" and "Change!" read its text.
#include "ui/main/uicmirel1/win_developer.h"

#include <gtest/gtest.h>

#include <string>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace win_developer_test {
namespace {

using UICMirel1::Root;

// A parameter of id 1 with the given layers and limits (none where null).
PARI::TParameterPtr parameter(PARI::CVariant* byDefault, PARI::CVariant* temp, PARI::CVariant* minimum = nullptr,
                              PARI::CVariant* maximum = nullptr) {
  // The order differs from the helper's: the constructor takes default, minimum and maximum, and
  // the temporary layer is set afterwards. Where it is null the layer stays absent instead of
  // holding an empty value.
  PARI::TParameterPtr p(new PARI::CParameter(1, byDefault, minimum, maximum));
  if (temp != nullptr) p->setTemp(temp);
  return p;
}

// A numeric row reads current value, default, then the limits in brackets, with -1 for each one
// missing; a whole number gets two decimals too, so 3 shows as 3.00. A missing boolean default
// reads false, text is cut from 60 to 50 characters, and a parameter holding nothing shows just
// its key.
TEST(DeveloperWindowRows, ShowTheKeyAndWhatTheParameterHoldsByItsType) {
  const std::string sixty(60, 'x');
  const struct {
    PARI::TParameterPtr parameter;
    std::string row;
  } cases[] = {
      {parameter(new PARI::CVariant(1.0f), new PARI::CVariant(1.5f), new PARI::CVariant(0.0f),
                 new PARI::CVariant(2.0f)),
       "K --> 1.50, 1.00 [0.0,2.0]"},
      {parameter(nullptr, new PARI::CVariant(std::int32_t{3})), "K --> 3.00, -1.00 [-1.0,-1.0]"},
      {parameter(new PARI::CVariant("text"), new PARI::CVariant(sixty)), "K --> " + std::string(50, 'x')},
      {parameter(new PARI::CVariant(true), new PARI::CVariant(false)), "K --> false, true"},
      {parameter(nullptr, new PARI::CVariant(true)), "K --> true, false"},
      {parameter(nullptr, nullptr), "K"},
  };
  for (const auto& c : cases) EXPECT_EQ(Root::rowText("K", *c.parameter), c.row);
}

TEST(DeveloperWindowValueField, ShowsStepsAndConvertsByTheParameterType) {
  EXPECT_EQ(Root::valueText(parameter(new PARI::CVariant(1.5f), nullptr).get()), "1.50");
  EXPECT_EQ(Root::valueText(parameter(new PARI::CVariant(std::int32_t{7}), nullptr).get()), "7");
  EXPECT_EQ(Root::valueText(parameter(new PARI::CVariant("a"), nullptr).get()), "0");
  EXPECT_EQ(Root::valueText(nullptr), "0");

  // Types 1 to 4 are boolean, whole number, float and text. A boolean stops at 0 and 1, unreadable
  // numbers count as 0, and text cannot be stepped. Clamping comes before the step: 99999999999
  // becomes 2147483647, and one down gives 2147483646.
  const struct {
    const char* text;
    std::int32_t type;
    int direction;
    const char* stepped;
  } steps[] = {{"0", 1, -1, "0"},       {"1", 1, +1, "1"},    {"0", 1, +1, "1"},
               {"5", 2, -1, "4"},       {"x", 2, +1, "1"},    {"1.50", 3, +1, "1.51"},
               {"1.50", 3, -1, "1.49"}, {"x", 3, +1, "0.01"}, {"abc", 4, +1, ""},
               // The ends of the 32-bit range hold, and a longer number is taken as the nearest end.
               {"2147483647", 2, +1, "2147483647"}, {"-2147483648", 2, -1, "-2147483648"},
               {"99999999999", 2, -1, "2147483646"}, {"-99999999999", 2, +1, "-2147483647"}};
  for (const auto& s : steps)
    EXPECT_EQ(Root::stepText(s.text, s.type, s.direction), s.stepped) << s.text << " " << s.type;

  // Any nonzero number counts as true, so "2" is sent as 1. The blank after each number comes from
  // toString().
  const struct {
    const char* text;
    std::int32_t type;
    const char* sent;
  } changes[] = {{"2", 1, "1 "}, {"0", 1, "0 "}, {"12", 2, "12 "}, {"oops", 2, "0 "},
                  {"99999999999", 2, "2147483647 "}, {"-99999999999", 2, "-2147483648 "}};
  for (const auto& c : changes) {
    const PARI::TParameterPtr request = Root::changeRequest(9, c.type, c.text);
    ASSERT_FALSE(request.isNull()) << c.text;
    EXPECT_EQ(request->getId(), 9);
    std::string sent;
    EXPECT_EQ(request->getValue(PARI::DEFAULT, false)->toString(sent), c.sent) << c.text << " " << c.type;
  }
  // A float is compared with a small tolerance, as 1.51 has no exact binary form.
  EXPECT_FLOAT_EQ(Root::changeRequest(9, 3, "1.51")->getValue(PARI::DEFAULT, false)->getFloat(), 1.51f);
  // Text parameters cannot be changed from this field: the request is null, so a caller has to
  // check before sending.
  EXPECT_TRUE(Root::changeRequest(9, 4, "1").isNull());
}

}  // namespace
}  // namespace win_developer_test
