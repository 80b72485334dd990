// The sewing feature models: small models that tell the sewing window
// which segment feature is active, whether the pattern has the
// length-control feature, the stitch length as a text, the presser-foot
// warning, whether the sewing position is at the start, whether the
// attached presser foot matches the recommended one, and whether a needle or
// stitch-plate setting differs from its default.
//
// Each follows a few parameters, either through the parameter models of the
// sub-application's registry (held with a reference and observed) or
// through parameter-changed messages for its ids, whose last publications it
// reads when asked. Any change it observes makes it notify its own
// observers, after it recomputed what it keeps.
//
// Life. The four models the sub-application makes are UI things: `create`
// takes one reference to the model itself and its parameter models,
// `terminate` lets them go again (the last reference deletes the model).
// The position and presser-foot models exist once each, made by their
// first `getInstance`; they go with their last reference. The security
// model is made anew for every window that asks.
//
// Threads: the screen window thread; the message receivers deliver on the
// thread that made the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/model_support.h"

namespace UICSew {

// 2 while tapering is on, else 1 while the manual segment is on, else 0.
// The sewer may dismiss it (`setValue` with 0): it then reads 0 until
// either parameter is published again.
class CUICSewModelIsManualSegmentFeatureActive : public UICI::IUIThing,
                                                 public UIF::CUIFValueModel,
                                                 public UIF::CUIFModelCB,
                                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewmodelismanualsegmentfeatureactive";

  // A null registry is an assertion failure.
  explicit CUICSewModelIsManualSegmentFeatureActive(UICI::CUIParameters* registry);

  bool create() override;
  void terminate() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return 2.0f; }
  float getValue() override;
  // Only 0 does something: it dismisses the feature.
  void setValue(float value) override;

  void onModelChanged() override { notifyChanged(); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  bool isDismissed() const noexcept { return dismissed_; }

 private:
  UICI::CUIParameters* const registry_;
  CParamHold manual_;
  CParamHold tapering_;
  bool dismissed_ = false;
};

// 1 while the pattern's length-control mode has a value. The stitch
// counter's flag is observed too but only passes its changes on.
class CUICSewModelHasLengthControlFeature : public UICI::IUIThing,
                                            public UIF::CUIFValueModel,
                                            public UIF::CUIFModelCB {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewmodelhaslengthcontrolfeature";

  // A null registry is an assertion failure.
  explicit CUICSewModelHasLengthControlFeature(UICI::CUIParameters* registry);

  bool create() override;
  void terminate() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return 1.0f; }
  float getValue() override;

  void onModelChanged() override { notifyChanged(); }

 private:
  UICI::CUIParameters* const registry_;
  CParamHold mode_;
  CParamHold counter_;
};

// The stitch length in millimetres as the window shows it, rounded to
// 0.05 with halves up and written with two decimals: the Y scale times the
// maximum of the Y scale measure (5 mm when that maximum is 1 or less).
class CUICSewModelStitchLength : public UICI::IUIThing,
                                 public UIF::CUIFSimpleTextPresentationModel,
                                 public UIF::CUIFModelCB {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewmodelstitchlength";

  // A null registry is an assertion failure. It becomes the current stitch
  // length model.
  explicit CUICSewModelStitchLength(UICI::CUIParameters* registry);
  // Clears the record of the current model when it names this one.
  ~CUICSewModelStitchLength() override;

  // The last one made, while it lives; none otherwise.
  static CUICSewModelStitchLength* getInstance() noexcept;

  bool create() override;
  void terminate() override;

  // Those of the Y scale; false without it.
  bool isPressed() override;
  bool isSelected() override;

  // Writes the text again, then notifies.
  void onModelChanged() override;

  const char* getText() const noexcept { return text_; }

 private:
  void updateText();

  char text_[20] = {};
  UICI::CUIParameters* const registry_;
  CParamHold scale_;
  CParamHold measure_;
};

// 2 while the upper feed is on with a foot not made for it, else 1 while
// an unrecognised foot calls for a warning, else 0.
class CUICSewModelPresserFootWarning : public UICI::IUIThing,
                                       public UIF::CUIFModelCB,
                                       public UIF::CUIFValueModel {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewmodelpresserfootwarning";

  // A null registry is an assertion failure.
  explicit CUICSewModelPresserFootWarning(UICI::CUIParameters* registry);

  bool create() override;
  void terminate() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return 2.0f; }
  float getValue() override { return static_cast<float>(level_); }
  bool isPressed() override { return level_ > 1; }
  bool isSelected() override { return level_ == 1; }

  // Computes the level again, then notifies.
  void onModelChanged() override;

  std::int32_t getLevel() const noexcept { return level_; }

 private:
  void updateLevel();

  UICI::CUIParameters* const registry_;
  CParamHold recognized_;
  CParamHold warningLevel_;
  CParamHold footUpperFeed_;
  CParamHold upperFeedOn_;
  std::int32_t level_ = 0;
};

// Selected while the sewing position is at the start of the pattern or the
// combination. While the safety circuit is active (the machine runs) it is
// never selected and keeps the position's changes to itself.
class CUICSewModelPositionAtCombiBegin : public UIF::CUIFPresentationModel,
                                         public UIF::CUIFModelCB,
                                         public USSI::CMsgUSSSet::CMsgUSSSetReceiver {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewmodelpositionatcombibegin";

  // The single model, made with the registry on the first call (a null
  // registry then is an assertion failure); later calls ignore it.
  static CUICSewModelPositionAtCombiBegin* getInstance(UICI::CUIParameters* registry);
  ~CUICSewModelPositionAtCombiBegin() override;

  bool isSelected() override;

  void onModelChanged() override;
  void onCMsgUSSSet(USSI::CMsgUSSSet& message) override;

  bool isSecurityActive() const noexcept { return securityActive_; }

 private:
  explicit CUICSewModelPositionAtCombiBegin(UICI::CUIParameters* registry);

  CParamHold pattern_;
  CParamHold segment_;
  CParamHold action_;
  CParamHold scaleX_;
  CParamHold combination_;
  bool securityActive_ = false;
};

// Whether the attached presser foot is the recommended one: state 0 when it
// is (or the stitch regulator's foot is on, or nothing is recommended), 1
// when it is one of the named alternatives, 2 otherwise. Its text is the
// attached foot's name as the window shows it.
class CUICSewModelRecommendedPresserFootAlert
    : public UIF::CUIFPresentationModel,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // The foot name's room, with its terminating zero.
  static constexpr std::size_t kNameSize = 52;

  // The single model, made on the first call.
  static CUICSewModelRecommendedPresserFootAlert* getInstance();
  ~CUICSewModelRecommendedPresserFootAlert() override;

  UIF::IUIFTextProvider* getTextProvider() override { return textProvider_.get(); }
  bool isPressed() override { return state_ == 2; }
  bool isSelected() override { return state_ == 1; }

  // Works the state out again, then notifies.
  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  std::int32_t getState() const noexcept { return state_; }
  const char* getName() const noexcept { return name_; }

 private:
  CUICSewModelRecommendedPresserFootAlert();
  void updateAlert();
  void setName(const std::string& name);

  std::int32_t state_ = 2;
  char name_[kNameSize] = {};
  MMU::CRcPtr<UIF::CUIFSimpleTextProvider> textProvider_;
  bool cutTraced_ = false;
};

// Selected while the stitch plate's or the needle's width or name differs
// from its default.
class CUICSewModelSecuritySelected : public UIF::CUIFPresentationModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CUICSewModelSecuritySelected();

  bool isSelected() override;
  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { notifyChanged(); }
};

}  // namespace UICSew
