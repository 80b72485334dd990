// The preview of one pattern of the combination: the stitch data of its
// segments as the sewing controller last sent them, turned into stitch
// positions (markers) from where the pattern starts in the combination.
//
// Markers. The plain walk accumulates the relative moves of every stitch,
// repetition for repetition and segment for segment, as often as the
// pattern is repeated in the preview. A marker's segment is its position in
// that walk (counted over all segments and pattern repetitions), not the
// segment number of the stitch data: the two differ when the sewing
// controller numbers the segments of a mirrored pattern backwards. The
// balance-reference walk places the stitches as they would lie without the
// balance changes made since the recent copy of the segments was kept.
//
// It is at the same time the value model over its segments: a list shows
// one `CSegmentPresentationModel` per segment, and its value is the
// combination's current segment.
//
// Ownership: the combination preview holds it through one reference on its
// value model; the last release deletes it. Segments are shared with the
// stitch data and read only. Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"

namespace UICSew {

class CUICSewStitchSnapshotCombination;

class CUICSewStitchSnapshotPattern : public CUICSewStitchSnapshot,
                                     public UIF::CUIFValueModel,
                                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewstitchsnapshotpattern";
  // The width and length a special pattern takes in the preview with the
  // screen layout, in millimetres.
  static constexpr std::int32_t kSpecialPatternSize = 9;

  // One stitch position, in absolute micrometres.
  struct SMarker {
    std::int32_t segment = 0;
    std::int32_t repetition = 0;
    bool skip = false;
    bool inRange = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  using TMarkers = std::vector<SMarker>;

  // One segment of the pattern, drawn highlighted within the pattern.
  class CSegmentPresentationModel : public UIF::CUIFDefaultPresentationModel {
   public:
    class CDrawer : public UIF::IUIFBitmapProvider {
     public:
      explicit CDrawer(CSegmentPresentationModel* model) : model_(model) {}
      void drawMissing(peg::PegThing* caller) override;
      peg::PegBitmap* getBitmap() override { return nullptr; }

     private:
      CSegmentPresentationModel* const model_;
    };

    // A null snapshot is an assertion failure.
    CSegmentPresentationModel(CUICSewStitchSnapshotPattern* snapshot, std::int32_t segmentIndex);
    ~CSegmentPresentationModel() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override { return drawer_; }
    std::int32_t getSegmentIndex() const noexcept { return segmentIndex_; }
    // Draws the pattern with this segment highlighted into the widget.
    void drawSegmentWidget(UIF::CUIFWidget* widget);

   private:
    std::int32_t segmentIndex_;
    CDrawer* drawer_;
    CUICSewStitchSnapshotPattern* snapshot_;
  };

  // Null combination or stitch data is an assertion failure.
  CUICSewStitchSnapshotPattern(CUICSewStitchSnapshotCombination* combination,
                               const MSBI::TSewPatternPtr& stitches);
  // Without stitch data until `setPatternStitches`.
  CUICSewStitchSnapshotPattern(CUICSewStitchSnapshotCombination* combination, std::uint16_t patternIndex);
  ~CUICSewStitchSnapshotPattern() override;

  // ---- the preview ----
  void drawStitches(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, bool singleRepeat) override;
  void getExtent(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY,
                 bool balanceReference, bool singleRepeat) override;
  void getSegmentPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t occurrence,
                          std::int32_t& x, std::int32_t& y) override;
  bool hasSidewayMotion() override { return sidewayMotion_; }
  bool isRotationAllowed() override { return rotationAllowed_; }
  // The segment model's observers.
  void notifyChanged() override { UIF::CUIFValueModel::notifyChanged(); }
  void drawInView(UIF::CUIFWidget* widget, CUICSewStitchView* view) override;
  // The pattern with one segment highlighted.
  virtual void drawSegment(std::int32_t segment, const CSnapshotTransform& transform, UIF::CUIFWidget* widget);

  // ---- the stitch data ----
  // Takes the pattern's values; segments replace those of the same number
  // in place, new ones are appended. Null is an assertion failure.
  void setPatternStitches(const MSBI::TSewPatternPtr& stitches);
  // Forgets the kept segments; with on keeps the current ones.
  void keepRecentSegments(bool on);
  void setOrigin(std::int32_t x, std::int32_t y) noexcept {
    originX_ = x;
    originY_ = y;
  }
  void getOrigin(std::int32_t& x, std::int32_t& y) const noexcept {
    x = originX_;
    y = originY_;
  }
  // Where the pattern ends when it starts at (x, y); unchanged without
  // stitches.
  void getEndPoint(std::int32_t& x, std::int32_t& y);
  std::uint16_t getPatternIndex() const noexcept { return patternIndex_; }
  // The repetitions shown; 0 in the data means 50 with the screen layout,
  // else 10.
  std::int32_t getRepetitions() const;
  std::int32_t getPatternType() const noexcept { return patternType_; }
  bool showsPoints() const noexcept { return showPoints_; }
  const std::vector<MSBI::TSewSegmentPtr>& getSegments() const noexcept { return segments_; }
  const std::vector<MSBI::TSewSegmentPtr>& getRecentSegments() const noexcept { return recent_; }
  // The last repetition of the first segment with that number; 0 without.
  std::int32_t getMaxRepetition(std::int32_t segmentNumber) const;
  void getMarkers(bool balanceReference, bool singleRepeat, TMarkers& markers) const;
  static bool isSpecialPatternType(std::int32_t type) noexcept;

  // ---- the segment model ----
  UIF::IUIFBitmapProvider* getBitmapProvider() override { return CUICSewStitchSnapshot::getBitmapProvider(); }
  bool isSelected() override;
  float getMax() override { return static_cast<float>(segments_.size()) - 1.0f; }
  float getMin() override { return 0.0f; }
  // A new model (the caller takes the reference).
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  float getDisplayValue() override { return static_cast<float>(patternIndex_) + 1.0f; }
  float getValue() override;
  void setValue(float value) override;

 private:
  void buildMarkers(bool balanceReference, bool singleRepeat, std::int32_t originX, std::int32_t originY,
                    TMarkers& markers) const;
  void buildPlain(std::int32_t repeats, std::int32_t x, std::int32_t y, TMarkers& markers) const;
  // One pass over the pairs of current and kept segments.
  void buildBalanced(std::int32_t x, std::int32_t y, TMarkers& markers) const;
  // Chooses the colour and width of the line from the first marker to the
  // second.
  using TLinePen = std::function<void(const SMarker&, const SMarker&, UIF::CUIFColor&, std::int32_t&)>;
  // The stitch lines between following non-skip markers that touch the
  // widget, once per needle, with penetration crosses at their starts.
  void drawLines(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, const TMarkers& markers,
                 const TLinePen& pen, bool crosses);
  // Framed white squares at the stitch positions inside the widget.
  void drawPoints(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, const TMarkers& markers);
  // The type's icon centred on the stitches or in the widget; false when
  // the type has no icon bitmap.
  bool drawIcon(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, bool centreOnStitches);
  // The marker of the stitch being sewn (the published element pointer
  // overriding the combination's segment and occurrence); null when this
  // pattern is not the one or the stitch is not there.
  const SMarker* currentMarker(const TMarkers& markers, std::int32_t& segment, std::int32_t& occurrence,
                               bool& selected) const;
  // The marker of the stitch being sewn (a bitmap, or a green square that
  // is larger on the first stitch), then the sideways cross.
  void drawCurrentStitch(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, const TMarkers& markers,
                         bool asBitmap);
  // A red cross on the first stitch of a sideways-moving pattern.
  void drawSidewaysCross(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, const TMarkers& markers);
  // The pixel shift of every needle of a twin needle; {0} for one needle.
  static std::vector<std::int32_t> needleOffsets(const CSnapshotTransform& transform);

  bool sidewayMotion_ = false;
  bool rotationAllowed_ = true;
  bool showPoints_ = false;
  std::uint16_t patternIndex_ = 0;
  std::uint16_t repetitions_ = 1;
  std::int32_t patternType_ = 4;
  std::vector<MSBI::TSewSegmentPtr> segments_;
  std::vector<MSBI::TSewSegmentPtr> recent_;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
  CUICSewStitchSnapshotCombination* combination_;
};

}  // namespace UICSew
