// Test support of the element tree packer: the process's real factories and
// packer, reset on both ends, and stitch programs of real elements.
#pragma once

#include <cstdint>
#include <string>

#include "segment_test_support.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/processor/rez/operand_factory.h"

namespace reztest {

// The element factory with the operand factory and the error manager, and
// the packer using them; every one of them is made anew and destroyed again.
class CPackerRegistrations {
 public:
  CPackerRegistrations() {
    factory->setOperandFactory(REZ::COperandFactory::getInstance());
    factory->setErrorManager(REZ::CErrorManager::createInstance());
    packer->setElementFactory(factory);
    packer->setOperandFactory(REZ::COperandFactory::getInstance());
    packer->setErrorManager(REZ::CErrorManager::createInstance());
  }
  ~CPackerRegistrations() {
    REZ::CElementTreePacker::destroyInstance();
    REZ::CElementFactory::destroyInstance();
    REZ::COperandFactory::destroyInstance();
    REZ::CErrorManager::destroyInstance();
  }
  CPackerRegistrations(const CPackerRegistrations&) = delete;
  CPackerRegistrations& operator=(const CPackerRegistrations&) = delete;

  REZ::CElementFactory* const factory = REZ::CElementFactory::getInstance();
  REZ::CElementTreePacker* const packer = REZ::CElementTreePacker::getInstance();
};

// A parameter of the id holding the TEMP value (long, float or bool by the
// value's type).
inline PARI::TParameterPtr tempParameter(std::int32_t id, std::int32_t value) {
  PARI::TParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0})));
  parameter->setTempLong(value);
  return parameter;
}
inline PARI::TParameterPtr tempParameter(std::int32_t id, float value) {
  PARI::TParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(0.0F)));
  parameter->setTempFloat(value);
  return parameter;
}

// The TEMP value of the element's own long parameter; -1 without one.
inline std::int32_t tempLongOf(const REZ::AElement& element, std::int32_t id) {
  const PARI::TParameterConstPtr parameter = element.getConstProperty(id);
  const PARI::CVariant* value =
      parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, false);
  return value != nullptr ? value->getLong() : -1;
}

// A combination of real patterns, each of real segments of real actions.
// Pattern i is titled "pattern i" and has the object id firstId + i (0 for
// every one when firstId is 0); segment j of it is titled "segment i.j";
// action k steps by (k + 1, j + 1).
inline REZ::TElementPtr newProgram(std::int32_t patterns, std::int32_t segments,
                                   std::int32_t actions, std::uint16_t firstId) {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle("program");
  for (std::int32_t i = 0; i < patterns; ++i) {
    const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->setTitle("pattern " + std::to_string(i));
    if (firstId != 0) pattern->setObjectId(static_cast<std::uint16_t>(firstId + i));
    for (std::int32_t j = 0; j < segments; ++j) {
      const REZ::TElementPtr segment = newRealSegment();
      segment->setTitle("segment " + std::to_string(i) + "." + std::to_string(j));
      for (std::int32_t k = 0; k < actions; ++k) {
        segment->addChild(newAction(static_cast<float>(k + 1), static_cast<float>(j + 1)));
      }
      pattern->addChild(segment);
    }
    combination->addChild(pattern);
  }
  return combination;
}

}  // namespace reztest
