// The headless screen: a display without a window that keeps what was shown,
// so that tests and runs without a desktop can look at the screen.
//
// Its input comes from `inject` (any thread); `waitEvent` waits on the
// platform clock, so under virtual time a wait with a time-out ends only when
// the test moves time.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/oxf/event_flag.h"
#include "platform/peg/peg_display.h"

namespace peg {

class PegHeadlessDisplay : public PegDisplay {
 public:
  bool open(int width, int height, const std::string& title, std::string& error) override;
  int width() const noexcept override { return width_; }
  int height() const noexcept override { return height_; }
  void present(const std::uint32_t* pixels, int pitch, const PegRect& area) override;
  bool waitEvent(PegDisplayEvent& out, std::int32_t timeoutMs) override;
  void wake() override;
  bool desktopSize(int& width, int& height) const override;

  // Queues an input event as if a user had made it (any kind); true.
  bool inject(const PegDisplayEvent& event) override;
  // What is shown: width x height pixels, rows top first.
  const std::vector<std::uint32_t>& shown() const noexcept { return shown_; }
  std::uint32_t shownAt(int x, int y) const noexcept { return shown_[y * width_ + x]; }
  const std::string& title() const noexcept { return title_; }
  int presentCount() const noexcept { return presents_; }
  // Gives the screen a desktop of the size (none: 0 x 0), as a test of the
  // window's placement wants it.
  void setDesktop(int width, int height) noexcept {
    desktopWidth_ = width;
    desktopHeight_ = height;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  int presents_ = 0;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;
  std::string title_;
  std::vector<std::uint32_t> shown_;
  std::mutex m_;
  std::deque<PegDisplayEvent> events_;
  oxf::OMOSEventFlag arrived_;
};

}  // namespace peg
