// Asks the machine for another run mode, or for the end of the system, on
// the message bus: the developer window's mode buttons. The machine control
// (or the system manager) decides; nothing comes back.
//
// Threads: any; the messages are handled on their receivers' threads.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_thing.h"

namespace UICMirel1 {

class CUIChangeRunMode final : public UICI::IUIThing {
 public:
  // The sub modes that the Setup and StitchRegulator requests carry.
  static constexpr std::int32_t kSetupSubMode = 1;
  static constexpr std::int32_t kStitchRegulatorSubMode = 6;

  // Sewing 0, Embroidery 1, Service 2 (sub mode 0), Setup 3, ProductionTest
  // 4, StitchRegulator 6; any other run mode sends nothing. False when
  // nothing was sent.
  bool change(std::int32_t runMode);
  // `CMsgTerminateSystem`. Apart from the thing's own terminate, which the
  // UI's end calls and which must not end the system a second time.
  void terminateSystem();

  // True when the process has a message bus; otherwise a fatal-error line.
  bool resolveRelations() override;
};

}  // namespace UICMirel1
