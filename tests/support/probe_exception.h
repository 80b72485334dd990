// Test support: an exception that notes when it is deleted, so that a test
// can see the last reference go.
#pragma once

#include "system/exmi/exception.h"

namespace vyxtest {

class CProbeException final : public EXMI::IException {
 public:
  explicit CProbeException(bool& deleted)
      : IException(EXMI::eVYX_HwError, "probe", EXMI::eSeverityError), deleted_(deleted) {}
  ~CProbeException() override { deleted_ = true; }
  void dispatchTo(EXMI::IExceptionHandler* handler) override { handler->handleVYX_HwError(*this); }

 private:
  bool& deleted_;
};

}  // namespace vyxtest
