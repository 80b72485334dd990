// Test support: an exception manager that takes part in nothing and hands
// every exception it is given to the test's function (on whatever thread
// raised it), while the test keeps it in the manager slot. Its low-memory
// flag is the test's to set.
#pragma once

#include <functional>
#include <utility>

#include "system/exmi/exm_mgr.h"

namespace vyxtest {

class CExmMGRDouble final : public EXMI::IExmMGR {
 public:
  using THandler = std::function<void(EXMI::IException&)>;

  explicit CExmMGRDouble(THandler handler) : handler_(std::move(handler)) {}
  unsigned getDefaultPriority() const override { return 5; }
  void doCreateSubSystem() override {}
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}
  bool isMemoryLow() override { return memoryLow_; }
  void setMemoryLow(bool low) noexcept { memoryLow_ = low; }
  void registerHandler(EXMI::IExceptionHandler*) override {}
  void setFatalErrorReporter(EXMI::IFatalErrorReporter*) override {}
  void unregisterHandler(EXMI::IExceptionHandler*) override {}
  void clearFatalErrorReporter() override {}
  void handleException(EXMI::IException* exception) override {
    exception->addRef();
    handler_(*exception);
    exception->release();
  }

 private:
  THandler handler_;
  bool memoryLow_ = false;
};

}  // namespace vyxtest
