/*
 * Builds the embroidery window on a test bed, drives it with finger, timer and page input, and
 * takes it down again. SetUp fills a memory stick and a scripted machine device, then makes the
 * sub-application on the window thread; build hangs the widgets under the kit's root. Each input
 * helper queues its message or sets its value there and then calls settle, so a test reads a state
 * at rest. The deck lookups go down the frame from the window's root widget, each starting from
 * the one above.
 */
#include "ui/windows/embroidery/eby_window_fixture.h"

#include <filesystem>

#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/param_ids.h"
#include "storage/pla/zip_file_handler.h"
#include "support/scripted_device.h"
#include "system/thm/thread_mgr.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/windows/window_screens.h"

// The kit's helpers that the fixture declares, defined by their full names: the other
// beds that call them are then compiled together with this one.
std::vector<peg::PegThing*> ebywindowtest::kitChildren(peg::PegThing* thing) {
  std::vector<peg::PegThing*> children;
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    // The kit's chain starts with the child added last, so putting each one in front restores the
    // order of adding. A null thing gives an empty list.
    children.insert(children.begin(), c);
  }
  return children;
}

// Looks at direct children only, so a deck nested deeper is not found; the caller goes down card
// by card.
UIF::CUIFCardDeck* ebywindowtest::firstDeckIn(peg::PegThing* thing) {
  for (peg::PegThing* c : kitChildren(thing)) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}

// Null for a missing deck or a card past the end, so chained lookups such as mainDeck() end in
// null when an outer deck is missing.
UIF::CUIFWidget* ebywindowtest::cardOf(UIF::CUIFCardDeck* deck, std::size_t card) {
  return deck != nullptr && card < deck->getCardCount() ? deck->getCard(card)->getWidget() : nullptr;
}

UIF::CUIFWidget* ebywindowtest::shownCardOf(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCurrentCard() != nullptr ? deck->getCurrentCard()->getWidget() : nullptr;
}

namespace ebywindowtest {

// Constructor and destructor are defined here because the header only forward-declares the types
// of zip_, bitmaps_ and fonts_, and unique_ptr needs them complete to delete them.
EbyWindow::EbyWindow() = default;

EbyWindow::~EbyWindow() = default;

void EbyWindow::SetUp() {
  // No hoop attached: a hoop status of an earlier test stays with the
  // process otherwise.
  MSGI::TLastMessage<EBYI::CMsgEBYHoopStatus>::forget();
  EbyDesignsTest::SetUp();
  PARI::detail::forgetLastParameterValues();
  UICMirel1::detail::forgetFontFiles();
  // The stick: a folder and eleven designs.
  std::filesystem::create_directories(root_->file("EBY_PC_CARD/FLOWERS"));
  root_->write("EBY_PC_CARD/FLOWERS/ROSE.EXP", vyxtest::exampleFile("square.exp"));
  // Takes these names off the stick so that its count of designs stays fixed; remove() just
  // returns false for a file that is not there.
  std::filesystem::remove(root_->file("EBY_PC_CARD/BLOCK_FONT.EXP"));
  std::filesystem::remove(root_->file("EBY_PC_CARD/SQUARE.INF"));
  std::filesystem::remove(root_->file("EBY_PC_CARD/SQUARE.EXP"));
  for (int i = 1; i <= 11; ++i) {
    // The zero in front keeps the names equally long: 9 gives D09.EXP and 10 gives D10.EXP.
    root_->write("EBY_PC_CARD/D" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".EXP",
                 vyxtest::exampleFile("square.exp"));
  }
  // The machine's folder: two read-only designs and an empty folder.
  machine_ = vyxtest::newMemoryRoot();
  // The node indexes run on across the folder: 1 for EMPTY, 2 and 3 for the designs M2 and M3.
  vyxtest::addFolder(machine_, "EMPTY", {vyxtest::longProperty(PARI::VYX_CATALOG_NODE_INDEX, 1)});
  for (std::int32_t i = 2; i <= 3; ++i) {
    vyxtest::addEntry(machine_, ("M" + std::to_string(i)).c_str(),
                      {vyxtest::longProperty(PARI::VYX_CATALOG_NODE_INDEX, i),
                       vyxtest::boolProperty(PARI::VYX_CATALOG_IS_READ_ONLY, true)});
  }
  machineDevice_ = SDD::TProviderPtr(new vyxtest::CScriptedDevice(UICMirel1::embroidery::kMachineDesigns, machine_));
  SDDI::IDeviceMGR::getInstance()->registerDevice(machineDevice_.get());
  vyxtest::installFactoryUiFiles(root_->path());
  vyxtest::installUiTestData(root_->path());
  zip_ = std::make_unique<PLA::CZIPFileHandler>();
  kit_ = std::make_unique<uicutiltest::CKitScreen>();
  UIF::CUIFWidget::flushRedraw();
  onWindow([this] {
    // The bitmap factory and the fonts exist before the sub-application is created, and TearDown
    // releases them after it.
    bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
    fonts_ = std::make_unique<UICMirel1::CNG2Fonts>();
    app_ = std::make_unique<UICMirel1::CUISubAppEmbroidery>();
    ASSERT_TRUE(app_->create());
    ASSERT_TRUE(app_->getContainer().resolveRelations());
    ASSERT_TRUE(app_->getContainer().startBehavior(windowThread_));
    app_->getContainer().initialize(tokens_.token());
    app_->getContainer().start();
    // As the machine's embroidery sub-application sets them.
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
    app_->getStorageDeviceCatalog()->setDisplayPropertyId(PARI::VYX_CATALOG_NODE_INDEX);
    win_ = app_->getWindow();
    ASSERT_NE(win_, nullptr);
  });
  settle();
}

// Takes the bed down in stages. Each stage on the window thread is followed by a drain, so that
// work it started on other threads has ended before the next stage removes what that work uses.
void EbyWindow::TearDown() {
  onWindow([this] {
    // win_ is still null when an assertion in SetUp left its lambda before the window was fetched.
    if (win_ != nullptr) win_->deleteWidgetsNow();
    (void)kit_->root().execute();
    win_ = nullptr;
    app_->getContainer().deinitialize(tokens_.token());
  });
  oxf::VirtualClock::drain();
  onWindow([this] { app_->getStorageDeviceCatalog()->destroy(); });
  oxf::VirtualClock::drain();
  onWindow([this] { app_->terminateChildren(); });
  oxf::VirtualClock::drain();
  onWindow([this] {
    app_.reset();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    fonts_.reset();
    bitmaps_.reset();
  });
  // The device manager was given a bare pointer, so the device is unregistered and the threads
  // drained before the handle is dropped.
  SDDI::IDeviceMGR::getInstance()->unregisterDevice(machineDevice_.get());
  oxf::VirtualClock::drain();
  machineDevice_ = {};
  kit_.reset();
  zip_.reset();
  // The option, the font files and the last parameter values belong to the process, not to this
  // object, so they are put back for the next test.
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
  UICMirel1::detail::forgetFontFiles();
  PARI::detail::forgetLastParameterValues();
  EbyDesignsTest::TearDown();
}

void EbyWindow::settle() {
  // This first drain lets the other threads post their messages before the kit handles them; the
  // one at the end waits for work that the handling itself set off.
  oxf::VirtualClock::drain();
  onWindow([this] {
    (void)kit_->root().execute();
    UIF::CUIFWidget::flushRedraw();
  });
  oxf::VirtualClock::drain();
}

void EbyWindow::build() {
  onWindow([this] { win_->createWidgets(&kit_->root()); });
  settle();
}

void EbyWindow::open(const char* device) {
  onWindow([&] {
    // The pointer holds the action for the length of the lambda, so it is also released on the
    // window thread.
    MMU::CRcPtr<UICI::IUIAction> action(app_->getStorageDeviceCatalog()->createActionOpenDevice(device, {}));
    action->execute(0.0f);
  });
  settle();
}

void EbyWindow::touch(int x, int y) {
  onWindow([&] {
    // Down and up are queued together and settled once, so no timer tick falls between them;
    // hold() is the way to a long press.
    for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
      peg::PegMessage m(type, nullptr);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      kit_->queue().push(m);
    }
  });
  settle();
}

void EbyWindow::hold(int x, int y, int ticks) {
  const auto finger = [&](std::uint16_t type) {
    onWindow([&] {
      peg::PegMessage m(type, nullptr);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      kit_->queue().push(m);
    });
    settle();
  };
  // The press is settled before the ticks begin and the lift comes after the last one. With 20
  // ticks of 50 ms the finger rests for one second.
  finger(peg::eMsgLButtonDown);
  tick(ticks);
  finger(peg::eMsgLButtonUp);
}

// The control's page number is not the card's place in the main deck: page 6 shows card 25.
void EbyWindow::showPage(float page) {
  onWindow([&] { app_->getControl()->setValue(page); });
  settle();
}

void EbyWindow::tick(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    onWindow([&] { kit_->queue().timerTick(); });
    // Settling after each tick lets what one timer sets off be handled before the next tick.
    settle();
  }
}

UIF::CUIFCardDeck* EbyWindow::setupDeck() { return firstDeckIn(win_->getRootWidget()); }

UIF::CUIFCardDeck* EbyWindow::tutorialDeck() { return firstDeckIn(cardOf(setupDeck(), 0)); }

UIF::CUIFCardDeck* EbyWindow::mainDeck() { return firstDeckIn(cardOf(tutorialDeck(), 0)); }

UIF::CUIFWidget* EbyWindow::selectionWidget(std::size_t row) {
  // The selection page is card 0 of the main deck; a row past its last child gives null.
  const std::vector<peg::PegThing*> children = kitChildren(cardOf(mainDeck(), 0));
  return row < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[row]) : nullptr;
}

UIF::CUIFWidget* EbyWindow::pageWidget(std::size_t card, std::size_t row) {
  const std::vector<peg::PegThing*> children = kitChildren(cardOf(mainDeck(), card));
  return row < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[row]) : nullptr;
}

void EbyWindow::fixStorageGauge(std::size_t card, std::size_t row) {
  // The bar is handed a bare pointer, so the model is kept in a member that outlives the call.
  fixedSpace_ = MMU::CRcPtr<UIF::CUIFDefaultValueModel>(new UIF::CUIFDefaultValueModel());
  onWindow([&] {
    fixedSpace_->setMax(100.0f);
    fixedSpace_->setValue(40.0f);
    // The bar is taken as the last child added to the row's widget, so the row must name a widget
    // that has children.
    auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(kitChildren(pageWidget(card, row)).back());
    ASSERT_NE(bar, nullptr);
    bar->setModel(fixedSpace_.get());
  });
  settle();
}

UIF::CUIFList* EbyWindow::designList() { return dynamic_cast<UIF::CUIFList*>(selectionWidget(3)); }

std::uint32_t EbyWindow::shownAt(int x, int y) const { return windowstest::shownPixel(kit_->screen(), x, y); }

::testing::AssertionResult EbyWindow::screenMatches(const std::string& name) {
  ::testing::AssertionResult matches = ::testing::AssertionFailure() << "not compared";
  onWindow([&] { matches = windowstest::windowScreenMatches(*kit_, "embroidery", name); });
  return matches;
}

}  // namespace ebywindowtest
