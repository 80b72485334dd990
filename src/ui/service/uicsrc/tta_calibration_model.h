// The chart of the thread-tension calibration: the factory and the service
// thread-tension tables (`TR_TTA_FACTORY` 627, `TR_TTA_SERVICE` 628, vectors
// of numbers) as curves over one common value range, a vertical line at the
// current tension `VYX_THREAD_TENSION` (300, a fraction of the plot's
// width), and a legend: each curve's name with the common range, and the
// tension stepper's last position ("TTA-Pos:"). The same object is a value
// model that lists the curves (one entry per curve, selected while it is
// shown; setting a value switches that curve on or off), so a list or a
// button row can choose what the chart shows.
//
// Everything comes from the last values published for the three parameters
// and from the stepper's last state message; the curves and the line are
// made at the first drawing of a bound widget, all shown. A shown curve or
// the line redraws the bound widgets when its parameter is published, the
// line also on every stepper state. The chart draws only into a plain panel
// (a widget of kind 0), through its drawer, a bitmap provider without a
// bitmap.
//
// Life: `create` takes the model's own reference and `terminate` gives back
// the curves, the line, the drawer and then that reference.
//
// Threads: the UI window thread; the receivers deliver there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "axes/ttai/tta_messages.h"
#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {
class CUIFWidget;
}

namespace UICSrc {

class CUICSrcModelTTACalibration : public UICI::IUIThing, public UIF::CUIFValueModel {
 public:
  static constexpr const char* kAssertSource = "uicsrc/cuicsrcmodelttacalibration";
  static constexpr std::int32_t kFactoryTableId = 627;
  static constexpr std::int32_t kServiceTableId = 628;
  static constexpr std::int32_t kTensionId = 300;
  // The plot lies this far inside the widget (twice as far from the top,
  // where the legend is).
  static constexpr int kMargin = 15;
  static constexpr const char* kPositionName = "TTA-Pos:";

  // A range of values, the common one of the shown curves included.
  struct SRange {
    double minimum = 0.0;
    double maximum = 1.0;
  };

  // What a curve and the tension line share: a parameter drawn in its
  // colour, named by its key, shown or hidden; a shown one redraws the
  // chart's widgets when its parameter is published.
  class CPlotted : public UIF::CUIFDefaultPresentationModel,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    CPlotted(std::int32_t id, const UIF::CUIFColor& colour, UIF::CUIFValueModel* owner);
    ~CPlotted() override;

    // Shown or hidden; a shown one follows its parameter.
    void setVisible(bool visible) override;
    // Its key.
    UIF::IUIFTextProvider* getTextProvider() override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

    std::int32_t getId() const noexcept { return id_; }
    bool isShown() const noexcept { return visible_; }
    const std::string& getName() const noexcept { return name_; }
    const UIF::CUIFColor& getColour() const noexcept { return colour_; }

   protected:
    UIF::CUIFValueModel* owner() const noexcept { return owner_; }

   private:
    UIF::CUIFColor colour_;
    bool visible_ = false;
    const std::int32_t id_;
    const std::string name_;
    UIF::CUIFValueModel* const owner_;
    MMU::CRcPtr<UIF::CUIFSimpleTextProvider> text_;
  };

  // One curve: a table parameter, listed by its key, selected while shown.
  class CTrack final : public CPlotted {
   public:
    // A parameter that is not a vector of numbers is an assertion failure.
    CTrack(std::int32_t id, const UIF::CUIFColor& colour, UIF::CUIFValueModel* owner);

    bool isSelected() override { return isShown(); }
    // The range of the last value published: 0 to 1, widened by its
    // elements when it has two or more.
    SRange getRange() const;
    // Its legend over the common range: "<key> (<min>..<max>)".
    std::string getLegend(const SRange& range) const;
    // The curve and its legend line `index` in the widget, over the common
    // range.
    virtual void draw(UIF::CUIFWidget& widget, int index, const SRange& range, int margin);
  };

  // The tension line, which also tells the stepper's position.
  class CLine final : public CPlotted,
                      public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
   public:
    CLine(std::int32_t id, const UIF::CUIFColor& colour, UIF::CUIFValueModel* owner);

    using CPlotted::onMessage;
    // Every state redraws, shown or not.
    void onMessage(TTAI::CMsgTTAStepperStateChanged& message) override;

    // Its legend: "TTA-Pos: (<position>)".
    std::string getLegend() const;
    // The line at the tension's place, and its legend line `index`.
    virtual void draw(UIF::CUIFWidget& widget, int index, const SRange& range, int margin);

    const std::string& getPositionText() const noexcept { return position_; }

    // The stepper's last position, 0 while none is known.
    static std::int32_t readPosition();

   private:
    std::string position_;
  };

  // Paints the chart into the widget it is drawn in.
  class CDrawer final : public UIF::IUIFBitmapProvider {
   public:
    explicit CDrawer(CUICSrcModelTTACalibration* chart) : chart_(chart) {}
    peg::PegBitmap* getBitmap() override { return nullptr; }
    // Nothing but into a widget.
    void drawMissing(peg::PegThing* caller) override;

   private:
    CUICSrcModelTTACalibration* const chart_;
  };

  CUICSrcModelTTACalibration();
  ~CUICSrcModelTTACalibration() override;

  bool create() override;
  void terminate() override;
  // The chart into the widget; nothing unless it is a plain panel.
  virtual void drawChart(UIF::CUIFWidget* widget);

  // Made on the first call.
  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  // The first drawing makes the curves and the line.
  void onDraw(UIF::CUIFWidget* widget) override;
  float getMin() override { return 0.0f; }
  float getMax() override { return static_cast<float>(tracks_.size()) - 1.0f; }
  // The curve of the whole part of the value, or none.
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  // Switches that curve on or off; notifies in any case.
  void setValue(float value) override;

  // Made by the first drawing, in their order: none before.
  const std::vector<CTrack*>& getTracks() const noexcept { return tracks_; }
  CLine* getLine() const noexcept { return line_; }
  // The range the shown curves share.
  SRange getCommonRange() const;

 private:
  void createCurves();
  void releaseCurves();
  CTrack* trackAt(float value) const;

  bool created_ = false;
  CDrawer* drawer_ = nullptr;
  CLine* line_ = nullptr;
  std::vector<CTrack*> tracks_;
};

}  // namespace UICSrc
