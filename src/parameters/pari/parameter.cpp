#include "parameters/pari/parameter.h"

#include <atomic>

#include "core/ossi/os_service_mgr.h"

namespace PARI {
namespace {

// Constant-initialised: parameters may be statics of any translation unit.
constinit std::array<std::atomic<std::int32_t>, kCountedParameterIds> gInstanceCounts{};

std::atomic<std::int32_t>* countOf(std::int32_t id) noexcept {
  if (id < 0 || id >= kCountedParameterIds) return nullptr;
  return &gInstanceCounts[static_cast<std::size_t>(id)];
}

void count(std::int32_t id, std::int32_t step) noexcept {
  if (std::atomic<std::int32_t>* counter = countOf(id)) {
    counter->fetch_add(step, std::memory_order_relaxed);
  }
}

}  // namespace

CParameter::CParameter(std::int32_t id, CVariant* defaultValue) : id_(id) {
  count(id_, 1);
  values_[DEFAULT] = defaultValue != nullptr ? defaultValue : new CVariant;
}

CParameter::CParameter(const CParameter& other) : id_(other.id_), values_(other.values_) {
  count(id_, 1);
}

CParameter::~CParameter() { count(id_, -1); }

void CParameter::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CParameter::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

const CVariant* CParameter::getValue(std::int32_t layer, bool inherit) const {
  if (layer < DEFAULT || layer > TEMP) return nullptr;
  for (std::int32_t at = layer; at >= DEFAULT; --at) {
    if (const CVariant* value = values_[static_cast<std::size_t>(at)].get()) return value;
    if (!inherit) break;
  }
  return nullptr;
}

bool CParameter::isValueNull(std::int32_t layer, bool inherit) const {
  const CVariant* value = getValue(layer, inherit);
  return value == nullptr || value->isNull();
}

void CParameter::setDefault(CVariant* value) { values_[DEFAULT] = value; }
void CParameter::setUser(CVariant* value) { values_[USER] = value; }
void CParameter::setTemp(CVariant* value) { values_[TEMP] = value; }

std::int32_t CParameter::getInstanceCount(std::int32_t id) noexcept {
  const std::atomic<std::int32_t>* counter = countOf(id);
  return counter != nullptr ? counter->load(std::memory_order_relaxed) : 0;
}

}  // namespace PARI
