/*
 * Checks the callback for null before storing it, so removing one goes through the header's clear
 * method.
 */
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"

#include "system/tcsi/assertion.h"

namespace REZ {

void CUniversalSewingProcessorCB::setItsIUniversalSewingProcessorUserCB(
    USPI::IUniversalSewingProcessorUserCB* callback) {
  TCSI::assertThat(callback != nullptr, kAssertSource);
  itsUserCB_ = callback;
}

}  // namespace REZ
