// The interface of the element factory: makes the elements of a stitch
// program's tree, and the parameter sets and operand maps they carry, by
// their stored class names ("Action", "Segment", "Pattern", "Combination",
// "PatternReference", "ParameterSet", "OperandMap"), and each kind of element
// by a typed operation for the code that builds and edits trees.
//
// The one factory of the process registers itself with the element classes
// (`AElement::setElementFactory`) and the element vector
// (`CElementVector::setElementFactory`): through it stored trees are read and
// elements make their copies.
#pragma once

#include "serialization/seri/global_factory.h"

namespace REZ {

class CAction;
class CCombination;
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

}  // namespace REZ
