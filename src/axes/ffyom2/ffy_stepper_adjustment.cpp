/*
 * Loads the optional adjustment table and looks it up in both directions; lookups fail until
 * prepareTable has accepted a table.
 */
#include "axes/ffyom2/ffy_stepper_adjustment.h"

#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "storage/plai/persistence_mgr.h"

namespace FFYOM2 {

void CFFYStepperAdjustment::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute table("FFYStepperAdjustmentTable", &table_);
  context.addComplex(table);
}

bool CFFYStepperAdjustment::load() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->isClassInCatalog(kClassName)) return false;
  if (!persistence->loadObject(*this, kClassName)) return false;
  return prepareTable();
}

bool CFFYStepperAdjustment::prepareTable() {
  // A refused table also clears the flag left by an earlier accepted one.
  loaded_ = table_.prepare();
  return loaded_;
}

// The lookup gets local copies and mm is written only on success, so a miss leaves the caller's
// value alone.
bool CFFYStepperAdjustment::stepsToMm(std::int32_t steps, double& mm) {
  if (!loaded_) return false;
  std::int32_t step = steps;
  double found = 0.0;
  if (!table_.lookupByStep(step, found)) return false;
  mm = found;
  return true;
}

// Same rule as stepsToMm: steps stays untouched on failure.
bool CFFYStepperAdjustment::mmToSteps(double mm, std::int32_t& steps) {
  if (!loaded_) return false;
  double position = mm;
  std::int32_t found = 0;
  if (!table_.lookupByPosition(position, found)) return false;
  steps = found;
  return true;
}

}  // namespace FFYOM2
