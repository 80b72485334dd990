/*
 * Offers the thread charts of a folder and assigns their threads to the stop layers of the
 * designs. loadCharts reads the files, chooseChart selects one of them, and the thread list shows
 * its entries through chart(). Choosing a thread or mapping all layers does not change the designs
 * here but sends a request to the design side. Whenever the chart changes, the list is reset
 * before the models are told.
 */
#include "ui/embroidery/uiceby/eby_thread_brand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "storage/fsai/file_access.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

// The longest chart file read.
constexpr std::int32_t kLongestChart = 1 << 20;

bool readFile(FSAI::IAbstractFactory& files, const std::string& path, std::string& text) {
  const std::unique_ptr<FSAI::IReader> reader(files.createReader(false, path));
  if (reader == nullptr || !reader->isOk()) return false;
  char buffer[4096];
  while (true) {
    const std::int32_t count = reader->read(buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    // Checked after the append, so the text may pass the limit by up to one buffer before the file
    // is given up.
    if (static_cast<std::int32_t>(text.size()) > kLongestChart) return false;
  }
  // An empty file counts as read as long as the reader reports no error.
  return reader->isOk() || !text.empty();
}

}  // namespace

SThreadFacts threadFactsOf(const SThreadChart& chart, const SThreadChartEntry& entry) {
  return {entry.red, entry.green, entry.blue, chart.name, entry.number, entry.name};
}

// ---- charts

void CUICEbyThreadBrand::CModelThreadCharts::setValue(float value) {
  brand_.chooseChart(static_cast<std::int32_t>(std::lround(value)));
}

UIF::CUIFPresentationModel* CUICEbyThreadBrand::CModelThreadCharts::getModelForValue(float value) {
  const auto index = static_cast<std::int32_t>(std::lround(value));
  // Out-of-range values get no model, which also guards the index into the charts below.
  if (index < 0 || index >= static_cast<std::int32_t>(brand_.getCharts().size())) return nullptr;
  entries_.resize(brand_.getCharts().size());
  auto& entry = entries_[static_cast<std::size_t>(index)];
  if (entry.isNull()) entry = new CEntry(brand_.getCharts()[static_cast<std::size_t>(index)].name);
  return entry.get();
}

// ---- the thread list

CUICEbyThreadBrand::CThreadList::CThreadList(CUICEbyThreadBrand& brand)
    : brand_(brand), text_(new UICUtil::CUIModelText()) {
  text_->addTextCB(this);
}

// Takes back the callback added in the constructor, so that text_ keeps no pointer to a destroyed
// list.
CUICEbyThreadBrand::CThreadList::~CThreadList() { text_->removeTextCB(this); }

float CUICEbyThreadBrand::CThreadList::getMax() {
  const SThreadChart* const chart = brand_.chart();
  // The highest index, not the count: 3 threads give 2, and both a missing and an empty chart give
  // -1.
  return chart != nullptr ? static_cast<float>(chart->threads.size()) - 1.0F : -1.0F;
}

void CUICEbyThreadBrand::CThreadList::setValue(float value) {
  const SThreadChart* const chart = brand_.chart();
  const auto index = static_cast<std::int32_t>(std::lround(value));
  if (chart == nullptr || index < 0 || index >= static_cast<std::int32_t>(chart->threads.size())) return;
  selected_ = index;
  const SThreadFacts facts = threadFactsOf(*chart, chart->threads[static_cast<std::size_t>(index)]);
  // The layer is read now and captured by value together with the thread, so a later change of
  // selection or chart does not alter this request.
  const std::int32_t layer = brand_.getDesigns().getSnapshot().selectedStopLayer;
  brand_.getDesigns().request(
      [layer, facts](CUICEbyDesignSide& side, CUICEbyControl&) { side.setThreadOfStopLayer(layer, facts); });
  notifyChanged();
}

UIF::CUIFPresentationModel* CUICEbyThreadBrand::CThreadList::getModelForValue(float value) {
  const SThreadChart* const chart = brand_.chart();
  const auto index = static_cast<std::int32_t>(std::lround(value));
  if (chart == nullptr || index < 0 || index >= static_cast<std::int32_t>(chart->threads.size())) return nullptr;
  entries_.resize(chart->threads.size());
  auto& entry = entries_[static_cast<std::size_t>(index)];
  // Entries are made when first asked for and then kept. They hold the text of the chosen chart,
  // which is why reset must clear them.
  if (entry.isNull()) {
    const SThreadChartEntry& thread = chart->threads[static_cast<std::size_t>(index)];
    entry = new CEntry(thread.number + " " + thread.name);
  }
  return entry.get();
}

// Finds a thread by its typed number and only moves the selection; unlike setValue it sends no
// request. The fraction is dropped and the number compared as text, so 1234 does not match
// "01234". The first match wins, and without one the selection stays.
void CUICEbyThreadBrand::CThreadList::onValueChanged(float value) {
  const SThreadChart* const chart = brand_.chart();
  if (chart == nullptr || !std::isfinite(value) || value < 0.0F) return;
  char typed[32] = {};
  std::snprintf(typed, sizeof typed, "%d", static_cast<int>(value));
  for (std::size_t i = 0; i < chart->threads.size(); ++i) {
    if (chart->threads[i].number == typed) {
      selected_ = static_cast<std::int32_t>(i);
      notifyChanged();
      return;
    }
  }
}

void CUICEbyThreadBrand::CThreadList::reset() {
  selected_ = -1;
  entries_.clear();
  notifyChanged();
}

void CUICEbyThreadBrand::CThreadList::CActionMapAllDesignStopLayers::execute(float /*value*/) {
  const SThreadChart* const chart = brand_.chart();
  // The test for an empty chart is needed because the nearest thread is dereferenced below without
  // a check.
  if (chart == nullptr || chart->threads.empty()) {
    traceLine(TCSI::eTraceError, "CActionMapAllDesignStopLayers: there is no thread chart to map to.");
    return;
  }
  std::vector<SThreadFacts> mapped;
  for (const SStopLayerView& layer : brand_.getDesigns().getSnapshot().stopLayers) {
    const SThreadChartEntry* const nearest =
        nearestThread(*chart, layer.thread.red, layer.thread.green, layer.thread.blue);
    // One thread is added per stop layer, in the snapshot's order.
    mapped.push_back(threadFactsOf(*chart, *nearest));
  }
  brand_.getDesigns().request([mapped = std::move(mapped)](CUICEbyDesignSide& side, CUICEbyControl&) {
    side.setThreadsOfStopLayers(mapped);
  });
}

// ---- the brand

CUICEbyThreadBrand::CUICEbyThreadBrand(CUICEbyCombinedDesign& designs, std::string folder)
    : designs_(designs),
      folder_(std::move(folder)),
      chartsModel_(new CModelThreadCharts(*this)),
      list_(new CThreadList(*this)) {
  // Has to wait until both models exist, because loading resets the list and notifies the chart
  // model.
  loadCharts();
}

CUICEbyThreadBrand::~CUICEbyThreadBrand() = default;

void CUICEbyThreadBrand::loadCharts() {
  charts_.clear();
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (files != nullptr) {
    std::vector<std::string> names;
    const FSAI::TFileEnumeratorPtr found = files->createEnumerator(folder_ + "/*.txt");
    while (!found.isNull() && found->hasNext()) {
      const FSAI::CFileEnumEntry entry = found->getNext();
      if (!entry.isDirectory() && !entry.fileName.empty()) names.push_back(entry.fileName);
    }
    // Sorting makes a chart's index independent of the order in which the files are enumerated.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string text;
      // Cuts at the last dot only, so "a.b.txt" becomes "a.b".
      const std::string chartName = name.substr(0, name.rfind('.'));
      if (!readFile(*files, folder_ + "/" + name, text)) {
        traceLine(TCSI::eTraceWarning, "CUICEbyThreadBrand: the thread chart <" + name + "> cannot be read; it is left out.");
        continue;
      }
      charts_.push_back({chartName, readThreadChart(text, chartName)});
    }
  }
  // Keeps the choice valid after a reload: index 4 with 2 charts left becomes 1. With no charts it
  // becomes 0, and chart() then returns null.
  chosen_ = std::clamp(chosen_, 0, std::max(0, static_cast<std::int32_t>(charts_.size()) - 1));
  list_->reset();
  chartsModel_->notifyChanged();
}

void CUICEbyThreadBrand::chooseChart(std::int32_t index) {
  // Choosing the current chart again does nothing, so the selected thread is kept.
  if (index < 0 || index >= static_cast<std::int32_t>(charts_.size()) || index == chosen_) return;
  // Set before the reset, because whoever is notified may at once ask the list for the new chart's
  // entries.
  chosen_ = index;
  list_->reset();
  chartsModel_->notifyChanged();
}

// The pointer leads into charts_, so it must not be kept across loadCharts.
const SThreadChart* CUICEbyThreadBrand::chart() const {
  return chosen_ >= 0 && chosen_ < static_cast<std::int32_t>(charts_.size()) ? &charts_[static_cast<std::size_t>(chosen_)]
                                                                             : nullptr;
}

}  // namespace UICEby
