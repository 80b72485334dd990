// The thread charts of the embroidery screens: which chart is chosen, the
// threads of that chart as a list, and how a thread goes to the designs'
// stop layers (the selected one, or all of them to their nearest threads).
//
// The charts are the files "*.txt" of the folder EBY_THREADCHARTS of the
// data root (thread_chart.h gives their lines), read when the object is
// made and by `loadCharts`, sorted by name; a file that cannot be read is
// left out with a warning.
//
// Threads: the window thread; the stop layers change through the combined
// design's requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/thread_chart.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_text.h"

namespace UICEby {

class CUICEbyThreadBrand {
 public:
  static constexpr const char* kChartFolder = "EBY_THREADCHARTS";

  // One entry of a list: its text, and the states the list gives it, so
  // that the selected entry's row is drawn marked.
  class CEntry final : public UIF::CUIFDefaultPresentationModel {
   public:
    explicit CEntry(std::string text) : text_(new CUICEbyCombinedDesign::CText()) { text_->set(std::move(text)); }
    UIF::IUIFTextProvider* getTextProvider() override { return text_.get(); }

   private:
    MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  };

  // The chart files; value = the chosen chart.
  class CModelThreadCharts final : public UIF::CUIFValueModel {
   public:
    explicit CModelThreadCharts(CUICEbyThreadBrand& brand) : brand_(brand) {}
    float getMax() override { return static_cast<float>(brand_.getCharts().size()) - 1.0F; }
    float getValue() override { return static_cast<float>(brand_.getChosenChart()); }
    void setValue(float value) override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;

   private:
    CUICEbyThreadBrand& brand_;
    std::vector<MMU::CRcPtr<CEntry>> entries_;
  };

  // The threads of the chosen chart; value = the selected thread (−1 none).
  class CThreadList final : public UIF::CUIFValueModel, public UICUtil::CUIModelText::ITextCB {
   public:
    // Gives every stop layer of the designs its nearest thread of the chart.
    class CActionMapAllDesignStopLayers final : public UICI::IUIAction {
     public:
      explicit CActionMapAllDesignStopLayers(CUICEbyThreadBrand& brand) : brand_(brand) {}
      using UICI::IUIAction::execute;
      void execute(float value) override;

     private:
      CUICEbyThreadBrand& brand_;
    };

    explicit CThreadList(CUICEbyThreadBrand& brand);
    ~CThreadList() override;

    float getMax() override;
    float getValue() override { return static_cast<float>(selected_); }
    // Gives the thread to the selected stop layer.
    void setValue(float value) override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    // The typed number marks its thread.
    void onValueChanged(float value) override;
    UICUtil::CUIModelText* getModelText() { return text_.get(); }
    CActionMapAllDesignStopLayers* createActionMapAllDesignStopLayers() {
      return new CActionMapAllDesignStopLayers(brand_);
    }
    // The chart changed: nothing is selected.
    void reset();

   private:
    CUICEbyThreadBrand& brand_;
    std::int32_t selected_ = -1;
    std::vector<MMU::CRcPtr<CEntry>> entries_;
    MMU::CRcPtr<UICUtil::CUIModelText> text_;
  };

  explicit CUICEbyThreadBrand(CUICEbyCombinedDesign& designs, std::string folder = kChartFolder);
  ~CUICEbyThreadBrand();
  CUICEbyThreadBrand(const CUICEbyThreadBrand&) = delete;
  CUICEbyThreadBrand& operator=(const CUICEbyThreadBrand&) = delete;

  void loadCharts();
  const std::vector<SThreadChart>& getCharts() const noexcept { return charts_; }
  std::int32_t getChosenChart() const noexcept { return chosen_; }
  void chooseChart(std::int32_t index);
  // The chosen chart, or none.
  const SThreadChart* chart() const;

  CModelThreadCharts* getModelThreadCharts() { return chartsModel_.get(); }
  CThreadList* getThreadList() { return list_.get(); }
  CUICEbyCombinedDesign& getDesigns() noexcept { return designs_; }

 private:
  CUICEbyCombinedDesign& designs_;
  std::string folder_;
  std::vector<SThreadChart> charts_;
  std::int32_t chosen_ = 0;
  MMU::CRcPtr<CModelThreadCharts> chartsModel_;
  MMU::CRcPtr<CThreadList> list_;
};

// The thread facts a stop layer takes from a chart entry.
SThreadFacts threadFactsOf(const SThreadChart& chart, const SThreadChartEntry& entry);

}  // namespace UICEby
