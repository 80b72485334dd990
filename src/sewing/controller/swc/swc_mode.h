// The sewing modes: which sewing controller operations belong to one way of
// sewing (regular, service balance adjustment, with the stitch-regulator
// (KLV) foot, KLV free-hand). The mode changer owns one of each and calls
// the current one as a sewing mode is entered or left and as sewing starts
// or stops working. A mode keeps nothing but its two relations.
#pragma once

#include <cstdint>

namespace SWC {

class CStitchManager;
class ISewingController;

class CSwcMode {
 public:
  // Neither is owned; every operation asserts that the controller is given.
  CSwcMode(ISewingController* sewingController, CStitchManager* stitchManager);
  virtual ~CSwcMode();
  CSwcMode(const CSwcMode&) = delete;
  CSwcMode& operator=(const CSwcMode&) = delete;

  // As sewing starts working: the main drive's registration, then its
  // conditions; as it stops working: the conditions revoked, then the
  // registration. Each answers true.
  virtual bool doRegisterMainDrive();
  virtual bool doRevokeConditions();
  virtual bool doSetConditions();
  // Enters the mode in the controller; a refusal is reported to the
  // exception manager (error) and answered false.
  virtual bool doStartMode();
  // Leaves the sewing mode for the given run mode (8: none, termination);
  // a refused exit is reported and the rest is done all the same.
  virtual void doStopMode(std::int32_t runMode);
  virtual bool doUnregisterMainDrive();

 protected:
  // The controller, asserted present in the given source.
  ISewingController& controller(const char* sourcePath) const;
  // The common refusal of `doStartMode`: reports the text, answers false.
  static bool reportStartFailure(const char* text);

  CStitchManager* itsCStitchManager;
  ISewingController* itsCSewingController;
};

// Regular sewing: the base as it is.
class CSwcModeRegularSewing : public CSwcMode {
 public:
  using CSwcMode::CSwcMode;
};

// Starts like regular sewing; sets the balance-adjustment conditions.
class CSwcModeServiceBalanceAdjustmentSewing : public CSwcMode {
 public:
  using CSwcMode::CSwcMode;
  bool doSetConditions() override;
};

class CSwcModeKlvSewing : public CSwcMode {
 public:
  using CSwcMode::CSwcMode;
  bool doRegisterMainDrive() override;
  bool doSetConditions() override;
  bool doStartMode() override;
};

class CSwcModeKlvFreeHandSewing : public CSwcMode {
 public:
  using CSwcMode::CSwcMode;
  bool doRegisterMainDrive() override;
  bool doSetConditions() override;
  bool doStartMode() override;
};

}  // namespace SWC
