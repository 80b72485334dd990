// A bitmap stream factory that serves one page text under every name, has
// no images, and answers one parameter key with a model the user sets; for
// the help-page fuzz target and benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/text_provider.h"

namespace vyxtest {

class OnePageFactory : public UIF::IUIFBitmapStreamFactory {
 public:
  UIF::CUIFModel* createLanguagesModel() override { return nullptr; }
  UIF::CUIFModel* createThemesModel() override { return nullptr; }
  UIF::CUIFModel* createTexturesModel() override { return nullptr; }
  // A copy of the page: a provider may outlive a later change of it.
  UIF::IUIFTextProvider* getPage(std::string_view) override {
    return new UIF::CUIFSimpleTextProvider(page.c_str(), true);
  }
  UIF::CUIFModel* getParameterModel(std::string_view key) override { return key == parameterKey ? parameter : nullptr; }
  const std::uint8_t* getImageData(std::string_view, std::size_t& size) override {
    size = 0;
    return nullptr;
  }
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view) override { return nullptr; }
  bool exists(std::string_view) override { return false; }
  void setLanguage(std::string_view) override {}

  std::string page;
  std::string parameterKey;
  UIF::CUIFModel* parameter = nullptr;
};

}  // namespace vyxtest
