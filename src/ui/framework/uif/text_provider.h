// The source of a text that a widget draws: its label or its value text.
//
// A text provider is reference counted like the models that hand it out.
// `CUIFSimpleTextProvider` answers a fixed text, either the caller's own
// (which the caller keeps alive) or a copy it owns.
#pragma once

#include "ui/framework/uif/reference_counted.h"

namespace UIF {

class IUIFTextProvider : public IUIFReferenceCounted {
 public:
  // A zero-terminated text, or none.
  virtual const char* getText() = 0;
};

class CUIFSimpleTextProvider : public IUIFTextProvider {
 public:
  // Without copy the pointer itself is kept; with copy a non-empty text is
  // copied into an own allocation, and a null or empty one gives no text.
  CUIFSimpleTextProvider(const char* text, bool copy);
  ~CUIFSimpleTextProvider() override;

  const char* getText() override { return text_; }

 private:
  const char* text_;
  bool owned_;
};

}  // namespace UIF
