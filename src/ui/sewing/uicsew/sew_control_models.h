// The small classes nested in the pattern control through which the sewing
// windows see its state and reach its requests: six value models and the
// model of a selected catalog entry, three actions, the callback of the
// number pad, the helper that keeps a pattern's size variant across patterns
// of one folder, and the delayer that greys the selection out only when the
// machine is still running 600 ms after its drive started.
//
// The models compute their values from the control on every query; the
// control notifies them when their source changes. Those that work on the
// control keep a plain pointer to it (a null control asserts).
//
// Threads: the UI window thread, the control's.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_timeout.h"
#include "storage/sddi/logic_device.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/model_text.h"

namespace UICSew {

// The base of the value models over the control.
class CUICSewControl::CControlValueModel : public UIF::CUIFValueModel {
 public:
  // A null control asserts.
  explicit CControlValueModel(CUICSewControl* control);

 protected:
  CUICSewControl* const control_;
};

// The selection type (0 to 8); disabled while selection is.
class CUICSewControl::CModelPatternSelectionType final : public CControlValueModel {
 public:
  using CControlValueModel::CControlValueModel;
  float getMin() override { return 0.0F; }
  float getMax() override { return 8.0F; }
  float getValue() override;
  bool isEnabled() override;
  void setValue(float value) override;
};

// The stitch category (0 to 15); 8 while the overlay type 7 is shown.
class CUICSewControl::CModelStitchCategory final : public CControlValueModel {
 public:
  using CControlValueModel::CControlValueModel;
  float getMin() override { return 0.0F; }
  float getMax() override { return 15.0F; }
  float getValue() override;
  bool isEnabled() override;
  // Category 14 toggles the overlay type 4 and returns to the category
  // shown before it; 8 shows the overlay type 7.
  void setValue(float value) override;
  // The category before the last overlay, for all instances.
  static std::int32_t getLastCategory() noexcept;
};

class CUICSewControl::CModelIsCombiModified final : public CControlValueModel {
 public:
  using CControlValueModel::CControlValueModel;
  float getMin() override { return 0.0F; }
  float getMax() override { return 1.0F; }
  float getValue() override;
};

// Whether the current pattern is in the personal program; disabled at 0.
class CUICSewControl::CModelIsPersonalStitchSelected final : public CControlValueModel {
 public:
  using CControlValueModel::CControlValueModel;
  float getMin() override { return 0.0F; }
  float getMax() override { return 1.0F; }
  float getValue() override;
  bool isEnabled() override { return getValue() > 0.0F; }
};

// The file action the sewing window shows (0 to 2); values outside are
// ignored.
class CUICSewControl::CModelFileAction final : public UIF::CUIFValueModel {
 public:
  float getMin() override { return 0.0F; }
  float getMax() override { return 2.0F; }
  float getValue() override { return static_cast<float>(value_); }
  void setValue(float value) override;

 private:
  std::int32_t value_ = 0;
};

// A flag that a positive value toggles and any other value clears.
class CUICSewControl::CModelTutorialIsActive final : public UIF::CUIFValueModel {
 public:
  float getMin() override { return 0.0F; }
  float getMax() override { return 1.0F; }
  float getValue() override { return active_ ? 1.0F : 0.0F; }
  void setValue(float value) override;

 private:
  bool active_ = false;
};

// A catalog entry with its thumbnail (44) and its number (43).
class CUICSewControl::CModelSelectedStitch final : public UIF::CUIFDefaultPresentationModel {
 public:
  ~CModelSelectedStitch() override;
  void setEntry(const SDDI::TCatalogEntryPtr& entry);
  const SDDI::TCatalogEntryPtr& getEntry() const noexcept { return entry_; }
  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  UIF::IUIFTextProvider* getTextProvider() override;

 private:
  void forgetProviders();

  SDDI::TCatalogEntryPtr entry_;
  UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
  UIF::IUIFBitmapProvider* bitmapProvider_ = nullptr;
};

class CUICSewControl::CActionSelectStitchCategory final : public UICI::IUIAction {
 public:
  CActionSelectStitchCategory(CUICSewControl* control, std::int32_t category);
  using UICI::IUIAction::execute;
  void execute(float value) override;
  std::int32_t getCategory() const noexcept { return category_; }

 private:
  CUICSewControl* const control_;
  const std::int32_t category_;
};

// Selects the utility pattern of a pattern type (59).
class CUICSewControl::CActionSelectUtilityPattern final : public UICI::IUIAction {
 public:
  CActionSelectUtilityPattern(CUICSewControl* control, std::int32_t patternType);
  using UICI::IUIAction::execute;
  void execute(float value) override;

 private:
  CUICSewControl* const control_;
  const std::int32_t patternType_;
};

// Posts a file action of the control.
class CUICSewControl::CAction final : public UIF::IUIFActionCB {
 public:
  CAction(CUICSewControl* control, std::int32_t type) : control_(control), type_(type) {}
  void execute(peg::PegThing* source) override;

 private:
  CUICSewControl* const control_;
  const std::int32_t type_;
};

// A finished number entry selects that pattern.
class CUICSewControl::CSelectPatternByNumberCB final : public UICUtil::CUIModelText::ITextCB {
 public:
  explicit CSelectPatternByNumberCB(CUICSewControl* control);
  void onValueFinished(float value) override;

 private:
  CUICSewControl* const control_;
};

// Switches a pattern taken from the same folder as the one before back to
// the size variant (562) the sewer had chosen.
class CUICSewControl::CPatternSizeHelper final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  void setFolderName(const std::string& name);
  void onSiblingIndexChanged(std::int32_t index);
  std::int32_t getSiblingIndex() const noexcept { return siblingIndex_; }

 private:
  std::string folderName_;
  std::int32_t siblingIndex_ = 0;
  bool keep_ = false;
};

// Refreshes the control's selection type model 600 ms after its first start;
// a start while it waits changes nothing.
class CUICSewControl::CDriveStartDelayer final : public oxf::OMReactive {
 public:
  static constexpr std::uint32_t kDelayMs = 600;

  // Starts its behaviour at once, in the stopped state.
  CDriveStartDelayer(CUICSewControl* control, oxf::OMThread* thread);
  ~CDriveStartDelayer() override;
  // Sends itself the start trigger.
  void start();
  bool isStarted() const noexcept { return started_; }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  CUICSewControl* const control_;
  bool started_ = false;
  oxf::OMTimeoutHandle pendingTimeout_;
};

}  // namespace UICSew
