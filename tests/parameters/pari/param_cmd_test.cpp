// What the parameter commands share: their registration by class name, the
// three ways of resolving a parameter name, the match of a published value
// against an expected one, the conversions between session variables and
// parameter values, and that writing a command never changes it.
#include "parameters/pari/param_cmd.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "param_cmd_fixture.h"
#include "parameters/pari/param_change_cmds.h"
#include "parameters/pari/param_store_cmds.h"
#include "parameters/pari/param_trace_cmds.h"
#include "parameters/pari/param_variable_cmds.h"
#include "scripts/cmdi/cmd_factory.h"
#include "support/stream_forms.h"

namespace param_cmd_test {
namespace {

using PARI::CVariant;
using PARI::TParameterPtr;
using paritest::longValue;
using paritest::paramName;
using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;
using vyxtest::quoted;
using vyxtest::value;

using namespace paritest::ids;

// Adds nothing to the base; it names the suite. Every test gets its own session whose SetUp
// empties the cache of published values, registers the commands and captures trace lines, so no
// value or line carries over from one test to the next.
class ParamCmds : public paritest::ParamCmdRuntime {};

// --- registration ---

TEST_F(ParamCmds, EveryCommandIsMadeByItsClassName) {
  // Each name must match twice: the factory has to find it, and the command made has to return the
  // same text from getClassName(). A command registered under another class's name passes the
  // first check and fails the second.
  for (const char* className :
       {"CCmdPARChangeParameter", "CCmdPARChangeParameterConfirmed", "CCmdPARCheckParameter",
        "CCmdPARCompareParameter", "CCmdPARCheckChangeParameter", "CCmdPARParameterChanged",
        "CCmdPARParameterToVariable", "CCmdPARCheckParameterToVariable",
        "CCmdPARChangeParameterRequestToVariable", "CCmdPARVariableToParameter",
        "CCmdPARVariableToParameterConfirmed", "CCmdPARVariableToParameterChanged",
        "CCmdPARTextToParameterChanged", "CCmdPARTraceParameter", "CCmdPARVariableToTraceParameter",
        "CCmdPARPushPopParameter", "CCmdPARSendParamSet", "CCmdPARInRangeVector"}) {
    SCOPED_TRACE(className);
    std::unique_ptr<CMDI::ICmd> command;
    // The sampling command holds a timer: it is made on a working thread.
    sessionRunner().run([&] { command.reset(CMDI::getCmdFactory().createCommand(className)); });
    // A null command ends the test here, because the next line would call through it; the names
    // after it in the list are then not tried.
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->getClassName(), className);
    // Destroyed on the thread that made it. Left to the unique_ptr, the command would be destroyed
    // on the test's own thread.
    sessionRunner().run([&] { command.reset(); });
  }
}

// --- resolving the name ---

TEST_F(ParamCmds, AnUnknownKeyResolvedWhenReadLoadsAndIsReportedWhenExecuted) {
  // The reader answers null only when the script does not load, so a non-null command with id -1
  // shows that a wrong key does not stop loading.
  auto* check = read<PARI::CCmdPARCheckParameter>(
      {"CCmdPARCheckParameter", value("TimeoutMs", "0") + paramName("NO_SUCH_KEY")});
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->getParamId(), -1);
  // Has to stand before run(): the captured lines are kept, and the execution adds the very line
  // that must be absent here.
  EXPECT_FALSE(traced("Invalid ParamName: NO_SUCH_KEY")) << "nothing while the script loads";
  EXPECT_EQ(run(*check), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARCheckParameter: Invalid ParamName: NO_SUCH_KEY"));
}

// Counterpart of the unknown key: nothing is run here, so the id and the value can only come from
// reading the script.
TEST_F(ParamCmds, AKnownKeyResolvedWhenReadHoldsItsIdBeforeExecuting) {
  auto* change = read<PARI::CCmdPARChangeParameter>(
      {"CCmdPARChangeParameter", paramName("VYX_ACTUAL_MAX_SPEED") + longValue(900)});
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->getParamId(), kLong);
  // paramValue is a pointer that is null when the script gives no value, so it is checked before
  // it is followed.
  ASSERT_FALSE(change->paramValue.isNull());
  EXPECT_EQ(change->paramValue->getLong(), 900);
}

TEST_F(ParamCmds, AnUnknownKeyResolvedSilentlyIsReportedAtExecution) {
  // The variable exists, so a missing variable cannot be the cause of the failure below; that
  // leaves the parameter name.
  setVariable("x", 1);
  auto* toParameter = read<PARI::CCmdPARVariableToParameter>(
      {"CCmdPARVariableToParameter", paramName("NO_SUCH_KEY") + value("Variable", quoted("x"))});
  ASSERT_NE(toParameter, nullptr);
  EXPECT_EQ(toParameter->getParamId(), -1);
  EXPECT_EQ(run(*toParameter), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARVariableToParameter: Invalid ParamName: NO_SUCH_KEY"));
}

// Here -1 does not mean an unknown key: the name is in the catalogue, yet the id stays -1 until
// the first run fills it in.
TEST_F(ParamCmds, ANameLookedUpAtExecutionIsResolvedByEachExecution) {
  auto* requests = read<PARI::CCmdPARChangeParameterRequestToVariable>(
      {"CCmdPARChangeParameterRequestToVariable",
       paramName("VYX_ACTUAL_MAX_SPEED") + value("Variable", quoted("x"))});
  ASSERT_NE(requests, nullptr);
  EXPECT_EQ(requests->getParamId(), -1) << "not looked up when read";
  // Succeeds although nobody has asked for a change of the parameter, so a missing request is no
  // failure for this command.
  EXPECT_EQ(run(*requests), eCmdSucceeded);
  EXPECT_EQ(requests->getParamId(), kLong);
}

// The part after "::" picks the layer and the part before it the id, each on its own. No suffix
// gives TEMP. Layer names are case sensitive: "::user" is not recognised and falls back to TEMP,
// while the id is still found.
TEST_F(ParamCmds, ALayerQualifiedNameGivesTheIdAndTheLayer) {
  struct SCase {
    const char* name;
    std::int32_t id;
    std::int32_t layer;
  };
  constexpr std::array kCases{
      SCase{"VYX_ACTUAL_MAX_SPEED", kLong, PARI::TEMP},
      SCase{"VYX_ACTUAL_MAX_SPEED::USER", kLong, PARI::USER},
      SCase{"VYX_ACTUAL_MAX_SPEED::DEFAULT", kLong, PARI::DEFAULT},
      SCase{"VYX_ACTUAL_MAX_SPEED::TEMP", kLong, PARI::TEMP},
      SCase{"VYX_ACTUAL_MAX_SPEED::user", kLong, PARI::TEMP},
      SCase{"NO_SUCH_KEY::USER", -1, PARI::USER},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* copy = read<PARI::CCmdPARParameterToVariable>(
        {"CCmdPARParameterToVariable",
         paramName(c.name) + value("Variable", quoted("x")) + value("UpdatePermanently", "0")});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParamId(), c.id);
    // Without a valid id the layer is not compared, so the USER in the NO_SUCH_KEY row is not
    // checked.
    if (c.id != -1) {
      EXPECT_EQ(copy->getLayer(), c.layer);
    }
  }
}

// --- matching a published value ---

TEST(ParamValueMatch, TypesAndContentMustBeEqual) {
  // Two kinds of nothing: this pointer holds no parameter at all, as for an id never published,
  // while `empty` below is a parameter without a value. Both match when no value is expected.
  const TParameterPtr none;
  const TParameterPtr long5(new PARI::CParameter(kLong, new CVariant(std::int32_t{5})));
  const TParameterPtr empty(new PARI::CParameter(kLong));
  const TParameterPtr text5(new PARI::CParameter(kString, new CVariant("5")));
  // Holds the same single 1.0 as sameVector, yet the table expects no match: equal content is not
  // enough for a vector of doubles.
  const TParameterPtr vector(new PARI::CParameter(PARI::TR_UMS_SPEED, new CVariant(std::vector<double>{1.0})));
  const PARI::TVariantPtr five(new CVariant(std::int32_t{5}));
  const PARI::TVariantPtr six(new CVariant(std::int32_t{6}));
  // The same number as `five` in another type; the long 5 must not match it, so values are not
  // converted before they are compared.
  const PARI::TVariantPtr fiveFloat(new CVariant(5.0F));
  const PARI::TVariantPtr sameVector(new CVariant(std::vector<double>{1.0}));
  struct SCase {
    const char* what;
    const TParameterPtr& published;
    const CVariant* expected;
    bool matches;
  };
  // The rows only borrow: `published` is a reference and `expected` a raw pointer into the locals
  // above, which must therefore outlive this table.
  const std::vector<SCase> cases{
      {"never published, no value expected", none, nullptr, true},
      {"never published, a value expected", none, five.get(), false},
      {"the same long", long5, five.get(), true},
      {"another long", long5, six.get(), false},
      {"a float against a long", long5, fiveFloat.get(), false},
      {"a long against a text", text5, five.get(), false},
      {"no value expected, one published", long5, nullptr, false},
      {"no value expected, an empty one published", empty, nullptr, true},
      {"a value expected, an empty one published", empty, five.get(), false},
      {"an equal vector", vector, sameVector.get(), false},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(PARI::matchesValue(c.published, c.expected), c.matches) << c.what;
  }
}

// --- conversions ---

TEST(ParamConversions, AVariableBecomesAValueOfTheCatalogueType) {
  struct SCase {
    double variable;
    std::int32_t type;
    const char* text;
  };
  // Longs are cut toward zero (2.9 gives 2, -2.9 gives -2) and held at the 32-bit limits (3e10
  // gives 2147483647). 16777217 is 2^24 + 1, which a float cannot hold, so it shows that the
  // number does not pass through one. For a bool anything but exactly zero is true, even 0.001 or
  // a negative number.
  constexpr std::array kCases{
      SCase{2.9, PARI::eVariantLong, "2 "},
      SCase{-2.9, PARI::eVariantLong, "-2 "},
      SCase{16777217.0, PARI::eVariantLong, "16777217 "},
      SCase{3e10, PARI::eVariantLong, "2147483647 "},
      SCase{-3e10, PARI::eVariantLong, "-2147483648 "},
      SCase{0.0, PARI::eVariantBool, "0 "},
      SCase{0.001, PARI::eVariantBool, "1 "},
      SCase{-0.5, PARI::eVariantBool, "1 "},
      SCase{1.5, PARI::eVariantFloat, "1.500000e+000 "},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.variable);
    const PARI::TVariantPtr value(PARI::variableToValue(c.variable, c.type));
    ASSERT_FALSE(value.isNull());
    EXPECT_EQ(value->getType(), c.type);
    std::string text;
    // The expected texts end in a blank because toString() puts one after the value.
    EXPECT_EQ(value->toString(text), c.text);
  }
  // One number cannot fill these types, so the answer is a null pointer, which callers must check
  // before use.
  for (std::int32_t type : {PARI::eVariantString, PARI::eVariantLongVector, PARI::eVariantDoubleVector,
                            PARI::eVariantByteArray}) {
    EXPECT_EQ(PARI::variableToValue(1.0, type), nullptr) << "type " << type;
  }
}

TEST(ParamConversions, ANumericalValueBecomesAVariable) {
  struct SCase {
    const char* what;
    PARI::TVariantPtr value;
    double variable;
  };
  // The float is cut after five decimals, not rounded: 1.234567 gives 1.23456, where rounding
  // would give 1.23457.
  const std::vector<SCase> cases{
      {"true", PARI::TVariantPtr(new CVariant(true)), 1.0},
      {"false", PARI::TVariantPtr(new CVariant(false)), 0.0},
      {"a long", PARI::TVariantPtr(new CVariant(std::int32_t{-123456})), -123456.0},
      {"a float, five decimals kept", PARI::TVariantPtr(new CVariant(1.234567F)), 1.23456},
  };
  for (const SCase& c : cases) {
    // NaN equals nothing, so a conversion that answers true without writing its result fails the
    // comparison below.
    double variable = std::nan("");
    ASSERT_TRUE(PARI::valueToVariable(c.value.get(), variable)) << c.what;
    EXPECT_DOUBLE_EQ(variable, c.variable) << c.what;
  }
  // A refused conversion must leave the caller's number alone. The text "12" is refused too,
  // although it reads as a number.
  double untouched = 7.0;
  const PARI::TVariantPtr text(new CVariant("12"));
  EXPECT_FALSE(PARI::valueToVariable(text.get(), untouched));
  EXPECT_FALSE(PARI::valueToVariable(nullptr, untouched));
  EXPECT_EQ(untouched, 7.0);
}

// --- writing ---

TEST_F(ParamCmds, WritingACommandNeverChangesIt) {
  // Never given a name or a value. Writing it must neither put a catalogue key into the text nor
  // fill in the id, the name or the value.
  PARI::CCmdPARChangeParameter fresh;
  const std::string written = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, fresh);
  EXPECT_EQ(written.find("VYX_ACTUAL_MAX_SPEED"), std::string::npos) << written;
  EXPECT_EQ(fresh.getParamId(), -1);
  EXPECT_TRUE(fresh.paramValue.isNull());
  EXPECT_TRUE(fresh.getParamName().empty());

  auto* unknown = read<PARI::CCmdPARChangeParameter>(
      {"CCmdPARChangeParameter", paramName("NO_SUCH_KEY") + longValue(900)});
  ASSERT_NE(unknown, nullptr);
  // The id is -1, so the key in the output can only come from the name the command kept.
  const std::string again = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, *unknown);
  EXPECT_NE(again.find("NO_SUCH_KEY"), std::string::npos) << "the key as the script gave it";
  EXPECT_EQ(unknown->getParamId(), -1);
}

TEST_F(ParamCmds, ACommandWithAnUnknownKeyTracedBeforeItRunsAsksForNothing) {
  // The owner would note any request for this id and answer it by publishing, so it reveals a
  // change request sent in spite of the bad name.
  paritest::CTestOwner& owner = own(kLong, new CVariant(std::int32_t{600}));
  auto* unknown = read<PARI::CCmdPARChangeParameter>(
      {"CCmdPARChangeParameter", paramName("NO_SUCH_KEY") + longValue(900)});
  ASSERT_NE(unknown, nullptr);
  // The session traces at level Info: every command is written before it runs.
  EXPECT_EQ(run(*unknown), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARChangeParameter: Invalid ParamName: NO_SUCH_KEY"));
  EXPECT_TRUE(owner.requests.entries().empty());
  // A command with no name at all must fail in the same way and not fall back to some parameter.
  PARI::CCmdPARChangeParameter& fresh = keep(new PARI::CCmdPARChangeParameter());
  EXPECT_EQ(run(fresh), eCmdFailed);
  EXPECT_TRUE(owner.requests.entries().empty());
  // own() publishes nothing by itself and SetUp emptied the cache, so any text but "NULL" would
  // mean that the owner had answered a request.
  EXPECT_EQ(published(kLong), "NULL");
}

TEST_F(ParamCmds, AValueRoundTripsThroughTheScriptForm) {
  auto* change = read<PARI::CCmdPARChangeParameter>(
      {"CCmdPARChangeParameter", paramName("VYX_CURRENT_LANGUAGE") +
                                     paritest::variant("ParamValue", 4, quoted("Undefined"))});
  ASSERT_NE(change, nullptr);
  ASSERT_FALSE(change->paramValue.isNull());
  EXPECT_EQ(change->paramValue->getString(), "Undefined");
  for (const auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml}) {
    // Made anew for each form; a copy reused from the first pass would still hold its id and value
    // and hide a field that the second form loses.
    PARI::CCmdPARChangeParameter copy;
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, *change), copy), SERI::eStateOk);
    EXPECT_EQ(copy.getParamId(), PARI::VYX_CURRENT_LANGUAGE);
    ASSERT_FALSE(copy.paramValue.isNull());
    EXPECT_EQ(copy.paramValue->getString(), "Undefined");
    PARI::CCmdPARChangeParameter none;
    // The text is complete before reading starts, so the same command can serve as source and
    // target. A null value must come back as null, not as an empty string.
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, none), none), SERI::eStateOk);
    EXPECT_TRUE(none.paramValue.isNull());
  }
  // Differs from the case above: there a null value was written and read back, here the script has
  // no ParamValue element at all. The id is still resolved.
  auto* bare = read<PARI::CCmdPARChangeParameter>({"CCmdPARChangeParameter", paramName("VYX_CURRENT_LANGUAGE")});
  ASSERT_NE(bare, nullptr) << "the value may be left out";
  EXPECT_TRUE(bare->paramValue.isNull());
  EXPECT_EQ(bare->getParamId(), PARI::VYX_CURRENT_LANGUAGE);
}

}  // namespace
}  // namespace param_cmd_test
