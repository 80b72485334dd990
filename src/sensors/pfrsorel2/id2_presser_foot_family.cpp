/*
 * Loads stored parameter sets and publishes their contents for one family of presser feet. The
 * family's own set is kept in familySet_ and tells which feet belong to it, while applySet() loads
 * its set afresh on each call. Both kinds go out through publishMerged() and then
 * publishRecognized(). lastSetName_ links the calls: applyFootSet() and applyFamilyDefault()
 * record a name, and reapplyLastSet() loads by it.
 */
#include "sensors/pfrsorel2/id2_presser_foot_family.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "sensors/pfrsorel2/pfrsorel2_trace.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace PFRSorel2 {
namespace {

bool loadSet(PARI::CParamSetPacker& packer, const std::string& name) {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  return persistence != nullptr && persistence->loadObject(packer, name.c_str());
}

}  // namespace

CId2PresserFootFamily::CId2PresserFootFamily() = default;

CId2PresserFootFamily::~CId2PresserFootFamily() = default;

void CId2PresserFootFamily::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> id("Id", &Id);
  context.addSimple(id);
  SERI::CSimpleAttribute<std::string> family("Family", &Family);
  context.addSimple(family);
  // The copy has to follow addSimple(), which works on Family through the pointer given above.
  // Until a foot is applied, reapplyLastSet() therefore uses the family's own set.
  lastSetName_ = Family;
}

bool CId2PresserFootFamily::loadFamilySet() {
  if (familySet_ != nullptr) return true;
  familySet_ = std::make_unique<PARI::CParamSetPacker>(Family);
  return loadSet(*familySet_, Family);
}

// Needs familySet_ to exist, so callers run loadFamilySet() first. The result points at the vector
// inside the parameter's value and is not the caller's to delete; a missing parameter, a missing
// value or another type gives null.
const std::vector<std::string>* CId2PresserFootFamily::possibleNames() const {
  const PARI::TParameterConstPtr names =
      familySet_->getParameterPtr(PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES);
  if (names.isNull()) return nullptr;
  const PARI::CVariant* value = names->getValue(PARI::TEMP, true);
  if (value == nullptr || value->getType() != PARI::eVariantStringVector) return nullptr;
  return &value->getStringVector();
}

bool CId2PresserFootFamily::isFootOfFamily(const std::string& footName) {
  if (!loadFamilySet()) return false;
  // The family name can itself denote a foot: "3A" matches the family "VYX_PFT_3A" without a look
  // at the name list.
  if (kFootSetPrefix + footName == Family) return true;
  const std::vector<std::string>* names = possibleNames();
  if (names == nullptr) return false;
  for (const std::string& name : *names) {
    if (name == footName) return true;
  }
  return false;
}

bool CId2PresserFootFamily::collectPossibleNames(std::vector<std::string>& names) {
  if (!loadFamilySet()) return false;
  const std::vector<std::string>* own = possibleNames();
  if (own == nullptr) return false;
  names.insert(names.end(), own->begin(), own->end());
  return true;
}

bool CId2PresserFootFamily::applyFootSet(const std::string& footName) {
  // Recorded before the load, so reapplyLastSet() tries this foot again even after a failure here.
  lastSetName_ = kFootSetPrefix + footName;
  return applySet(lastSetName_);
}

bool CId2PresserFootFamily::reapplyLastSet() { return applySet(lastSetName_); }

bool CId2PresserFootFamily::applySet(const std::string& setName) {
  PARI::CParamSetPacker set(setName);
  if (!loadSet(set, setName)) return false;
  publishMerged(set.getParameterSet());
  publishRecognized(true, true);
  return true;
}

void CId2PresserFootFamily::applyFamilyDefault() {
  if (!loadFamilySet()) return;
  lastSetName_ = Family;
  publishMerged(familySet_->getParameterSet());
  publishRecognized(false, false);
}

void CId2PresserFootFamily::publishRecognized(bool recognized, bool withLimits) {
  // The plain value is false either way; the answer travels as the TEMP value.
  auto* parameter = new PARI::CParameter(PARI::VYX_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(false),
                                         withLimits ? new PARI::CVariant(false) : nullptr,
                                         withLimits ? new PARI::CVariant(true) : nullptr);
  parameter->setTemp(new PARI::CVariant(recognized));
  (void)send(PARI::TParameterConstPtr(parameter));
}

void CId2PresserFootFamily::publishMerged(const PARI::IParameterSet& set) {
  // Works on a copy because the set passed in may be the cached familySet_. Defaults only fill
  // gaps: with A=1 in the set and A=5, B=2 in the defaults, A=1 and B=2 are sent.
  PARI::CRwParamSet copy(set);
  PARI::CParamSetPacker* const defaults = defaults_ != nullptr ? defaults_->getDefaultFootSet() : nullptr;
  if (defaults != nullptr) {
    const PARI::IParameterSet& all = defaults->getParameterSet();
    PARI::IParameterSet::Iterator at = all.begin();
    while (all.hasNext(at)) {
      const PARI::TParameterConstPtr parameter = all.getNext(at);
      if (!copy.contains(parameter->getId())) copy.addParameter(PARI::CParameter::clone(parameter.get()));
    }
    const PARI::IParameterSet& merged = copy;
    PARI::IParameterSet::Iterator own = merged.begin();
    while (merged.hasNext(own)) {
      const std::int32_t id = merged.nextId(own);
      // Ids added above come from the defaults, so a warning can concern only the set's own
      // parameters, which are still sent.
      if (!all.contains(id)) {
        traceLine(TCSI::eTraceWarning,
                  std::string("Parameter ") + PARI::CParamInfo::getName(id) + " not in Default Parameterset");
      }
    }
  }
  sendSet(copy);
}

}  // namespace PFRSorel2
