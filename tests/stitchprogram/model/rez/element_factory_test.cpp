// The element factory: what it makes from which class name, its life as the
// process's one instance with the registrations it makes and clears, and a
// stored tree read back through it.
#include "stitchprogram/model/rez/element_factory.h"

#include <gtest/gtest.h>

#include <string>

#include "parameters/pari/parameter_set.h"
#include "segment_test_support.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/pattern_reference.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "support/stream_forms.h"

namespace element_factory_test {
namespace {

using REZ::AElement;
using REZ::CElementFactory;
using REZ::TElementPtr;

// Every test starts and ends without an instance, the operand factory and
// the error manager included.
class ElementFactory : public testing::Test {
 protected:
  ~ElementFactory() override {
    CElementFactory::destroyInstance();
    REZ::COperandFactory::destroyInstance();
    REZ::CErrorManager::destroyInstance();
  }
  CElementFactory& factory() const { return *CElementFactory::getInstance(); }
};

TEST_F(ElementFactory, EachElementNameMakesABareElementOfItsClass) {
  for (const char* name : {"Action", "Segment", "Pattern", "Combination"}) {
    const TElementPtr element(dynamic_cast<AElement*>(factory().create(name)));
    ASSERT_FALSE(element.isNull()) << name;
    EXPECT_STREQ(element->getClassName(), name);
    EXPECT_EQ(element->getX(), 0.0F) << name;
    EXPECT_EQ(element->getY(), 0.0F) << name;
    EXPECT_EQ(element->getChildCount(), 0) << name;
    EXPECT_EQ(element->getProperties(), nullptr) << name << ": no properties from the factory";
  }
  const TElementPtr action(factory().createAction());
  EXPECT_FALSE(dynamic_cast<REZ::CAction&>(*action).hasActionFlag());
}

TEST_F(ElementFactory, NamesAreMatchedExactly) {
  for (const char* name : {"action", "ACTION", "pattern", "PatternReferences", "Parameterset",
                           " Segment", "Combination ", "", "ElementTreePacker"}) {
    EXPECT_EQ(factory().create(name), nullptr) << '"' << name << '"';
  }
}

TEST_F(ElementFactory, AParameterSetIsMadeEmptyAndReadWrite) {
  SERI::IComplexType* const made = factory().create("ParameterSet");
  auto* const set = dynamic_cast<PARI::CRwParamSet*>(made);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->size(), 0);
  delete made;
}

TEST_F(ElementFactory, AnOperandMapUsesTheOperandFactorySetLast) {
  const auto mapFactory = [this] {
    SERI::IComplexType* const made = factory().create("OperandMap");
    auto* const map = dynamic_cast<REZ::COperandMap*>(made);
    EXPECT_NE(map, nullptr);
    SERI::IComplexTypeFactory* const used = map != nullptr ? map->getFactory() : nullptr;
    delete made;
    return used;
  };
  EXPECT_EQ(mapFactory(), nullptr);
  REZ::COperandFactory* const operands = REZ::COperandFactory::getInstance();
  factory().setOperandFactory(&factory());
  factory().setOperandFactory(operands);
  EXPECT_EQ(mapFactory(), operands);
  EXPECT_EQ(factory().getOperandFactory(), operands);
}

TEST_F(ElementFactory, APatternReferenceReadsItsPatternBackThroughTheFactory) {
  auto* const reference = dynamic_cast<REZ::CPatternReference*>(factory().create("PatternReference"));
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->getObject(), nullptr);
  const TElementPtr pattern(dynamic_cast<REZ::CPattern*>(reference->createObject()));
  EXPECT_FALSE(pattern.isNull());
  delete reference;
}

TEST_F(ElementFactory, TheInstanceIsOneAndRegistersItselfWithTheElementClasses) {
  EXPECT_EQ(AElement::getElementFactory(), nullptr);
  CElementFactory* const first = CElementFactory::getInstance();
  EXPECT_EQ(CElementFactory::getInstance(), first);
  CElementFactory::createInstance();
  EXPECT_EQ(CElementFactory::getInstance(), first);
  EXPECT_EQ(AElement::getElementFactory(), first);
  EXPECT_EQ(REZ::CElementVector::getElementFactory(), first);
  EXPECT_EQ(AElement::getErrorManager(), nullptr);
  EXPECT_EQ(AElement::getOperandFactory(), nullptr);
}

TEST_F(ElementFactory, TheSettersRegisterWithTheElementClassesAndDestructionClearsAll) {
  REZ::CErrorManager* const manager = REZ::CErrorManager::createInstance();
  REZ::COperandFactory* const operands = REZ::COperandFactory::getInstance();
  factory().setOperandFactory(operands);
  factory().setErrorManager(manager);
  EXPECT_EQ(AElement::getOperandFactory(), operands);
  EXPECT_EQ(AElement::getErrorManager(), manager);
  EXPECT_EQ(factory().getErrorManager(), manager);

  CElementFactory::destroyInstance();
  EXPECT_EQ(AElement::getElementFactory(), nullptr);
  EXPECT_EQ(REZ::CElementVector::getElementFactory(), nullptr);
  EXPECT_EQ(AElement::getErrorManager(), nullptr);
  EXPECT_EQ(AElement::getOperandFactory(), nullptr);
  CElementFactory::destroyInstance();  // a second time does nothing

  CElementFactory* const again = CElementFactory::getInstance();
  EXPECT_EQ(AElement::getElementFactory(), again);
  EXPECT_EQ(REZ::CElementVector::getElementFactory(), again);
  EXPECT_EQ(AElement::getErrorManager(), nullptr) << "until handed one again";
  EXPECT_EQ(AElement::getOperandFactory(), nullptr);
  EXPECT_EQ(again->getOperandFactory(), nullptr);
  EXPECT_EQ(again->getErrorManager(), nullptr);
}

// A stored pattern is rebuilt from real elements made by name, and its deep
// copy is made through the same factory.
TEST_F(ElementFactory, AStoredPatternIsReadBackAndCopiedAsRealElements) {
  factory().setOperandFactory(REZ::COperandFactory::getInstance());
  factory().setErrorManager(REZ::CErrorManager::createInstance());
  const TElementPtr pattern(factory().createPattern());
  pattern->setTitle("wave");
  pattern->addChild(reztest::newRealSegment({{1.0F, 2.0F}, {-3.0F, 1.0F}}));
  pattern->addChild(reztest::newRealSegment({{0.5F, 0.25F}}));
  for (const auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                          vyxtest::EStreamForm::eXmlenv}) {
    const std::string stored = vyxtest::writeInForm(form, *pattern);
    const TElementPtr read(dynamic_cast<AElement*>(factory().create("Pattern")));
    ASSERT_EQ(vyxtest::readInForm(form, stored, *read), SERI::eStateOk) << stored;
    for (const TElementPtr& tree : {read, read->makeDeepCopy()}) {
      EXPECT_STREQ(tree->getTitle(), "wave");
      ASSERT_EQ(tree->getChildCount(), 2);
      EXPECT_NE(dynamic_cast<REZ::CSegment*>(tree->getChild(1).get()), nullptr);
      ASSERT_EQ(tree->getChild(0)->getChildCount(), 2);
      const TElementPtr action = tree->getChild(0)->getChild(1);
      EXPECT_NE(dynamic_cast<REZ::CAction*>(action.get()), nullptr);
      EXPECT_EQ(action->getX(), -3.0F);
      EXPECT_EQ(action->getY(), 1.0F);
    }
  }
}

}  // namespace
}  // namespace element_factory_test
