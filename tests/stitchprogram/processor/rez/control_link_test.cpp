// Control links: the value of the shared parameter, observers and the order
// in which they are told, copies that share the parameter, the saved copy of
// a parameter, and the machine link.
#include "stitchprogram/processor/rez/control_link.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "probe_operand.h"
#include "rez_test_support.h"
#include "serialization/seri/ser_context.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace control_link_test {
namespace {

using REZ::CControlLink;
using REZ::CMachineControlLink;
using REZ::TOperandPtr;

// Builds links over hand-made parameters, reads them through getValue and compares both the
// returned flag and the number written. Observers append to one shared list of strings, so a
// single comparison checks who was told, with which id and in which order. Copies are checked by
// pointer identity, and by writing through one side and reading from the other. Where a call has
// to fail, assertionSourceOf runs it and the source it gives back is compared with kSource.
constexpr const char* kSource = "rez/defaultconfig/ccontrollink";

// Records which observer was told which id, in one shared list.
class CRecordingObserver final : public REZ::IControlLinkObserver {
 public:
  // The list is held by reference, so it has to outlive the observer. Observers given the same
  // list leave their calls in the order in which they happened.
  CRecordingObserver(std::string name, std::vector<std::string>& calls)
      : name_(std::move(name)), calls_(calls) {}
  // The call is recorded before onCall runs, so it is in the list even when the callback changes
  // the link's registrations. With name A and id 214 the entry is "A:214".
  void onControlLinkChanged(std::uint32_t parameterId) override {
    calls_.push_back(name_ + ":" + std::to_string(parameterId));
    if (onCall) onCall();
  }
  std::function<void()> onCall;

 private:
  std::string name_;
  std::vector<std::string>& calls_;
};

// ---- value ----

TEST(ControlLinkValue, WithoutAParameterIsNoneAndZeroIsWritten) {
  CControlLink link;
  EXPECT_FALSE(link.isValid());
  // Starts at 7.0 so that the 0.0 below can only come from getValue, which writes even when it
  // returns false.
  double value = 7.0;
  EXPECT_FALSE(link.getValue(&value));
  EXPECT_EQ(value, 0.0);
  EXPECT_FALSE(link.getValue(nullptr));
  std::vector<std::string> calls;
  CRecordingObserver observer("A", calls);
  link.addControlLinkObserver(&observer);
  // An observer is registered, so the empty list shows that a link without a parameter tells
  // nobody.
  link.notify();
  EXPECT_TRUE(calls.empty());
}

struct SValueCase {
  const char* what;
  // A maker instead of a finished parameter, so each case builds its own layers when the loop
  // reaches it.
  std::function<PARI::TParameterPtr()> parameter;
  bool hasValue;
  // Also checked when hasValue is false: getValue then has to write 0.0.
  double value;
};

TEST(ControlLinkValue, IsTheParametersEffectiveTemporaryValue) {
  // The float case tells cutting from rounding: 0.123456 is expected as 0.12345, where rounding to
  // five decimals would give 0.12346. The comparison is in double precision, so a result passed
  // back through float would miss it too.
  const auto cases = std::to_array<SValueCase>({
      {"a long default", [] { return reztest::longParameter(PARI::SEW_MAX_SPEED, 850); }, true,
       850.0},
      {"a float cut to five decimals",
       [] { return reztest::floatParameter(PARI::SEW_SCALE_X, 0.123456F, 0.0F, 1.0F); }, true,
       0.12345},
      {"a TEMP above the maximum",
       [] {
         // The range is 0 to 40, so the TEMP value 55 set next reads through the link as 40.
         PARI::TParameterPtr p = reztest::longParameter(PARI::SEW_PATTERN_TYPE, 1, 0, 40);
         p->setTemp(new PARI::CVariant(std::int32_t{55}));
         return p;
       },
       true, 40.0},
      {"the USER value under no TEMP",
       [] {
         PARI::TParameterPtr p = reztest::longParameter(PARI::SEW_MAX_SPEED, 850);
         p->setUser(new PARI::CVariant(std::int32_t{600}));
         return p;
       },
       true, 600.0},
      {"the TEMP value",
       [] {
         PARI::TParameterPtr p = reztest::longParameter(PARI::SEW_MAX_SPEED, 850);
         p->setUser(new PARI::CVariant(std::int32_t{600}));
         // Three layers are filled here: default 850, USER 600 and TEMP 300. TEMP wins.
         p->setTempLong(300);
         return p;
       },
       true, 300.0},
      {"a bool", [] { return reztest::boolParameter(PARI::SEW_SEGMENT_CHANGE, true); }, true,
       1.0},
      {"no value in any layer",
       [] { return PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_MAX_SPEED)); }, false,
       0.0},
      {"a text",
       [] {
         return PARI::TParameterPtr(
             new PARI::CParameter(PARI::VYX_WELCOME_TEXT, new PARI::CVariant("hello")));
       },
       false, 0.0},
  });
  for (const SValueCase& c : cases) {
    CControlLink link(c.parameter());
    // Holds for the text and the empty parameter as well: validity depends on having a parameter,
    // not on that parameter having a number.
    EXPECT_TRUE(link.isValid()) << c.what;
    // No case expects -3.0, so a getValue that left the variable alone would fail.
    double value = -3.0;
    EXPECT_EQ(link.getValue(&value), c.hasValue) << c.what;
    EXPECT_DOUBLE_EQ(value, c.value) << c.what;
  }
}

TEST(ControlLinkValue, FollowsTheParameterAndAReplacedParameter) {
  const PARI::TParameterPtr first = reztest::longParameter(PARI::SEW_MAX_SPEED, 1);
  CControlLink link(first);
  first->setTempLong(2);
  EXPECT_EQ(reztest::valueOr(link, 0), 2.0) << "nothing is cached";
  // The default 5 differs from both earlier values, so a link still reading the first parameter
  // would show 2.
  const PARI::TParameterPtr second = reztest::longParameter(PARI::SEW_MAX_SPEED, 5);
  link.setParameter(second);
  EXPECT_EQ(link.getParameter().get(), second.get());
  EXPECT_EQ(reztest::valueOr(link, 0), 5.0);
}

// ---- observers ----

TEST(ControlLinkObservers, AreHeldOnceEachAndToldInRegistrationOrder) {
  std::vector<std::string> calls;
  CRecordingObserver a("A", calls);
  CRecordingObserver b("B", calls);
  CRecordingObserver never("N", calls);
  CControlLink link(reztest::longParameter(PARI::SEW_SCALE_X, 1));
  link.addControlLinkObserver(&a);
  link.addControlLinkObserver(&a);
  EXPECT_EQ(link.getObservers().size(), 1u);
  link.addControlLinkObserver(&b);
  // A is already registered. Adding it again moves it behind B instead of leaving it first or
  // giving it a second entry, hence B before A below.
  link.addControlLinkObserver(&a);
  // Neither a null observer nor the removal of one that was not registered may disturb the list:
  // the next round reaches just A and B.
  link.addControlLinkObserver(nullptr);
  link.removeControlLinkObserver(&never);
  link.notify();
  EXPECT_EQ(calls, (std::vector<std::string>{"B:215", "A:215"}));

  calls.clear();
  link.removeControlLinkObserver(&b);
  link.notify();
  EXPECT_EQ(calls, std::vector<std::string>{"A:215"});
  // The single entry left from the round before stays alone, since the next notify finds no
  // observer.
  link.removeAllControlLinkObservers();
  link.notify();
  EXPECT_EQ(calls, std::vector<std::string>{"A:215"});
}

TEST(ControlLinkObservers, OneThatLeavesDuringARoundIsNotToldAnyMore) {
  std::vector<std::string> calls;
  CRecordingObserver a("A", calls);
  CRecordingObserver b("B", calls);
  CControlLink link(reztest::longParameter(PARI::SEW_OFFSET_X, 1));
  link.addControlLinkObserver(&a);
  link.addControlLinkObserver(&b);
  // A is told first and takes B out while the round is still running. notify therefore has to
  // respect the current registrations before each call; going blindly through a copy taken at the
  // start would still reach B.
  a.onCall = [&] { link.removeControlLinkObserver(&b); };
  link.notify();
  EXPECT_EQ(calls, std::vector<std::string>{"A:214"});
}

// ---- copies ----

TEST(ControlLinkCopies, ShareTheParameterButNotTheObservers) {
  const PARI::TParameterPtr parameter = reztest::longParameter(PARI::SEW_SCALE_Y, 1);
  std::vector<std::string> calls;
  CRecordingObserver a("A", calls);
  CControlLink link(parameter);
  link.addControlLinkObserver(&a);
  // Gives the original a saved parameter, so that the null one in the copy shows it is left behind
  // and not just unset on both sides.
  link.setInitialParameter(parameter);
  const TOperandPtr copy = link.makeCopy();

  EXPECT_STREQ(copy->getClassName(), "ControlOperation");
  EXPECT_EQ(copy->getParameter().get(), parameter.get());
  EXPECT_TRUE(copy->getInitialParameter().isNull());
  copy->getParameter()->setTempLong(9);
  EXPECT_EQ(reztest::valueOr(link, 0), 9.0) << "a value written through one is read by the other";
  // The copy has a parameter, so its silence comes from having no observers.
  copy->notify();
  EXPECT_TRUE(calls.empty()) << "the observer is the original's";
}

TEST(ControlLinkInitialParameter, IsAPrivateCopyAndNoneIsAnAssertionFailure) {
  const PARI::TParameterPtr tension = reztest::floatParameter(PARI::SEW_THREAD_TENSION, 3.0F,
                                                              0.0F, 9.0F);
  CControlLink link(tension);
  EXPECT_TRUE(link.getInitialParameter().isNull());
  EXPECT_TRUE(link.setInitialParameter(tension));
  const PARI::TParameterPtr saved = link.getInitialParameter();
  ASSERT_FALSE(saved.isNull());
  EXPECT_NE(saved.get(), tension.get());
  // Changes the original after the save. If both were one object, the saved value would read 5
  // instead of 3.
  tension->setTempFloat(5.0F);
  EXPECT_EQ(saved->getValue(PARI::TEMP, true)->getFloat(), 3.0F);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { link.setInitialParameter(PARI::TParameterPtr()); }),
            kSource);
}

// ---- machine link ----

TEST(MachineControlLink, IsALinkOfItsOwnKind) {
  const PARI::TParameterPtr parameter = reztest::longParameter(PARI::SEW_TIE_UP_STITCHES, 4);
  CMachineControlLink link(parameter);
  EXPECT_STREQ(link.getClassName(), "MachineControlOperation");
  EXPECT_EQ(link.getOperationType(), REZ::eMachineControlLink);
  EXPECT_EQ(link.getDescription(), "returns the current value of a machine default parameter");
  EXPECT_EQ(CControlLink().getDescription(), "...default operand description...");
  EXPECT_EQ(CControlLink().getOperationType(), REZ::eControlLink);
  EXPECT_EQ(reztest::valueOr(link, 0), 4.0);
  EXPECT_EQ(link.getCountOfOperands(), 0u);
  EXPECT_FALSE(link.canHaveOperandOfType(REZ::eConstant));

  const TOperandPtr copy = link.makeCopy();
  // makeCopy returns the general operand pointer, so the cast is what shows that the copy kept the
  // machine kind. The assert stops the test before a null result is used.
  auto* machineCopy = dynamic_cast<CMachineControlLink*>(copy.get());
  ASSERT_NE(machineCopy, nullptr);
  EXPECT_EQ(machineCopy->getParameter().get(), parameter.get());
  EXPECT_EQ(machineCopy->getMachineDefaultFactory(), nullptr);
}

TEST(ControlLinkWriting, IsAnAssertionFailureWithTheKindsLine) {
  struct SCase {
    std::function<TOperandPtr()> make;
    const char* line;
  };
  const auto cases = std::to_array<SCase>({
      {[] { return TOperandPtr(new CControlLink); },
       "REZ/Error/Default> CControlLink::describe()  base class does nothing"},
      {[] { return TOperandPtr(new CMachineControlLink); },
       "REZ/Error/Default> CMachineControlLink::describe()   warum speichern - "
       "latebullshitevening..."},
  });
  for (const SCase& c : cases) {
    const TOperandPtr link = c.make();
    // Set up before describe runs, so that the trace line is there to compare once the assertion
    // has been caught. Both kinds report the same source; only the line tells them apart.
    vyxtest::CTraceCapture trace;
    SERI::CSContext context;
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { link->describe(context); }), kSource);
    EXPECT_EQ(trace.lines, std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace control_link_test
