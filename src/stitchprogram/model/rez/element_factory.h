// The interface of the element factory: makes the elements of a stitch
// program's tree, and the parameter sets and operand maps they carry, by
// their stored class names ("Action", "Segment", "Pattern", "Combination",
// "PatternReference", "ParameterSet", "OperandMap"), and each kind of element
// by a typed operation for the code that builds and edits trees.
//
// The one factory of the process (`CElementFactory`) registers itself with the
// element classes (`AElement::setElementFactory`) and the element vector
// (`CElementVector::setElementFactory`): through it stored trees are read and
// elements make their copies. It also passes on to the element classes the
// error manager and the operand factory it is handed. It makes bare elements:
// their properties come from the stored tree or from whoever builds them.
//
// Life: created and configured (operand factory, then error manager) during
// start-up, destroyed at shutdown, both on one thread; destroying it clears
// every registration it made, so no element reaches a gone factory. Making
// an object changes nothing in the factory and may run on any thread that
// reads or builds a stitch program.
#pragma once

#include "serialization/seri/global_factory.h"

namespace REZ {

class CAction;
class CCombination;
class CErrorManager;
class CPattern;
class CPatternReference;
class CSegment;

class IElementFactory : public SERI::IComplexTypeFactory {
 public:
  // Each a new element, without a reference, at X = 0 and Y = 0.
  virtual CAction* createAction() = 0;
  virtual CCombination* createCombination() = 0;
  virtual CPattern* createPattern() = 0;
  virtual CPatternReference* createPatternReference() = 0;
  virtual CSegment* createSegment() = 0;
  // The factory the stored operands are made with; none until it is set.
  virtual SERI::IComplexTypeFactory* getOperandFactory() const = 0;
};

class CElementFactory final : public IElementFactory {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/celementfactory";

  // Creates the instance once and registers it with the element classes and
  // the element vector.
  static void createInstance();
  // The instance, created on first use.
  static CElementFactory* getInstance();
  // Deletes the instance and clears every registration it made.
  static void destroyInstance();

  CElementFactory(const CElementFactory&) = delete;
  CElementFactory& operator=(const CElementFactory&) = delete;

  // By exact (case-sensitive) class name; null, silently, for any other name:
  // the reader decides what an unknown class means. The element kinds are
  // made by the process's instance.
  SERI::IComplexType* create(const std::string& className) override;
  CAction* createAction() override;
  CCombination* createCombination() override;
  CPattern* createPattern() override;
  // A reference that reads its pattern back through this factory.
  CPatternReference* createPatternReference() override;
  CSegment* createSegment() override;
  SERI::IComplexTypeFactory* getOperandFactory() const override { return operandFactory_; }

  // Each also registered with the element classes; a later call replaces.
  void setOperandFactory(SERI::IComplexTypeFactory* factory);
  void setErrorManager(CErrorManager* manager);
  CErrorManager* getErrorManager() const noexcept { return errorManager_; }

 private:
  CElementFactory() = default;
  ~CElementFactory() override = default;

  CErrorManager* errorManager_ = nullptr;
  SERI::IComplexTypeFactory* operandFactory_ = nullptr;
};

}  // namespace REZ
