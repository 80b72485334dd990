/*
 * Keeps presented pixels in memory and serves events from a queue that other threads may fill. The
 * mutex guards the queue alone; the picture and sizes are used without it. A wake is an ordinary
 * queued event, so it comes out behind the events already waiting.
 */
#include "platform/peg/peg_headless_display.h"

#include <algorithm>
#include <cstring>

namespace peg {

bool PegHeadlessDisplay::open(int width, int height, const std::string& title, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "headless screen: no area of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  width_ = width;
  height_ = height;
  title_ = title;
  // Opening again drops the old picture and starts with zeroed pixels.
  shown_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return true;
}

void PegHeadlessDisplay::present(const std::uint32_t* pixels, int pitch, const PegRect& area) {
  const PegRect r = area & PegRect(0, 0, width_ - 1, height_ - 1);
  for (int y = r.top; y <= r.bottom; ++y) {
    // Source and target rows have different lengths, pitch against width_, so the copy goes row by
    // row.
    std::memcpy(shown_.data() + y * width_ + r.left, pixels + y * pitch + r.left,
                static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t));
  }
  ++presents_;
}

bool PegHeadlessDisplay::inject(const PegDisplayEvent& event) {
  {
    std::lock_guard lk(m_);
    events_.push_back(event);
  }
  arrived_.signal();
  return true;
}

bool PegHeadlessDisplay::desktopSize(int& width, int& height) const {
  width = desktopWidth_;
  height = desktopHeight_;
  return width > 0 && height > 0;
}

void PegHeadlessDisplay::wake() { (void)inject(PegDisplayEvent{PegDisplayEvent::eWake, {}, 0}); }

bool PegHeadlessDisplay::waitEvent(PegDisplayEvent& out, std::int32_t timeoutMs) {
  // A signal means just that the queue should be looked at again; events are taken under the lock.
  for (;;) {
    {
      std::lock_guard lk(m_);
      if (!events_.empty()) {
        out = events_.front();
        events_.pop_front();
        return true;
      }
    }
    if (timeoutMs == 0) return false;
    if (!arrived_.wait(timeoutMs < 0 ? -1 : timeoutMs)) return false;
  }
}

}  // namespace peg
