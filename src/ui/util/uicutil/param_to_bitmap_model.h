// A screen element whose picture follows a setting: the text of a string
// parameter (or of another model) behind a fixed prefix names the bitmap,
// and behind a help prefix names the help page. "presser_foot_" over the
// fitted presser foot "3A" shows "presser_foot_3A".
//
// The text, bitmap and help page are formed on first request and kept; a
// change of the parameter (or of the source model) drops them, so the next
// draw forms them anew. A bitmap found nowhere leaves the element pressed
// instead of showing the placeholder.
//
// Threads: the screen window thread only (parameter notifications arrive as
// messages on it).
#pragma once

#include <cstdint>
#include <string>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"

namespace UICUtil {

class CUIBitmapStreamFactory::CModelParamToBitmap
    : public UIF::CUIFPresentationModel,
      public UIF::CUIFModelCB,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Watches the parameter; without a help prefix the prefix names the page.
  CModelParamToBitmap(std::int32_t parameterId, const char* prefix, const char* helpPrefix);
  // Shows the text of the source model (held with one reference).
  CModelParamToBitmap(UIF::CUIFPresentationModel* source, const char* prefix, const char* helpPrefix);
  ~CModelParamToBitmap() override;
  CModelParamToBitmap(const CModelParamToBitmap&) = delete;
  CModelParamToBitmap& operator=(const CModelParamToBitmap&) = delete;

  UIF::IUIFTextProvider* getTextProvider() override;
  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  const char* getHelpPage() override;
  bool isPressed() override { return getBitmapProvider() == nullptr; }
  bool isSelected() override;
  bool isVisible() override { return getTextProvider() != nullptr; }

  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onModelChanged() override;

 private:
  void forget();

  std::int32_t parameterId_ = -1;
  std::string prefix_;
  std::string helpPrefix_;
  UIF::CUIFPresentationModel* source_ = nullptr;
  std::string helpPage_;
  UIF::CUIFLoadableBitmapProvider* bitmap_ = nullptr;
  UIF::CUIFSimpleTextProvider* text_ = nullptr;
};

}  // namespace UICUtil
