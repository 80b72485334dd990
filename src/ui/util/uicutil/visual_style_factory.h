// The looks of the screen: the two style sets that restyle the widgets of
// the generated windows just before they draw, and the wallpaper behind
// them. Set "0" is plain; set "1" lays a wallpaper picture behind panels and
// buttons whose fills are mostly blended or left out. The GUI style picks
// the wallpaper from the wallpaper archive; the set is "1" exactly when that
// wallpaper's picture could be decoded.
//
// The "_wallpaper" styles of set "1" hold the factory's one wallpaper
// provider, so a new picture shows wherever they apply without any
// rebuilding. The current set is the framework's draw hook.
//
// Threads: the screen window thread only (parameter notifications arrive as
// messages on it).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/style.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/util/uicutil/file_container_model.h"

namespace UICUtil {

class CUIVisualStyleFactory : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  static constexpr const char* kWallpaperArchive = "ui_wallpapers.zip";
  static constexpr const char* kWallpaperPattern = "*_.png";

  // The wallpapers as a list: one "<base>_.png" member per wallpaper. The
  // value is the texture part of the GUI style less one; setting x asks for
  // the current theme with texture x + 1.
  class CModelStyles : public CUIModelFileContainer,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
   public:
    CModelStyles();

    float getValue() override;
    void setValue(float value) override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

    // The member at the value's index, empty outside the list.
    std::string getStyleFileName();
  };

  CUIVisualStyleFactory();
  ~CUIVisualStyleFactory() override;
  CUIVisualStyleFactory(const CUIVisualStyleFactory&) = delete;
  CUIVisualStyleFactory& operator=(const CUIVisualStyleFactory&) = delete;

  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  // The set of that name, or null.
  UIF::CUIFStyleSet* getStyleSet(const std::string& name) const;
  UIF::CUIFStyleSet* getCurrentSet() const noexcept { return current_; }
  UIF::CUIFStreamedBitmapProvider* getWallpaper() const noexcept { return wallpaper_; }

 private:
  void chooseStyleSet();
  void buildPlainSet();
  void buildWallpaperSet();

  std::map<std::string, std::unique_ptr<UIF::CUIFStyleSet>> sets_;
  UIF::CUIFStreamedBitmapProvider* wallpaper_ = nullptr;
  UIF::CUIFStyleSet* current_ = nullptr;
};

}  // namespace UICUtil
