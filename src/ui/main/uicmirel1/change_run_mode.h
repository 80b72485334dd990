// Asks the machine for another run mode, or for the end of the system, on
// the message bus: the developer window's mode buttons. The machine control
// (or the system manager) decides; nothing comes back. Without a message bus
// the request is dropped with an error line.
//
// The thing deletes itself when it is terminated: its owner's child
// container calls `terminate` and forgets it.
//
// Threads: any; the messages are handled on their receivers' threads.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_thing.h"

namespace UICMirel1 {

class CUIChangeRunMode final : public UICI::IUIThing {
 public:
  // The sub modes that the Service, ProductionTest, Setup and
  // StitchRegulator requests carry.
  static constexpr std::int32_t kServiceSubMode = 0;
  static constexpr std::int32_t kProductionTestSubMode = 0;
  static constexpr std::int32_t kSetupSubMode = 1;
  static constexpr std::int32_t kStitchRegulatorSubMode = 6;

  // Sewing 0, Embroidery 1, Service 2, Setup 3, ProductionTest 4,
  // StitchRegulator 6; UICalibration (5) and any other number send nothing.
  void changeRunMode(std::uint32_t runMode);
  // As `changeRunMode`; false when nothing was sent.
  bool change(std::int32_t runMode);
  // `CMsgTerminateSystem`. Apart from the thing's own terminate, which the
  // UI's end calls and which must not end the system a second time.
  void terminateSystem();

  bool create() override { return true; }
  // True when the system manager exists; otherwise a fatal-error line.
  bool resolveRelations() override;
  // Deletes the object.
  void terminate() override;

 private:
  ~CUIChangeRunMode() override = default;
};

}  // namespace UICMirel1
