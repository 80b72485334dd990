// Test support for help pages: a stream factory that serves pages, the
// fixture images (under their "language::" names as well), parameter models
// by key and records the scripts it runs; and the widget kit with that
// factory installed and an HTML panel on the presentation manager.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/image_fixture.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/widget_fixture.h"

namespace uiftest {

class CPageFactory : public vyxtest::FolderImageFactory {
 public:
  CPageFactory() : FolderImageFactory(imageFolder()) {}

  UIF::IUIFTextProvider* getPage(std::string_view name) override {
    ++pageRequests[std::string(name)];
    const auto it = pages.find(std::string(name));
    return it == pages.end() ? nullptr : new UIF::CUIFSimpleTextProvider(it->second.c_str(), true);
  }
  UIF::CUIFModel* getParameterModel(std::string_view key) override {
    ++parameterRequests[std::string(key)];
    const auto it = parameters.find(std::string(key));
    return it == parameters.end() ? nullptr : it->second.get();
  }
  void runScript(std::string_view name) override { scripts.emplace_back(name); }
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    constexpr std::string_view kLanguage = "language::";
    if (name.substr(0, kLanguage.size()) == kLanguage) name.remove_prefix(kLanguage.size());
    return FolderImageFactory::openStream(name);
  }

  std::map<std::string, std::string> pages;
  std::map<std::string, MMU::CRcPtr<CTestModel>> parameters;
  std::map<std::string, int> pageRequests;
  std::map<std::string, int> parameterRequests;
  std::vector<std::string> scripts;
};

// A parameter model that shows a text.
inline MMU::CRcPtr<CTestModel> parameterShowing(const char* text) {
  MMU::CRcPtr<CTestModel> model(new CTestModel);
  model->text = textOf(text).get();
  return model;
}

class CHTMLTest : public CWidgetTest {
 protected:
  void SetUp() override {
    CWidgetTest::SetUp();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::IUIFBitmapStreamFactory::setInstance(&factory);
    UIF::CUIFHTMLItem::registerHTMLTags();
  }
  void TearDown() override {
    if (panel != nullptr) {
      pm->remove(panel, false);
      delete panel;
      panel = nullptr;
    }
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    CWidgetTest::TearDown();
  }
  // A panel of width x height at (10, 20) on the screen showing the page.
  UIF::CUIFHTMLPanel* showPanel(const std::string& page, int width = 400, int height = 200) {
    factory.pages["page.htm"] = page;
    panel = new UIF::CUIFHTMLPanel(10, 20, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                                   0);
    pm->add(panel, false);
    panel->loadPage("page", true);
    return panel;
  }
  // The panel drawn on its own.
  void drawPanel() { drawAlone(*panel); }
  std::vector<SDrawn> texts() const {
    std::vector<SDrawn> out;
    for (const SDrawn& d : screen->drawn) {
      if (d.kind == SDrawn::eText) out.push_back(d);
    }
    return out;
  }
  // A pointer message at the point.
  void send(std::uint16_t type, int x, int y, int dy = 0, std::int16_t value = 0, int dx = 0) {
    peg::PegMessage m(type);
    m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    m.userMove[0] = static_cast<std::int16_t>(dx);
    m.userMove[1] = static_cast<std::int16_t>(dy);
    m.setValue(value);
    (void)panel->message(m);
  }
  void press(int x, int y) { send(peg::eMsgLButtonDown, x, y); }
  void release(int x, int y) { send(peg::eMsgLButtonUp, x, y); }
  void dragBy(int x, int y, int dy, int dx = 0) { send(peg::eMsgPointerMove, x, y, dy, 1, dx); }

  CPageFactory factory;
  UIF::CUIFHTMLPanel* panel = nullptr;
};

}  // namespace uiftest
