/*
 * Draws two tables as curves and one parameter as a vertical line, reading the last published
 * values afresh at each drawing. `onDraw` makes the curves and the line once; the drawer passes
 * the widget to `drawChart`, which works out the common range of the shown curves and hands it to
 * each of them. Published parameters, stepper states and `setValue` draw nothing themselves but
 * notify through the chart's value model. The curves, the line and the drawer point back to the
 * chart by plain pointer, so `terminate` releases them before it gives back the chart's own
 * reference.
 */
#include "ui/service/uicsrc/tta_calibration_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_font.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"

namespace UICSrc {

namespace {

// The curves take the palette's colours in turn.
const std::array<UIF::CUIFColor, 5>& palette() {
  static const std::array<UIF::CUIFColor, 5> colours{UIF::CUIFColor(0, 0, 0), UIF::CUIFColor(255, 0, 0),
                                                     UIF::CUIFColor(0, 0, 255), UIF::CUIFColor(0, 200, 0),
                                                     UIF::CUIFColor(0, 130, 130)};
  return colours;
}

// The numbers of the last value published for the id (the TEMP layer,
// falling back to USER and DEFAULT); empty without one.
std::vector<double> lastNumbers(std::int32_t id) {
  std::vector<double> numbers;
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  if (parameter.isNull()) return numbers;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr) return numbers;
  // Integer elements are widened to double. A value that is neither kind of vector leaves the list
  // empty, and the callers then draw nothing and keep the default range.
  if (value->isDoubleVector()) return value->getDoubleVector();
  if (value->isLongVector()) {
    for (const std::int32_t element : value->getLongVector()) numbers.push_back(static_cast<double>(element));
  }
  return numbers;
}

// The whole part, held within the kit's coordinates (a value that is not a
// number at 0).
int wholePixels(double value) {
  // Clamping does not catch NaN, and casting NaN or an out-of-range double to int is undefined, so
  // both cases are settled before the cast: 70000.9 becomes 32767 and -3.7 becomes -3.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

peg::PegColor penOf(const UIF::CUIFColor& colour) {
  const std::uint32_t rgb = colour.getValue() & 0xFFFFFFu;
  return peg::PegColor(rgb, rgb, peg::eColorNoFill);
}

// The plot: inside the widget by the margin, twice as far from the top.
struct SPlot {
  int left;
  int top;
  int right;
  int bottom;
};
// A widget from (0, 0) to (100, 100) with margin 15 gives left 15, top 30, right 85 and bottom 85.
SPlot plotOf(const peg::PegRect& r, int margin) {
  return SPlot{r.left + margin, r.top + 2 * margin, r.right - margin, r.bottom - margin};
}

// Legend line `index` in the kit's default font.
void legend(UIF::CUIFWidget& widget, int index, const char* text, const UIF::CUIFColor& colour) {
  const peg::PegFont* font = peg::builtinFont13();
  const peg::PegRect r = widget.real();
  const int height = peg::PegThing::textHeight(text, font);
  widget.drawText(peg::PegPoint{static_cast<std::int16_t>(r.left + 4), static_cast<std::int16_t>(r.top + index * height + 4)},
                  text, penOf(colour), font);
}

}  // namespace

// ---- what is plotted

CUICSrcModelTTACalibration::CPlotted::CPlotted(std::int32_t id, const UIF::CUIFColor& colour,
                                               UIF::CUIFValueModel* owner)
    : colour_(colour), id_(id), name_(PARI::CParamInfo::getName(id)), owner_(owner) {}

CUICSrcModelTTACalibration::CPlotted::~CPlotted() = default;

void CUICSrcModelTTACalibration::CPlotted::setVisible(bool visible) {
  visible_ = visible;
  setParamFilter(id_, visible);
}

UIF::IUIFTextProvider* CUICSrcModelTTACalibration::CPlotted::getTextProvider() {
  // Made on the first request and held by `text_`; later calls return the same provider.
  if (text_.isNull()) text_ = new UIF::CUIFSimpleTextProvider(name_.c_str(), false);
  return text_.get();
}

void CUICSrcModelTTACalibration::CPlotted::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  // Visibility and id are tested here as well as passed to the filter in `setVisible`, so a
  // message for another parameter, or for a hidden entry, causes no notification.
  if (visible_ && !parameter.isNull() && parameter->getId() == id_) owner_->notifyChanged();
}

// ---- a curve

CUICSrcModelTTACalibration::CTrack::CTrack(std::int32_t id, const UIF::CUIFColor& colour, UIF::CUIFValueModel* owner)
    : CPlotted(id, colour, owner) {
  const std::int32_t type = PARI::CParamInfo::getType(id);
  TCSI::assertThat(type == PARI::eVariantDoubleVector || type == PARI::eVariantLongVector, kAssertSource);
}

CUICSrcModelTTACalibration::SRange CUICSrcModelTTACalibration::CTrack::getRange() const {
  // Starting at 0 to 1 and only widening keeps the maximum at least 1 above the minimum, so `draw`
  // can divide by the difference. Elements 2, 5, 3 give 0 to 5; elements -2 and 0.5 give -2 to 1.
  SRange range;
  const std::vector<double> numbers = lastNumbers(getId());
  if (numbers.size() < 2) return range;
  const auto [smallest, largest] = std::minmax_element(numbers.begin(), numbers.end());
  range.minimum = std::min(range.minimum, *smallest);
  range.maximum = std::max(range.maximum, *largest);
  return range;
}

void CUICSrcModelTTACalibration::CTrack::draw(UIF::CUIFWidget& widget, int index, const SRange& range, int margin) {
  const std::vector<double> numbers = lastNumbers(getId());
  const std::size_t count = numbers.size();
  // A single point makes no line, and `count - 1` would be a zero divisor below.
  if (count < 2) return;
  const SPlot plot = plotOf(widget.real(), margin);
  // The first element lies on the left edge and the last on the right: a plot from 15 to 85 with 8
  // elements has a step of 10, so element 3 is at x 45.
  const double xStep = static_cast<double>(plot.right - plot.left) / static_cast<double>(count - 1);
  const double yScale = static_cast<double>(plot.bottom - plot.top) / (range.maximum - range.minimum);
  int lastX = 0;
  int lastY = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int x = std::clamp(wholePixels(plot.left + static_cast<double>(i) * xStep), plot.left, plot.right);
    // Pixel rows grow downwards, so the value is taken off the bottom. With top 30, bottom 85 and
    // a range of 0 to 5 the scale is 11, and the value 2 lies at 85 - 22 = 63.
    const int y = wholePixels(plot.bottom - (numbers[i] - range.minimum) * yScale);
    if (i > 0) widget.line(lastX, lastY, x, y, penOf(getColour()), 1);
    lastX = x;
    lastY = y;
  }
  legend(widget, index, getLegend(range).c_str(), getColour());
}

std::string CUICSrcModelTTACalibration::CTrack::getLegend(const SRange& range) const {
  char text[160];
  // `snprintf` cuts a long key to fit the buffer and still ends the text with a null.
  std::snprintf(text, sizeof text, "%s (%.1f..%.1f)", getName().c_str(), static_cast<double>(static_cast<float>(range.minimum)),
                static_cast<double>(static_cast<float>(range.maximum)));
  return text;
}

// ---- the tension line

CUICSrcModelTTACalibration::CLine::CLine(std::int32_t id, const UIF::CUIFColor& colour, UIF::CUIFValueModel* owner)
    : CPlotted(id, colour, owner), position_(std::to_string(readPosition())) {}

void CUICSrcModelTTACalibration::CLine::onMessage(TTAI::CMsgTTAStepperStateChanged& /*message*/) {
  // The text is kept as a member because `getLegend` reads it at drawing time; it must be renewed
  // before the notification.
  position_ = std::to_string(readPosition());
  owner()->notifyChanged();
}

std::int32_t CUICSrcModelTTACalibration::CLine::readPosition() {
  const auto last = TTAI::CMsgTTAStepperStateChanged::getLastMessage();
  if (last.isNull()) return 0;
  return TTAI::CMsgTTAStepperStateChanged::getPositionSteps(*last).value_or(0);
}

void CUICSrcModelTTACalibration::CLine::draw(UIF::CUIFWidget& widget, int index, const SRange& /*range*/, int margin) {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(getId());
  if (parameter.isNull()) return;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isNumeric()) return;
  const SPlot plot = plotOf(widget.real(), margin);
  const float tension = value->getFloat();
  // The tension is a fraction of the plot's width, independent of the curves' range: 0.5 in a plot
  // from 15 to 85 gives x 50.
  const int x = wholePixels(static_cast<double>(static_cast<float>(plot.left) +
                                                tension * static_cast<float>(plot.right - plot.left)));
  widget.line(x, plot.top, x, plot.bottom, penOf(getColour()), 1);
  legend(widget, index, getLegend().c_str(), getColour());
}

std::string CUICSrcModelTTACalibration::CLine::getLegend() const {
  return std::string(kPositionName) + " (" + position_ + ")";
}

// ---- the drawer

void CUICSrcModelTTACalibration::CDrawer::drawMissing(peg::PegThing* caller) {
  // A caller that is not a widget becomes null in the cast, which `drawChart` turns away.
  chart_->drawChart(dynamic_cast<UIF::CUIFWidget*>(caller));
}

// ---- the chart

CUICSrcModelTTACalibration::CUICSrcModelTTACalibration() = default;

CUICSrcModelTTACalibration::~CUICSrcModelTTACalibration() { releaseCurves(); }

bool CUICSrcModelTTACalibration::create() {
  UIF::CUIFValueModel::addRef();
  return true;
}

void CUICSrcModelTTACalibration::terminate() {
  releaseCurves();
  UIF::CUIFValueModel::release();
}

UIF::IUIFBitmapProvider* CUICSrcModelTTACalibration::getBitmapProvider() {
  if (drawer_ == nullptr) {
    drawer_ = new CDrawer(this);
    // The chart holds its own reference until `releaseCurves`, so the same drawer can be returned
    // on later calls.
    drawer_->addRef();
  }
  return drawer_;
}

void CUICSrcModelTTACalibration::onDraw(UIF::CUIFWidget* /*widget*/) { createCurves(); }

void CUICSrcModelTTACalibration::createCurves() {
  // This runs at every drawing. The flag also stays set after `releaseCurves`, so a drawing after
  // `terminate` makes no new curves.
  if (created_) return;
  const auto& colours = palette();
  for (const std::int32_t id : {kFactoryTableId, kServiceTableId}) {
    // The number of curves so far picks the colour: the factory table gets entry 0, black, and the
    // service table entry 1, red.
    auto* track = new CTrack(id, colours[tracks_.size() % colours.size()], this);
    track->setVisible(true);
    track->addRef();
    tracks_.push_back(track);
  }
  line_ = new CLine(kTensionId, UIF::CUIFColor(0, 0, 255), this);
  line_->setVisible(true);
  line_->addRef();
  created_ = true;
}

// The drawer goes also when nothing was drawn yet, so that a chart asked
// only for its provider leaves nothing behind.
void CUICSrcModelTTACalibration::releaseCurves() {
  // Pointers are cleared as their references are given back, so the destructor can run this again
  // after `terminate` without a second release.
  if (drawer_ != nullptr) std::exchange(drawer_, nullptr)->release();
  if (!created_) return;
  for (CTrack* track : tracks_) track->release();
  tracks_.clear();
  if (line_ != nullptr) std::exchange(line_, nullptr)->release();
}

CUICSrcModelTTACalibration::CTrack* CUICSrcModelTTACalibration::trackAt(float value) const {
  // Range and finiteness are checked before the cast to an index. With two curves 1.9 picks curve
  // 1 and 2.0 none, while -0.4 truncates to zero and picks curve 0.
  if (!std::isfinite(value)) return nullptr;
  const double at = std::trunc(static_cast<double>(value));
  if (at < 0.0 || at >= static_cast<double>(tracks_.size())) return nullptr;
  return tracks_[static_cast<std::size_t>(at)];
}

UIF::CUIFPresentationModel* CUICSrcModelTTACalibration::getModelForValue(float value) { return trackAt(value); }

void CUICSrcModelTTACalibration::setValue(float value) {
  if (CTrack* track = trackAt(value)) track->setVisible(!track->isShown());
  notifyChanged();
}

CUICSrcModelTTACalibration::SRange CUICSrcModelTTACalibration::getCommonRange() const {
  SRange common;
  for (const CTrack* track : tracks_) {
    // Hidden curves do not count, so switching one off can rescale the others: shown ranges 0 to 5
    // and -2 to 3 share -2 to 5, and without the second it is 0 to 5 again.
    if (!track->isShown()) continue;
    const SRange range = track->getRange();
    common.minimum = std::min(common.minimum, range.minimum);
    common.maximum = std::max(common.maximum, range.maximum);
  }
  return common;
}

void CUICSrcModelTTACalibration::drawChart(UIF::CUIFWidget* widget) {
  if (widget == nullptr || widget->getKind() != UIF::CUIFWidget::eKindPanel) return;
  const SRange common = getCommonRange();
  // Counts shown curves only, so the legend has no gaps and the tension line's entry follows the
  // last shown curve.
  int index = 0;
  for (CTrack* track : tracks_) {
    if (!track->isShown()) continue;
    track->draw(*widget, index, common, kMargin);
    ++index;
  }
  if (line_ != nullptr && line_->isShown()) line_->draw(*widget, index, common, kMargin);
}

}  // namespace UICSrc
