// The stitch previews of the sewing screen: how stitch coordinates land on a
// widget, and what every preview draws around its stitches.
//
// Stitch coordinates are micrometres: x across the sewing direction (0 at
// the needle's centre), y along it. `CSnapshotTransform` maps them onto
// kit pixels with integer scales (multiply first, divide last, truncating
// toward zero, in 64-bit intermediates) and can turn them a quarter first.
//
// `CUICSewStitchSnapshot` is the abstract preview. It chooses the mapping
// from the widget's size, its kit style word and the extent of the stitches
// (the needle range across the widget, a fit with room, or a turned
// layout), draws the forbidden needle ranges, a 10 mm grid, the stitches
// (the subclass's part) and a pixel pass that gives the stitch lines a halo
// or an embossed edge. A widget whose visual-style name is a registered
// stitch view draws through that view instead.
//
// Style bits a preview reads (set per widget by the windows):
//   0x0001 outline finishing; no refit when wider than the needle range;
//          forbidden ranges only with 0x0002
//   0x0002 with 0x0001: forbidden ranges; with 0x4000: only them
//   0x0040 refit when the stitches leave the widget vertically
//   0x0080 10 mm grid
//   0x0200 the stitches' minimum y at the top
//   0x0400 margin 8
//   0x0800 balance reference of the extent
//   0x1000 turned, not keeping the aspect; margin 2
//   0x2000 fit the whole stitches, one repetition; no forbidden ranges
//   0x4000 no grid, stitches or finishing
//   0x8000 turned, keeping the aspect; margin 2
//
// Package values: the two drawing colours, the pattern-type icon table and
// the needle range width live for the program's life; the sewing
// sub-applications set the colours when they activate.
//
// Threads: the screen window thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msbi/sew_stitches.h"
#include "parameters/pari/parameter.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/text_provider.h"

namespace UIF {
class CUIFPanel;
class CUIFWidget;
}

namespace UICSew {

class CUICSewStitchView;

// A point in stitch micrometres or in kit pixels.
struct SStitchPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const SStitchPoint&) const = default;
};

// The mapping of stitch coordinates onto pixels. A plain value.
class CSnapshotTransform {
 public:
  std::int32_t getRotMinX() const noexcept { return rotMinX_; }
  std::int32_t getRotMaxX() const noexcept { return rotMaxX_; }
  bool isRotated() const noexcept { return rotated_; }
  std::int32_t getNumX() const noexcept { return numX_; }
  std::int32_t getNumY() const noexcept { return numY_; }
  std::int32_t getDstCx() const noexcept { return dstCx_; }
  std::int32_t getDstCy() const noexcept { return dstCy_; }
  std::int32_t getDenX() const noexcept { return denX_; }
  std::int32_t getDenY() const noexcept { return denY_; }
  std::int32_t getSrcCx() const noexcept { return srcCx_; }
  std::int32_t getSrcCy() const noexcept { return srcCy_; }
  float getZoom() const noexcept { return zoom_; }

  void setRotMinX(std::int32_t v) noexcept { rotMinX_ = v; }
  void setRotMaxX(std::int32_t v) noexcept { rotMaxX_ = v; }
  void setRotated(bool v) noexcept { rotated_ = v; }
  void setNumX(std::int32_t v) noexcept { numX_ = v; }
  void setNumY(std::int32_t v) noexcept { numY_ = v; }
  void setDstCx(std::int32_t v) noexcept { dstCx_ = v; }
  void setDstCy(std::int32_t v) noexcept { dstCy_ = v; }
  void setDenX(std::int32_t v) noexcept { denX_ = v; }
  void setDenY(std::int32_t v) noexcept { denY_ = v; }
  void setSrcCx(std::int32_t v) noexcept { srcCx_ = v; }
  void setSrcCy(std::int32_t v) noexcept { srcCy_ = v; }
  void setZoom(float v) noexcept { zoom_ = v; }
  // Both numerators to num, both denominators to den.
  void setScale(std::int32_t num, std::int32_t den) noexcept;

  // Stitch micrometres to pixels (turned first when rotated).
  SStitchPoint map(std::int32_t x, std::int32_t y) const noexcept;
  // Pixels to stitch micrometres; the quarter turn is not undone. A scale
  // that the zoom truncates to 0 answers the stitch anchor.
  SStitchPoint unmap(std::int32_t x, std::int32_t y) const noexcept;
  // The box [min, max] into the target rectangle [left..right, top..bottom],
  // centre on centre; with keepAspect one scale for both directions. The
  // rotated flag stays.
  void fit(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t left,
           std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect) noexcept;
  // The same, turned a quarter: the sewing direction runs to the right and
  // stitch x upwards. Without keepAspect the stitches start at the left edge
  // and the width fills the height.
  void fitRotated(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t left,
                  std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect) noexcept;

 private:
  std::int32_t rotMinX_ = 0;
  std::int32_t rotMaxX_ = 0;
  bool rotated_ = false;
  std::int32_t numX_ = 1;
  std::int32_t numY_ = 1;
  std::int32_t dstCx_ = 0;
  std::int32_t dstCy_ = 0;
  std::int32_t denX_ = 1;
  std::int32_t denY_ = 1;
  std::int32_t srcCx_ = 0;
  std::int32_t srcCy_ = 0;
  float zoom_ = 1.0f;
};

// The needle range width in micrometres, at least 5500.
std::int32_t getNeedleRangeWidth() noexcept;
// Stores the width (0 or less is an assertion failure); true when it
// differed from the stored one.
bool setNeedleRangeWidth(std::int32_t width);

// Set while the sewing or stitch-regulator screen has been activated: the
// combination view picture is then drawn on a panel of style 1, else 0.
void setImagePanelFlag(bool flag) noexcept;
bool getImagePanelFlag() noexcept;

class CUICSewStitchSnapshot {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewstitchsnapshot";

  // The style bits of the preview widgets.
  enum EStyle : std::uint32_t {
    eStyleOutline = 0x0001,
    eStyleForbidden = 0x0002,
    eStyleCombination = 0x0004,
    eStyleRefitVertically = 0x0040,
    eStyleGrid = 0x0080,
    eStyleTopAligned = 0x0200,
    eStyleWideMargin = 0x0400,
    eStyleBalanceReference = 0x0800,
    eStyleTurnedStretched = 0x1000,
    eStyleFitWhole = 0x2000,
    eStyleNoStitches = 0x4000,
    eStyleTurned = 0x8000,
  };

  // Told of the stitch data of every complete snapshot.
  class ISewStitchSnapshotCB {
   public:
    virtual ~ISewStitchSnapshotCB() = default;
    virtual void onSnapshot(const MSBI::TSewCombinationPtr& /*stitches*/) {}
  };

  // A provider without a bitmap: a widget that shows it has the preview
  // draw itself into it.
  class CDrawer : public UIF::IUIFBitmapProvider {
   public:
    // A null snapshot is an assertion failure.
    explicit CDrawer(CUICSewStitchSnapshot* snapshot);
    // Through the stitch view of the widget's style name, else the
    // preview's own draw.
    void drawMissing(peg::PegThing* caller) override;
    peg::PegBitmap* getBitmap() override { return nullptr; }

   private:
    CUICSewStitchSnapshot* const snapshot_;
  };

  // The stitch extent in whole millimetres, "width x height".
  class CTextProviderExtent : public UIF::IUIFTextProvider {
   public:
    // A null snapshot is an assertion failure.
    explicit CTextProviderExtent(CUICSewStitchSnapshot* snapshot);
    const char* getText() override;

   private:
    CUICSewStitchSnapshot* const snapshot_;
    char text_[32] = {};
  };

  // The icons shown for special pattern types, first registration wins.
  class CPatternTypeIcons {
   public:
    class CIcon {
     public:
      // Takes a reference on the provider.
      CIcon(std::int32_t patternType, UIF::IUIFBitmapProvider* provider);
      ~CIcon();
      CIcon(const CIcon&) = delete;
      CIcon& operator=(const CIcon&) = delete;
      std::int32_t getPatternType() const noexcept { return patternType_; }
      UIF::IUIFBitmapProvider* getProvider() const noexcept { return provider_; }

     private:
      std::int32_t patternType_;
      UIF::IUIFBitmapProvider* provider_;
    };

    CPatternTypeIcons() = default;
    ~CPatternTypeIcons();
    CPatternTypeIcons(const CPatternTypeIcons&) = delete;
    CPatternTypeIcons& operator=(const CPatternTypeIcons&) = delete;

    // A null provider is ignored; a type that has an icon keeps it.
    void setIcon(std::int32_t patternType, UIF::IUIFBitmapProvider* provider);
    // The provider of the type's icon, or null.
    UIF::IUIFBitmapProvider* findIcon(std::int32_t patternType) const;
    std::size_t size() const noexcept { return icons_.size(); }
    // Deletes every icon.
    void clear();

   private:
    std::vector<CIcon*> icons_;
  };

  // Registers one icon in a table when run.
  class CActionSetPatternTypeIcon : public UICI::IUIAction {
   public:
    // A null table is an assertion failure; takes a reference on the
    // provider.
    CActionSetPatternTypeIcon(CPatternTypeIcons* icons, std::int32_t patternType,
                              UIF::IUIFBitmapProvider* provider);
    ~CActionSetPatternTypeIcon() override;
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CPatternTypeIcons* const icons_;
    const std::int32_t patternType_;
    UIF::IUIFBitmapProvider* provider_;
  };

  CUICSewStitchSnapshot();
  virtual ~CUICSewStitchSnapshot();
  CUICSewStitchSnapshot(const CUICSewStitchSnapshot&) = delete;
  CUICSewStitchSnapshot& operator=(const CUICSewStitchSnapshot&) = delete;

  // The mapping for drawing into the widget.
  virtual void computeTransform(UIF::CUIFWidget* widget, CSnapshotTransform& transform);
  // The stitches themselves; the base draws none.
  virtual void drawStitches(const CSnapshotTransform& transform, UIF::CUIFWidget* widget, bool singleRepeat);
  // The whole preview into the widget.
  virtual void draw(UIF::CUIFWidget* widget);
  // The bounding box of the stitch positions.
  virtual void getExtent(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY,
                         bool balanceReference, bool singleRepeat) = 0;
  // Where a segment's occurrence starts; (0, 0) when there is none.
  virtual void getSegmentPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t occurrence,
                                  std::int32_t& x, std::int32_t& y) = 0;
  virtual bool hasSidewayMotion() = 0;
  virtual bool isRotationAllowed() { return true; }
  virtual void notifyChanged() = 0;
  // The stitches with a stitch view's mapping and settings; the base draws
  // none.
  virtual void drawInView(UIF::CUIFWidget* widget, CUICSewStitchView* view);

  // The drawer, which the subclasses' value models hand to their widgets.
  UIF::IUIFBitmapProvider* getBitmapProvider() const noexcept { return drawer_; }
  // Made on the first call.
  UIF::IUIFTextProvider* getExtentTextProvider();

  // A null callback is ignored; add appends once, else every entry goes.
  void registerCallback(ISewStitchSnapshotCB* callback, bool add);
  const std::vector<ISewStitchSnapshotCB*>& getCallbacks() const noexcept { return callbacks_; }

  // The widget drawn through the view's mapping and settings.
  void drawThroughView(UIF::CUIFWidget* widget, CUICSewStitchView* view);
  // The pixel pass over the widget's client area: a halo (outline style)
  // or an embossed edge around the stitch colour.
  void finishImage(UIF::CUIFWidget* widget, bool highlight);

  // The stitches as the picture of a catalog entry: a parameter 44 holding
  // a BMP image (tagged "bmp") of the size. The thumbnail puts the stitches
  // in the left third and the stitch width, length and length-control
  // texts beside them; the combination view is the stitches alone, turned
  // along the strip or not. Pixels not drawn are white. An image too large
  // for the byte array gives a parameter without a value; no screen, or no
  // room, gives null.
  PARI::TParameterPtr createThumbnail(std::int32_t width, std::int32_t height);
  PARI::TParameterPtr createCombinationViewImage(std::int32_t width, std::int32_t height, bool turned,
                                                 bool keepAspect);

  // Forbidden needle ranges from the allowed penetration range, and the
  // foot-range icon.
  static void drawForbiddenRanges(UIF::CUIFWidget* widget, const CSnapshotTransform& transform);
  // Lines every 10 mm through stitch (0, 0) over the widget's client area.
  static void drawGrid(UIF::CUIFWidget* widget, const CSnapshotTransform& transform, const UIF::CUIFColor& color);

  // A new action (the caller holds it) that registers the icon in
  // `s_patternTypeIcons`.
  static CActionSetPatternTypeIcon* createSetPatternTypeIconAction(std::int32_t patternType,
                                                                   UIF::IUIFBitmapProvider* provider);

  static UIF::CUIFColor s_forbiddenRangeColor;
  static UIF::CUIFColor s_stitchColor;
  static CPatternTypeIcons s_patternTypeIcons;

 private:
  using TImageStitches = std::function<void(UIF::CUIFPanel*, CSnapshotTransform&, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t)>;
  using TImageTexts = std::function<void(UIF::CUIFPanel*)>;
  // The common frame of both pictures: a panel of the size with the style
  // drawn into a fresh bitmap on grey, the stitches given the extent, grey
  // made white, then the texts.
  PARI::TParameterPtr createImage(std::int32_t width, std::int32_t height, std::uint32_t style,
                                  const TImageStitches& stitches, const TImageTexts& texts);
  static void drawThumbnailTexts(UIF::CUIFWidget* panel, std::int32_t width, std::int32_t height);

  // The bitmap a picture is being drawn into, for the pixel passes; null
  // while drawing on the screen.
  peg::PegBitmap* imageTarget_ = nullptr;
  CDrawer* drawer_ = nullptr;
  CTextProviderExtent* extentText_ = nullptr;
  std::vector<ISewStitchSnapshotCB*> callbacks_;
};

}  // namespace UICSew
