// The sewing-tool handlers of condition checking: they keep the machine's
// derived parameters in step with the fitted needle, stitch plate and
// presser foot.
//
// - The needle loader and the stitch-plate loader publish the stored
//   parameter set of the selected needle ("VYX_NEEDLE_" + `VYX_NEEDLE_NAME`)
//   or plate ("VYX_STP_" + `VYX_STITCH_PLATE_NAME`) whenever the selection
//   is published with a name (an empty name is as good as none: nothing is
//   loaded); a set that is not stored is traced and changes nothing, and
//   so does a name the catalog has no class for (storage is not asked).
// - The sewing-tool handler works out, from the width ranges of plate, foot
//   and needle, where the needle may pierce (`VYX_ALLOWED_NEEDLE_PENETRATION_RANGE`)
//   and where the needle bar may stand (`VYX_ALLOWED_NEEDLE_BAR_RANGE`), and
//   publishes item 1 "AdequateSewingTool": some needle-bar range remains.
// - The threadless handler asks for threadless stitching on or off from the
//   fitted tools, the embroidery tool settings and the run mode.
//
// Ranges are lists of intervals on the needle's sideways axis: start and end
// of the first, of the second, and so on. Values are the last published ones
// (published_values.h). Everything runs on the "CCV" working thread the
// handlers are made on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"

namespace CCV {

// What both loaders share: the watched selection, the key prefix of the
// stored sets and the trace of a set not found.
class CToolParamsLoader : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Subscribes to the selection's notifications.
  CToolParamsLoader(std::int32_t selectionId, const char* keyPrefix, const char* failureText);
  ~CToolParamsLoader() override;

  // A notification of the selection that has a value other than the empty
  // text: its text is the name to load.
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }

  // The set of the last load (empty when it was not found), or none.
  PARI::CParamSetPacker* getPacker() const noexcept { return packer_.get(); }

 protected:
  // Drops the last set, loads the named one and publishes every parameter
  // of it; a set not found is traced (level 2) and kept empty. A name the
  // catalog has no class for is traced too, and the last set is kept.
  void load(const std::string& name);

 private:
  const std::int32_t selectionId_;
  const char* const keyPrefix_;
  const char* const failureText_;
  std::unique_ptr<PARI::CParamSetPacker> packer_;
};

class CCVNeedleLoader final : public CToolParamsLoader {
 public:
  static constexpr const char* kKeyPrefix = "VYX_NEEDLE_";
  CCVNeedleLoader();
  void loadNeedleParams(const std::string& name) { load(name); }
};

class CCVStitchplateLoader final : public CToolParamsLoader {
 public:
  static constexpr const char* kKeyPrefix = "VYX_STP_";
  CCVStitchplateLoader();
  void loadStitchplateParams(const std::string& name) { load(name); }
};

class CCCVSewingToolHandler final
    : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
 public:
  static constexpr std::int32_t kAdequateSewingTool = 1;
  // The informational line written when the foot's barrier becomes the
  // needle bar's.
  static constexpr const char* kBarrierLine = "Needle-bar barrier := presser-foot width barrier";

  // Subscribes to 330, 349, 359 and 514; publishes nothing yet.
  CCCVSewingToolHandler();
  ~CCCVSewingToolHandler() override;

  // A notification of those ids that has a value: `calculateSewingRanges`.
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }

  void calculateSewingRanges();

 private:
  void publishList(std::int32_t id, const std::vector<double>* values);
};

class CCVThreadlessHandler final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
 public:
  static constexpr std::int32_t kSewingGroup = 0;
  static constexpr std::int32_t kEmbroideryGroup = 1;
  static constexpr std::int32_t kNoGroup = 8;

  // Subscribes to 525, 534, 495 and 567.
  CCVThreadlessHandler();
  ~CCVThreadlessHandler() override;

  // False when a punching plate or needle is fitted, or in Embroidery with a
  // cutting tool or a layer mode of 1 to 9 or 21.
  bool isThreadRequired() const;

  // Requests threadless stitching := not `isThreadRequired`.
  void onParameterChanged();
  // Entering a run-mode group can only switch threadless stitching off; a
  // repeated mode of the group can only switch it on.
  void onSystemModeChanged(MACI::CMsgMACSystemModeChanged& message);

  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { onParameterChanged(); }
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) override {
    onSystemModeChanged(message);
  }

  std::int32_t getModeGroup() const noexcept { return modeGroup_; }

 private:
  void requestThreadless(bool on);

  std::int32_t modeGroup_ = kNoGroup;
};

}  // namespace CCV
