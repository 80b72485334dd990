#include "ui/service/uicsim/sim_track_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/os/settings_store.h"
#include "platform/oxf/clock.h"
#include "platform/peg/peg_font.h"
#include "platform/peg/peg_sincos.h"
#include "platform/peg/peg_thing.h"
#include "ui/service/uicsim/sim_lines.h"
#include "ui/service/uicsim/sim_numbers.h"

namespace UICSim {
namespace {

struct STrackRow {
  const char* name;
  const char* itemId;
  bool wheel;
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  double minimum;
  double maximum;
};

constexpr STrackRow kTracks[] = {
    {"Wheel", "Handwheel", true, 0, 0, 0, -1.0, 1.0},
    {"CNS", "CNSWheel", false, 210, 210, 0, -1.0, 1.0},
    {"TTA", "TTAMotorAxis", false, 255, 0, 255, -32.0 / 9.0, 101.0 / 12.0},
    {"NBC", "doNbcMagnet", false, 0, 128, 0, 0.0, 1.0},
    {"NPX", "NPXMotorAxis", false, 255, 0, 0, -25.0 / 96.0, 25.0 / 96.0},
    {"FFY", "FFYMotorAxis", false, 0, 0, 255, -5.0 / 16.0, 5.0 / 16.0},
    {"FFX", "FFXMotorAxis", false, 120, 200, 200, -25.0 / 96.0, 25.0 / 96.0},
    {"UFY", "UFYMotorAxis", false, 0, 120, 100, -25.0 / 48.0, 25.0 / 48.0},
    {"Brake", "doMainMotorBrake", false, 240, 130, 0, 0.0, 1.0},
    {"Speed", "MainDriveSpeed", false, 0, 110, 255, 0.0, 1300.0},
};

std::string keyOf(const std::string& name) {
  char path[160];
  std::snprintf(path, sizeof path, kTrackKeyFormat, name.c_str());
  return path;
}

// The stored choice, or the default when there is none or it cannot be read.
bool readVisible(const std::string& name, bool fallback) {
  auto key = osl::CSettingsStore::processStore().openKey(keyOf(name));
  if (!key) return fallback;
  std::uint8_t byte = fallback ? 1 : 0;
  std::uint32_t type = 0;
  std::uint32_t size = 1;
  (void)key->queryValue(kTrackVisibleValue, type, &byte, size);
  return byte != 0;
}

void writeVisible(const std::string& name, bool visible) {
  auto key = osl::CSettingsStore::processStore().openKey(keyOf(name));
  if (!key) return;
  const std::uint8_t byte = visible ? 1 : 0;
  (void)key->setValue(kTrackVisibleValue, osl::eSettingDword, &byte, 1);
}

// Lines of one colour, drawn as the same pixels with far fewer calls of the
// kit: the vertical ones on one pixel column are joined into one span, and
// a horizontal one gives its ends to the spans of their columns and draws
// only the pixels between them. The spans, kept to the lines' margin around
// the area as a line is, go to the kit a batch at a time.
class CColumnSpans {
 public:
  CColumnSpans(peg::PegThing& thing, const peg::PegRect& area, const peg::PegColor& colour)
      : thing_(thing), area_(area), colour_(colour) {}
  void line(int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
      span(x1, std::min(y1, y2), std::max(y1, y2));
    } else if (y1 == y2) {
      span(x1, y1, y1);
      const int from = std::min(x1, x2) + 1;
      const int to = std::max(x1, x2) - 1;
      if (from <= to) drawLine(thing_, area_, from, y1, to, y1, colour_);
      span(x2, y2, y2);
    } else {
      closeSpan();
      drawLine(thing_, area_, x1, y1, x2, y2, colour_);
    }
  }
  // The step on the column of the open span, the common case: true when
  // the span took it.
  bool extend(int x, int low, int high) noexcept {
    if (!open_ || x != x_) return false;
    if (low < low_) low_ = low;
    if (high > high_) high_ = high;
    return true;
  }
  // Draws every span still kept.
  void flush() {
    closeSpan();
    sendBatch();
  }

 private:
  void span(int x, int low, int high) {
    if (open_ && x == x_) {
      low_ = std::min(low_, low);
      high_ = std::max(high_, high);
      return;
    }
    closeSpan();
    open_ = true;
    x_ = x;
    low_ = low;
    high_ = high;
  }
  void closeSpan() {
    if (!open_) return;
    open_ = false;
    if (x_ < area_.left - kLineMargin || x_ > area_.right + kLineMargin) return;
    const int top = std::max(low_, area_.top - kLineMargin);
    const int bottom = std::min(high_, area_.bottom + kLineMargin);
    if (top > bottom) return;
    batch_[kept_++] = peg::PegColumnSpan{x_, top, bottom};
    if (kept_ == batch_.size()) sendBatch();
  }
  void sendBatch() {
    if (kept_ != 0) thing_.columnSpans(batch_.data(), kept_, colour_);
    kept_ = 0;
  }

  peg::PegThing& thing_;
  const peg::PegRect& area_;
  const peg::PegColor& colour_;
  bool open_ = false;
  int x_ = 0;
  int low_ = 0;
  int high_ = 0;
  std::array<peg::PegColumnSpan, 256> batch_{};
  std::size_t kept_ = 0;
};

// Where a sample lands in the plot area of one trace.
struct STracePlot {
  int left;
  int right;  // at least left
  int middle;
  int bottom;
  int index;  // the shown track's place, added to every height
  bool wheel;
  double minimum;
  std::uint32_t t0;
  double ks;
  double ky;

  int x(std::uint32_t time) const noexcept {
    const double offset = time >= t0 ? static_cast<double>(time - t0) * ks : 0.0;
    return std::clamp(truncateToInt(left + offset), left, right);
  }
  // The height of a sample from its key (CTrack::heightKey): it falls as
  // the key grows, or grows with it where ky is below 0.
  int y(double key) const noexcept {
    const int y = wheel ? truncateToInt(middle - key * ky / 1024.0) : truncateToInt(bottom - (key - minimum) * ky);
    return y + index;
  }
  // The column starts of this plot over time distances up to span (see
  // CUICSimTrackMgr::SColumnStarts), unless they are those already.
  void findColumnStarts(std::uint32_t span, CUICSimTrackMgr::SColumnStarts& columns) const {
    // A column's start is a time distance: the same from any t0.
    if (columns.span == span && columns.left == left && columns.right == right && !columns.starts.empty()) return;
    columns.span = span;
    columns.left = left;
    columns.right = right;
    const std::uint64_t never = std::uint64_t{span} + 1;
    const auto columnAt = [&](std::uint64_t distance) { return x(static_cast<std::uint32_t>(t0 + distance)); };
    columns.starts.assign(static_cast<std::size_t>(right - left) + 2, never);
    columns.starts[0] = 0;
    if (!(ks > 0.0)) return;
    for (int column = left + 1; column <= right; ++column) {
      const std::uint64_t from = columns.starts[static_cast<std::size_t>(column - left) - 1];
      if (from >= never) return;
      // The estimate is off by a rounding at most: the exact columns decide.
      const double estimate = static_cast<double>(column - left) / ks;
      std::uint64_t d = estimate >= static_cast<double>(never) ? never : static_cast<std::uint64_t>(estimate);
      if (d < from) d = from;
      while (d > from && columnAt(d - 1) >= column) --d;
      while (d < never && columnAt(d) < column) ++d;
      columns.starts[static_cast<std::size_t>(column - left)] = d;
    }
  }
};

// The least and the greatest of count keys (at least one), in four lanes.
void keyRange(const double* keys, std::size_t count, double& low, double& high) noexcept {
  double lows[4] = {keys[0], keys[0], keys[0], keys[0]};
  double highs[4] = {keys[0], keys[0], keys[0], keys[0]};
  std::size_t j = 1;
  for (; j + 4 <= count; j += 4) {
    for (int lane = 0; lane < 4; ++lane) {
      lows[lane] = std::min(lows[lane], keys[j + lane]);
      highs[lane] = std::max(highs[lane], keys[j + lane]);
    }
  }
  for (; j < count; ++j) {
    lows[0] = std::min(lows[0], keys[j]);
    highs[0] = std::max(highs[0], keys[j]);
  }
  low = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
  high = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
}

// The trace of samples whose times run forward from t0 on and that are all
// drawn, column by column: the first sample of a column as the sample walk
// of CTrack::draw draws it, the rest of the column from its lowest and
// highest point (which the span of the column takes in as that walk's
// lines do, the same pixels), its last sample as the point the next column
// starts from.
void drawByColumns(const STracePlot& plot, const std::vector<std::uint64_t>& columnStarts, const std::uint32_t* times,
                   const double* keys, std::size_t count, CColumnSpans& spans, int& px, int& py) {
  constexpr std::uint32_t kJoinMs = CUICSimTrackMgr::kWheelJoinMs;
  bool previous = false;
  std::uint32_t previousTime = 0;
  std::size_t k = 0;
  while (k < count) {
    const int x = plot.x(times[k]);
    const int y = plot.y(keys[k]);
    if (plot.wheel && previous && times[k] - previousTime < kJoinMs) {
      if (x != px || y != py) spans.line(px, py, x, y);
    } else if (x != px || !spans.extend(x, std::min(py, y), std::max(py, y))) {
      spans.line(px, py, x, py);
      spans.line(x, py, x, y);
    }
    const std::uint64_t end = columnStarts[static_cast<std::size_t>(x - plot.left) + 1];
    std::size_t e = k + 1;
    while (e < count && static_cast<std::uint64_t>(times[e] - plot.t0) < end) ++e;
    double low = 0.0;
    double high = 0.0;
    keyRange(keys + k, e - k, low, high);
    px = x;
    py = y;
    if (e > k + 1) {
      const int ya = plot.y(low);
      const int yb = plot.y(high);
      // After a wheel's line to the column's first point the column has no
      // span yet: one of that point alone draws the line's last pixel again.
      spans.line(x, std::min(ya, yb), x, std::max(ya, yb));
      py = plot.y(keys[e - 1]);
    }
    previous = true;
    previousTime = times[e - 1];
    k = e;
  }
}

}  // namespace

// ---------------------------------------------------------------- track

CUICSimTrackMgr::CTrack::CTrack(const std::string& itemId, bool wheel, const UIF::CUIFColor& colour,
                                const std::string& name, CUICSimTrackMgr* manager, double minimum,
                                double maximum)
    : colour_(colour),
      wheel_(wheel),
      itemId_(itemId),
      maximum_(maximum),
      minimum_(minimum),
      name_(name),
      manager_(manager) {
  visible_ = readVisible(name_, wheel_);
  CMsgPFEItemInitializedReceiver::setItemIdFilter(itemId_);
  CMsgPFEItemValueChangedReceiver::setItemIdFilter(itemId_, true);
  if (const auto kept = PFEI::CMsgPFEItemInitialized::getLastAnnouncement(itemId_)) take(*kept);
}

CUICSimTrackMgr::CTrack::~CTrack() {
  CMsgPFEItemValueChangedReceiver::setItemIdFilter(itemId_, false);
  for (CHistory* sample : samples_) delete sample;
  samples_.clear();
  count_ = 0;
  times_.clear();
  keys_.clear();
}

UIF::IUIFTextProvider* CUICSimTrackMgr::CTrack::getTextProvider() {
  if (text_.isNull()) text_ = new UIF::CUIFSimpleTextProvider(name_.c_str(), false);
  return text_.get();
}

void CUICSimTrackMgr::CTrack::onMessage(PFEI::CMsgPFEItemValueChanged& message) {
  addSample(message.Value, message.getTimeStamp());
}

void CUICSimTrackMgr::CTrack::onMessage(PFEI::CMsgPFEItemInitialized& message) {
  take(message.toAnnouncement());
}

void CUICSimTrackMgr::CTrack::take(const PFEI::SItemAnnouncement& announcement) {
  if (announcement.Factor == 0.0 || announcement.ItemId != itemId_) return;
  addSample(announcement.Value, oxf::clock::tickCountMs());
}

double CUICSimTrackMgr::CTrack::heightKey(double value) const noexcept {
  if (!wheel_) return value;
  int sine = 0;
  int cosine = 0;
  peg::pegSinCos(truncateToInt((value - 0.5) * 360.0 + 90.0), sine, cosine);
  return sine;
}

bool CUICSimTrackMgr::CTrack::plotted(double value) const noexcept {
  // An endless value is clamped on the wheel's way to its turn; on a
  // plain track's way to its height too, but beside a height of zero
  // (a plot area without height) it is no number.
  return wheel_ ? !std::isnan(value) : std::isfinite(value);
}

void CUICSimTrackMgr::CTrack::indexNewest(double value, std::uint32_t time) {
  if (times_.size() > first_ && time < times_.back()) ++backwards_;
  if (!plotted(value)) ++unplotted_;
  times_.push_back(time);
  keys_.push_back(heightKey(value));
}

void CUICSimTrackMgr::CTrack::forgetOldest() noexcept {
  if (times_.size() <= first_) return;
  if (!plotted(samples_.front()->value())) --unplotted_;
  if (times_.size() > first_ + 1 && times_[first_ + 1] < times_[first_]) --backwards_;
  ++first_;
  // The forgotten front goes once it is as long as what is left.
  if (first_ >= times_.size() - first_) {
    times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(first_));
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
}

void CUICSimTrackMgr::CTrack::addSample(double value, std::uint32_t time) {
  if (count_ >= kMaxSamples) {
    // A full track reuses its oldest sample as the newest, so that ten full
    // tracks never ask the pool for more than it holds.
    forgetOldest();
    CHistory* const reused = samples_.front();
    samples_.pop_front();
    reused->set(value, time);
    samples_.push_back(reused);
  } else {
    samples_.push_back(new CHistory(value, time));
    ++count_;
  }
  indexNewest(value, time);
  if (visible_ && manager_ != nullptr) manager_->markDirty();
}

bool CUICSimTrackMgr::CTrack::getTimeRange(std::uint32_t& oldest, std::uint32_t& newest) const noexcept {
  if (samples_.empty()) return false;
  oldest = samples_.front()->time();
  newest = samples_.back()->time();
  return true;
}

void CUICSimTrackMgr::CTrack::setTrackVisible(bool visible) {
  visible_ = visible;
  writeVisible(name_, visible);
}

void CUICSimTrackMgr::CTrack::stampLastNow() {
  if (samples_.size() != 1) return;
  samples_.front()->set(samples_.front()->value(), oxf::clock::tickCountMs());
  times_[first_] = samples_.front()->time();
}

void CUICSimTrackMgr::CTrack::trim(std::uint32_t t) {
  if (t != 0) {
    dropOlderThan(t);
    return;
  }
  if (samples_.empty()) return;
  while (samples_.size() > 1) {
    forgetOldest();
    delete samples_.front();
    samples_.pop_front();
  }
  count_ = 1;
  stampLastNow();
}

void CUICSimTrackMgr::CTrack::dropOlderThan(std::uint32_t t) {
  while (samples_.size() > 1 && samples_.front()->time() < t) {
    forgetOldest();
    delete samples_.front();
    samples_.pop_front();
    --count_;
  }
  stampLastNow();
}

void CUICSimTrackMgr::CTrack::draw(peg::PegThing* widget, std::uint32_t t0, std::uint32_t t1, int i) {
  if (widget == nullptr) return;
  const peg::PegRect& area = widget->real();
  const int left = area.left + 8;
  const int top = area.top + 8;
  const int right = area.right - 60;
  const int bottom = area.bottom - 8;
  const int middle = (top + bottom) / 2;
  const std::uint32_t span = t1 - t0;
  // Equal times put every point on the left edge, without dividing.
  const double ks = span == 0 ? 0.0 : static_cast<double>(right - left) / static_cast<double>(span);
  const double ky = static_cast<double>(bottom - top) / (maximum_ - minimum_);
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  colour_.getRgb(red, green, blue);
  const std::uint32_t rgb = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
  const peg::PegColor colour(rgb, rgb, peg::eColorNoFill);

  // Many samples fall on one pixel column: the vertical lines there are
  // drawn as one span of the same pixels.
  CColumnSpans spans(*widget, area, colour);
  const STracePlot plot{left, std::max(left, right), middle, bottom, i, wheel_, minimum_, t0, ks, ky};
  int px = left;
  int py = middle;
  if (unplotted_ == 0 && backwards_ == 0 && times_.size() > first_ && times_[first_] >= t0 &&
      times_.back() - t0 <= span) {
    CUICSimTrackMgr::SColumnStarts own;
    CUICSimTrackMgr::SColumnStarts& columns = manager_ != nullptr ? manager_->columnStarts() : own;
    plot.findColumnStarts(span, columns);
    drawByColumns(plot, columns.starts, times_.data() + first_, keys_.data() + first_, times_.size() - first_, spans,
                  px, py);
  } else {
    const CHistory* previous = nullptr;
    for (const CHistory* sample : samples_) {
      // A value that is no number has no place: it is skipped.
      if (std::isnan(sample->value())) continue;
      const bool inWindow = sample->time() >= t0;
      const int x = plot.x(sample->time());
      const int y = plot.y(heightKey(sample->value()));
      if (inWindow) {
        if (wheel_ && previous != nullptr && sample->time() - previous->time() < kWheelJoinMs) {
          if (x != px || y != py) spans.line(px, py, x, y);
        } else if (x != px || !spans.extend(x, std::min(py, y), std::max(py, y))) {
          spans.line(px, py, x, py);
          spans.line(x, py, x, y);
        }
      }
      px = x;
      py = y;
      previous = sample;
    }
  }
  spans.line(px, py, area.right - 45, py);
  spans.flush();

  const peg::PegFont* const font = peg::builtinFont13();
  const int width = peg::PegThing::textWidth(name_, font);
  const int height = peg::PegThing::textHeight(name_, font);
  widget->drawText(peg::PegPoint{static_cast<std::int16_t>(area.right - width - 4),
                                 static_cast<std::int16_t>(std::clamp(area.top + i * height, -32768, 32767))},
                   name_, colour, font);
}

// ---------------------------------------------------------------- manager

CUICSimTrackMgr::CUICSimTrackMgr() {
  for (const STrackRow& row : kTracks) {
    tracks_.emplace_back(new CTrack(row.itemId, row.wheel, UIF::CUIFColor(row.red, row.green, row.blue, 0),
                                    row.name, this, row.minimum, row.maximum));
  }
  startCyclic(kRedrawMs);
}

CUICSimTrackMgr::~CUICSimTrackMgr() {
  stop();
  drawer_.release();
  tracks_.clear();
}

void CUICSimTrackMgr::onTimeout(MSGI::CMsgTimer&) {
  if (!dirty_) return;
  notifyChanged();
  dirty_ = false;
}

UIF::IUIFBitmapProvider* CUICSimTrackMgr::getBitmapProvider() {
  if (drawer_.isNull()) drawer_ = new CDrawer(*this);
  return drawer_.get();
}

UIF::CUIFPresentationModel* CUICSimTrackMgr::getModelForValue(float value) {
  if (!(value >= 0.0f)) return nullptr;
  const int index = truncateToInt(value);
  return getTrack(static_cast<std::size_t>(index));
}

void CUICSimTrackMgr::setValue(float value) {
  if (value < 0.0f) {
    if (shortToggle_) {
      for (const auto& track : tracks_) track->trim(0);
      notifyChanged();
    } else {
      std::uint32_t start = 0;
      std::uint32_t end = 0;
      if (getTimeRange(start, end)) {
        // A cut before the first tick keeps every sample.
        const std::uint32_t cut = end > kWindowMs ? end - kWindowMs : 0;
        for (const auto& track : tracks_) track->dropOlderThan(cut);
        notifyChanged();
      }
    }
    shortToggle_ = !shortToggle_;
  } else if (value >= 0.0f) {
    if (CTrack* const track = getTrack(static_cast<std::size_t>(truncateToInt(value)))) {
      track->setTrackVisible(!track->isTrackVisible());
    }
  }
  notifyChanged();
}

bool CUICSimTrackMgr::getTimeRange(std::uint32_t& start, std::uint32_t& end) const noexcept {
  bool any = false;
  for (const auto& track : tracks_) {
    std::uint32_t oldest = 0;
    std::uint32_t newest = 0;
    if (!track->getTimeRange(oldest, newest)) continue;
    if (!any || oldest < start) start = oldest;
    if (!any || newest > end) end = newest;
    any = true;
  }
  return any;
}

void CUICSimTrackMgr::drawTracks(peg::PegThing* widget) {
  if (widget == nullptr) return;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  if (!getTimeRange(start, end)) start = end = 0;
  int shown = 0;
  for (const auto& track : tracks_) {
    if (!track->isTrackVisible()) continue;
    track->draw(widget, start, end, shown);
    ++shown;
  }
}

}  // namespace UICSim
