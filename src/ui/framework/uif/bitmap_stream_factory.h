// The one source of the screens' images, pages and a few models: languages,
// skins and graphics archives and loose files behind one global object that
// the UI installs once. Bitmap providers ask it for image streams and blocks
// by name.
//
// Threads: the screen window thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/framework/uif/streamed_bitmap_provider.h"

namespace UIF {

class CUIFModel;
class CUIFPresentationModel;
class IUIFTextProvider;

class IUIFBitmapStreamFactory {
 public:
  IUIFBitmapStreamFactory() = default;
  IUIFBitmapStreamFactory(const IUIFBitmapStreamFactory&) = delete;
  IUIFBitmapStreamFactory& operator=(const IUIFBitmapStreamFactory&) = delete;
  virtual ~IUIFBitmapStreamFactory() = default;

  virtual CUIFModel* createLanguagesModel() = 0;
  virtual CUIFModel* createThemesModel() = 0;
  virtual CUIFModel* createTexturesModel() = 0;
  virtual CUIFPresentationModel* getBackgroundImageModel() { return nullptr; }
  // The HTML page of that name (reference counted; the caller adds and drops
  // a reference), or null.
  virtual IUIFTextProvider* getPage(std::string_view) { return nullptr; }
  // The model of the parameter key, or null for a key it does not have.
  virtual CUIFModel* getParameterModel(std::string_view) { return nullptr; }
  // A tagged image block that stays the factory's, or null.
  virtual const std::uint8_t* getImageData(std::string_view name, std::size_t& size) = 0;
  // A new reader on the image (the caller deletes it), or null.
  virtual CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) = 0;
  virtual bool exists(std::string_view name) = 0;
  virtual void runScript(std::string_view) {}
  virtual void setLanguage(std::string_view name) = 0;

  // Null until one is installed; installing does not take ownership.
  static void setInstance(IUIFBitmapStreamFactory* factory) noexcept;
  static IUIFBitmapStreamFactory* getInstance() noexcept;
};

}  // namespace UIF
