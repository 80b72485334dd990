#include "io/iopi/exception_handler_registry.h"

#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {
constexpr const char* kSource = "iopi/defaultconfig/cexceptionhandlerregistry";
}

CExceptionHandlerRegistry& CExceptionHandlerRegistry::instance() {
  static CExceptionHandlerRegistry registry;
  return registry;
}

std::atomic<CExceptionHandlerRegistry::THandler>& CExceptionHandlerRegistry::slot(
    std::uint32_t index) {
  TCSI::assertThat(index < kSlotCount, kSource);
  return handlers_[index];
}

void CExceptionHandlerRegistry::registerHandler(std::uint32_t index, THandler handler) {
  THandler empty = nullptr;
  slot(index).compare_exchange_strong(empty, handler);
}

void CExceptionHandlerRegistry::trigger(std::uint32_t index) {
  if (THandler handler = slot(index).load()) handler();
}

}  // namespace IOPI
