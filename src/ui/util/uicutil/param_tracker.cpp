/*
 * Plots the sample series of the trace parameters and offers them as a list of switches. The
 * constructor makes one track per matching parameter, and setValue toggles the track at a list
 * position, which also turns its listening on or off. While a track is on, a change message makes
 * the tracker notify its widgets. A panel then draws through CDrawer into drawTracks, which first
 * finds a common range and then lets each active track draw itself. Samples are fetched anew from
 * the last published value for both steps, so no series is stored here.
 */
#include "ui/util/uicutil/param_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_font.h"
#include "ui/framework/uif/widget.h"

namespace UICUtil {

namespace {
constexpr std::string_view kTracePrefix = "TR_";
// Inclusive: the constructor probes every id from 0 up to this one.
constexpr std::int32_t kLastId = 640;

// Plot area inside the widget and the label's distance from the corner.
constexpr int kMarginSide = 15;
constexpr int kMarginTop = 30;
constexpr int kMarginBottom = 15;
constexpr int kLabelInset = 4;

// The colour hangs on the id and not on the list position, so it stays the same whichever graphs
// are on. Ids 5 apart share a colour: 7 and 12 both take entry 2. A negative id would index
// outside the array.
UIF::CUIFColor trackColor(std::int32_t id) {
  static const std::array<UIF::CUIFColor, 5> colors{UIF::CUIFColor(255, 0, 0, 0), UIF::CUIFColor(0, 0, 255, 0),
                                                    UIF::CUIFColor(0, 0, 0, 0), UIF::CUIFColor(0, 200, 0, 0),
                                                    UIF::CUIFColor(0, 130, 130, 0)};
  return colors[static_cast<std::size_t>(id % 5)];
}

// Both the type and the key must match. A key shorter than the prefix is harmless, because substr
// then returns just what is there.
bool isTraceParameter(std::int32_t id) {
  const std::int32_t type = PARI::CParamInfo::getType(id);
  if (type != PARI::eVariantLongVector && type != PARI::eVariantDoubleVector) return false;
  return std::string_view(PARI::CParamInfo::getName(id)).substr(0, kTracePrefix.size()) == kTracePrefix;
}

// The labels' font: the kit's built-in default.
const peg::PegFont* labelFont() { return peg::builtinFont13(); }
}  // namespace

// ---------------------------------------------------------------- track

CUIParamTracker::CTrack::CTrack(std::int32_t parameterId, const UIF::CUIFColor& color, CUIParamTracker* tracker)
    : color_(color), parameterId_(parameterId), name_(PARI::CParamInfo::getName(parameterId)), tracker_(tracker) {}

UIF::IUIFTextProvider* CUIParamTracker::CTrack::getTextProvider() {
  if (text_.get() == nullptr) {
    text_ = MMU::CRcPtr<UIF::IUIFTextProvider>(new UIF::CUIFSimpleTextProvider(name_.c_str(), false));
  }
  return text_.get();
}

void CUIParamTracker::CTrack::setTracking(bool tracking) {
  tracking_ = tracking;
  setParamFilter(parameterId_, tracking);
}

void CUIParamTracker::CTrack::onMessage(PARI::CMsgPARParameterChanged& /*message*/) {
  // The check drops a message that is delivered while the graph is off.
  if (tracking_) tracker_->notifyChanged();
}

// Returns a copy, because the published parameter is held only within this call. Longs are widened
// to double so that the callers handle one type.
std::vector<double> CUIParamTracker::CTrack::samples() const {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(parameterId_);
  if (published.isNull()) return {};
  const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
  if (value == nullptr) return {};
  if (value->getType() == PARI::eVariantDoubleVector) return value->getDoubleVector();
  if (value->getType() == PARI::eVariantLongVector) {
    const std::vector<std::int32_t>& longs = value->getLongVector();
    return std::vector<double>(longs.begin(), longs.end());
  }
  return {};
}

void CUIParamTracker::CTrack::getRange(double& minimum, double& maximum) const {
  // Starting from 0 and 1 keeps the range at least 1 wide, also for a constant or missing series;
  // draw divides by that width. Samples 0.2 to 0.7 still give 0..1, and -2 to 5 give -2..5.
  minimum = 0.0;
  maximum = 1.0;
  const std::vector<double> series = samples();
  if (series.size() < 2) return;
  const auto [low, high] = std::minmax_element(series.begin(), series.end());
  minimum = std::min(minimum, *low);
  maximum = std::max(maximum, *high);
}

void CUIParamTracker::CTrack::draw(UIF::CUIFWidget* widget, std::int32_t index, double minimum, double maximum) {
  const std::vector<double> series = samples();
  if (series.size() < 2) return;
  const peg::PegRect& frame = widget->real();
  const int left = frame.left + kMarginSide;
  const int top = frame.top + kMarginTop;
  const int right = frame.right - kMarginSide;
  const int bottom = frame.bottom - kMarginBottom;
  // The samples are spread evenly over the full width, whatever their count: 5 samples over 200
  // pixels lie 50 apart. The early return for fewer than two samples keeps this divisor above
  // zero.
  const double xStep = static_cast<double>(right - left) / static_cast<double>(series.size() - 1);
  const double yScale = static_cast<double>(bottom - top) / (maximum - minimum);
  const std::uint32_t rgb = color_.getValue();
  const peg::PegColor pen(rgb, rgb, peg::eColorNoFill);
  int lastX = 0;
  int lastY = 0;
  for (std::size_t k = 0; k < series.size(); ++k) {
    const int x = std::clamp(static_cast<int>(left + static_cast<double>(k) * xStep), left, right);
    // Screen y grows downwards, so the height is subtracted from the bottom edge. On a scale of
    // 0..2 over 100 pixels, a sample of 1.5 lies 75 pixels above it.
    const int y = static_cast<int>(bottom - (series[k] - minimum) * yScale);
    // The first sample only sets the starting point; n samples give n - 1 segments.
    if (k > 0) widget->line(lastX, lastY, x, y, pen, 1);
    lastX = x;
    lastY = y;
  }
  char label[128];
  // The numbers are the common scale passed in, not this track's own extremes, so all labels show
  // the same range. A label too long for the buffer is cut.
  std::snprintf(label, sizeof label, "%s (%.1f..%.1f)", name_.c_str(), static_cast<double>(static_cast<float>(minimum)),
                static_cast<double>(static_cast<float>(maximum)));
  const int width = peg::PegThing::textWidth(label, labelFont());
  const int height = peg::PegThing::textHeight(label, labelFont());
  // Right-aligned, one text height per index: with a height of 12, index 2 starts 28 pixels below
  // the frame's top.
  widget->drawText(peg::PegPoint(frame.right - width - kLabelInset, frame.top + index * height + kLabelInset), label,
                   pen, labelFont());
}

// ---------------------------------------------------------------- tracker

void CUIParamTracker::CDrawer::drawMissing(peg::PegThing* caller) {
  // Callers that are not a CUIFWidget draw nothing.
  if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(caller)) tracker_->drawTracks(widget);
}

CUIParamTracker::CUIParamTracker() {
  for (std::int32_t id = 0; id <= kLastId; ++id) {
    if (!isTraceParameter(id)) continue;
    auto* track = new CTrack(id, trackColor(id), this);
    // The tracker owns one reference to each track until its destructor.
    track->addRef();
    tracks_.push_back(track);
  }
}

CUIParamTracker::~CUIParamTracker() {
  for (CTrack* track : tracks_) track->release();
}

UIF::IUIFBitmapProvider* CUIParamTracker::getBitmapProvider() {
  if (drawer_.get() == nullptr) drawer_ = MMU::CRcPtr<CDrawer>(new CDrawer(this));
  return drawer_.get();
}

UIF::CUIFPresentationModel* CUIParamTracker::getModelForValue(float value) {
  // The fraction is cut off, so 2.9 means track 2; a position equal to the track count gives null.
  const double position = std::trunc(value);
  if (position < 0.0 || position >= static_cast<double>(tracks_.size())) return nullptr;
  return tracks_[static_cast<std::size_t>(position)];
}

void CUIParamTracker::setValue(float value) {
  // The downcast holds because getModelForValue hands out entries of tracks_ only.
  if (auto* track = static_cast<CTrack*>(getModelForValue(value))) track->setTracking(!track->isTracking());
  notifyChanged();
}

void CUIParamTracker::drawTracks(UIF::CUIFWidget* widget) {
  if (widget->getKind() != UIF::CUIFWidget::eKindPanel) return;
  double minimum = 0.0;
  double maximum = 1.0;
  // The first pass must cover all active tracks before anything is drawn: ranges 0..3 and -2..1
  // give -2..3 for both graphs.
  for (CTrack* track : tracks_) {
    if (!track->isTracking()) continue;
    double low = 0.0;
    double high = 1.0;
    track->getRange(low, high);
    minimum = std::min(minimum, low);
    maximum = std::max(maximum, high);
  }
  std::int32_t index = 0;
  for (CTrack* track : tracks_) {
    if (!track->isTracking()) continue;
    // The index counts active tracks only, so switching one off moves the later labels up. An
    // active track with too few samples still uses up its line.
    track->draw(widget, index++, minimum, maximum);
  }
}

}  // namespace UICUtil
