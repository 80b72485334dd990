// The module's design feed: plans every item's drive speed from the stitch
// lengths the module can follow at that speed, held to what the drive can
// reach from the item before, and knows how long one stitch takes. Its
// configuration object ("EMM_DriveSpeedConfig", object 1) is the drive's
// kinematic limits, read through the object store.
//
// Its tie-on watcher votes on every start of the main drive: while the
// machine reports the thread as not tied on, the first stitches of the next
// run still tie it on.
//
// Threads: as the shared feed, on the embroidery manager's thread.
#pragma once

#include <cstdint>

#include "embroidery/emmcmd/eby_design.h"
#include "serialization/seri/complex_type.h"

namespace EMMCmdANS {

class CEbyDesignANS final : public EMMCmd::CEbyDesign, public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EMM_DriveSpeedConfig";

  // Subscribes as a voter of the drive's start when made.
  class CTieOnStitches final : public EMMCmd::CEbyDesign::ITieOnStitches {
   public:
    CTieOnStitches();
    void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message) override;
    // A thread known not to be tied on marks the tie-on pending; the start
    // is confirmed in every case.
    virtual void onMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message);
  };

  // The receivers' thread base is virtual: named here as in the base.
  explicit CEbyDesignANS(oxf::OMThread* thread);

  // Makes the tie-on watcher, then enters the feed's window.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  double getLayerTimeFactor() override { return 1.1; }
  // The lower of the two axes' speeds for the stitch lengths.
  std::int32_t getDriveSpeedForStitchOffsets(std::int32_t dx, std::int32_t dy) override;
  // Milliseconds of one stitch at the speed of its offsets.
  double getStitchDuration(std::int32_t dx, std::int32_t dy) override;
  double getStandardLayerExtraTime() override { return 5.0; }
  // Loads the configuration object; false without an object store.
  bool readDriveSpeedConfiguration() override;
  bool resolveDriveSpeedConfiguration() override;
  // The speed of an ordinary stitch's offsets (the speed limit's minimum
  // for any other item), held to what the drive reaches from the newest
  // queued item.
  void calculateDriveSpeed(EMMCmd::CDriveSpeedItem& item) override;

  const char* getClassName() const override { return kClassName; }
  // "DriveSpeedUtility": the drive's kinematic limits.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}
};

}  // namespace EMMCmdANS
