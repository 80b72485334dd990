// The parameter tracker: a diagnostic view that plots the sample series of
// the trace parameters (catalogue keys "TR_", vectors of longs or doubles)
// as line graphs in one panel, and lists those parameters so that the user
// switches each graph on and off.
//
// A list widget bound to the tracker shows one entry per trace parameter
// (its key, selected while its graph is on) and toggles an entry when it is
// touched; a plain panel bound to the same tracker draws the graphs through
// its drawer. All graphs share one vertical scale, which always includes 0
// and 1; a parameter never published, or with fewer than two samples, is
// not drawn. A track listens to its parameter only while it is on.
//
// Threads: the screen window thread; each track hears of its parameter on
// the thread that made it, and drawing reads the last published values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

class CUIParamTracker : public UIF::CUIFValueModel {
 public:
  // One trace parameter: its graph and its list entry.
  class CTrack : public UIF::CUIFDefaultPresentationModel,
                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    CTrack(std::int32_t parameterId, const UIF::CUIFColor& color, CUIParamTracker* tracker);

    // The parameter's key, made on first use.
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isSelected() override { return tracking_; }
    // Switches the graph and the listening to the parameter.
    void setTracking(bool tracking);
    bool isTracking() const noexcept { return tracking_; }

    // The smallest and largest sample, widened to include 0 and 1.
    void getRange(double& minimum, double& maximum) const;
    // The graph in the widget's plot area on the common scale and its label
    // on line `index` at the top right.
    virtual void draw(UIF::CUIFWidget* widget, std::int32_t index, double minimum, double maximum);

    void onMessage(PARI::CMsgPARParameterChanged& message) override;

    std::int32_t getParameterId() const noexcept { return parameterId_; }
    const std::string& getName() const noexcept { return name_; }
    const UIF::CUIFColor& getColor() const noexcept { return color_; }

   private:
    // The samples of the last published value; empty without one.
    std::vector<double> samples() const;

    const UIF::CUIFColor color_;
    bool tracking_ = false;
    const std::int32_t parameterId_;
    const std::string name_;
    MMU::CRcPtr<UIF::IUIFTextProvider> text_;
    CUIParamTracker* const tracker_;
  };

  // A provider without a bitmap: drawing it draws the tracks into the
  // widget.
  class CDrawer : public UIF::IUIFBitmapProvider {
   public:
    explicit CDrawer(CUIParamTracker* tracker) : tracker_(tracker) {}
    peg::PegBitmap* getBitmap() override { return nullptr; }
    void drawMissing(peg::PegThing* caller) override;

   private:
    CUIParamTracker* const tracker_;
  };

  // One track per trace parameter of the catalogue, in id order, all off.
  CUIParamTracker();
  ~CUIParamTracker() override;

  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  float getMin() override { return 0.0f; }
  float getMax() override { return static_cast<float>(tracks_.size()) - 1.0f; }
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  // Toggles the track at that position and notifies, also without one.
  void setValue(float value) override;

  // In a plain panel only: every tracking track on the common scale.
  virtual void drawTracks(UIF::CUIFWidget* widget);

  std::size_t getTrackCount() const noexcept { return tracks_.size(); }

 private:
  MMU::CRcPtr<CDrawer> drawer_;
  std::vector<CTrack*> tracks_;
};

}  // namespace UICUtil
