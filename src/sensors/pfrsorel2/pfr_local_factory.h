// Makes the element objects of the recognition's stored tables by class
// name: "CSensor2Id" and "CId2PresserFootFamily". Any other name answers
// none, so that a stored table with a foreign element leaves it out (traced
// by the collection) instead of stopping the program.
#pragma once

#include <string>

#include "serialization/seri/global_factory.h"

namespace PFRSorel2 {

class CPFRLocalFactory final : public SERI::IComplexTypeFactory {
 public:
  // The one instance, made on first use.
  static CPFRLocalFactory& getInstance();
  SERI::IComplexType* create(const std::string& className) override;

 private:
  CPFRLocalFactory() = default;
};

}  // namespace PFRSorel2
