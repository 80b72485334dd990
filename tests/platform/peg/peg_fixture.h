// Test support for the GUI kit: a screen, a message queue and a presentation
// manager installed as the kit's own for one test, and a thing that records
// the messages it gets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"

namespace pegtest {

// A screen that counts its showings and keeps the areas shown.
class CountingScreen : public peg::L32Screen {
 public:
  using peg::L32Screen::L32Screen;
  std::vector<peg::PegRect> shown;

 protected:
  void showInvalidArea(const peg::PegRect& area) override { shown.push_back(area); }
};

// Records what reaches it; answers `answer` for the types in `handled`, and
// leaves everything else to the kit.
class Probe : public peg::PegThing {
 public:
  explicit Probe(const peg::PegRect& r, std::uint16_t id = 0, bool* deleted = nullptr)
      : PegThing(r, id), deleted_(deleted) {}
  ~Probe() override {
    if (deleted_) *deleted_ = true;
  }
  int message(const peg::PegMessage& m) override {
    got.push_back(m);
    for (auto t : handled) {
      if (t == m.type) return answer;
    }
    return PegThing::message(m);
  }
  std::vector<std::uint16_t> types() const {
    std::vector<std::uint16_t> out;
    for (const auto& m : got) out.push_back(m.type);
    return out;
  }
  std::vector<peg::PegMessage> got;
  std::vector<std::uint16_t> handled;
  int answer = 1;

 private:
  bool* deleted_;
};

// The kit set up on a 480 x 273 screen (the window's 480 x 272 and one row).
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<CountingScreen>(peg::PegRect(0, 0, 479, 272));
    queue = std::make_unique<peg::PegMessageQueue>();
    peg::PegThing::setScreen(screen.get());
    peg::PegThing::setMessageQueue(queue.get());
    pm = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setPresentation(pm.get());
  }
  void TearDown() override {
    pm.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  // Every waiting message, oldest first, taken off the queue.
  std::vector<peg::PegMessage> drainQueue() {
    std::vector<peg::PegMessage> out;
    peg::PegMessage m;
    while (queue->pop(m)) out.push_back(m);
    return out;
  }
  std::uint32_t shownPixel(int x, int y) const { return screen->shownBuffer()[y * screen->pitch() + x]; }
  std::uint32_t drawnPixel(int x, int y) const {
    return screen->drawingBuffer()[y * screen->pitch() + x];
  }

  std::unique_ptr<CountingScreen> screen;
  std::unique_ptr<peg::PegMessageQueue> queue;
  std::unique_ptr<peg::PegPresentationManager> pm;
};

}  // namespace pegtest
