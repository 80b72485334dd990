/*
 * Stores the look of one widget state in descriptors that are created on demand. Copying gives
 * each aspect its own descriptors, so that one can be changed without the other, while the
 * providers behind them stay shared. Emptiness is judged by colours and providers, not by whether
 * a descriptor exists, since merely asking for one creates it.
 */
#include "ui/framework/uif/visual_aspect.h"

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/text_provider.h"

namespace UIF {

namespace {

// The font texts take unless told otherwise.
constexpr std::int32_t kDefaultTextFont = 3;

// The slot holds the reference, so the plain pointer returned is good only as long as the slot, or
// another owner, keeps the object.
template <class T>
T* made(MMU::CRcPtr<T>& slot) {
  if (slot.isNull()) slot = new T();
  return slot.get();
}

void copyBitmap(MMU::CRcPtr<CUIFBitmapDescriptor>& slot, const CUIFBitmapDescriptor* source) {
  if (source == nullptr) {
    slot = nullptr;
    return;
  }
  // A descriptor already in the slot is overwritten in place, so other holders of it see the new
  // content too.
  made(slot)->setBitmap(source->getProvider(), source->getAlignment());
}

void copyText(MMU::CRcPtr<CUIFTextDescriptor>& slot, const CUIFTextDescriptor* source) {
  if (source == nullptr) {
    slot = nullptr;
    return;
  }
  made(slot)->set(source->getProvider(), source->getAlignment(), source->getColor(), source->getFont());
}

bool hasNoBitmap(const CUIFBitmapDescriptor* descriptor) {
  return descriptor == nullptr || descriptor->getProvider() == nullptr;
}

bool hasNoText(const CUIFTextDescriptor* descriptor) {
  return descriptor == nullptr || !descriptor->getColor().isValid() || descriptor->getProvider() == nullptr;
}

}  // namespace

CUIFBitmapDescriptor::CUIFBitmapDescriptor()
    : alignment_(CUIFAlignment::eCenter, 0, CUIFAlignment::eCenter, 0, false) {}

CUIFBitmapDescriptor::~CUIFBitmapDescriptor() = default;

void CUIFBitmapDescriptor::setBitmap(IUIFBitmapProvider* provider, const CUIFAlignment& alignment) {
  provider_ = provider;
  alignment_ = alignment;
  drawMode_ = 0;
}

void CUIFBitmapDescriptor::setProvider(IUIFBitmapProvider* provider) { provider_ = provider; }

void CUIFBitmapDescriptor::refresh() {
  if (IUIFBitmapProvider* const provider = provider_.get()) provider->refresh();
}

CUIFTextDescriptor::CUIFTextDescriptor() : font_(getUIFFont(kDefaultTextFont)) {}

CUIFTextDescriptor::~CUIFTextDescriptor() = default;

void CUIFTextDescriptor::set(IUIFTextProvider* provider, const CUIFAlignment& alignment,
                             const CUIFColor& color, peg::PegFont* font) {
  provider_ = provider;
  alignment_ = alignment;
  color_ = color;
  // The font is a plain pointer without a reference, so it has to stay valid for as long as the
  // descriptor is used for drawing.
  font_ = font;
}

void CUIFTextDescriptor::setProvider(IUIFTextProvider* provider) { provider_ = provider; }

CUIFVisualAspect::CUIFVisualAspect(std::int32_t state) : state_(state) {}

// The counting base is default constructed, so the copy starts with its own count instead of the
// source's.
CUIFVisualAspect::CUIFVisualAspect(const CUIFVisualAspect& other)
    : IUIFReferenceCounted(), state_(other.state_) {
  copyFrom(other);
}

CUIFVisualAspect& CUIFVisualAspect::operator=(const CUIFVisualAspect& other) {
  copyFrom(other);
  return *this;
}

CUIFVisualAspect::~CUIFVisualAspect() = default;

void CUIFVisualAspect::copyFrom(const CUIFVisualAspect& other) {
  TCSI::assertThat(&other != this, "uif/cuifvisualaspect");
  // The state is copied along, so assigning to an aspect in a widget's list changes the state it
  // is found under.
  state_ = other.state_;
  drawMode_ = other.drawMode_;
  frameColor_ = other.frameColor_;
  fillColor_ = other.fillColor_;
  copyBitmap(backgroundBitmap_, other.backgroundBitmap_.get());
  copyBitmap(foregroundBitmap_, other.foregroundBitmap_.get());
  copyText(labelText_, other.labelText_.get());
  copyText(valueText_, other.valueText_.get());
}

CUIFBitmapDescriptor* CUIFVisualAspect::backgroundBitmap() { return made(backgroundBitmap_); }

CUIFBitmapDescriptor* CUIFVisualAspect::foregroundBitmap() { return made(foregroundBitmap_); }

CUIFTextDescriptor* CUIFVisualAspect::labelText() { return made(labelText_); }

CUIFTextDescriptor* CUIFVisualAspect::valueText() { return made(valueText_); }

// An aspect without colours whose labelText() was asked for but never given a provider is still
// empty.
bool CUIFVisualAspect::isEmpty() const noexcept {
  return !fillColor_.isValid() && !frameColor_.isValid() && hasNoBitmap(backgroundBitmap_.get()) &&
         hasNoBitmap(foregroundBitmap_.get()) && hasNoText(labelText_.get()) && hasNoText(valueText_.get());
}

// Reads the slots directly, as the accessors that make descriptors would create empty ones on
// every refresh.
void CUIFVisualAspect::refreshBitmaps() {
  if (CUIFBitmapDescriptor* const background = backgroundBitmap_.get()) background->refresh();
  if (CUIFBitmapDescriptor* const foreground = foregroundBitmap_.get()) foreground->refresh();
}

}  // namespace UIF
