// Test support: OS services that keep the handlers given to their abort and
// notify slots and answer a memory usage the test chooses. They install no
// hooks of their own, so the hooks of the services installed before stay.
#pragma once

#include <cstdint>
#include <string>

#include "core/ossi/os_service_mgr.h"

namespace vyxtest {

class CRecordingOSServices final : public OSSI::IOSServiceMGR {
 public:
  CRecordingOSServices() : IOSServiceMGR(OSSI::CServiceHooks{}) {}

  std::string getName() const override { return "recording"; }
  void getMemoryUsage(std::uint32_t& limit, std::uint32_t& usage) const override {
    limit = memoryLimit;
    usage = memoryUsage;
  }
  std::string getOSVersion() const override { return "test"; }
  void setAbortHandler(OSSI::TAbortHandler handler) override {
    abortHandler = handler;
    ++abortHandlerSets;
  }
  void setNotifyHandler(OSSI::TNotifyHandler handler) override {
    notifyHandler = handler;
    ++notifyHandlerSets;
  }
  void setThreadName(std::uint32_t, const char*) override {}

  // Swaps the installed services for a new recording one and answers it.
  static CRecordingOSServices& replaceInstalled() {
    OSSI::IOSServiceMGR::uninstall();
    auto* services = new CRecordingOSServices();
    OSSI::IOSServiceMGR::install(services);
    return *services;
  }

  std::uint32_t memoryLimit = 0;
  std::uint32_t memoryUsage = 0;
  OSSI::TAbortHandler abortHandler = nullptr;
  OSSI::TNotifyHandler notifyHandler = nullptr;
  int abortHandlerSets = 0;
  int notifyHandlerSets = 0;
};

}  // namespace vyxtest
