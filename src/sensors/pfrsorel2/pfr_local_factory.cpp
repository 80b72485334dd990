/*
 * Turns a stored class name into a new, default-constructed row by exact comparison; the receiver
 * of the pointer has to delete it, and an unknown name leaves an error trace and gives null.
 */
#include "sensors/pfrsorel2/pfr_local_factory.h"

#include "sensors/pfrsorel2/id2_presser_foot_family.h"
#include "sensors/pfrsorel2/pfrsorel2_trace.h"
#include "sensors/pfrsorel2/sensor2id.h"

namespace PFRSorel2 {

CPFRLocalFactory& CPFRLocalFactory::getInstance() {
  static CPFRLocalFactory factory;
  return factory;
}

SERI::IComplexType* CPFRLocalFactory::create(const std::string& className) {
  if (className == CSensor2Id::kClassName) return new CSensor2Id();
  if (className == CId2PresserFootFamily::kClassName) return new CId2PresserFootFamily();
  traceLine(TCSI::eTraceError, "CPFRLocalFactory: no element class \"" + className + "\"");
  return nullptr;
}

}  // namespace PFRSorel2
