// Named stitch views: a shared mapping with drawing settings that stitch
// drawings use instead of fitting themselves into their widget.
//
// Every stitch drawing first looks for a view registered under its widget's
// visual-style name; with one, it draws with the view's transform, colours
// and modes. A view adds zoom, a widget that holds the view's focus, and an
// animated move of the mapping to the element the sewing controller is at
// (parameter `SEW_ELEMENT_POINTER_INDEX`).
//
// In this system only the sewing window's editor page registers a view
// ("EditorView"); no other widget of the generated windows is styled with a
// view's name (their style names are "_background" and "self"), so every
// preview draws by its own style bits.
//
// Fit modes (how `prepare` sets the transform for a widget):
//   0 fit the snapshot's extent, keeping the aspect
//   1 left as it is (a focus widget fits it once)
//   2 turned fit keeping the aspect, 3 turned fit stretched
//   4 the stitch origin at the widget's top centre (plus the Y offset)
//   5 as 4, following the current element
//
// Ownership: the registry holds every view made by `getOrCreate` until
// `releaseSharedDrawing`. A view holds its transition and, once asked for, its
// zoom model; the snapshot and the focus widget are not owned.
//
// Threads: the screen window thread only; the parameter notifications come
// through the view's receiver on the thread that made it.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/fader.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFWidget;
}  // namespace UIF

namespace UICSew {

class CUICSewStitchView : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Elements this close to the needle's centre keep the mapping still
  // sideways, micrometres.
  static constexpr std::int32_t kFollowDeadBand = 4600;
  // The fader values of the animated follow.
  static constexpr std::int32_t kTransitionCurve = 4;
  static constexpr std::int32_t kTransitionDurationMs = 500;

  // The view's zoom as a value model from 0.1 to 1.
  class CModelZoom : public UIF::CUIFValueModel {
   public:
    explicit CModelZoom(CUICSewStitchView* view);
    float getDefault() override { return 1.0f; }
    float getMax() override { return 1.0f; }
    float getMin() override { return 0.1f; }
    float getValue() override;
    void setValue(float value) override;

   private:
    CUICSewStitchView* const view_;
  };

  // Gives the view's focus to the widget that runs it.
  class CActionCaptureFocus : public UIF::IUIFActionCB {
   public:
    explicit CActionCaptureFocus(CUICSewStitchView* view);
    void execute(peg::PegThing* source) override;

   private:
    CUICSewStitchView* const view_;
  };

  // Takes the view's focus away.
  class CActionReleaseFocus : public UIF::IUIFActionCB {
   public:
    explicit CActionReleaseFocus(CUICSewStitchView* view);
    void execute(peg::PegThing* source) override;

   private:
    CUICSewStitchView* const view_;
  };

  // Moves the view's stitch anchor along a fader's path.
  class CActionMappingTransition : public UIF::IUIFActionPosCB {
   public:
    explicit CActionMappingTransition(CUICSewStitchView* view);
    ~CActionMappingTransition() override;
    // Each position of the fader becomes the stitch anchor.
    void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;
    // A running animation is dropped; a new one runs from (fromX, fromY) to
    // (toX, toY).
    void start(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
    bool isRunning() const noexcept;
    // Drops the animation.
    void stop();

    // The fader moves by 16-bit offsets: a longer way is run in steps of
    // this many micrometres per fader unit.
    static constexpr std::int32_t kMaxFaderDistance = 30000;

   private:
    CUICSewStitchView* const view_;
    UIF::CUIFFader* fader_ = nullptr;
    // With a scale above 1 the fader runs from (0, 0) to end_; its positions
    // are scaled onto the way from from_, and its end lands on to_ exactly.
    std::int32_t scale_ = 1;
    SStitchPoint from_;
    SStitchPoint to_;
    SStitchPoint end_;
  };

  // Registry. A null name gives null; an unknown one a new registered view.
  static CUICSewStitchView* getOrCreate(const char* name);
  // Null for a null or unknown name.
  static CUICSewStitchView* find(const char* name);
  // The named view's zoom model (made on first request), null without the
  // view.
  static CModelZoom* getZoomModel(const char* name);
  // The pattern index of the last animated follow, shared by all views.
  static std::int32_t getLastFollowedPattern() noexcept;

  explicit CUICSewStitchView(const char* name);
  ~CUICSewStitchView() override;
  CUICSewStitchView(const CUICSewStitchView&) = delete;
  CUICSewStitchView& operator=(const CUICSewStitchView&) = delete;

  const std::string& getName() const noexcept { return name_; }
  CSnapshotTransform& getTransform() noexcept { return transform_; }
  const CSnapshotTransform& getTransform() const noexcept { return transform_; }

  // Sets the transform for drawing the snapshot into the widget, by the fit
  // mode.
  void prepare(UIF::CUIFWidget* widget, CUICSewStitchSnapshot* snapshot);
  // Moves the stitch anchor to the element the sewing controller is at.
  void follow(CUICSewStitchSnapshot* snapshot);
  // Null releases the focus.
  void setFocus(UIF::CUIFWidget* widget);
  UIF::CUIFWidget* getFocus() const noexcept { return focus_; }
  void setModelCentre(std::int32_t x, std::int32_t y);
  // A change notifies the zoom model and redraws the focus widget.
  void setZoom(float zoom);
  float getZoom() const noexcept { return transform_.getZoom(); }
  bool isTransitionRunning() const noexcept;
  CActionMappingTransition* getTransition() const noexcept { return transition_; }
  void setSnapshot(CUICSewStitchSnapshot* snapshot) noexcept { snapshot_ = snapshot; }
  CUICSewStitchSnapshot* getSnapshot() const noexcept { return snapshot_; }

  // Made on the first call, held with one reference.
  CModelZoom* getZoomModelOrCreate();
  // New actions bound to this view; the caller takes the reference.
  CActionCaptureFocus* createCaptureFocusAction();
  CActionReleaseFocus* createReleaseFocusAction();

  // In fit mode 5 with a focus widget the view follows its snapshot.
  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  // The drawing settings.
  std::int32_t getOutlineMode() const noexcept { return outlineMode_; }
  void setOutlineMode(std::int32_t v) noexcept { outlineMode_ = v; }
  std::int32_t getRepeatCount() const noexcept { return repeatCount_; }
  void setRepeatCount(std::int32_t v) noexcept { repeatCount_ = v; }
  bool isReferenceLayout() const noexcept { return referenceLayout_; }
  void setReferenceLayout(bool v) noexcept { referenceLayout_ = v; }
  bool isMultiPatternMove() const noexcept { return multiPatternMove_; }
  void setMultiPatternMove(bool v) noexcept { multiPatternMove_ = v; }
  bool isShowPoints() const noexcept { return showPoints_; }
  void setShowPoints(bool v) noexcept { showPoints_ = v; }
  const UIF::CUIFColor& getGridColor() const noexcept { return gridColor_; }
  void setGridColor(const UIF::CUIFColor& v) noexcept { gridColor_ = v; }
  std::int32_t getSegmentIndex() const noexcept { return segmentIndex_; }
  void setSegmentIndex(std::int32_t v) noexcept { segmentIndex_ = v; }
  std::int32_t getHighlightMode() const noexcept { return highlightMode_; }
  void setHighlightMode(std::int32_t v) noexcept { highlightMode_ = v; }
  const UIF::CUIFColor& getSelectionBarColor() const noexcept { return selectionBarColor_; }
  void setSelectionBarColor(const UIF::CUIFColor& v) noexcept { selectionBarColor_ = v; }
  std::int32_t getSelectionBarOffset() const noexcept { return selectionBarOffset_; }
  void setSelectionBarOffset(std::int32_t v) noexcept { selectionBarOffset_ = v; }
  std::int32_t getFitMode() const noexcept { return fitMode_; }
  void setFitMode(std::int32_t v) noexcept { fitMode_ = v; }
  std::int32_t getCentringWidth() const noexcept { return centringWidth_; }
  void setCentringWidth(std::int32_t v) noexcept { centringWidth_ = v; }
  std::int32_t getRepetitions() const noexcept { return repetitions_; }
  void setRepetitions(std::int32_t v) noexcept { repetitions_ = v; }
  std::int32_t getIconMode() const noexcept { return iconMode_; }
  void setIconMode(std::int32_t v) noexcept { iconMode_ = v; }
  const UIF::CUIFColor& getStitchColor() const noexcept { return stitchColor_; }
  void setStitchColor(const UIF::CUIFColor& v) noexcept { stitchColor_ = v; }
  const UIF::CUIFColor& getHighlightColor() const noexcept { return highlightColor_; }
  void setHighlightColor(const UIF::CUIFColor& v) noexcept { highlightColor_ = v; }
  std::int32_t getHighlightWidth() const noexcept { return highlightWidth_; }
  void setHighlightWidth(std::int32_t v) noexcept { highlightWidth_ = v; }
  std::int32_t getLineWidth() const noexcept { return lineWidth_; }
  void setLineWidth(std::int32_t v) noexcept { lineWidth_ = v; }
  std::int32_t getYOffset() const noexcept { return yOffset_; }
  void setYOffset(std::int32_t v) noexcept { yOffset_ = v; }

 private:
  // The snapshot's extent fitted into the widget shrunk by 2, keeping the
  // aspect.
  void fitInto(UIF::CUIFWidget* widget, CUICSewStitchSnapshot* snapshot);
  void redrawFocus();

  std::int32_t outlineMode_ = 0;
  std::int32_t repeatCount_ = 1;
  bool referenceLayout_ = false;
  bool multiPatternMove_ = false;
  bool showPoints_ = false;
  UIF::CUIFColor gridColor_;
  std::int32_t segmentIndex_ = -1;
  std::int32_t highlightMode_ = 0;
  UIF::CUIFColor selectionBarColor_;
  std::int32_t selectionBarOffset_ = 0;
  CSnapshotTransform transform_;
  std::int32_t fitMode_ = 0;
  std::int32_t centringWidth_ = 0;
  std::int32_t repetitions_ = 1;
  std::int32_t iconMode_ = 0;
  UIF::CUIFColor stitchColor_{50, 50, 50};
  UIF::CUIFColor highlightColor_{0, 0, 255};
  std::int32_t highlightWidth_ = 1;
  std::int32_t lineWidth_ = 1;
  std::int32_t yOffset_ = 0;
  std::string name_;
  CActionMappingTransition* transition_ = nullptr;
  CModelZoom* zoomModel_ = nullptr;
  CUICSewStitchSnapshot* snapshot_ = nullptr;
  UIF::CUIFWidget* focus_ = nullptr;
};

// The marker drawn on the stitch the needle stands at and on the stitch
// editor's current point: one provider for every stitch drawing, made on
// first use.
UIF::CUIFLoadableBitmapProvider* penetrationMarker();

// Ends what the stitch drawings share: deletes every registered view,
// forgets the last followed pattern and gives back the penetration marker.
// Both hold objects of the UI's small-object allocator, all of which must be
// back when the process exits, so the UI calls it at its end, on the screen
// window thread once its windows are gone; tests call it as their screen
// threads end. A later drawing makes them anew.
void releaseSharedDrawing() noexcept;

}  // namespace UICSew
