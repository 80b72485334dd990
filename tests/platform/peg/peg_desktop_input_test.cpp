// The developer's desktop window takes input as the screen's does: its
// clicks, moves and keys reach the things of the desktop in the desktop's
// own coordinates, and what the desktop's things hold (the pointer, the
// keys) never takes the screen's input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/peg_controls.h"
#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_fixture.h"
#include "platform/peg/peg_headless_display.h"

#if VYX_HAVE_SDL2
#include <SDL.h>

#include "platform/peg/peg_sdl_display.h"
#endif

namespace peg_desktop_input_test {
namespace {

using pegtest::Probe;

constexpr std::uint16_t kNotebookId = 7;
constexpr std::uint16_t kTerminateId = 21;
constexpr std::uint16_t kValueId = 22;

// A small developer window on the desktop: a notebook of two tabs whose
// first page holds a button and an editable value field, each page a probe
// that records the signals of its children; a probe on the screen at the
// same place as the button.
class DesktopInput : public pegtest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    makeWindow(nullptr);
  }
  void TearDown() override {
    window.reset();
    KitTest::TearDown();
  }

  void makeWindow(std::unique_ptr<peg::PegDisplay> display) {
    window.reset();
    window = std::make_unique<peg::PegDesktopWindow>(std::move(display));
    notebook = new peg::PegNotebook(peg::PegRect(0, 0, 319, 239), kNotebookId, 0, 2);
    notebook->setTabString(0, "Modes");
    notebook->setTabString(1, "Parameter");
    modes = new Probe(peg::PegRect(2, 23, 317, 237));
    terminate = new peg::PegTextButton(peg::PegRect(20, 40, 120, 60), "!Terminate!", kTerminateId);
    modes->add(terminate);
    value = new peg::PegString(peg::PegRect(20, 80, 200, 100), "", kValueId);
    modes->add(value);
    parameters = new Probe(peg::PegRect(2, 23, 317, 237));
    notebook->setPageClient(0, modes);
    notebook->setPageClient(1, parameters);
    window->desktop().add(notebook);
    onScreen = new Probe(peg::PegRect(0, 0, 479, 271));
    onScreen->handled = {peg::eMsgLButtonDown, peg::eMsgLButtonUp, peg::eMsgPointerMove, peg::eMsgKeyDown};
    onScreen->answer = 0;
    pm->add(onScreen);
    (void)pm->execute();
    onScreen->got.clear();
  }

  peg::PegHeadlessDisplay& headless() { return static_cast<peg::PegHeadlessDisplay&>(window->display()); }

  static peg::PegDisplayEvent event(peg::PegDisplayEvent::Kind kind, peg::PegPoint at = {}, std::int32_t value = 0,
                                    std::int32_t virtualKey = 0) {
    peg::PegDisplayEvent e;
    e.kind = kind;
    e.point = at;
    e.value = value;
    e.virtualKey = virtualKey;
    return e;
  }
  // The window's events as the user makes them, taken in and dispatched.
  void user(const std::vector<peg::PegDisplayEvent>& events) {
    for (const auto& e : events) headless().inject(e);
    window->serviceInput(*queue);
    (void)pm->execute();
  }
  void click(peg::PegPoint at) {
    user({event(peg::PegDisplayEvent::ePointerMove, at), event(peg::PegDisplayEvent::eButtonDown, at),
          event(peg::PegDisplayEvent::eButtonUp, at)});
  }
  static peg::PegPoint centre(const peg::PegRect& r) {
    return {static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
  }
  static int signalsOf(const Probe& probe, std::uint16_t type) {
    int n = 0;
    for (const auto& m : probe.got) n += m.type == type ? 1 : 0;
    return n;
  }

  std::unique_ptr<peg::PegDesktopWindow> window;
  peg::PegNotebook* notebook = nullptr;
  Probe* modes = nullptr;
  Probe* parameters = nullptr;
  peg::PegTextButton* terminate = nullptr;
  peg::PegString* value = nullptr;
  Probe* onScreen = nullptr;
};

TEST_F(DesktopInput, AClickOnATabShowsItsPage) {
  const struct {
    int tab;
    int page;
  } cases[] = {{1, 1}, {1, 1}, {0, 0}, {1, 1}};
  for (const auto& c : cases) {
    click(centre(notebook->tabRect(c.tab)));
    EXPECT_EQ(notebook->currentPage(), c.page) << c.tab;
    EXPECT_EQ(notebook->page(c.page)->parent(), notebook) << c.tab;
  }
  EXPECT_TRUE(onScreen->got.empty());
}

TEST_F(DesktopInput, AClickOnAButtonIsItsClickSignalAndThePressHoldsOnlyTheDesktopsPointer) {
  const std::uint16_t clicked = peg::pegSignal(kTerminateId, peg::eSignalClicked);
  click(centre(terminate->real()));
  EXPECT_EQ(signalsOf(*modes, clicked), 1);

  // Pressed on the desktop, the button holds the desktop's pointer; the
  // screen's own pointer still goes to what is under it there.
  user({event(peg::PegDisplayEvent::eButtonDown, centre(terminate->real()))});
  EXPECT_EQ(window->desktop().pointerCapture(), terminate);
  EXPECT_EQ(pm->pointerCapture(), nullptr);
  peg::PegMessage screenUp(peg::eMsgLButtonUp);
  screenUp.point = centre(terminate->real());
  queue->push(screenUp);
  (void)pm->execute();
  EXPECT_EQ(onScreen->types(), std::vector<std::uint16_t>{peg::eMsgLButtonUp});
  EXPECT_EQ(signalsOf(*modes, clicked), 1);

  // Released off the button, the press is no click; the desktop lets go.
  user({event(peg::PegDisplayEvent::ePointerMove, {300, 200}), event(peg::PegDisplayEvent::eButtonUp, {300, 200})});
  EXPECT_EQ(signalsOf(*modes, clicked), 1);
  EXPECT_EQ(window->desktop().pointerCapture(), nullptr);
}

TEST_F(DesktopInput, TheValueFieldTakesTheWindowsKeysOnceClickedAndNotTheScreens) {
  using K = peg::PegDisplayEvent;
  // Before a click nothing takes the keys.
  user({event(K::eText, {}, 'x')});
  EXPECT_EQ(std::string(value->text()), "");

  click(centre(value->real()));
  EXPECT_EQ(window->desktop().keyTarget(), value);
  EXPECT_EQ(pm->keyTarget(), nullptr);
  // Typed characters come as text; of the keys only the editing ones count
  // (the key of a typed letter is no second character).
  user({event(K::eKeyDown, {}, 'a', 'A'), event(K::eText, {}, '1'), event(K::eText, {}, '.'),
        event(K::eText, {}, '5'), event(K::eText, {}, '9'), event(K::eKeyDown, {}, 8, 0x08),
        event(K::eKeyUp, {}, 8, 0x08)});
  EXPECT_EQ(std::string(value->text()), "1.5");
  user({event(K::eKeyDown, {}, 13, 0x0D)});
  EXPECT_EQ(signalsOf(*modes, peg::pegSignal(kValueId, peg::eSignalTextDone)), 1);

  // The screen's keys go where they went before.
  peg::PegMessage screenKey(peg::eMsgKeyDown);
  screenKey.setValue('7');
  queue->push(screenKey);
  (void)pm->execute();
  EXPECT_EQ(std::string(value->text()), "1.5");
}

TEST_F(DesktopInput, AThingThatGoesLetsGoOfTheDesktopsPointerAndKeys) {
  click(centre(value->real()));
  user({event(peg::PegDisplayEvent::eButtonDown, centre(terminate->real()))});
  ASSERT_EQ(window->desktop().pointerCapture(), terminate);
  delete terminate;
  delete value;
  EXPECT_EQ(window->desktop().pointerCapture(), nullptr);
  EXPECT_EQ(window->desktop().keyTarget(), nullptr);
  // The release and the keys that follow reach nothing that went.
  user({event(peg::PegDisplayEvent::eButtonUp, {70, 50}), event(peg::PegDisplayEvent::eText, {}, 'q')});
  EXPECT_EQ(modes->first(), nullptr);
}

TEST_F(DesktopInput, AMessageNoThingOfTheDesktopHandlesEndsAtTheDesktop) {
  // A group and a prompt have no pointer handling of their own; the wheel
  // is handled by none of the page's things. Each passes the message up to
  // the desktop once, and there it ends.
  auto* group = new peg::PegGroup(peg::PegRect(20, 120, 200, 160), "Group");
  modes->add(group);
  auto* prompt = new peg::PegPrompt(peg::PegRect(20, 180, 200, 200), "Prompt", 23);
  modes->add(prompt);
  using K = peg::PegDisplayEvent;
  const struct {
    const char* what;
    std::vector<K> events;
    std::uint16_t passedUp;
  } cases[] = {
      {"wheel over the button", {event(K::eWheel, centre(terminate->real()), 1)}, peg::eMsgZoom},
      {"wheel over the value field", {event(K::eWheel, centre(value->real()), -1)}, peg::eMsgZoom},
      {"press on the group", {event(K::eButtonDown, centre(group->real()))}, peg::eMsgLButtonDown},
      {"press on the prompt", {event(K::eButtonDown, centre(prompt->real()))}, peg::eMsgLButtonDown},
  };
  for (const auto& c : cases) {
    modes->got.clear();
    user(c.events);
    EXPECT_EQ(signalsOf(*modes, c.passedUp), 1) << c.what;
    user({event(K::eButtonUp, c.events.front().point)});
  }
  EXPECT_TRUE(onScreen->got.empty());
}

TEST_F(DesktopInput, AFieldOnAPageSwitchedAwayTakesNoKeysAndDrawsNothing) {
  click(centre(value->real()));
  ASSERT_EQ(window->desktop().keyTarget(), value);
  user({event(peg::PegDisplayEvent::eText, {}, '4')});
  ASSERT_EQ(std::string(value->text()), "4");

  click(centre(notebook->tabRect(1)));
  ASSERT_EQ(notebook->currentPage(), 1);
  EXPECT_EQ(window->desktop().keyTarget(), nullptr);
  EXPECT_EQ(window->desktop().pointerCapture(), nullptr);
  screen->shown.clear();
  user({event(peg::PegDisplayEvent::eText, {}, '2'), event(peg::PegDisplayEvent::eKeyDown, {}, 8, 0x08)});
  EXPECT_EQ(std::string(value->text()), "4");
  EXPECT_TRUE(screen->shown.empty());
}

TEST_F(DesktopInput, AButtonOnAPageSwitchedAwayHoldsNoPointer) {
  // Pressed, the button holds the desktop's pointer; its page goes as
  // another tab is chosen (by the program, while the press lasts).
  user({event(peg::PegDisplayEvent::eButtonDown, centre(terminate->real()))});
  ASSERT_EQ(window->desktop().pointerCapture(), terminate);
  notebook->selectPage(1);
  EXPECT_EQ(window->desktop().pointerCapture(), nullptr);
  EXPECT_EQ(terminate->status() & peg::eStatusHasCapture, 0);
  // The release goes to what is under it now, not to the hidden button.
  user({event(peg::PegDisplayEvent::eButtonUp, centre(terminate->real()))});
  EXPECT_EQ(signalsOf(*modes, peg::pegSignal(kTerminateId, peg::eSignalClicked)), 0);
}

#if VYX_HAVE_SDL2

// Both windows under SDL's dummy video driver: the screen's display waits
// in SDL's one queue and hands the desktop window's events to its display.
class SdlDesktopInput : public DesktopInput {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    KitTest::SetUp();
    std::string error;
    ASSERT_TRUE(screenDisplay.open(480, 272, "Vyx", error)) << error;
    auto sdl = std::make_unique<peg::PegSdlDisplay>();
    desktopDisplay = sdl.get();
    makeWindow(std::move(sdl));
    ASSERT_EQ(&window->display(), desktopDisplay);
    ASSERT_TRUE(window->takeEventsFrom(screenDisplay));
    peg::PegDisplayEvent drained;
    while (screenDisplay.waitEvent(drained, 0)) {
    }
    window->serviceInput(*queue);
    (void)pm->execute();
    onScreen->got.clear();
  }
  static void push(std::uint32_t windowId, std::uint32_t type, peg::PegPoint at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = windowId;
      e.motion.x = at.x;
      e.motion.y = at.y;
    } else {
      e.button.windowID = windowId;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void pushClick(std::uint32_t windowId, peg::PegPoint at) {
    push(windowId, SDL_MOUSEMOTION, at);
    push(windowId, SDL_MOUSEBUTTONDOWN, at);
    push(windowId, SDL_MOUSEBUTTONUP, at);
  }
  // What the screen's display answers (wakes left out), as the window
  // thread waits; then the desktop's events as messages, dispatched.
  std::vector<peg::PegDisplayEvent> waitAsTheWindowThreadDoes() {
    std::vector<peg::PegDisplayEvent> screens;
    peg::PegDisplayEvent e;
    while (screenDisplay.waitEvent(e, 0)) {
      if (e.kind != peg::PegDisplayEvent::eWake) screens.push_back(e);
    }
    window->serviceInput(*queue);
    (void)pm->execute();
    return screens;
  }

  peg::PegSdlDisplay screenDisplay;
  peg::PegSdlDisplay* desktopDisplay = nullptr;
};

TEST_F(SdlDesktopInput, AClickInTheDesktopWindowSwitchesThePageAndClicksTheButton) {
  pushClick(desktopDisplay->windowId(), centre(notebook->tabRect(1)));
  EXPECT_TRUE(waitAsTheWindowThreadDoes().empty());
  EXPECT_EQ(notebook->currentPage(), 1);

  pushClick(desktopDisplay->windowId(), centre(notebook->tabRect(0)));
  (void)waitAsTheWindowThreadDoes();
  ASSERT_EQ(notebook->currentPage(), 0);
  pushClick(desktopDisplay->windowId(), centre(terminate->real()));
  EXPECT_TRUE(waitAsTheWindowThreadDoes().empty());
  EXPECT_EQ(signalsOf(*modes, peg::pegSignal(kTerminateId, peg::eSignalClicked)), 1);
  EXPECT_TRUE(onScreen->got.empty());
}

TEST_F(SdlDesktopInput, TheScreensWindowStillGetsItsOwnClicksOnly) {
  const peg::PegPoint at = centre(notebook->tabRect(1));
  pushClick(screenDisplay.windowId(), at);
  const std::vector<peg::PegDisplayEvent> screens = waitAsTheWindowThreadDoes();
  ASSERT_EQ(screens.size(), 3u);
  const peg::PegDisplayEvent::Kind kinds[] = {peg::PegDisplayEvent::ePointerMove, peg::PegDisplayEvent::eButtonDown,
                                              peg::PegDisplayEvent::eButtonUp};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    EXPECT_EQ(screens[i].kind, kinds[i]) << i;
    EXPECT_EQ(screens[i].point, at) << i;
  }
  EXPECT_EQ(notebook->currentPage(), 0);
  peg::PegDisplayEvent none;
  EXPECT_FALSE(desktopDisplay->waitEvent(none, 0));
}

TEST_F(SdlDesktopInput, TheDesktopsDisplayLeavesTheScreensEventsInTheQueue) {
  push(screenDisplay.windowId(), SDL_MOUSEBUTTONDOWN, {5, 6});
  peg::PegDisplayEvent e;
  EXPECT_FALSE(desktopDisplay->waitEvent(e, 0));
  ASSERT_TRUE(screenDisplay.waitEvent(e, 0));
  EXPECT_EQ(e.kind, peg::PegDisplayEvent::eButtonDown);
  EXPECT_EQ(e.point, (peg::PegPoint{5, 6}));
}

#endif

}  // namespace
}  // namespace peg_desktop_input_test
