// The signal track recorder: the recent history of ten signals of the
// emulated machine (hand wheel, stepper axes, magnet, brake, main drive
// speed), drawn one above the other as time traces.
//
// `CUICSimTrackMgr` is a value model for a list widget and a bitmap provider
// for a drawing widget. Its entries (values 0 to 9) are the tracks in table
// order; an entry is selected while its track is shown, and setting an
// entry's value shows or hides it. The choice is kept in the settings store
// under "Software\Orvanel\Vyx\UICSimNG1\Track\<name>", value "Visible" (one
// byte, 1 or 0); without a stored choice only "Wheel" shows. Setting a value
// below 0 shortens the recorded time: the first time to the last 4000 ms
// before the newest sample, the next time to each track's newest sample
// alone, and so on in turn.
//
// Each track keeps at most 5000 samples (value, tick count in ms) of its
// emulator item, from a pool that holds ten full tracks; hidden tracks go on
// recording. A sample of a shown track marks the picture changed; a 200 ms
// timer turns that into one notification.
//
// Picture: per shown track, the trace from its samples over the common time
// range (the hand wheel as the sine of its turn, joined by lines while the
// samples are less than 500 ms apart; the others as steps), running on to
// the right at its last value, and the track's name in its colour in a
// column at the right edge. Many samples fall on one pixel column: where
// their times run forward and all are drawn, a column's samples after its
// first give only the lowest and the highest point of the column, so the
// drawing reads just their times and heights, side by side in memory.
//
// Threads: made, used and ended on the screen window thread, whose receivers
// and timer its own become.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "core/msgi/timer_cb_mgr.h"
#include "emulator/pfei/item_messages.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICSim {

// The settings key of a track's visibility, with the track's name for %s.
inline constexpr const char* kTrackKeyFormat = "Software\\Orvanel\\Vyx\\UICSimNG1\\Track\\%s";
inline constexpr const char* kTrackVisibleValue = "Visible";

class CUICSimTrackMgr : public UIF::CUIFValueModel, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kRedrawMs = 200;
  static constexpr int kMaxSamples = 5000;
  // The time window the first shortening keeps.
  static constexpr std::uint32_t kWindowMs = 4000;
  // Wheel samples closer than this are joined by a straight line.
  static constexpr std::uint32_t kWheelJoinMs = 500;

  class CTrack : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                 public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
                 public UIF::CUIFDefaultPresentationModel {
   public:
    // One sample, from the pool of all tracks.
    class CHistory final : public MMU::CPooled<CHistory, "Simulation CTrack::CHistory"> {
     public:
      CHistory(double value, std::uint32_t time) : value_(value), time_(time) {}
      double value() const noexcept { return value_; }
      std::uint32_t time() const noexcept { return time_; }
      void set(double value, std::uint32_t time) noexcept {
        value_ = value;
        time_ = time;
      }

     private:
      double value_;
      std::uint32_t time_;
    };

    // Reads its visibility (default: the wheel flag); filters both receivers
    // to the item and takes its kept announcement.
    CTrack(const std::string& itemId, bool wheel, const UIF::CUIFColor& colour, const std::string& name,
           CUICSimTrackMgr* manager, double minimum, double maximum);
    ~CTrack() override;
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;

    void onMessage(PFEI::CMsgPFEItemValueChanged& message) override;
    void onMessage(PFEI::CMsgPFEItemInitialized& message) override;
    // Draws the trace into the widget, from t0 to t1, as shown track i.
    virtual void draw(peg::PegThing* widget, std::uint32_t t0, std::uint32_t t1, int i);

    // The name; selected while shown.
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isSelected() override { return visible_; }

    void addSample(double value, std::uint32_t time);
    // Oldest and newest sample time; false without samples.
    bool getTimeRange(std::uint32_t& oldest, std::uint32_t& newest) const noexcept;
    // Whether the trace is drawn (named apart from the list entry's own
    // visibility, which stays the default's: a hidden track stays listed).
    bool isTrackVisible() const noexcept { return visible_; }
    // Stores the choice (for this run only when the store cannot keep it).
    void setTrackVisible(bool visible);
    // 0: only the newest sample is kept, stamped now; else the samples older
    // than t go while more than one is left, and a last one left is stamped
    // now.
    void trim(std::uint32_t t);
    // The samples older than t go while more than one is left; a last one
    // left is stamped now.
    void dropOlderThan(std::uint32_t t);

    const std::string& getName() const noexcept { return name_; }
    const std::string& getItemId() const noexcept { return itemId_; }
    int getSampleCount() const noexcept { return count_; }
    const std::deque<CHistory*>& samples() const noexcept { return samples_; }

   private:
    void take(const PFEI::SItemAnnouncement& announcement);
    void stampLastNow();
    // The drawing's copy of a new newest sample, and the oldest's going.
    void indexNewest(double value, std::uint32_t time);
    void forgetOldest() noexcept;
    // The number a sample's height grows or falls with: its value, or for
    // the wheel the sine of its turn (scaled by 1024).
    double heightKey(double value) const noexcept;
    bool plotted(double value) const noexcept;

    UIF::CUIFColor colour_;
    bool wheel_;
    bool visible_ = false;
    std::string itemId_;
    double maximum_;
    double minimum_;
    int count_ = 0;
    std::string name_;
    std::deque<CHistory*> samples_;  // oldest first, owned
    // What the drawing reads of the samples, in one piece of memory, oldest
    // first from index first_: times and height keys. While no sample is
    // left out of the trace (no number, or endless on a plain track) and
    // no time goes back, the drawing walks the pixel columns instead of the
    // samples.
    std::vector<std::uint32_t> times_;
    std::vector<double> keys_;
    std::size_t first_ = 0;
    int unplotted_ = 0;
    int backwards_ = 0;
    CUICSimTrackMgr* manager_;
    MMU::CRcPtr<UIF::CUIFSimpleTextProvider> text_;
  };

  // Paints the tracks into the widget that asks; it has no bitmap.
  class CDrawer final : public UIF::IUIFBitmapProvider {
   public:
    explicit CDrawer(CUICSimTrackMgr& manager) : manager_(manager) {}
    peg::PegBitmap* getBitmap() override { return nullptr; }
    void drawMissing(peg::PegThing* caller) override { manager_.drawTracks(caller); }

   private:
    CUICSimTrackMgr& manager_;
  };

  // Where the pixel columns of a trace begin: for each column of the plot
  // area from its left, the least time distance from the range's start
  // drawn there or right of it (beyond the range for the columns no time
  // reaches). The same for every track drawn over one time range into one
  // area: the manager keeps the last one.
  struct SColumnStarts {
    std::uint32_t span = 0;
    int left = 0;
    int right = -1;
    std::vector<std::uint64_t> starts;
  };

  // Makes the ten tracks and starts the redraw timer.
  CUICSimTrackMgr();
  ~CUICSimTrackMgr() override;
  CUICSimTrackMgr(const CUICSimTrackMgr&) = delete;
  CUICSimTrackMgr& operator=(const CUICSimTrackMgr&) = delete;

  // Notifies when a shown track got a sample since the last expiry.
  void onTimeout(MSGI::CMsgTimer& message) override;

  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  float getDefault() override { return -1.0f; }
  float getMax() override { return static_cast<float>(tracks_.size()) - 1.0f; }
  float getMin() override { return 0.0f; }
  // The track of the truncated value; none below 0 or past the last.
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  // Below 0: shortens the time window; else shows or hides the track.
  void setValue(float value) override;

  // Earliest oldest and latest newest sample of all tracks; false when no
  // track has samples.
  bool getTimeRange(std::uint32_t& start, std::uint32_t& end) const noexcept;
  // Draws every shown track, in table order.
  virtual void drawTracks(peg::PegThing* widget);

  void markDirty() noexcept { dirty_ = true; }
  SColumnStarts& columnStarts() noexcept { return columns_; }
  bool isDirty() const noexcept { return dirty_; }
  std::size_t getTrackCount() const noexcept { return tracks_.size(); }
  CTrack* getTrack(std::size_t index) const noexcept {
    return index < tracks_.size() ? tracks_[index].get() : nullptr;
  }

 private:
  bool dirty_ = true;
  bool shortToggle_ = false;
  MMU::CRcPtr<CDrawer> drawer_;
  std::vector<MMU::CRcPtr<CTrack>> tracks_;
  SColumnStarts columns_;
};

}  // namespace UICSim
