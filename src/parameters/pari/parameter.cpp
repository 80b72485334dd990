#include "parameters/pari/parameter.h"

#include <array>
#include <atomic>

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

CParameter::CParameter(std::int32_t id) noexcept : id_(id) { count(id_, 1); }

CParameter::CParameter(const CParameter& other) noexcept : id_(other.id_) { count(id_, 1); }

CParameter::~CParameter() { count(id_, -1); }

std::int32_t CParameter::getInstanceCount(std::int32_t id) noexcept {
  const std::atomic<std::int32_t>* counter = countOf(id);
  return counter != nullptr ? counter->load(std::memory_order_relaxed) : 0;
}

const char* CParamInfo::getName(std::int32_t) noexcept {
  // No id has a catalogue entry yet.
  return "UNDEF";
}

}  // namespace PARI
