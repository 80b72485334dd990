// The embroidery window on its test bed: the embroidery control running on
// its own thread over the real design manager and storage devices (the
// design side's bed, eby_designs_fixture.h), the embroidery sub-application
// made, created and started on the window thread with its catalog showing
// the designs' node index as the machine's sub-application shows it (it is
// not activated: no key bindings), the GUI kit on a 480 x 272 screen with the UI's
// test data set (every picture a plain field of its name's colour) and the
// fonts, and the sub-application's window. The memory stick holds one folder and
// eleven designs; the machine's design folder is a scripted device of
// read-only designs and an empty folder. The members are compiled once, in
// eby_window_bed.cpp (the test-support library vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/widget.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/win_embroidery.h"

namespace PLA {
class CZIPFileHandler;
}
namespace UICMirel1 {
class CNG2Fonts;
}
namespace UICUtil {
class CUIBitmapStreamFactory;
}

namespace ebywindowtest {

// The kit children of the thing, the first added first.
std::vector<peg::PegThing*> kitChildren(peg::PegThing* thing);
UIF::CUIFCardDeck* firstDeckIn(peg::PegThing* thing);
UIF::CUIFWidget* cardOf(UIF::CUIFCardDeck* deck, std::size_t card);
UIF::CUIFWidget* shownCardOf(UIF::CUIFCardDeck* deck);

class EbyWindow : public vyxtest::EbyDesignsTest {
 protected:
  EbyWindow();
  ~EbyWindow() override;

  void SetUp() override;
  void TearDown() override;

  // The kit's waiting messages handled and the screen drawn, after the
  // control's and the catalog's threads came to rest.
  void settle();
  void build();
  // Runs the catalog's action that opens the device.
  void open(const char* device);
  // A finger down and up at the screen point.
  void touch(int x, int y);
  // A finger held on the screen point for the ticks, then lifted.
  void hold(int x, int y, int ticks);
  // The control's page set as the window's buttons set it.
  void showPage(float page);
  // The kit's timers moved on by the ticks of 50 ms, one at a time.
  void tick(int ticks);
  // The decks of the frame: the setup deck, the tutorial deck in its first
  // card, the main deck in that one's first card (window thread).
  UIF::CUIFCardDeck* setupDeck();
  UIF::CUIFCardDeck* tutorialDeck();
  UIF::CUIFCardDeck* mainDeck();
  // The selection page's widget in the order of its rows (window thread).
  UIF::CUIFWidget* selectionWidget(std::size_t row);
  // The widget of a page's row below its panel, in the order of the rows
  // (window thread); the card is the page's place in the main deck.
  UIF::CUIFWidget* pageWidget(std::size_t card, std::size_t row);
  // The storage gauge of a page at that row shows a fixed 40 % in place of
  // the free space of the test's file system, which changes from run to
  // run (window thread; the model stays with the test).
  void fixStorageGauge(std::size_t card, std::size_t row);
  UIF::CUIFList* designList();
  std::uint32_t shownAt(int x, int y) const;
  ::testing::AssertionResult screenMatches(const std::string& name);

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
