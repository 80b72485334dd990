#include "parameters/pari/parameter_set.h"

#include "system/tcsi/assertion.h"

namespace PARI {

void IParameterSet::insertParameter(CParameter* parameter) {
  if (parameter == nullptr) return;
  members_[parameter->getId()] = parameter;
}

void IParameterSet::shareInto(IParameterSet& target) const {
  if (&target == this) return;
  target.detachAll();
  target.members_ = members_;
}

CParameter* IParameterSet::find(std::int32_t id) const {
  const auto it = members_.find(id);
  return it != members_.end() ? it->second.get() : nullptr;
}

CReadParamSet& CReadParamSet::operator=(const IParameterSet& other) {
  other.shareInto(*this);
  return *this;
}

void CReadParamSet::add(const TParameterPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), "pari/defaultconfig/creadparamset");
  insertParameter(parameter.get());
}

void CRwParamSet::add(const TParameterPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), "pari/defaultconfig/crwparamset");
  insertParameter(new CParameter(*parameter));
}

}  // namespace PARI
