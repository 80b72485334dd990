// The sewing screen's live picture of the combination the sewing controller
// holds: one pattern preview per pattern, kept up to date from the stitch
// snapshots the controller sends on the bus.
//
// It is at once a stitch preview, the value model whose value is the
// selected pattern (so that widgets show and change the selection), a UI
// statechart that takes the bus's stitch snapshots, and a parameter
// observer. Touches on the preview select a pattern, drags ask the sewing
// controller for a pattern offset, and the pattern control removes patterns
// through it. It never moves a pattern itself: the preview follows the
// stitches and parameters the sewing controller publishes.
//
// The pattern previews are identified by their pattern number, which the
// selection uses as its index. A complete snapshot replaces every preview;
// any other snapshot updates the previews of the patterns it brings in
// place and appends the new ones.
//
// "All selected" (the whole combination rather than one pattern) is one
// flag: the member and its model (`CModelAllPatternsSelected`) always hold
// the same value.
//
// Ownership: the pattern control creates and deletes it. As a UI thing it
// holds a reference on its own value model from create to terminate; the
// last release ends its statechart instead of deleting it. Threads: the
// screen window thread; bus messages and parameter changes arrive there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"

namespace UICSew {

class CUICSewStitchSnapshotPattern;

class CUICSewStitchSnapshotCombination : public CUICSewStitchSnapshot,
                                         public UIF::CUIFValueModel,
                                         public UICI::IUIReactiveAndMsgHandler,
                                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                         public UIF::CUIFModelCB {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewstitchsnapshotcombination";

  // The selection with "all selected" as -1.
  class CModelPatternPosition : public UIF::CUIFValueModel {
   public:
    explicit CModelPatternPosition(CUICSewStitchSnapshotCombination* combination);
    float getMax() override;
    float getMin() override;
    float getValue() override;
    // Below 0 selects pattern 0 and then the whole combination.
    void setValue(float value) override;

   private:
    CUICSewStitchSnapshotCombination* const combination_;
  };

  // The selection counted over real patterns only (special patterns are
  // skipped).
  class CModelRealPatternPosition : public UIF::CUIFValueModel {
   public:
    explicit CModelRealPatternPosition(CUICSewStitchSnapshotCombination* combination);
    float getMax() override;
    float getMin() override { return 0.0f; }
    float getValue() override;
    void setValue(float value) override;

   private:
    CUICSewStitchSnapshotCombination* const combination_;
  };

  // Stands for the segment model of the selected pattern preview.
  class CModelSelectedPattern : public UIF::CUIFValueModel {
   public:
    explicit CModelSelectedPattern(CUICSewStitchSnapshotCombination* combination);
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    float getMax() override;
    float getMin() override { return 0.0f; }
    float getValue() override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    void setValue(float value) override;

   private:
    UIF::CUIFValueModel* selected() const;
    CUICSewStitchSnapshotCombination* const combination_;
  };

  // The "all selected" flag; a published false of the combination mode
  // clears it.
  class CModelAllPatternsSelected : public UIF::CUIFValueModel,
                                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    CModelAllPatternsSelected(CUICSewStitchSnapshotCombination* combination, oxf::OMThread* thread);
    ~CModelAllPatternsSelected() override;
    float getMax() override { return 1.0f; }
    float getMin() override { return 0.0f; }
    float getValue() override { return flag_ ? 1.0f : 0.0f; }
    void setValue(float value) override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

   private:
    bool flag_ = false;
  };

  class CActionSelectPattern : public UIF::IUIFActionPosCB {
   public:
    explicit CActionSelectPattern(CUICSewStitchSnapshotCombination* combination);
    void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

   private:
    CUICSewStitchSnapshotCombination* const combination_;
  };

  // Drags a pattern while the touch screen is pressed.
  class CActionMovePattern : public UIF::IUIFActionPosCB {
   public:
    explicit CActionMovePattern(CUICSewStitchSnapshotCombination* combination);
    void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

   private:
    CUICSewStitchSnapshotCombination* const combination_;
  };

  // Scrolls the strip by a pressed pointer's movement.
  class CActionMoveCombi : public UIF::IUIFActionPosCB {
   public:
    explicit CActionMoveCombi(CUICSewStitchSnapshotCombination* combination);
    void execute(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& position) override;

   private:
    CUICSewStitchSnapshotCombination* const combination_;
  };

  class CActionKeepRecentBalancedSegments : public UICI::IUIAction {
   public:
    CActionKeepRecentBalancedSegments(CUICSewStitchSnapshotCombination* combination, bool flag);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUICSewStitchSnapshotCombination* const combination_;
    const bool flag_;
  };

  // The receivers deliver on `thread`, or, without one, on the constructing
  // framework thread.
  explicit CUICSewStitchSnapshotCombination(oxf::OMThread* thread = nullptr);
  ~CUICSewStitchSnapshotCombination() override;

  // ---- the preview ----
  // The strip style (0x0001) follows the stitch being sewn (a widget value
  // of 0 or more, in pixels) or, with 0x0004, scrolls with the selected
  // pattern.
  void computeTransform(UIF::CUIFWidget* widget, CSnapshotTransform& transform) override;
  // Singly, all, chained (0x0800) or repeated as sewn (0x0200); the strip
  // marks the selected pattern with a band.
  void drawStitches(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, bool singleRepeat) override;
  void getExtent(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY,
                 bool balanceReference, bool singleRepeat) override;
  void getSegmentPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t occurrence,
                          std::int32_t& x, std::int32_t& y) override;
  bool hasSidewayMotion() override;
  // Every observer of the selection, the pattern previews and the models.
  void notifyChanged() override;
  // Each pattern through the view, repeated as the view's repeat count
  // asks; the strip's band and chained layout are not drawn through a view:
  // the one view of this system (the editor page's) asks for neither.
  void drawInView(UIF::CUIFWidget* widget, CUICSewStitchView* view) override;
  CModelSelectedPattern* getSelectedPatternModel() const noexcept { return selectedModel_; }

  // ---- the selection as a value model ----
  UIF::IUIFBitmapProvider* getBitmapProvider() override { return CUICSewStitchSnapshot::getBitmapProvider(); }
  UIF::IUIFTextProvider* getTextProvider() override { return getExtentTextProvider(); }
  float getMax() override { return static_cast<float>(patterns_.size()) - 1.0f; }
  float getMin() override { return 0.0f; }
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  float getValue() override { return static_cast<float>(selected_); }
  void setValue(float value) override;

  // ---- life cycle ----
  bool create() override;
  void terminate() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  void terminateChildren() override {}
  const char* getHandlerName() const override { return "CUICSewStitchSnaphsotCombination"; }

  // ---- the stitch data ----
  // A complete snapshot replaces every preview; null is an assertion failure.
  void update(const MSBI::TSewCombinationPtr& stitches, bool complete);
  void onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot& msg) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onModelChanged() override;

  // The preview of the pattern number, or null.
  CUICSewStitchSnapshotPattern* getPatternSnapshot(std::int32_t index) const;
  const std::vector<CUICSewStitchSnapshotPattern*>& getPatterns() const noexcept { return patterns_; }
  std::int32_t getSelected() const noexcept { return selected_; }
  std::int32_t getOccurrence() const noexcept { return occurrence_; }
  std::int32_t getSegment() const noexcept { return segment_; }
  std::int32_t getRepetition() const noexcept { return repetition_; }
  std::int32_t getScroll() const noexcept { return scroll_; }
  void getOrigin(std::int32_t& x, std::int32_t& y) const noexcept {
    x = originX_;
    y = originY_;
  }

  CModelPatternPosition* getPatternPositionModel() const noexcept { return positionModel_; }
  CModelRealPatternPosition* getRealPatternPositionModel();
  CModelAllPatternsSelected* getAllPatternsSelectedModel();
  bool hasAllPatternsSelected() const;
  // The member, which the model mirrors.
  bool isAllSelected() const noexcept { return allSelected_; }

  // New actions for the caller.
  CActionSelectPattern* createSelectPatternAction();
  CActionMovePattern* createMovePatternAction();
  CActionMoveCombi* createMoveCombiAction();
  CActionKeepRecentBalancedSegments* createKeepRecentBalancedSegmentsAction(bool flag);

  // ---- touches and requests ----
  void selectPatternAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y);
  void movePatternBy(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y);
  void scrollBy(UIF::CUIFWidget* widget, std::int32_t a, std::int32_t b);
  // Removes the pattern at the list position and tells the sewing
  // controller; below 0 removes all.
  void removePattern(std::int32_t index);
  void keepRecentBalancedSegments(bool flag);
  void setAllSelected(bool flag);
  void clearPatterns();
  // Chains the previews: each starts where the previous one ends.
  void layoutPatterns();
  void updateNeedleRangeWidth();

 protected:
  // The value model's last release ends the statechart.
  void onLastRelease() override;

 private:
  // The all-selected member and model together.
  void storeAllSelected(bool flag);
  void notifySelection();
  void releasePatterns();
  // Each preview drawn where the previous one ends.
  void drawChained(bool singleRepeat, const std::function<void(CUICSewStitchSnapshotPattern*)>& draw);
  // The transform of the widget's stitch view, else the preview's own.
  CSnapshotTransform transformFor(UIF::CUIFWidget* widget);

  // The reference `create` takes, until `terminate`.
  bool selfHeld_ = false;
  bool destroying_ = false;
  bool allSelected_ = false;
  std::int32_t occurrence_ = 0;
  std::int32_t selected_ = -1;
  std::int32_t segment_ = 0;
  std::int32_t repetition_ = 0;
  std::int32_t scroll_ = 0;
  // Where a vertical strip keeps the selected pattern in view: the pixel
  // row it is anchored at and the stitch y shown there. One pair for the
  // preview, so that a strip redrawn by another window keeps its place.
  struct SStripPlace {
    bool anchored = false;
    std::int32_t anchor = 0;
    std::int32_t sourceY = 0;
  };
  SStripPlace stripPlace_;
  std::int16_t lastTouchX_ = 0;
  std::int16_t lastTouchY_ = 0;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
  oxf::OMThread* receiverThread_;
  CModelAllPatternsSelected* allSelectedModel_ = nullptr;
  CModelPatternPosition* positionModel_ = nullptr;
  CModelRealPatternPosition* realPositionModel_ = nullptr;
  CModelSelectedPattern* selectedModel_ = nullptr;
  std::vector<CUICSewStitchSnapshotPattern*> patterns_;
};

}  // namespace UICSew
