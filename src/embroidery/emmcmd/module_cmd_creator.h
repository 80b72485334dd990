// The module command creator: the factory of the request objects through
// which the module script commands move the embroidery module and ask for
// its hoop type, without knowing which module variant is attached. The
// variant registers its creator at start-up; one per process.
//
// Also the question where a design's start position lies among the hoops,
// which the creator makes for the start-position command.
#pragma once

#include <cstdint>
#include <memory>

#include "embroidery/emmcmd/module_requests.h"

namespace EMMCmd {

// Where a design's start position lies among the hoops. The base knows only
// the current hoop; the module variant refines the multi-position hoop.
class IEbyStartPositionIsInHoopArea {
 public:
  virtual ~IEbyStartPositionIsInHoopArea() = default;

  // The hoop position from which a design starting at (x, y), or at the
  // stitch, can be embroidered; 1 in the base.
  virtual std::int32_t getStartHoopPosition(std::int32_t x, std::int32_t y, std::uint32_t stitchIndex);
  // Whether (x, y) lies in the area of the current multi-position hoop;
  // false in the base.
  virtual bool isInMultiPositionHoopArea(std::int32_t x, std::int32_t y);
  // Whether the installed hoop object holds (x, y); false without one.
  bool isInCurrentHoop(std::int32_t x, std::int32_t y) const;
};

class IModuleCmdCreator {
 public:
  virtual ~IModuleCmdCreator() = default;

  // Registers the creator; a null one or a second one is an assertion.
  static void setInstance(IModuleCmdCreator* creator);
  // The registered creator, or null.
  static IModuleCmdCreator* getInstance() noexcept;
  // Deletes the registered creator, if any, and clears the registration.
  static void destroyInstance();

  // Each a new request object for the caller.
  virtual std::unique_ptr<IGetEbyHoopType> createGetEbyHoopType() = 0;
  virtual std::unique_ptr<IEbyStartPositionIsInHoopArea> createEbyStartPositionIsInHoopArea() = 0;
  virtual std::unique_ptr<IMoveModuleDriveRunning> createMoveModuleDriveRunning() = 0;
  virtual std::unique_ptr<IMoveModuleOffset> createMoveModuleOffset() = 0;
  virtual std::unique_ptr<IModuleMoveParameters> createModuleMoveParameters() = 0;
  virtual std::unique_ptr<IMoveModuleToReferencePosition> createMoveModuleToReferencePosition() = 0;
};

}  // namespace EMMCmd
