// The look of a widget in one of its states: a fill and a frame colour, a
// draw mode for their shape, a background and a foreground bitmap and two
// texts (a label and a value), each described by a descriptor.
//
// Widget states, the index of an aspect: 0 normal, 1 disabled, 2 selected,
// 3 selected and disabled, 4 pressed, 5 pressed and disabled, 6 the pressed
// look of a button. Aspect draw modes: 0 a filled rectangle framed one pixel
// wide, 1 without frame, 3 with a two-pixel frame, 7 inside a one-pixel
// frame with cut corners, 8 a filled ellipse with an outline; 4, 5 and 6 are
// a raised, a flat disabled and an inset three-dimensional look that only
// buttons draw. Any other mode draws as 0.
//
// Ownership: descriptors, aspects and what they point to are reference
// counted; an aspect holds one reference on each descriptor, a descriptor
// one on its provider. Descriptors are made only when first asked for, so an
// aspect without bitmaps and texts costs nothing more. A null provider or
// descriptor given to a setter clears the slot.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_font.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/reference_counted.h"

namespace UIF {

class IUIFBitmapProvider;
class IUIFTextProvider;

// A bitmap of an aspect: its provider, where it goes and how it is drawn
// (the provider's draw mode; 3 tiles it).
class CUIFBitmapDescriptor : public IUIFReferenceCounted {
 public:
  // Centred both ways, not shrinking; draw mode 0; no provider.
  CUIFBitmapDescriptor();
  ~CUIFBitmapDescriptor() override;

  // Replaces the provider, copies the alignment and resets the draw mode.
  void setBitmap(IUIFBitmapProvider* provider, const CUIFAlignment& alignment);
  void setProvider(IUIFBitmapProvider* provider);
  void setDrawMode(std::int32_t mode) noexcept { drawMode_ = mode; }

  std::int32_t getDrawMode() const noexcept { return drawMode_; }
  IUIFBitmapProvider* getProvider() const noexcept { return provider_.get(); }
  const CUIFAlignment& getAlignment() const noexcept { return alignment_; }

  // Lets the provider load its image anew, when there is one.
  void refresh();

 private:
  CUIFAlignment alignment_;
  std::int32_t drawMode_ = 0;
  MMU::CRcPtr<IUIFBitmapProvider> provider_;
};

// A text of an aspect: its provider, where it goes, its colour and its font.
// A text whose colour is not valid is never drawn.
class CUIFTextDescriptor : public IUIFReferenceCounted {
 public:
  // Centred and shrinking; no colour; font 3; no provider.
  CUIFTextDescriptor();
  ~CUIFTextDescriptor() override;

  void set(IUIFTextProvider* provider, const CUIFAlignment& alignment, const CUIFColor& color,
           peg::PegFont* font);
  void setProvider(IUIFTextProvider* provider);

  IUIFTextProvider* getProvider() const noexcept { return provider_.get(); }
  const CUIFAlignment& getAlignment() const noexcept { return alignment_; }
  const CUIFColor& getColor() const noexcept { return color_; }
  peg::PegFont* getFont() const noexcept { return font_; }

 private:
  CUIFAlignment alignment_;
  CUIFColor color_;
  peg::PegFont* font_;
  MMU::CRcPtr<IUIFTextProvider> provider_;
};

class CUIFVisualAspect : public IUIFReferenceCounted {
 public:
  // No colours, draw mode 0, no descriptors.
  explicit CUIFVisualAspect(std::int32_t state);
  // The copy takes state, draw mode and colours, and descriptors of its own
  // with the source's providers, alignments, colours and fonts; a bitmap's
  // draw mode is not copied (0).
  CUIFVisualAspect(const CUIFVisualAspect& other);
  // As the copy; a descriptor the source lacks is released. Copying an
  // aspect onto itself is an assertion failure.
  CUIFVisualAspect& operator=(const CUIFVisualAspect& other);
  ~CUIFVisualAspect() override;

  CUIFColor& fillColor() noexcept { return fillColor_; }
  CUIFColor& frameColor() noexcept { return frameColor_; }
  std::int32_t& drawMode() noexcept { return drawMode_; }

  std::int32_t getState() const noexcept { return state_; }
  void setState(std::int32_t state) noexcept { state_ = state; }

  // The descriptor, made on first use.
  CUIFBitmapDescriptor* backgroundBitmap();
  CUIFBitmapDescriptor* foregroundBitmap();
  CUIFTextDescriptor* labelText();
  CUIFTextDescriptor* valueText();

  // The descriptor, or none.
  CUIFBitmapDescriptor* getBackgroundBitmap() const noexcept { return backgroundBitmap_.get(); }
  CUIFBitmapDescriptor* getForegroundBitmap() const noexcept { return foregroundBitmap_.get(); }
  CUIFTextDescriptor* getLabelText() const noexcept { return labelText_.get(); }
  CUIFTextDescriptor* valueTextDescriptor() const noexcept { return valueText_.get(); }

  void setBackgroundBitmap(CUIFBitmapDescriptor* descriptor) { backgroundBitmap_ = descriptor; }
  void setForegroundBitmap(CUIFBitmapDescriptor* descriptor) { foregroundBitmap_ = descriptor; }
  void setLabelText(CUIFTextDescriptor* descriptor) { labelText_ = descriptor; }
  void setValueText(CUIFTextDescriptor* descriptor) { valueText_ = descriptor; }

  // Nothing to draw: no valid colour, no bitmap provider, and no text
  // provider of a text with a valid colour.
  bool isEmpty() const noexcept;
  bool hasNoFill() const noexcept { return !fillColor_.isValid(); }
  // Refreshes both bitmaps that exist.
  void refreshBitmaps();

 private:
  void copyFrom(const CUIFVisualAspect& other);

  CUIFColor fillColor_;
  CUIFColor frameColor_;
  std::int32_t drawMode_ = 0;
  std::int32_t state_;
  MMU::CRcPtr<CUIFBitmapDescriptor> backgroundBitmap_;
  MMU::CRcPtr<CUIFBitmapDescriptor> foregroundBitmap_;
  MMU::CRcPtr<CUIFTextDescriptor> labelText_;
  MMU::CRcPtr<CUIFTextDescriptor> valueText_;
};

}  // namespace UIF
