// `ISwcCommandGenerator`: a source of processor commands for the command
// supplier (rez_command_supplier.h). Exactly one generator is current at a
// time, and each request for the next stitch goes to it:
// - the regular command supplier (swc_command_supplier.h) for ordinary
//   sewing, with its stitch history and back-stepping;
// - the tie-up generator, which replays its stitches relative to the stitch
//   it was anchored at and starts its list again when it runs out;
// - the add-on generator, which replays its stitches once and forgets its
//   anchor (utility_stitch_generators.h).
//
// A generator reports to its owner through `CSwcCoordDistributorCB`, which the
// command supplier implements and hands to each generator; every report is
// skipped while no owner is set.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_list.h"

namespace REZ {

class CSwcCoordDistributorCB {
 public:
  virtual ~CSwcCoordDistributorCB() = default;

  // ---- in slot order ----
  // A tie-up or add-on generator has run through its list.
  virtual void onGeneratorFinished() = 0;
  virtual void onBackSteppingActive() = 0;
  virtual void onRegularSewing() = 0;
  // Asks for a change of a bool parameter.
  virtual void sendBoolParameter(std::int32_t parameterId, bool value) = 0;
  // Announces a parameter value.
  virtual void publishParameter(const PARI::TParameterConstPtr& parameter) = 0;
};

class ISwcCommandGenerator {
 public:
  // The values of `getGeneratorType`.
  enum EGeneratorType : std::int32_t {
    eAddOnGenerator = 0,
    eRegularGenerator = 1,
    eTieUpGenerator = 2,
  };

  virtual ~ISwcCommandGenerator() = default;

  // ---- in slot order ----
  // The next command given the one being executed; here the plain form.
  virtual RcCommandPtr getNextCommand(RcCommandPtr& current) { (void)current; return getNextCommand(); }
  virtual RcCommandPtr getNextCommand() = 0;
  virtual std::int32_t getGeneratorType() const { return eAddOnGenerator; }
  // Fills the (empty) list with the recomputed previous and current command
  // after a change while a stitch is in progress.
  virtual bool getUpdatedCommands(CCommandList& list, bool shifted, const RcCommandPtr& command,
                                  std::int32_t parameterId, bool flag) = 0;
  virtual bool hasCommands() const { return false; }
  virtual bool hasMoveCommands() const { return false; }
  virtual bool hasAnchorCommand() const { return false; }
  virtual void notifyBackSteppingActive();
  virtual void notifyRegularSewing();
  virtual void restart(std::int32_t value) { (void)value; }
  virtual void sendBoolParameter(std::int32_t parameterId, bool value);
  virtual void publishParameter(const PARI::TParameterConstPtr& parameter);
  // Here the command is dropped.
  virtual void setAnchorCommand(const RcCommandPtr& command) { (void)command; }
  virtual void noOperation() {}
  virtual void addSegmentLength(float length) { (void)length; }

  // The owner's callback; none until the owner sets it.
  CSwcCoordDistributorCB* getCallback() const noexcept { return itsCallback_; }
  void setCallback(CSwcCoordDistributorCB* callback) noexcept { itsCallback_ = callback; }

 protected:
  void notifyGeneratorFinished();

 private:
  CSwcCoordDistributorCB* itsCallback_ = nullptr;
};

}  // namespace REZ

namespace REZ {

class IProcessor;

// The X range of the stitches a generator makes: the limits of the machine's
// `SEW_MACHINE_RANGE_X` at the processor, -10000 and 10000 without a value.
void getGeneratorRangeX(IProcessor& processor, double& minX, double& maxX);

}  // namespace REZ
