// The drive's hammer observer: frees a shaft that stands still in the
// window "UMS_ObserveHammer" at a forward request by pulsing the motor.
//
// So far it keeps its stored configuration and takes the drive's requests to
// observe, but knows no pulser: a configured pulser is not created, so
// hammering stays off (InUse becomes false at initialisation) and the drive
// never hammers.
#pragma once

#include <cstdint>

#include "platform/oxf/om_thread.h"
#include "maindrive/ums/stored_configs.h"
#include "serialization/seri/global_factory.h"
#include "system/tcsi/trace_source.h"

namespace UMS {

class CDrive;

class CHammerObserver final : public AStoredObject, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "UMS_CHammerObserver";

  // The drive and thread are those it will pulse and run on.
  CHammerObserver(CDrive* drive, oxf::OMThread* thread);
  ~CHammerObserver() override;

  // Hammering needs a pulser: without one InUse becomes false.
  void initialize();
  void startObserve();
  void stopObserve();
  bool isObserving() const noexcept { return observing_; }

  // The pulser by its class name; none is known yet.
  IComplexType* create(const std::string& className) override;

  // "InUse", "TimeoutMs", "TimeoutHammerMs", "Pulser".
  void describe(SERI::ISerContext& context) override;

  bool isInUse() const noexcept { return inUse_; }

 private:
  TCSI::CTraceSource traceSource_{"UMS_CHammerobserver", TCSI::eTraceWarning};
  bool inUse_ = false;
  std::uint32_t timeoutMs_ = 50;
  std::uint32_t timeoutHammerMs_ = 3000;
  IComplexType* pulser_ = nullptr;
  bool observing_ = false;
};

}  // namespace UMS
