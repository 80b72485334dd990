// The embroidery window on its test bed: the embroidery control running on
// its own thread over the real design manager and storage devices (the
// design side's bed, eby_designs_fixture.h), the embroidery sub-application
// made, created and started on the window thread with its catalog showing
// the designs' node index as the machine's sub-application shows it (it is
// not activated: no key bindings), the GUI kit on a 480 x 272 screen with the UI's
// test data set (every picture a plain field of its name's colour) and the
// fonts, and the sub-application's window. The memory stick holds one folder and
// eleven designs; the machine's design folder is a scripted device of
// read-only designs and an empty folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/param_ids.h"
#include "storage/pla/zip_file_handler.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"
#include "system/thm/thread_mgr.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/win_embroidery.h"
#include "ui/windows/window_screens.h"

namespace ebywindowtest {

// The kit children of the thing, the first added first.
inline std::vector<peg::PegThing*> kitChildren(peg::PegThing* thing) {
  std::vector<peg::PegThing*> children;
  for (peg::PegThing* c = thing != nullptr ? thing->first() : nullptr; c != nullptr; c = c->next()) {
    children.insert(children.begin(), c);
  }
  return children;
}
inline UIF::CUIFCardDeck* firstDeckIn(peg::PegThing* thing) {
  for (peg::PegThing* c : kitChildren(thing)) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
inline UIF::CUIFWidget* cardOf(UIF::CUIFCardDeck* deck, std::size_t card) {
  return deck != nullptr && card < deck->getCardCount() ? deck->getCard(card)->getWidget() : nullptr;
}
inline UIF::CUIFWidget* shownCardOf(UIF::CUIFCardDeck* deck) {
  return deck != nullptr && deck->getCurrentCard() != nullptr ? deck->getCurrentCard()->getWidget() : nullptr;
}

class EbyWindow : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    // No hoop attached: a hoop status of an earlier test stays with the
    // process otherwise.
    MSGI::TLastMessage<EBYI::CMsgEBYHoopStatus>::forget();
    EbyDesignsTest::SetUp();
    PARI::detail::forgetLastParameterValues();
    UICMirel1::detail::forgetFontFiles();
    // The stick: a folder and eleven designs.
    std::filesystem::create_directories(root_->file("EBY_PC_CARD/FLOWERS"));
    root_->write("EBY_PC_CARD/FLOWERS/ROSE.EXP", vyxtest::exampleFile("square.exp"));
    std::filesystem::remove(root_->file("EBY_PC_CARD/BLOCK_FONT.EXP"));
    std::filesystem::remove(root_->file("EBY_PC_CARD/SQUARE.INF"));
    std::filesystem::remove(root_->file("EBY_PC_CARD/SQUARE.EXP"));
    for (int i = 1; i <= 11; ++i) {
      root_->write("EBY_PC_CARD/D" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".EXP",
                   vyxtest::exampleFile("square.exp"));
    }
    // The machine's folder: two read-only designs and an empty folder.
    machine_ = vyxtest::newMemoryRoot();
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
  void TearDown() override {
    onWindow([this] {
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
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(machineDevice_.get());
    oxf::VirtualClock::drain();
    machineDevice_ = {};
    kit_.reset();
    zip_.reset();
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
    UICMirel1::detail::forgetFontFiles();
    PARI::detail::forgetLastParameterValues();
    EbyDesignsTest::TearDown();
  }

  // The kit's waiting messages handled and the screen drawn, after the
  // control's and the catalog's threads came to rest.
  void settle() {
    oxf::VirtualClock::drain();
    onWindow([this] {
      (void)kit_->root().execute();
      UIF::CUIFWidget::flushRedraw();
    });
    oxf::VirtualClock::drain();
  }
  void build() {
    onWindow([this] { win_->createWidgets(&kit_->root()); });
    settle();
  }
  // Runs the catalog's action that opens the device.
  void open(const char* device) {
    onWindow([&] {
      MMU::CRcPtr<UICI::IUIAction> action(app_->getStorageDeviceCatalog()->createActionOpenDevice(device, {}));
      action->execute(0.0f);
    });
    settle();
  }
  // A finger down and up at the screen point.
  void touch(int x, int y) {
    onWindow([&] {
      for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
        peg::PegMessage m(type, nullptr);
        m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        kit_->queue().push(m);
      }
    });
    settle();
  }
  // A finger held on the screen point for the ticks, then lifted.
  void hold(int x, int y, int ticks) {
    const auto finger = [&](std::uint16_t type) {
      onWindow([&] {
        peg::PegMessage m(type, nullptr);
        m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        kit_->queue().push(m);
      });
      settle();
    };
    finger(peg::eMsgLButtonDown);
    tick(ticks);
    finger(peg::eMsgLButtonUp);
  }
  // The control's page set as the window's buttons set it.
  void showPage(float page) {
    onWindow([&] { app_->getControl()->setValue(page); });
    settle();
  }
  // The kit's timers moved on by the ticks of 50 ms, one at a time.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      onWindow([&] { kit_->queue().timerTick(); });
      settle();
    }
  }
  // The decks of the frame: the setup deck, the tutorial deck in its first
  // card, the main deck in that one's first card (window thread).
  UIF::CUIFCardDeck* setupDeck() { return firstDeckIn(win_->getRootWidget()); }
  UIF::CUIFCardDeck* tutorialDeck() { return firstDeckIn(cardOf(setupDeck(), 0)); }
  UIF::CUIFCardDeck* mainDeck() { return firstDeckIn(cardOf(tutorialDeck(), 0)); }
  // The selection page's widget in the order of its rows (window thread).
  UIF::CUIFWidget* selectionWidget(std::size_t row) {
    const std::vector<peg::PegThing*> children = kitChildren(cardOf(mainDeck(), 0));
    return row < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[row]) : nullptr;
  }
  // The widget of a page's row below its panel, in the order of the rows
  // (window thread); the card is the page's place in the main deck.
  UIF::CUIFWidget* pageWidget(std::size_t card, std::size_t row) {
    const std::vector<peg::PegThing*> children = kitChildren(cardOf(mainDeck(), card));
    return row < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[row]) : nullptr;
  }
  // The storage gauge of a page at that row shows a fixed 40 % in place of
  // the free space of the test's file system, which changes from run to
  // run (window thread; the model stays with the test).
  void fixStorageGauge(std::size_t card, std::size_t row) {
    fixedSpace_ = MMU::CRcPtr<UIF::CUIFDefaultValueModel>(new UIF::CUIFDefaultValueModel());
    onWindow([&] {
      fixedSpace_->setMax(100.0f);
      fixedSpace_->setValue(40.0f);
      auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(kitChildren(pageWidget(card, row)).back());
      ASSERT_NE(bar, nullptr);
      bar->setModel(fixedSpace_.get());
    });
    settle();
  }
  UIF::CUIFList* designList() { return dynamic_cast<UIF::CUIFList*>(selectionWidget(3)); }
  std::uint32_t shownAt(int x, int y) const { return windowstest::shownPixel(kit_->screen(), x, y); }
  ::testing::AssertionResult screenMatches(const std::string& name) {
    ::testing::AssertionResult matches = ::testing::AssertionFailure() << "not compared";
    onWindow([&] { matches = windowstest::windowScreenMatches(kit_->screen(), "embroidery", name); });
    return matches;
  }

  SDDI::TCatalogFolderPtr machine_;
  SDD::TProviderPtr machineDevice_;
  vyxtest::CTokenWatch tokens_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
  std::unique_ptr<UICMirel1::CUISubAppEmbroidery> app_;
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> fixedSpace_;
  // The sub-application's window.
  UICMirel1::CUIWinEmbroidery* win_ = nullptr;
};

}  // namespace ebywindowtest
