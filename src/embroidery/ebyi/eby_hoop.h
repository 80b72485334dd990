// The embroidery module's hoop as the embroidery subsystem reaches it: the
// type of the attached hoop and its defined positions, in hoop coordinates
// (tenths of a millimetre). One per process, made by the module variant's
// command manager and installed by the embroidery manager.
#pragma once

#include <cstdint>

namespace EBYI {

class IEbyHoop {
 public:
  virtual ~IEbyHoop() = default;

  // Installs the hoop; an assertion when it is null or one is installed.
  static void setInstance(IEbyHoop* hoop);
  // The installed hoop, or null.
  static IEbyHoop* getInstance() noexcept;
  // Removes the installed hoop without deleting it (for tests, which run
  // many start-ups in one process).
  static void resetInstance() noexcept;

  virtual std::int32_t getRelocatedPositionX() = 0;
  virtual std::int32_t getRelocatedPositionY() = 0;
  virtual std::int32_t getBobbinChangeX() = 0;
  virtual std::int32_t getBobbinChangeY() = 0;
  virtual std::int32_t getHoopType() = 0;
  virtual bool isPositionInHoopOfType(std::int32_t type, std::int32_t x, std::int32_t y) = 0;
  virtual bool isPositionInHoop(std::int32_t x, std::int32_t y) = 0;
  virtual bool isPositionInBaseHoop(std::int32_t x, std::int32_t y) = 0;
  virtual std::int32_t getHoopCentreX() = 0;
  virtual std::int32_t getHoopCentreY() = 0;
  virtual std::int32_t getStartPointX() = 0;
  virtual std::int32_t getStartPointY() = 0;
  virtual bool isHoopAttached() = 0;
  // The hoop type of the multi-position hoop's position that holds the
  // point.
  virtual std::int32_t getMultiPositionHoopPosition(std::int32_t x, std::int32_t y) = 0;
  virtual std::int32_t getReferenceStartPointX() { return 0; }
  virtual std::int32_t getReferenceStartPointY() { return 0; }
  virtual std::int32_t getStatusPositionX() = 0;
  virtual std::int32_t getStatusPositionY() = 0;
  // Takes the module's hoop code.
  virtual void setHoopType(std::int32_t moduleCode) = 0;
  virtual void publishHoopConditions() = 0;
};

}  // namespace EBYI
