// peg_demo: shows the GUI kit's demonstration screen in the desktop window
// (until the window is closed; the message window's OK button closes the
// message), or, headless, draws it once; VYX_SCREENSHOT=FILE writes what is
// shown as a PNG in either case. VYX_DISPLAY=headless|sdl chooses. The
// argument "drawer" shows the bitmap drawer's page instead, "images" the
// bitmap providers' page (its animated GIF pauses or resumes on a click and
// scrubs on a drag), "widgets" the UI framework's widgets, "buttons" its
// touch buttons, scrolling and sliding panels and a modal dialog, "numbers"
// a list, a card deck, value buttons and a slider, "help" a help page with
// links, history and context help.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "button_page.h"
#include "drawer_page.h"
#include "help_page.h"
#include "image_page.h"
#include "numbers_page.h"
#include "widget_page.h"

#include "platform/peg/peg_demo_screen.h"
#include "platform/peg/peg_display.h"
#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_input.h"
#include "platform/peg/peg_presentation_manager.h"

int main(int argc, char** argv) {
  const std::string_view page = argc > 1 ? argv[1] : "kit";
  if (argc > 2 || (page != "kit" && page != "drawer" && page != "images" && page != "widgets" &&
                    page != "buttons" && page != "numbers" && page != "help")) {
    std::fprintf(stderr, "peg_demo: unknown page; say kit, drawer, images, widgets, buttons, numbers or help\n");
    return 1;
  }
  std::string error;
  std::unique_ptr<peg::PegDisplay> display = peg::makeDisplay(error);
  if (!display || !display->open(480, 272, "Vyx GUI kit", error)) {
    std::fprintf(stderr, "peg_demo: %s\n", error.c_str());
    return 1;
  }
  const bool headless = dynamic_cast<peg::PegHeadlessDisplay*>(display.get()) != nullptr;
  auto screen = std::make_unique<peg::PegDisplayScreen>(*display);
  auto queue = std::make_unique<peg::PegMessageQueue>();
  peg::PegThing::setScreen(screen.get());
  peg::PegThing::setMessageQueue(queue.get());
  auto pm = std::make_unique<peg::PegPresentationManager>(screen->screenRect());
  peg::PegThing::setPresentation(pm.get());
  std::unique_ptr<UIF::IUIFBitmapStreamFactory> images;
  if (page == "drawer") peg_demo::buildDrawerPage(*pm);
  else if (page == "images") images = peg_demo::buildImagePage(*pm, VYX_DEMO_IMAGES);
  else if (page == "widgets") peg_demo::buildWidgetPage(*pm);
  else if (page == "buttons") peg_demo::buildButtonPage(*pm);
  else if (page == "numbers") peg_demo::buildNumbersPage(*pm);
  else if (page == "help") images = peg_demo::buildHelpPage(*pm, VYX_DEMO_IMAGES);
  else peg::buildDemoScreen(*pm);
  queue->push(peg::PegMessage(peg::eMsgDraw, pm.get()));

  peg::PegInputTranslator input(pm.get());
  queue->setIdleHandler([&](peg::PegMessageQueue& q) {
    if (headless) return false;  // drawn once: nothing more will come
    std::int32_t wait = q.msUntilNextTick();
    if (peg::PegScreenshot* shot = screen->screenshot()) {
      const std::int32_t due = shot->service();
      if (due >= 0 && (wait < 0 || due < wait)) wait = due;
    }
    peg::PegDisplayEvent event;
    if (display->waitEvent(event, wait)) input.translate(event, q);
    q.serviceTimers();
    return true;
  });
  pm->execute();

  const peg::PegScreenshot* shot = screen->screenshot();
  pm.reset();
  peg::PegThing::setPresentation(nullptr);
  UIF::CUIFStreamedBitmapProvider::unloadAll();
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
  if (shot) {
    screen->screenshot()->flush();
    if (shot->lastError().empty()) std::printf("peg_demo: the screen is in %s\n", shot->path().c_str());
  } else if (headless) {
    std::printf("peg_demo: drawn headless; set VYX_SCREENSHOT=FILE to see it\n");
  }
  peg::PegThing::setMessageQueue(nullptr);
  peg::PegThing::setScreen(nullptr);
  return shot && !shot->lastError().empty() ? 1 : 0;
}
