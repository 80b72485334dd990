// The one place where the screens find their pictures, help pages and
// language-dependent resources, all by name in the archives and loose files
// of the data root.
//
// A picture "NAME" is searched, in this order, in the current skin archive
// ("ui_skin_<n>.zip", opened only when the GUI style is published), the
// graphics archive "ui_graphics.zip", the current language's archive
// ("ui_language_<language in lower case>.zip"), the English archive and as a
// loose file "PC_CARD\AppData\NAME.png" or ".gif"; within an archive the
// members NAME.png, NAME.bmp and NAME.gif are tried in that order. A name
// "language::NAME" tries the language archive first. A help page is searched
// in the language archive (the page itself, else a picture of its base
// name), the English archive, "servicescriptsstandard.zip" and the loose
// files, and a page found nowhere is a red not-found page.
//
// Archives are opened on first use and kept: the language and English ones
// until the language changes, the skin one until the style changes. An
// archive that cannot be opened is tried again at the next lookup. Pages
// are read anew at every call; decoded pictures are cached by the streamed
// bitmap providers, and a language change makes all of them decode again.
//
// One factory per process: it installs itself as the framework's factory.
// It is a behaviour among the main application's children: its
// initialization listens to the language and the GUI style, its
// deinitialization stops listening to the language and lets the wallpaper
// model go; the other phases pass on to its own children. The help pages'
// parameter texts come from a set of parameter models of its own, made at
// the first request and kept as long as the factory.
// Threads: the screen window thread only (parameter notifications arrive as
// messages on it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/file_container.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICI {
class CUIParameters;
}

namespace UICUtil {

class CUIBitmapStreamFactory : public UIF::IUIFBitmapStreamFactory,
                               public UICI::IUIBehavior,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  using TContainerPtr = SERI::IFileContainer::TContainerPtr;
  using TReaderPtr = SERI::IFileContainer::TReaderPtr;

  // A picture's bytes: one archive member or data-root file, its size
  // measured when it was opened and the last three characters of its name.
  class CStreamReader : public UIF::CUIFStreamedBitmapProvider::IStreamReader {
   public:
    CStreamReader(TReaderPtr reader, std::string type);
    std::size_t getSize() override { return size_; }
    std::string getType() override { return type_; }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;

   private:
    TReaderPtr reader_;
    std::size_t size_ = 0;
    std::string type_;
  };

  // The installed languages as a list: one entry per language archive of
  // the data root (a "ui_language_" file ending in ".zip"), in the order the
  // data root enumerates them; the value is the index of the current
  // language.
  class CModelLanguages : public UIF::CUIFValueModel {
   public:
    // One language: its name and its flag, taken from its own archive.
    class CLanguagePresentationModel : public UIF::CUIFDefaultPresentationModel {
     public:
      CLanguagePresentationModel(std::string archiveName, std::string languageName);
      ~CLanguagePresentationModel() override;

      // A copy of the language name.
      UIF::IUIFTextProvider* getTextProvider() override;
      // The pressed flag while selected, else the normal one; null while the
      // archive has no such member (asked again next time).
      UIF::IUIFBitmapProvider* getBitmapProvider() override;

      const std::string& getLanguageName() const noexcept { return languageName_; }
      const std::string& getArchiveName() const noexcept { return archiveName_; }

     private:
      UIF::IUIFBitmapProvider* flag(UIF::CUIFStreamedBitmapProvider*& held, const char* member);

      std::string archiveName_;
      std::string languageName_;
      UIF::CUIFSimpleTextProvider* text_ = nullptr;
      UIF::CUIFStreamedBitmapProvider* normal_ = nullptr;
      UIF::CUIFStreamedBitmapProvider* pressed_ = nullptr;
    };

    CModelLanguages() = default;
    ~CModelLanguages() override;

    float getMax() override;
    float getMin() override { return 0.0f; }
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    float getValue() override;
    void setValue(float value) override;

   private:
    void fill();

    std::int32_t current_ = -1;
    std::vector<CLanguagePresentationModel*> entries_;
  };

  // A picture named by a prefix and a parameter's text (the fitted presser
  // foot, needle, stitch plate); see param_to_bitmap_model.h.
  class CModelParamToBitmap;

  // Installs itself as the framework's factory; a second one is an
  // assertion failure.
  CUIBitmapStreamFactory();
  ~CUIBitmapStreamFactory() override;
  CUIBitmapStreamFactory(const CUIBitmapStreamFactory&) = delete;
  CUIBitmapStreamFactory& operator=(const CUIBitmapStreamFactory&) = delete;

  // Listens to the current language and the GUI style, then initializes
  // the children.
  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  // Stops listening to the current language and lets the wallpaper model
  // go (a later request makes it anew), then deinitializes the children.
  void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
  bool startBehavior(oxf::OMThread* thread) override { return getContainer().startBehavior(thread); }
  void start() override { getContainer().start(); }

  UIF::CUIFModel* createLanguagesModel() override;
  // A new list of the skin themes, and of the current theme's textures.
  UIF::CUIFModel* createThemesModel() override;
  UIF::CUIFModel* createTexturesModel() override;
  // The process's one wallpaper model.
  UIF::CUIFPresentationModel* getBackgroundImageModel() override;
  // The page's text, null for an empty name; the caller adds the reference.
  UIF::IUIFTextProvider* getPage(std::string_view name) override;
  // The placeholder picture (tagged "png"); traces that the name was found
  // nowhere.
  const std::uint8_t* getImageData(std::string_view name, std::size_t& size) override;
  // A new reader on the picture (the caller owns it), or null.
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override;
  // Whether openStream finds the picture.
  bool exists(std::string_view name) override;
  // The model of the parameter of that key, one per parameter from the
  // factory's own set; null for an unknown key.
  UIF::CUIFModel* getParameterModel(std::string_view key) override;
  // Loads the XML script file and runs it on the calling thread's executer.
  void runScript(std::string_view name) override;
  // A different name becomes the current language: the language archives
  // are dropped, every decoded picture is unloaded and the change of the
  // current language is asked for. The same name changes nothing.
  void setLanguage(std::string_view name) override;

  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  const std::string& getLanguage() const noexcept { return language_; }
  // The skin archive the last style notification chose ("ui_skin_2.zip").
  const std::string& getSkinArchiveName() const noexcept { return skinName_; }

  // The placeholder's size with its tag.
  static constexpr std::size_t kMissingBitmapSize = 416;

 private:
  void onStyle(std::int32_t style);
  std::string languageArchiveName(bool forBitmaps) const;
  CStreamReader* tryArchive(const TContainerPtr& archive, const std::string& name) const;
  const TContainerPtr& openedLanguage(bool forBitmaps);
  // The image page of a picture member base.png, base.gif or base.bmp of the
  // archive; empty when it holds none.
  std::string imagePageOf(const TContainerPtr& archive, const std::string& base) const;

  std::string language_ = "English";
  std::string skinName_;
  TContainerPtr graphics_;
  TContainerPtr english_;
  TContainerPtr language_archive_;
  TContainerPtr skin_;
  bool firstStyle_ = true;
  bool serviceScriptsMissingTraced_ = false;
  // Made at the first parameter request, on the window thread.
  std::unique_ptr<UICI::CUIParameters> parameters_;
};

}  // namespace UICUtil
