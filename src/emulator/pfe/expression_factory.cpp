#include "emulator/pfe/expression_factory.h"

#include "emulator/pfe/board_points.h"
#include "emulator/pfe/embroidery_modules.h"
#include "emulator/pfe/expression_kinds.h"
#include "emulator/pfe/io_points.h"
#include "emulator/pfe/items.h"
#include "emulator/pfe/klv_point.h"
#include "emulator/pfe/machine_position_point.h"
#include "emulator/pfe/sim_key_button.h"
#include "emulator/pfe/sim_knob.h"
#include "emulator/pfe/stateful_kinds.h"
#include "emulator/pfe/stepper_point.h"
#include "system/tcsi/assertion.h"

namespace PFE {
namespace {

template <class T>
std::pair<const std::string, SERI::IComplexType* (*)()> entry() {
  return {T::kClassName, []() -> SERI::IComplexType* { return new T(); }};
}

}  // namespace

CExpressionFactory& CExpressionFactory::instance() {
  static CExpressionFactory factory;
  return factory;
}

CExpressionFactory::CExpressionFactory()
    : creators_({
          entry<CAddition>(),
          entry<CSubstraction>(),
          entry<CMultiplication>(),
          entry<CDivision>(),
          entry<CNegation>(),
          entry<CConjunction>(),
          entry<CDisjunction>(),
          entry<CMinimum>(),
          entry<CMaximum>(),
          entry<CALessThanBComparsion>(),
          entry<CAGreaterThanBComparsion>(),
          entry<CAEqualBComparsion>(),
          entry<CCondition>(),
          entry<CConstantExpression>(),
          entry<CExpressionReference>(),
          entry<CSinus>(),
          entry<CDigitalToFloatingConversion>(),
          entry<CFloatingToDigitalConversion>(),
          entry<CFloatingToABSignalConversion>(),
          entry<CClutch>(),
          entry<CDerivation>(),
          entry<CRotor>(),
          entry<CMonoflop>(),
          entry<CDFlipflop>(),
          entry<CAnalogOutputPoint>(),
          entry<CDigitalOutputPoint>(),
          entry<CAnalogInputPoint>(),
          entry<CDigitalInputPoint>(),
          entry<CDigitalInputPointWithAutoDelete>(),
          entry<CClonedIOPoint>(),
          entry<CMachinePositionInputPoint>(),
          entry<CBinaryInputItem>(),
          entry<CFloatingInputItem>(),
          entry<CRoundInputItem>(),
          entry<CBinaryOutputItem>(),
          entry<CFloatingOutputItem>(),
          entry<CRoundOutputItem>(),
          entry<CSimKeyButton>(),
          entry<CSimKnob>(),
          entry<CNgAtmelOutputPoint>(),
          entry<CDigitalInputPointThreadPreload>(),
          entry<CEmbroideryModuleNGOutputPoint>(),
          entry<CEmbroideryModuleANSOutputPoint>(),
          entry<CKlvOutputPoint>(),
          entry<CStepperOutputPoint>(),
          entry<CAttribute>(),
      }) {}

SERI::IComplexType* CExpressionFactory::create(const std::string& className) {
  const auto found = creators_.find(className);
  if (found == creators_.end()) return new CUnknownExpression(className);
  return found->second();
}

void CExpressionFactory::registerKind(const std::string& className, TCreator creator) {
  TCSI::assertThat(creator != nullptr && creators_.emplace(className, creator).second,
                   "pfe/defaultconfig/cexpressionfactory");
}

bool CExpressionFactory::knows(const std::string& className) const {
  return creators_.contains(className);
}

}  // namespace PFE
