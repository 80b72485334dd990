// `CUniversalSewingProcessorCB`: the one place where the sewing processor
// keeps the sewing controller's callback. Empty until the controller
// registers; every part of the stitch supply that calls the controller asks
// here first and does nothing while it is empty.
#pragma once

#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"

namespace REZ {

class CUniversalSewingProcessorCB {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cuniversalsewingprocessorcb";

  // The callback, or null.
  USPI::IUniversalSewingProcessorUserCB* getItsIUniversalSewingProcessorUserCB() const noexcept {
    return itsUserCB_;
  }
  // None is an assertion failure; a later call replaces.
  void setItsIUniversalSewingProcessorUserCB(USPI::IUniversalSewingProcessorUserCB* callback);
  void clearItsIUniversalSewingProcessorUserCB() noexcept { itsUserCB_ = nullptr; }

 private:
  USPI::IUniversalSewingProcessorUserCB* itsUserCB_ = nullptr;
};

}  // namespace REZ
