/*
 * Decodes pictures from memory or a stream and runs GIFs of several images as animations. Both
 * decoders call unload first and then leave a single bitmap_, separate frames_, or frames_ with a
 * bitmap_ into which they are composed. A timer object calls step, which advances currentFrame_,
 * notifies the observers and sets the timer again. A stream is first read with the preview's image
 * limit; the first step then sets fullAnimation_ and unloads, so that the next load uses the full
 * limit. Two writers turn a bitmap into a tagged block of bytes.
 */
#include "ui/framework/uif/streamed_bitmap_provider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/oxf/clock.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_image_convert.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_screen.h"
#include "platform/peg/peg_window.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/bitmap_drawer.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/uif_trace.h"

namespace UIF {

namespace {

constexpr const char* kSource = "cuifstreamedbitmapprovider";
// The tag (3 bytes), flags (1), depth (1), width (2), height (2) and key colour (4) come before
// the pixels. writeRawImage and initFromMemory must agree on this layout.
constexpr std::size_t kRawHeader = 13;
// The message window style of a converter's error: an OK button and a
// thick frame.
constexpr std::uint32_t kErrorWindowStyle = 36;
constexpr std::uint32_t kToggleResumeMs = 600;
constexpr std::uint32_t kPreviewMs = 50;
// A relative seek over 1.3 bitmap widths passes as many frames as the animation has.
constexpr float kSeekWidths = 1.3f;

// The 256 colours of BMP files of 8 bits or fewer: red and green in eight
// steps, blue in four.
const std::array<std::uint32_t, 256>& sharedPalette() {
  static const std::array<std::uint32_t, 256> palette = [] {
    constexpr std::uint8_t l8[8] = {0x00, 0x22, 0x44, 0x66, 0x99, 0xBB, 0xDD, 0xFF};
    constexpr std::uint8_t l4[4] = {0x00, 0x44, 0xBB, 0xFF};
    std::array<std::uint32_t, 256> p{};
    for (unsigned r = 0; r < 8; ++r) {
      for (unsigned g = 0; g < 8; ++g) {
        // The index has the bit layout rrrgggbb: 0xE3 is r 7, g 0, b 3, so full red with full
        // blue.
        for (unsigned b = 0; b < 4; ++b) p[(r << 5) | (g << 2) | b] = peg::pegRgb(l8[r], l8[g], l4[b]);
      }
    }
    return p;
  }();
  return palette;
}

// The decoding under way: its reader (null once the provider that decodes
// unloads) and the buffer the stream is read into.
struct SDecoding {
  CUIFStreamedBitmapProvider* provider = nullptr;
  CUIFStreamedBitmapProvider::IStreamReader* reader = nullptr;
  std::uint8_t buffer[CUIFStreamedBitmapProvider::kStreamChunk];
};
// One slot and one buffer serve all providers. initFromStream fills the slot before reading and
// clears it afterwards; unload compares the provider to see whether the decoding under way is its
// own.
SDecoding gDecoding;

// The remainder carried from one relative seek to the next, for all providers.
float gSeekRemainder = 0.0f;

// A tick is 50 ms. Times are rounded up to at least one tick: 600 ms gives 12, 70 ms gives 2, and
// a frame time of 0 gives 1, so the animation still advances.
std::uint32_t ticksFor(std::uint32_t ms) noexcept { return std::max<std::uint32_t>(1, (ms + 49) / 50); }

// Takes the pointer by reference and clears it, so that a repeated unload does not meet a stale
// pointer.
void freeBitmap(peg::PegBitmap*& bitmap) noexcept {
  peg::PegScreen::destroyBitmap(bitmap);
  bitmap = nullptr;
}

bool hasDisplay() {
  auto* screen = dynamic_cast<peg::PegDisplayScreen*>(peg::PegThing::screen());
  int w = 0, h = 0;
  return screen != nullptr && screen->display().desktopSize(w, h);
}

// A converter's error: traced, and shown in the "Error" window where a user
// can answer it (a display, and outside a drawing bracket, whose clipping
// would hide the window and whose nesting a modal run must not enter).
void reportConverterError(const std::string& text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
    TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindProcessing)->writeString(text);
  }
  peg::PegPresentationManager* pm = peg::PegThing::presentation();
  peg::PegScreen* screen = peg::PegThing::screen();
  if (pm == nullptr || screen == nullptr || screen->drawNesting() != 0 || !hasDisplay()) return;
  auto* window = new peg::PegMessageWindow("Error", text.c_str(), kErrorWindowStyle);
  pm->center(window);
  pm->add(window);
  window->execute();
  delete window;
}

// Answers the converter's statuses; `feed` hands over the next piece.
template <typename Feed>
peg::PegImageConvert::StatusCallback statusCallback(Feed feed) {
  // The result tells the converter whether to go on: true after data was supplied and for statuses
  // not handled here, false when it has finished or failed. The lambda is mutable because a feed
  // may keep its read position between calls.
  return [feed](peg::PegImageConvert& converter, std::uint16_t status) mutable {
    switch (status) {
      case peg::eConvertNeedData:
        feed(converter);
        return true;
      case peg::eConvertError:
        reportConverterError(converter.errorText());
        return false;
      case peg::eConvertComplete:
        return false;
      default:
        return true;
    }
  };
}

// Depths below 8 bits are rounded up to whole bytes, without further padding: 10 pixels take 2
// bytes at 1 bit, 3 at 2 bits and 5 at 4 bits.
std::size_t sourceRowBytes(const peg::PegBitmap& b) noexcept {
  switch (b.bitsPerPixel) {
    case 1:
      return (b.width + 7u) / 8u;
    case 2:
      return (b.width + 3u) / 4u;
    case 4:
      return (b.width + 1u) / 2u;
    default:
      return std::size_t{b.width} * (b.bitsPerPixel / 8u);
  }
}

// Stores the low byte first whatever the machine's byte order: 0x0102 becomes 02 01. Higher bits
// are dropped, which put32 relies on for its lower half.
void put16(std::uint8_t* p, std::uint32_t v) noexcept {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) noexcept {
  put16(p, v);
  put16(p + 2, v >> 16);
}

// The decorations, made once each when first needed, keyed on white.
CUIFLoadableBitmapProvider* decoration(const char* name) {
  static std::vector<CUIFLoadableBitmapProvider*> made;
  for (CUIFLoadableBitmapProvider* p : made) {
    if (p->getName() == name) return p;
  }
  CUIFLoadableBitmapProvider* provider = CUIFLoadableBitmapProvider::getProvider(name);
  // Kept for the program's lifetime.
  provider->addRef();
  provider->setTransparentColor(255, 255, 255);
  made.push_back(provider);
  return provider;
}

}  // namespace

CUIFLoadableBitmapProvider* CUIFStreamedBitmapProvider::getDecoration(const char* name) { return decoration(name); }

CUIFStreamedBitmapProvider::CAnimation::CAnimation(CUIFStreamedBitmapProvider* provider)
    : peg::PegThing(peg::PegRect()), provider_(provider) {}

int CUIFStreamedBitmapProvider::CAnimation::message(const peg::PegMessage& m) {
  if (m.type == peg::eMsgTimer && m.value() == kTimerId && provider_ != nullptr) {
    // step can end in destroyTimer while this method is still running on the object. stepping_
    // makes destroyTimer mark the object as orphaned instead of deleting it; the deletion follows
    // below, and no member is touched after it.
    stepping_ = true;
    provider_->step();
    stepping_ = false;
    if (orphaned_) {
      delete this;
      return 0;
    }
  }
  return peg::PegThing::message(m);
}

CUIFStreamedBitmapProvider::CUIFStreamedBitmapProvider() { (void)sharedPalette(); }

// The qualified call names the version that runs: a derived class is already gone here and must
// have freed its own resources in its own destructor.
CUIFStreamedBitmapProvider::~CUIFStreamedBitmapProvider() { CUIFStreamedBitmapProvider::unload(); }

void CUIFStreamedBitmapProvider::warnInvalid() const {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) return;
  TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindProcessing)
      ->writeCString("UIF::CUIFStreamedBitmapProvider::initFromStream(...)    invalid bitmap!!!");
}

// Makes the bitmap follow the stored choice, replacing what the converter set. The setters do not
// touch a bitmap that is already decoded, so a new choice shows after the next decoding.
void CUIFStreamedBitmapProvider::applyTransparency() {
  if (bitmap_ == nullptr) return;
  if (transparentSet_) {
    bitmap_->flags = static_cast<std::uint8_t>(bitmap_->flags | peg::eBitmapTransparent);
    bitmap_->transparentColor = transparentColor_;
  } else {
    bitmap_->flags = static_cast<std::uint8_t>(bitmap_->flags & ~peg::eBitmapTransparent);
  }
}

void CUIFStreamedBitmapProvider::takeFirstImage(peg::PegImageConvert& converter) {
  // Also after a failure: an 8-bit picture points into the converter's
  // tables, so it is made 32-bit before the converter goes.
  converter.convertImages();
  bitmap_ = converter.takeImage(0);
  applyTransparency();
}

bool CUIFStreamedBitmapProvider::initFromMemory(const std::uint8_t* data, std::size_t size) {
  unload();
  // A three-letter tag comes first and at least one byte must follow it. The tag selects the raw
  // format below or a converter.
  if (data == nullptr || size < 4) return false;
  const std::string tag(reinterpret_cast<const char*>(data), 3);
  if (tag == "peg") {
    if (size < kRawHeader) {
      warnInvalid();
      return false;
    }
    const std::uint8_t flags = data[3];
    const std::uint8_t depth = data[4];
    const int width = data[5] | (data[6] << 8);
    const int height = data[7] | (data[8] << 8);
    peg::PegBitmap* b = peg::newImageBitmap(width, height, 32);
    if (b == nullptr) {
      warnInvalid();
      return false;
    }
    b->flags = static_cast<std::uint8_t>(flags | peg::eBitmapTransparent);
    const std::uint8_t* in = data + kRawHeader;
    const std::size_t available = size - kRawHeader;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    std::uint32_t* out = b->pixels32();
    if (depth == 32) {
      // Copies whole pixels and no more than both sides hold: 10 bytes left for a larger picture
      // give two pixels.
      std::memcpy(out, in, std::min(available, pixels * 4) / 4 * 4);
      b->transparentColor = 0xFFFFFFu;
    } else if (depth == 16) {
      for (std::size_t i = 0; i < pixels && 2 * i + 1 < available; ++i) {
        // The high byte comes first, then 5, 6 and 5 bits are scaled up with their low bits left
        // 0. White, 0xFFFF, becomes 31 * 8, 63 * 4 and 31 * 8, which is 0xF8FCF8, so the key
        // colour below must have that value to match it.
        const std::uint32_t v = (std::uint32_t{in[2 * i]} << 8) | in[2 * i + 1];
        out[i] = peg::pegRgb((v >> 11) * 8, ((v >> 5) & 0x3Fu) * 4, (v & 0x1Fu) * 8);
      }
      b->transparentColor = 0xF8FCF8u;
    } else if (depth == 24) {
      for (std::size_t i = 0; i < pixels && 3 * i + 2 < available; ++i) {
        out[i] = peg::pegRgb(in[3 * i], in[3 * i + 1], in[3 * i + 2]);
      }
      b->transparentColor = 0xFFFFFFu;
    } else {
      for (std::size_t i = 0; i < pixels && i < available; ++i) {
        const std::uint32_t v = in[i];
        // The bits are rrrgggbb, and each group moves to the top of its byte. A pixel of 0xFF
        // gives 0xE0, 0xE0 and 0xC0, the key colour below.
        out[i] = peg::pegRgb(v & 0xE0u, (v * 8) & 0xE0u, (v * 64) & 0xFFu);
      }
      b->transparentColor = 0xE0E0C0u;
    }
    bitmap_ = b;
    return true;
  }
  auto converter = peg::PegImageConvert::create(tag);
  if (converter == nullptr) return false;
  const std::uint8_t* next = data + 3;
  const std::uint8_t* end = data + size;
  converter->setOutputDepth(32);
  converter->setCallback(statusCallback([next, end](peg::PegImageConvert& c) mutable {
    // When nothing is left, the converter gets a null pointer and size 0 as the end of the data.
    // The lambda holds copies of the two pointers, so the data itself must stay alive until
    // readImage returns.
    const std::size_t n = std::min<std::size_t>(kMemoryChunk, static_cast<std::size_t>(end - next));
    c.supply(n > 0 ? next : nullptr, n);
    next += n;
  }));
  const bool ok = converter->readImage(kMemoryImages);
  // A picture that broke off is kept, so bitmap_ may be set although the result is false. A caller
  // that wants to know whether there is something to draw must look at the bitmap.
  if (ok || converter->imageCount() > 0) takeFirstImage(*converter);
  if (bitmap_ == nullptr) warnInvalid();
  return ok;
}

bool CUIFStreamedBitmapProvider::initFromStream(IStreamReader* reader) {
  unload();
  if (reader == nullptr) return false;
  // The reader belongs to this call from here on and is deleted on both returns below.
  std::unique_ptr<IStreamReader> owned(reader);
  auto converter = peg::PegImageConvert::create(reader->getType());
  if (converter == nullptr) return false;
  gDecoding.provider = this;
  gDecoding.reader = reader;
  converter->setOutputDepth(32);
  converter->setCallback(statusCallback([](peg::PegImageConvert& c) {
    // An unload during the reading sets the reader to null. The test at each call then turns that
    // into an end of data, instead of reading on for a provider that has let go.
    const std::size_t n = gDecoding.reader != nullptr ? gDecoding.reader->read(gDecoding.buffer, kStreamChunk) : 0;
    c.supply(n > 0 ? gDecoding.buffer : nullptr, std::min(n, kStreamChunk));
  }));
  const bool ok = converter->readImage(fullAnimation_ ? kFullImages : kPreviewImages);
  // The slot must not outlive the reader, which is deleted when this method returns.
  gDecoding = SDecoding{};
  if (ok) {
    auto* gif = converter->type() == peg::PegImageType::eGif ? static_cast<peg::PegGifConvert*>(converter.get())
                                                             : nullptr;
    // Frames need at least two images and a control extension, the GIF block that carries delay
    // and disposal. Other pictures show their first image. Unlike in initFromMemory, a failed read
    // keeps nothing.
    if (gif != nullptr && gif->imageCount() >= 2 && gif->sawControlExtension()) {
      makeFrames(*converter);
    } else {
      takeFirstImage(*converter);
    }
  }
  if (!hasImage()) warnInvalid();
  return ok;
}

void CUIFStreamedBitmapProvider::makeFrames(peg::PegImageConvert& converter) {
  auto& gif = static_cast<peg::PegGifConvert&>(converter);
  const std::uint32_t* table = gif.colorTable();
  if (table != nullptr) {
    // The frames stay 8-bit and share this copy of the colour table, because the converter's own
    // table goes with the converter. Their palettes point into the copy, so it must live as long
    // as they do; unload frees the frames first.
    colorTable_ = std::make_unique<std::array<std::uint32_t, 256>>();
    for (std::size_t i = 0; i < 256; ++i) {
      CUIFColor c;
      c.setRgb(static_cast<std::uint8_t>(table[i] >> 16), static_cast<std::uint8_t>(table[i] >> 8),
               static_cast<std::uint8_t>(table[i]));
      c.setAlpha(0);
      (*colorTable_)[i] = c.getValue();
    }
  } else {
    // Without a shared table the images are converted while the converter's tables still exist.
    gif.convertImages();
  }
  // Loading the icon may unload other providers to keep the budget; this one
  // holds nothing yet, so it is never among them.
  const peg::PegBitmap* hourglass = fullAnimation_ ? nullptr : decoration("hourglass_small")->getBitmap();
  std::uint64_t total = 0;
  bool restoring = false;
  for (int k = 0; k < gif.imageCount(); ++k) {
    const peg::PegGifImageInfo& info = gif.info(k);
    peg::PegBitmap* image = gif.takeImage(k);
    total += std::uint64_t{image->width} * image->height;
    if (colorTable_ != nullptr) {
      image->flags = static_cast<std::uint8_t>(image->flags | peg::eBitmapOwnPalette);
      image->palette = colorTable_->data();
      image->bitsPerPixel = 8;
      if (info.transparent) {
        image->flags = static_cast<std::uint8_t>(image->flags | peg::eBitmapTransparent);
        // In an 8-bit frame the key is a palette index, not a colour.
        image->transparentColor = info.transparentIndex;
      } else {
        image->flags = static_cast<std::uint8_t>(image->flags & ~peg::eBitmapTransparent);
      }
    }
    // GIF delays count hundredths of a second: 7 becomes 70 ms.
    frames_.push_back(SFrame{image, static_cast<std::uint32_t>(info.delay) * 10u, info.disposal, info.xOffset,
                             info.yOffset});
    // Disposals 2 (clear to background) and 3 (restore the previous picture) cannot be had by
    // painting one frame over another, so a single such frame rules out the composed bitmap.
    restoring = restoring || info.disposal > 1;
  }
  TCSI::CTraceSource& source = getTraceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("Animated GIF total data size: ")
        .writeLong(static_cast<std::int32_t>(std::min<std::uint64_t>(total, 0x7FFFFFFF)));
  }
  currentFrame_ = 0;
  peg::PegScreen* screen = peg::PegThing::screen();
  // Without bitmap_, draw puts the picture together from the frames each time. seekAnimation
  // refuses such a GIF, and toggleAnimation can stop it but not start it.
  if (restoring || screen == nullptr) return;
  const peg::PegBitmap& first = *frames_.front().bitmap;
  bitmap_ = screen->createBitmap(first.width, first.height, false);
  drawBitmapInto(bitmap_, 0, 0, &first);
  // Fetched for a preview alone, and painted into the centre of the composed bitmap.
  if (hourglass != nullptr) {
    drawBitmapInto(bitmap_, (bitmap_->width - hourglass->width) / 2, (bitmap_->height - hourglass->height) / 2,
                   hourglass);
  }
}

// Stores the pointer without copying or decoding; the first getBitmap decodes, so the data must
// stay alive until then. unload has to come first because it clears the pending data.
void CUIFStreamedBitmapProvider::setImageData(const std::uint8_t* data, std::size_t size) {
  unload();
  pendingData_ = data;
  pendingSize_ = size;
}

void CUIFStreamedBitmapProvider::setTransparentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  CUIFColor c;
  c.setRgb(red, green, blue);
  transparentColor_ = c.getValue();
  transparentSet_ = true;
}

void CUIFStreamedBitmapProvider::setTransparentColorIndex(std::uint32_t value) {
  transparentSet_ = true;
  transparentColor_ = value == 255 ? 0xFFFFFFu : value == 224 ? 0xFF0000u : value;
}

peg::PegBitmap* CUIFStreamedBitmapProvider::currentBitmap() const noexcept {
  // A single or composed picture goes before the separate frames.
  if (bitmap_ != nullptr) return bitmap_;
  if (currentFrame_ >= 0 && currentFrame_ < static_cast<int>(frames_.size())) {
    return frames_[static_cast<std::size_t>(currentFrame_)].bitmap;
  }
  return nullptr;
}

peg::PegBitmap* CUIFStreamedBitmapProvider::getBitmap() {
  if (bitmap_ == nullptr && pendingData_ != nullptr) {
    const std::uint8_t* data = pendingData_;
    const std::size_t size = pendingSize_;
    // initFromMemory unloads, which clears the pending data. The data is therefore decoded once,
    // and a failed decoding is not repeated at the next request.
    initFromMemory(data, size);
  }
  return currentBitmap();
}

// Returns to the empty state and may be called again at once. The timer goes before the frames
// because a step reads them. fullAnimation_ and the transparency choice are kept; step depends on
// that when it drops a preview.
void CUIFStreamedBitmapProvider::unload() {
  IUIFBitmapCB::unregisterProvider(this);
  destroyTimer();
  freeBitmap(bitmap_);
  for (SFrame& f : frames_) freeBitmap(f.bitmap);
  frames_.clear();
  colorTable_.reset();
  currentFrame_ = 0;
  pendingData_ = nullptr;
  pendingSize_ = 0;
  if (gDecoding.provider == this) gDecoding.reader = nullptr;
}

// Drawing.

void CUIFStreamedBitmapProvider::drawFrames(peg::PegThing* caller, peg::PegPoint at, int from, int to,
                                            bool skipRestoring) {
  peg::PegScreen* screen = peg::PegThing::screen();
  for (int k = from; k <= to; ++k) {
    const SFrame& f = frames_[static_cast<std::size_t>(k)];
    // A frame of disposal 3 is taken back after its time, so it does not belong under a later
    // frame.
    if (skipRestoring && f.disposal == 3) continue;
    screen->bitmap(caller, peg::PegPoint{static_cast<std::int16_t>(at.x + f.x), static_cast<std::int16_t>(at.y + f.y)},
                   *f.bitmap, peg::eEffectNone);
  }
}

// Rebuilds the picture according to the current frame's disposal: 2 draws that frame alone, 3
// draws a base and then the frame, and other values draw frames 0 to the current one, leaving out
// those of disposal 3.
void CUIFStreamedBitmapProvider::composeFrames(peg::PegThing* caller, peg::PegPoint at) {
  const int current = currentFrame_;
  if (current < 0 || current >= static_cast<int>(frames_.size())) return;
  const int disposal = frames_[static_cast<std::size_t>(current)].disposal;
  if (disposal == 2) {
    drawFrames(caller, at, current, current, false);
    return;
  }
  if (disposal != 3) {
    drawFrames(caller, at, 0, current, true);
    return;
  }
  // The base ends at the nearest earlier frame whose disposal is not 3. From there k runs on,
  // without a reset, to the nearest disposal 2, or the base begins at frame 0. With disposals 1,
  // 2, 1, 3, 3 and frame 4 current, last is 2 and first is 1, so frames 1, 2 and 4 are drawn. If
  // no base is found, the current frame is drawn alone.
  int last = -1;
  int k = current - 1;
  for (; k >= 0; --k) {
    if (frames_[static_cast<std::size_t>(k)].disposal != 3) {
      last = k;
      break;
    }
  }
  int first = 0;
  for (; k >= 0; --k) {
    if (frames_[static_cast<std::size_t>(k)].disposal == 2) {
      first = k;
      break;
    }
  }
  if (last >= 0) drawFrames(caller, at, first, last, true);
  drawFrames(caller, at, current, current, false);
}

void CUIFStreamedBitmapProvider::draw(peg::PegThing* caller, const CUIFAlignment& alignment, std::int32_t mode,
                                      const peg::PegRect& rect, peg::PegRect* remaining) {
  // The base class draws a single or composed bitmap and also handles the case of no frames; just
  // separate frames are drawn here.
  if (bitmap_ != nullptr || frames_.empty()) {
    IUIFBitmapProvider::draw(caller, alignment, mode, rect, remaining);
  } else if (caller != nullptr && peg::PegThing::screen() != nullptr) {
    const peg::PegBitmap& first = *frames_.front().bitmap;
    const peg::PegRect at = alignment.computeRect(rect, first.width, first.height, remaining);
    if (mode == eDrawTiled) {
      const peg::PegRect& clip = caller->clip();
      // Tiles start at the area's corner, advance by the first frame's size and run to the end of
      // the clip. Inside a tile the frames up to the current one are drawn in turn, whatever their
      // disposal.
      for (int y = rect.top; y <= clip.bottom; y += first.height) {
        for (int x = rect.left; x <= clip.right; x += first.width) {
          drawFrames(caller, peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}, 0,
                     std::min(currentFrame_, static_cast<int>(frames_.size()) - 1), false);
        }
      }
    } else {
      composeFrames(caller, peg::PegPoint{at.left, at.top});
    }
  }
  // Gives the window thread's other work room while an animation runs.
  if (animation_ != nullptr) oxf::clock::sleepMs(5);
}

// The animation.

void CUIFStreamedBitmapProvider::setTimer(std::uint32_t ms) {
  if (animation_ == nullptr) return;
  // step calls this again for each frame it moves to, so every frame can have its own time.
  animation_->setTimer(CAnimation::kTimerId, static_cast<std::int32_t>(ticksFor(ms)), 0);
}

void CUIFStreamedBitmapProvider::destroyTimer() {
  CAnimation* animation = animation_;
  if (animation == nullptr) return;
  // Both links are cut first: a timer message still handled by the object then finds no provider,
  // and setTimer finds no animation.
  animation_ = nullptr;
  animation->provider_ = nullptr;
  if (animation->stepping_) {
    // Deleted once its timer message is handled.
    animation->killTimer(CAnimation::kTimerId);
    animation->orphaned_ = true;
  } else {
    // At once, not through the presentation manager's queue: a provider may
    // unload while the presentation manager itself goes.
    delete animation;
  }
}

void CUIFStreamedBitmapProvider::drawFrameInto(int k) {
  if (bitmap_ == nullptr) return;
  // Frame 0 begins a new round. Filling with the key colour removes the previous round, which
  // would otherwise show wherever frame 0 is transparent.
  if (k == 0 && bitmap_->hasTransparency()) {
    std::fill_n(bitmap_->pixels32(), std::size_t{bitmap_->width} * bitmap_->height, bitmap_->transparentColor);
  }
  const SFrame& f = frames_[static_cast<std::size_t>(k)];
  drawBitmapInto(bitmap_, f.x, f.y, f.bitmap);
}

// Frames are painted over what bitmap_ holds, so the start must be frame 0 or the frame the bitmap
// shows now.
void CUIFStreamedBitmapProvider::recompose(int from, int to) {
  for (int k = from; k <= to; ++k) drawFrameInto(k);
}

void CUIFStreamedBitmapProvider::drawDecoration(const char* name) {
  if (bitmap_ == nullptr || !IUIFBitmapCB::isDecorationWanted(this)) return;
  // Loading the icon may unload this provider to keep the budget.
  const peg::PegBitmap* icon = decoration(name)->getBitmap();
  // bitmap_ is tested again after the loading. The icon sits 5 pixels from the right and bottom
  // edges: 16 pixels wide in a bitmap of 100, it starts at 79.
  if (icon != nullptr && bitmap_ != nullptr) {
    drawBitmapInto(bitmap_, bitmap_->width - icon->width - 5, bitmap_->height - icon->height - 5, icon);
  }
}

void CUIFStreamedBitmapProvider::drawPlay() {
  // The icon is painted before the notification, so observers that redraw find it in the bitmap.
  drawDecoration("play_movie");
  IUIFBitmapCB::notifyBitmapChanged(this);
}

void CUIFStreamedBitmapProvider::startAnimation(IUIFBitmapCB*) {
  if (animation_ != nullptr || frames_.empty()) return;
  animation_ = new CAnimation(this);
  // A preview waits 50 ms for its one step, which switches to the full animation; the frame's own
  // time counts in the full one.
  setTimer(fullAnimation_ ? frames_[static_cast<std::size_t>(currentFrame_)].timeMs : kPreviewMs);
}

void CUIFStreamedBitmapProvider::step() {
  if (frames_.empty()) return;
  // Wraps around: with 8 frames, 7 is followed by 0.
  currentFrame_ = (currentFrame_ + 1) % static_cast<int>(frames_.size());
  // When the notification reports false the animation ends itself, and a new timer object is
  // needed to run it again.
  if (!IUIFBitmapCB::notifyBitmapChanged(this)) {
    destroyTimer();
    return;
  }
  if (!fullAnimation_) {
    // The flag is set before unload, which leaves it alone, so the next initFromStream asks for
    // kFullImages. unload also ends this timer, and the timer object is deleted in its message
    // method once step has returned.
    fullAnimation_ = true;
    unload();
    return;
  }
  if (bitmap_ != nullptr) {
    drawFrameInto(currentFrame_);
    drawDecoration("pause_movie");
  }
  // Tested again because loading the icon in drawDecoration can unload this provider and leave no
  // frames.
  if (!frames_.empty()) setTimer(frames_[static_cast<std::size_t>(currentFrame_)].timeMs);
}

void CUIFStreamedBitmapProvider::toggleAnimation(IUIFBitmapCB*) {
  if (animation_ != nullptr) {
    destroyTimer();
    drawPlay();
    return;
  }
  if (frames_.empty() || !IUIFBitmapCB::isObserved(this) || bitmap_ == nullptr) return;
  // The icon was painted into bitmap_ itself, so the picture is rebuilt from frame 0 to remove it
  // before the animation goes on.
  recompose(0, currentFrame_);
  animation_ = new CAnimation(this);
  setTimer(kToggleResumeMs);
}

bool CUIFStreamedBitmapProvider::seekAnimation(IUIFBitmapCB*, bool relative, float value) {
  if (frames_.empty() || !IUIFBitmapCB::isObserved(this) || bitmap_ == nullptr) return false;
  destroyTimer();
  const int count = static_cast<int>(frames_.size());
  int target = 0;
  if (relative) {
    // Turns a distance in pixels into frames. With 20 frames and a width of 200, a value of 32.5
    // gives 20 * 32.5 / 260 = 2.5: two frames now and 0.5 carried over, so the same distance again
    // gives three.
    const float quotient =
        static_cast<float>(count) * value / (static_cast<float>(bitmap_->width) * kSeekWidths) + gSeekRemainder;
    const float whole = std::trunc(quotient);
    gSeekRemainder = quotient - whole;
    const int step = static_cast<int>(whole);
    // Too short a move for one frame is not lost, as the remainder keeps it. The animation stays
    // stopped all the same, so the play icon is shown.
    if (step == 0) {
      drawPlay();
      return false;
    }
    target = currentFrame_ + step;
  } else {
    target = static_cast<int>(value);
  }
  target = std::clamp(target, 0, count - 1);
  // Must be worked out before currentFrame_ changes. Going forward, painting continues from the
  // present picture; going back, painted pixels cannot be taken away, so it starts over. From 5 to
  // 8 paints frames 5 to 8, from 5 to 3 paints frames 0 to 3.
  const int from = target > currentFrame_ ? currentFrame_ : 0;
  currentFrame_ = target;
  recompose(from, target);
  drawPlay();
  return true;
}

// Writing.

std::uint8_t* CUIFStreamedBitmapProvider::writeRawImage(const peg::PegBitmap* bitmap, std::size_t& size) {
  TCSI::assertThat(bitmap != nullptr, kSource);
  const std::size_t bytesPerPixel =
      bitmap->bitsPerPixel == 8 || bitmap->bitsPerPixel == 16 || bitmap->bitsPerPixel == 24 || bitmap->bitsPerPixel == 32
          ? bitmap->bitsPerPixel / 8u
          : 0u;
  // Depths below 8 bits count 0 bytes a pixel, which leaves the header alone. A bitmap of 10 by 4
  // at 16 bits has 80 bytes of pixels and a block of 93.
  const std::size_t dataBytes = std::size_t{bitmap->width} * bitmap->height * bytesPerPixel;
  size = kRawHeader + dataBytes;
  // The caller owns the block and frees it with delete[]. It starts zeroed, so a bitmap without
  // pixels gives zero pixel data.
  auto* block = new std::uint8_t[size]();
  std::memcpy(block, "peg", 3);
  block[3] = bitmap->flags;
  block[4] = bitmap->bitsPerPixel;
  put16(block + 5, bitmap->width);
  put16(block + 7, bitmap->height);
  put32(block + 9, bitmap->transparentColor);
  if (dataBytes > 0 && bitmap->pixels != nullptr) std::memcpy(block + kRawHeader, bitmap->pixels, dataBytes);
  return block;
}

// Builds a BMP file behind the tag "bmp", the form in which initFromMemory chooses a converter.
// The caller owns the block and frees it with delete[]; a depth not listed below gives null and
// size 0.
std::uint8_t* CUIFStreamedBitmapProvider::writeBmpImage(const peg::PegBitmap* bitmap, std::size_t& size) {
  TCSI::assertThat(bitmap != nullptr, kSource);
  size = 0;
  int bitCount = 0;
  std::size_t colors = 0;
  std::size_t rowBytes = 0;
  const std::size_t w = bitmap->width;
  switch (bitmap->bitsPerPixel) {
    case 1:
      bitCount = 1, colors = 2, rowBytes = (w + 7) / 8;
      break;
    case 2:
    case 4:
      // A 2-bit bitmap is widened to 4 bits a pixel, with its indices unchanged.
      bitCount = 4, colors = 16, rowBytes = (w + 1) / 2;
      break;
    case 8:
      bitCount = 8, colors = 256, rowBytes = w;
      break;
    case 16:
      bitCount = 16, rowBytes = 2 * w;
      break;
    case 24:
    case 32:
      bitCount = 24, rowBytes = 3 * w;
      break;
    default:
      return nullptr;
  }
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored
  // in 16.
  const std::size_t padded = (rowBytes + 3) / 4 * 4;
  // 14 bytes of file header and 40 of info header, then 4 bytes a colour: 256 colours put the
  // pixels at 1078.
  const std::size_t offset = 54 + 4 * colors;
  const std::size_t imageSize = padded * bitmap->height;
  size = 3 + offset + imageSize;
  auto* block = new std::uint8_t[size]();
  std::memcpy(block, "bmp", 3);
  std::uint8_t* file = block + 3;
  file[0] = 'B';
  file[1] = 'M';
  // Sizes and offsets inside the file count from the letter B, so the 3-byte tag is left out.
  // Header fields not written here stay 0 from the zeroed block.
  put32(file + 2, static_cast<std::uint32_t>(offset + imageSize));
  put32(file + 10, static_cast<std::uint32_t>(offset));
  std::uint8_t* info = file + 14;
  put32(info, 40);
  put32(info + 4, bitmap->width);
  put32(info + 8, bitmap->height);
  put16(info + 12, 1);
  put16(info + 14, static_cast<std::uint32_t>(bitCount));
  put32(info + 20, static_cast<std::uint32_t>(imageSize));
  put32(info + 32, static_cast<std::uint32_t>(colors));
  put32(info + 36, static_cast<std::uint32_t>(colors));
  std::uint8_t* palette = file + 54;
  // Entries 4 to 15 of a 2-bit bitmap's table stay 0.
  const std::size_t used = bitmap->bitsPerPixel == 2 ? 4 : colors;
  for (std::size_t i = 0; i < used; ++i) {
    const std::uint32_t c = sharedPalette()[i];
    palette[4 * i] = static_cast<std::uint8_t>(c);
    palette[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    palette[4 * i + 2] = static_cast<std::uint8_t>(c >> 16);
  }
  if (bitmap->pixels == nullptr) return block;
  const std::size_t sourceRow = sourceRowBytes(*bitmap);
  std::uint8_t* rows = file + offset;
  for (std::size_t y = 0; y < bitmap->height; ++y) {
    const std::uint8_t* in = bitmap->pixels + y * sourceRow;
    // A BMP with a positive height stores its bottom row first, so row 0 goes to the end.
    std::uint8_t* out = rows + (bitmap->height - 1 - y) * padded;
    switch (bitmap->bitsPerPixel) {
      case 2:
        for (std::size_t x = 0; x < w; ++x) {
          // Four pixels a byte, the first in the top bits, become two a byte: 0x1B holds 0, 1, 2,
          // 3 and is written as 0x01, 0x23. The OR relies on the zeroed block.
          const std::uint8_t index = static_cast<std::uint8_t>((in[x / 4] >> (6 - 2 * (x % 4))) & 3u);
          out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        break;
      case 24:
        for (std::size_t x = 0; x < w; ++x) {
          const bool screenMade = (bitmap->flags & peg::eBitmapScreenMade) != 0;
          // The file wants blue, green, red. Bitmaps made by the screen already have that order;
          // in others the first and third bytes change places.
          out[3 * x] = in[3 * x + (screenMade ? 0 : 2)];
          out[3 * x + 1] = in[3 * x + 1];
          out[3 * x + 2] = in[3 * x + (screenMade ? 2 : 0)];
        }
        break;
      case 32:
        // The fourth byte of a pixel is dropped, as the file holds 24 bits.
        for (std::size_t x = 0; x < w; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
        break;
      default:
        std::memcpy(out, in, rowBytes);
        break;
    }
  }
  return block;
}

}  // namespace UIF
