// Test support of the in-process runs: what the sewing screens do before the
// pedal sews, switching the sewing processor to combination mode and loading
// a combination by bus message, and the long zigzag the runs sew.
#pragma once

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "stored_program_reader.h"

namespace apptest {

// Combination mode, set on the sewing controller's thread; answers whether
// the sewing processor took it.
inline bool enterCombinationMode() {
  bool taken = false;
  vyxtest::CRunner(SWCI::getSewingControllerThread()).run([&taken] {
    taken = USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->setControlLinkValue(
        PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
        nullptr, true, true, false, PARI::TEMP);
  });
  return taken;
}

// The combination sent to be loaded, as the sewing screens send it, and
// loaded once virtual time has run out of due work.
inline void loadCombination(const REZ::TElementPtr& program) {
  MSBI::IMsgBusMGR::instance()->getBus()->send(
      new MSBI::CMsgSewLoadNewCombination(SDDI::TCatalogReaderPtr(new CStoredProgramReader(program, 17))));
  oxf::VirtualClock::drain();
}

// A combination of one pattern: a zigzag of `actions` actions, 1.5 mm to
// either side with a feed of 1 mm each.
inline REZ::TElementPtr zigzagCombination(int actions) {
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (int i = 0; i < actions; ++i) {
    segment->addChild(REZ::TElementPtr(new REZ::CAction(i % 2 == 0 ? 1.5F : -1.5F, 1.0F, 0)));
  }
  const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  pattern->addChild(segment);
  const REZ::TElementPtr program(new REZ::CCombination(0.0F, 0.0F));
  program->addChild(pattern);
  return program;
}

}  // namespace apptest
