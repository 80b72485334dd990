// Test support of the in-process runs: what the sewing screens do before the
// pedal sews, asking for combination mode and loading a combination by bus
// message, and the long zigzag the runs sew.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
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
#include "support/data_root.h"

namespace apptest {

// Combination mode as the sewing screens ask for it: a change request of
// `SEW_MODE_IS_COMBINATION` sent from `screen`'s thread, which the sewing
// controller's in-operation hands to the sewing processor. Answers whether
// the request was taken and the processor holds the mode once virtual time
// has run out of due work.
inline bool enterCombinationMode(vyxtest::CRunner& screen) {
  bool requested = false;
  screen.run([&requested] {
    requested = PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender().sendBool(PARI::SEW_MODE_IS_COMBINATION,
                                                                                       true);
  });
  oxf::VirtualClock::drain();
  bool held = false;
  vyxtest::CRunner(SWCI::getSewingControllerThread()).run([&held] {
    const PARI::TParameterConstPtr mode =
        USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->getParameter(
            PARI::SEW_MODE_IS_COMBINATION, -1, -1, -1, false);
    const PARI::CVariant* value = mode.isNull() ? nullptr : mode->getValue(PARI::TEMP, true);
    held = value != nullptr && value->getBool();
  });
  return requested && held;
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
