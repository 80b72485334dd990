#include "stitchprogram/model/rez/element_factory.h"

#include "parameters/pari/parameter_set.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/pattern_reference.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "system/tcsi/assertion.h"

namespace REZ {

namespace {

CElementFactory* instance = nullptr;

template <class T>
T* made(T* object) {
  TCSI::assertThat(object != nullptr, CElementFactory::kAssertSource);
  return object;
}

}  // namespace

void CElementFactory::createInstance() {
  if (instance != nullptr) return;
  instance = made(new CElementFactory);
  AElement::setElementFactory(instance);
  CElementVector::setElementFactory(instance);
}

CElementFactory* CElementFactory::getInstance() {
  createInstance();
  return instance;
}

void CElementFactory::destroyInstance() {
  if (instance == nullptr) return;
  delete instance;
  instance = nullptr;
  AElement::setElementFactory(nullptr);
  AElement::setErrorManager(nullptr);
  AElement::setOperandFactory(nullptr);
  CElementVector::setElementFactory(nullptr);
}

SERI::IComplexType* CElementFactory::create(const std::string& className) {
  if (className == "Action") return getInstance()->createAction();
  if (className == "Segment") return getInstance()->createSegment();
  if (className == "Pattern") return getInstance()->createPattern();
  if (className == "Combination") return getInstance()->createCombination();
  if (className == "PatternReference") return getInstance()->createPatternReference();
  if (className == "ParameterSet") return made(new PARI::CRwParamSet);
  if (className == "OperandMap") {
    auto* const map = made(new COperandMap);
    map->setFactory(operandFactory_);
    return map;
  }
  return nullptr;
}

CAction* CElementFactory::createAction() { return made(new CAction(0.0F, 0.0F, 0)); }

CCombination* CElementFactory::createCombination() {
  return made(new CCombination(0.0F, 0.0F));
}

CPattern* CElementFactory::createPattern() { return made(new CPattern(0.0F, 0.0F)); }

CPatternReference* CElementFactory::createPatternReference() {
  auto* const reference = made(new CPatternReference);
  reference->setElementFactory(this);
  return reference;
}

CSegment* CElementFactory::createSegment() { return made(new CSegment(0.0F, 0.0F)); }

void CElementFactory::setOperandFactory(SERI::IComplexTypeFactory* factory) {
  operandFactory_ = factory;
  AElement::setOperandFactory(factory);
}

void CElementFactory::setErrorManager(CErrorManager* manager) {
  errorManager_ = manager;
  AElement::setErrorManager(manager);
}

}  // namespace REZ
