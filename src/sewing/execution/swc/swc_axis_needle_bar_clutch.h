// The needle-bar clutch: engages and releases the clutch and enables or
// disables declutching, and reports the clutch state its actuator
// publishes. Clutch commands go out only while the clutch takes part in
// sewing (declutching enabled); a clutch that no longer takes part is
// released once. The machine has no receiver for these messages, so the
// axis is unavailable unless one is added.
//
// The two "has to be" flags are kept for the coordinate distributor, which
// decides with them; the axis does not read them.
#pragma once

#include "axes/nbci/nbc_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisNeedleBarClutch final : public CSwcLogicalAxis,
                                      public NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender,
                                      public NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender {
 public:
  CSwcAxisNeedleBarClutch();

  bool disableDeclutch() override;
  bool enableDeclutch() override;
  void setNeedleBarClutch(bool engage) override;
  bool readActualClutchState(bool& clutched) override;
  void getNeedleBarClutchState(bool& clutched) override;
  bool getMyIsNeedleBarClutchInvolved() override { return myIsNeedleBarClutchInvolved; }
  void setMyIsNeedleBarClutchInvolved(bool involved) override { myIsNeedleBarClutchInvolved = involved; }
  bool getMyNeedleBarClutchHasToBeEnabled() override { return myNeedleBarClutchHasToBeEnabled; }
  void setMyNeedleBarClutchHasToBeEnabled(bool enabled) override { myNeedleBarClutchHasToBeEnabled = enabled; }
  bool getMyNeedleBarClutchHasToBeEngaged() override { return myNeedleBarClutchHasToBeEngaged; }
  void setMyNeedleBarClutchHasToBeEngaged(bool engaged) override { myNeedleBarClutchHasToBeEngaged = engaged; }
  bool isAvailable() override;

  bool getMyIsClutched() const noexcept { return myIsClutched; }

 private:
  // Sends the declutch switch and notes whether the clutch takes part.
  bool switchDeclutch(bool enabled);
  void sendCommand(bool engage);

  bool myIsNeedleBarClutchInvolved = false;
  bool myIsClutched = false;
  bool myNeedleBarClutchHasToBeEnabled = false;
  bool myNeedleBarClutchHasToBeEngaged = false;
};

}  // namespace SWC
