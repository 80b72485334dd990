// The embroidery screens' drawing of the hoop and the designs in it: a
// presentation model that a widget takes as its model and that draws, as
// the widget's content, the outline of the hoop, each design's stitches in
// their thread colours and a frame round the selected design; with the
// views, zoom, panning and touch actions of the pages that show it.
//
// What a widget shows. The widget's kit style word holds the view options:
//   0x0200 the hoop's outline, 0x0400 the hoop's grid, 0x0800 no frame
//   round the selected design, 0x1000 only the selected design, 0x0100 the
//   reference points of endless and border embroidery;
// the other bits (0x0020, 0x2000, 0x4000, 0x8000) are read and have no
// drawing of their own yet. When a named view is attached to the widget,
// the view says what is shown; else the widget's value, when above 0, is
// the view mode (1 the selected design, 3 and 4 fixed scales of 1 and 2
// pixels a millimetre at the hoop centre, 5 all designs, 6 the drawer's
// panned view at the largest scale, 7 the whole hoop with x and y
// exchanged), and 0 the drawer's default mode (0: the whole hoop).
//
// Views. A named view (made on first use) is attached to a widget by its
// init action, which fits the hoop into the widget (turned, with x and y
// exchanged, on a widget of view mode 7): that scale is the
// smallest, the largest is 1.3333334 pixels per 0.1 mm (3 on a large
// screen) but at least the smallest + 1, and the zoom level (0..1) picks
// between them: f = level above 0.8, else level × 0.25. Zoomed in and with
// panning allowed, moving pans the view, keeping 150 pixels of the hoop in
// the widget; else moving moves the selected design.
//
// Everything is read from the combined design's snapshot; changes go to
// the combined design as requests. Threads: the window thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {
class CUIFWidget;
}

namespace UICEby {

// Where design coordinates (0.1 mm, y up) fall on the screen.
struct SDrawerMapping {
  double scale = 1.0;
  // The design point at the widget's centre, and that centre.
  double centreX = 0.0;
  double centreY = 0.0;
  double screenX = 0.0;
  double screenY = 0.0;
  // x and y exchanged (the hoop turned for a wide widget).
  bool exchanged = false;

  void toScreen(double x, double y, double& sx, double& sy) const;
  void toDesign(double sx, double sy, double& x, double& y) const;
};

class CUICEbyDrawer : public UIF::CUIFPresentationModel, public UIF::CUIFModelCB {
 public:
  enum EOption : std::uint32_t {
    eOptionReferencePoints = 0x0100,
    eOptionHoop = 0x0200,
    eOptionGrid = 0x0400,
    eOptionNoFrame = 0x0800,
    eOptionSelectedOnly = 0x1000,
  };
  static constexpr double kLargestScale = 1.3333334;
  static constexpr double kLargestScaleLarge = 3.0;
  static constexpr std::int32_t kPanMargin = 150;
  static constexpr std::int32_t kPanLimit = 30000;

  // A named view of the hoop: its widget, zoom level and panning.
  class CView {
   public:
    // 0..5, five times the zoom level.
    class CModelZoomIn final : public UIF::CUIFValueModel {
     public:
      explicit CModelZoomIn(CView& view) : view_(view) {}
      float getMax() override { return 5.0F; }
      float getValue() override { return static_cast<float>(view_.getLevel() * 5.0); }
      // Sets the level x ÷ 5.
      void setValue(float value) override;

     private:
      CView& view_;
    };
    // 1 while zoomed in and panning is allowed; 1 allows panning.
    class CModelIsPanning final : public UIF::CUIFValueModel {
     public:
      explicit CModelIsPanning(CView& view) : view_(view) {}
      float getMax() override { return 1.0F; }
      float getValue() override { return view_.isPanning() ? 1.0F : 0.0F; }
      void setValue(float value) override;

     private:
      CView& view_;
    };

    CView(CUICEbyDrawer& drawer, std::string name);
    ~CView();

    const std::string& getName() const noexcept { return name_; }
    UIF::CUIFWidget* getWidget() const noexcept { return widget_; }
    // Attaches the view to the widget and fits the hoop into it.
    void attach(UIF::CUIFWidget* widget);
    // Detaches it when it is attached to the widget.
    void detach(UIF::CUIFWidget* widget);

    double getLevel() const noexcept { return level_; }
    // Clamped to 0..1; 0.0001 or less is 0. The point stays where it is.
    void setLevel(double level);
    void zoomAt(double change, std::int32_t x, std::int32_t y);
    // f of the level.
    static double zoomFactor(double level) noexcept { return level > 0.8 ? level : level * 0.25; }
    double getScale() const noexcept;
    double getSmallestScale() const noexcept { return smallest_; }
    double getLargestScale() const noexcept;
    bool isPanning() const noexcept { return level_ > 0.0 && panAllowed_; }
    void allowPanning(bool allowed);
    // Pans by the pixels, within the margin of the hoop.
    void pan(std::int32_t dx, std::int32_t dy);
    const SDrawerMapping& getMapping() const noexcept { return mapping_; }

    CModelZoomIn* getModelZoomIn() { return zoomIn_.get(); }
    CModelIsPanning* getModelIsPanning() { return isPanning_.get(); }

   private:
    // Keeps 150 pixels of the hoop in the widget.
    void keepHoopInside();
    void changed();

    CUICEbyDrawer& drawer_;
    std::string name_;
    UIF::CUIFWidget* widget_ = nullptr;
    double level_ = 0.0;
    double smallest_ = 1.0;
    bool panAllowed_ = false;
    SDrawerMapping mapping_;
    MMU::CRcPtr<CModelZoomIn> zoomIn_;
    MMU::CRcPtr<CModelIsPanning> isPanning_;
  };

  explicit CUICEbyDrawer(CUICEbyCombinedDesign& designs);
  ~CUICEbyDrawer() override;
  CUICEbyDrawer(const CUICEbyDrawer&) = delete;
  CUICEbyDrawer& operator=(const CUICEbyDrawer&) = delete;

  // What a widget draws.
  UIF::IUIFBitmapProvider* getBitmapProvider() override { return painter_.get(); }
  UIF::IUIFTextProvider* getTextProvider() override { return text_.get(); }
  void onModelChanged() override { notifyChanged(); }

  // The hoop whose outline is drawn (0: the combined design's).
  void setHoopType(std::int32_t type);
  std::int32_t getHoopType() const noexcept { return hoopType_; }
  void setDefaultViewMode(std::int32_t mode);
  std::int32_t getDefaultViewMode() const noexcept { return defaultViewMode_; }
  // The drawer's own pan (view mode 6 and its move action).
  void setPanning(bool panning) { panning_ = panning; }
  bool isPanning() const noexcept { return panning_; }
  std::int32_t getPanX() const noexcept { return panX_; }
  std::int32_t getPanY() const noexcept { return panY_; }
  void panBy(std::int32_t dx, std::int32_t dy);
  // The text the drawing widgets show with it.
  void setText(const std::string& text);
  // Makes the drawer a thumbnail, whatever the widget says: of the design
  // at the index, fitted into the widget, or (kAllDesigns) of every design
  // in the hoop's outline; never a frame. kNoThumbnail draws as above.
  static constexpr std::int32_t kNoThumbnail = -2;
  static constexpr std::int32_t kAllDesigns = -1;
  void setThumbnail(std::int32_t design);

  // Draws the widget's view into it.
  void draw(UIF::CUIFWidget* widget);
  // The mapping the widget is drawn with.
  SDrawerMapping mappingFor(UIF::CUIFWidget* widget);
  // The named view, made on first use.
  CView* getView(const std::string& name);
  CView* findViewOf(UIF::CUIFWidget* widget);

  // The actions and models of the pages.
  UIF::IUIFActionCB* createActionInitView(const std::string& name);
  UIF::IUIFActionCB* createActionExitView(const std::string& name);
  UIF::IUIFActionPosCB* createActionZoomAtPoint(const std::string& name, double amount);
  UIF::IUIFActionPosCB* createActionMoveDesign();
  UIF::IUIFActionPosCB* createActionMoveOrPan(const std::string& name);
  UIF::IUIFActionPosCB* createActionSelectStitch();
  UIF::IUIFActionPosCB* getActionSelectBorderRefEndPoint();
  CView::CModelZoomIn* getModelZoomIn(const std::string& name) { return getView(name)->getModelZoomIn(); }
  CView::CModelIsPanning* getModelIsPanning(const std::string& name) { return getView(name)->getModelIsPanning(); }

  // The radius in pixels within which a touch selects a stitch.
  static std::int32_t selectRadius();
  // Selects the design with the stitch nearest the point within the
  // radius; false when there is none.
  bool selectStitchAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y);
  // Moves the selected design by the pixels of the widget's mapping.
  void moveSelectedDesign(UIF::CUIFWidget* widget, std::int32_t dx, std::int32_t dy);

  CUICEbyCombinedDesign& getDesigns() noexcept { return designs_; }

 private:
  class CPainter;

  std::int32_t shownHoopType() const;
  // The hoop's size and centre in design coordinates; false without one.
  bool hoopBounds(double& left, double& bottom, double& right, double& top) const;
  // A mapping that fits the rectangle (design coordinates) into the widget.
  SDrawerMapping fit(UIF::CUIFWidget* widget, double left, double bottom, double right, double top,
                     bool exchanged) const;

  CUICEbyCombinedDesign& designs_;
  std::int32_t hoopType_ = 0;
  std::int32_t defaultViewMode_ = 0;
  std::int32_t thumbnail_ = kNoThumbnail;
  bool panning_ = false;
  std::int32_t panX_ = 0;
  std::int32_t panY_ = 0;
  std::map<std::string, std::unique_ptr<CView>> views_;
  MMU::CRcPtr<UIF::IUIFBitmapProvider> painter_;
  MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  MMU::CRcPtr<UIF::IUIFActionPosCB> borderRefEnd_;
  UIF::CUIFObservedSource<UIF::CUIFPresentationModel> changes_;
};

}  // namespace UICEby
