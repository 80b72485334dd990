// Skins: one archive "ui_skin_<theme>.zip" per theme, each with its
// wallpaper textures ("wallpapertexture<nn>.png" and the small preview
// "wallpapertexturesmall<nn>.png"). The user picks a theme and a texture in
// two lists; both choices live in the GUI style (theme x 100 + texture), and
// the lists only ask for a new style: their positions follow when it is
// published. The background-image model shows the current wallpaper.
//
// Threads: the screen window thread (parameter notifications arrive as
// messages on the thread that made the model).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUISkins {
 public:
  // One list entry: a number shown as text, and a preview picture.
  class CNumberedPresentationModel : public UIF::CUIFDefaultPresentationModel {
   public:
    CNumberedPresentationModel(std::string archiveName, std::int32_t number);
    ~CNumberedPresentationModel() override;
    CNumberedPresentationModel(const CNumberedPresentationModel&) = delete;
    CNumberedPresentationModel& operator=(const CNumberedPresentationModel&) = delete;

    // The number as decimal text.
    UIF::IUIFTextProvider* getTextProvider() override;
    // The preview; null while none opens (asked again next time).
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

    const std::string& getArchiveName() const noexcept { return archiveName_; }
    std::int32_t getNumber() const noexcept { return number_; }

   protected:
    // The members tried for the preview, in order.
    virtual std::vector<std::string> previewMembers() const = 0;

   private:
    std::string archiveName_;
    std::int32_t number_;
    UIF::CUIFSimpleTextProvider* text_ = nullptr;
    UIF::CUIFStreamedBitmapProvider* bitmap_ = nullptr;
  };

  // A list of numbered entries whose value is the position of the entry
  // that the published GUI style names; setting a position asks for the
  // style with that entry's number. The list loads on first use.
  class CNumberedListModel : public UIF::CUIFValueModel,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    CNumberedListModel();
    ~CNumberedListModel() override;
    CNumberedListModel(const CNumberedListModel&) = delete;
    CNumberedListModel& operator=(const CNumberedListModel&) = delete;

    float getMin() override { return 0.0f; }
    float getMax() override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    float getValue() override;
    // A position outside the list sends nothing; without a published style
    // the request is 1.
    void setValue(float value) override;

   protected:
    // Fills the list (called while it is empty).
    virtual void load() = 0;
    // The entry number that the style names.
    virtual std::int32_t numberOfStyle(std::int32_t style) const = 0;
    // The style with the entry number in place of the style's own.
    virtual std::int32_t styleWith(std::int32_t number, std::int32_t style) const = 0;

    void append(CNumberedPresentationModel* entry);
    // Orders the entries by number, ascending.
    void sort();
    void clear();

   private:
    void loadOnce();
    std::vector<CNumberedPresentationModel*> entries_;
  };

  // The theme archives of the data root, sorted by theme number.
  class CModelThemes : public CNumberedListModel {
   public:
    // The first texture preview, else the skin preview.
    class CThemePresentationModel : public CNumberedPresentationModel {
     public:
      using CNumberedPresentationModel::CNumberedPresentationModel;

     protected:
      std::vector<std::string> previewMembers() const override;
    };

    // A new style only notifies: the themes stay as listed.
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

   protected:
    void load() override;
    std::int32_t numberOfStyle(std::int32_t style) const override;
    std::int32_t styleWith(std::int32_t number, std::int32_t style) const override;
  };

  // The textures of the current theme, sorted by texture number.
  class CModelTextures : public CNumberedListModel {
   public:
    class CTexturePresentationModel : public CNumberedPresentationModel {
     public:
      using CNumberedPresentationModel::CNumberedPresentationModel;

     protected:
      std::vector<std::string> previewMembers() const override;
    };

    // A new style lists the textures of its theme anew.
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

   protected:
    void load() override;
    std::int32_t numberOfStyle(std::int32_t style) const override;
    std::int32_t styleWith(std::int32_t number, std::int32_t style) const override;
  };

  // The current full-size wallpaper, one model per process.
  class CBackgroundImagePresentationModel : public UIF::CUIFDefaultPresentationModel,
                                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    // Made on the first call (on the calling thread), kept for the run.
    static CBackgroundImagePresentationModel* getInstance();
    static bool hasInstance() noexcept;
    // Drops the process's model (the end of the run, and tests).
    static void destroyInstance();

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // Lays the wallpaper behind a widget that shows a foreground picture,
    // and takes it away from one that does not.
    void onDraw(UIF::CUIFWidget* widget) override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

   private:
    CBackgroundImagePresentationModel();
    ~CBackgroundImagePresentationModel() override;

    UIF::CUIFStreamedBitmapProvider* wallpaper_ = nullptr;
  };
};

}  // namespace UICUtil
