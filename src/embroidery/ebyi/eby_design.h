// The design feed as the embroidery subsystem reaches it: the stitches of
// the loaded design turned into queued drive-speed items that the embroidery
// scripts take stitch by stitch. One feed per process, made by the module
// variant's command manager and installed by the embroidery manager.
#pragma once

#include <cstdint>
#include <string>

#include "system/symi/sub_system_mgr.h"

namespace EBYI {

// One queued item of the design feed: the module move of one stitch (or of
// a merged run of jumps) with its drive speed and the values planned for it.
class IDriveSpeedItem {
 public:
  virtual ~IDriveSpeedItem() = default;

  virtual std::int32_t getAuxValue1() const = 0;
  virtual std::int32_t getAuxValue2() const = 0;
  // The offsets of the item (summed over a merged jump run).
  virtual std::int32_t getOffsetX() const = 0;
  virtual std::int32_t getOffsetY() const = 0;
  virtual std::int32_t getAuxValue3() const = 0;
  // In rpm.
  virtual std::int32_t getDriveSpeed() const = 0;
  virtual double getEfRelease() const = 0;
  // In degrees.
  virtual double getEfAngle() const { return 0.0; }
  // The target in the hoop.
  virtual std::int32_t getPositionX() const = 0;
  virtual std::int32_t getPositionY() const = 0;
  // The ramp set of the module move.
  virtual std::int32_t getRampSetId() const { return 0; }
  virtual std::int32_t getStitchIndex() const = 0;
  // The rounded length of the offsets.
  virtual std::int32_t getStitchLength() const = 0;
  virtual std::string getText() const = 0;
  virtual std::int32_t getStopReason() const = 0;
  virtual double getAuxDouble() const { return 0.0; }
  virtual std::int32_t getAuxValue4() const { return 0; }
  // In ms.
  virtual double getEfTime() const { return 0.0; }
  virtual double getThreadTension() const = 0;
  // Whether the module move uses the extended move command.
  virtual bool getUseExtMoveCmd() const { return false; }
  virtual void setEfAngle(double /*angle*/) {}
};

class IEbyDesign {
 public:
  virtual ~IEbyDesign() = default;

  // Installs the feed, without checks.
  static void setInstance(IEbyDesign* design) noexcept;
  // The installed feed, or null.
  static IEbyDesign* getInstance() noexcept;

  virtual void doInitialize(SYMI::TConfirmationTokenPtr token) = 0;
  virtual void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) = 0;
  virtual bool doReadConfiguration() = 0;
  virtual bool doResolveRelations() = 0;
  virtual void emptyBuffer() {}
  // The item to sew now, or null.
  virtual IDriveSpeedItem* getCurrentDriveSpeedItem() = 0;
  virtual std::uint32_t getCurrentLayerIndex() = 0;
  virtual std::int32_t getRemainingLayerTime() = 0;
  virtual std::uint32_t getStitchCount() = 0;
  virtual std::uint32_t getStitchIndex() = 0;
  virtual std::int32_t getStitchOffsetX(std::uint32_t index) = 0;
  virtual std::int32_t getStitchOffsetY(std::uint32_t index) = 0;
  virtual std::int32_t getRemainingTotalTime() = 0;
  virtual void loadBuffer() {}
  virtual void processBuffer() {}
};

}  // namespace EBYI
