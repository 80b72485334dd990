/*
 * Answers getBitmap from its own decoded image first, then from a listed provider of the same
 * name, then by a fresh load, and last from the fallback. The providers share one list and one
 * byte count in gList: a load raises the count and may unload others, and unload takes off what
 * was added.
 */
#include "ui/framework/uif/loadable_bitmap_provider.h"

#include <algorithm>
#include <utility>

#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/bitmap_stream_factory.h"

namespace UIF {

namespace {

// The global list, most recently used at the head, and the bytes of the
// images loaded through it.
struct SProviderList {
  CUIFLoadableBitmapProvider* head = nullptr;
  CUIFLoadableBitmapProvider* tail = nullptr;
  std::size_t bytes = 0;
  std::size_t limit = CUIFLoadableBitmapProvider::kDefaultMemoryLimit;
};
SProviderList gList;

std::size_t bytesOf(const peg::PegBitmap* b) noexcept {
  if (b == nullptr || b->bitsPerPixel < 8) return 0;
  return std::size_t{b->width} * b->height * b->bitsPerPixel / 8;
}

}  // namespace

CUIFLoadableBitmapProvider::CUIFLoadableBitmapProvider(std::string_view name, IUIFBitmapProvider* fallback)
    : name_(name), fallback_(fallback) {
  if (fallback_ != nullptr) fallback_->addRef();
}

CUIFLoadableBitmapProvider::~CUIFLoadableBitmapProvider() {
  if (fallback_ != nullptr) std::exchange(fallback_, nullptr)->release();
  // The list holds plain pointers, so the provider unlinks itself before it goes; the unload then
  // takes its bytes off the count.
  leaveList();
  CUIFLoadableBitmapProvider::unload();
}

CUIFLoadableBitmapProvider* CUIFLoadableBitmapProvider::head() noexcept { return gList.head; }

void CUIFLoadableBitmapProvider::leaveList() noexcept {
  if (!listed_) return;
  (prev_ != nullptr ? prev_->next_ : gList.head) = next_;
  (next_ != nullptr ? next_->prev_ : gList.tail) = prev_;
  prev_ = next_ = nullptr;
  listed_ = false;
}

void CUIFLoadableBitmapProvider::moveToHead() noexcept {
  if (listed_ && gList.head == this) return;
  leaveList();
  next_ = gList.head;
  (gList.head != nullptr ? gList.head->prev_ : gList.tail) = this;
  gList.head = this;
  listed_ = true;
}

CUIFLoadableBitmapProvider* CUIFLoadableBitmapProvider::getProvider(std::string_view name) {
  for (CUIFLoadableBitmapProvider* p = gList.head; p != nullptr; p = p->next_) {
    if (p->name_ == name) return p;
  }
  auto* provider = new CUIFLoadableBitmapProvider(name, nullptr);
  provider->moveToHead();
  return provider;
}

// A lower limit unloads nothing by itself; it is applied at the next load.
void CUIFLoadableBitmapProvider::setMemoryLimit(std::size_t bytes) noexcept { gList.limit = bytes; }
std::size_t CUIFLoadableBitmapProvider::getMemoryLimit() noexcept { return gList.limit; }
std::size_t CUIFLoadableBitmapProvider::getMemoryUsage() noexcept { return gList.bytes; }

peg::PegBitmap* CUIFLoadableBitmapProvider::getBitmap() {
  if (peg::PegBitmap* own = CUIFStreamedBitmapProvider::getBitmap()) {
    moveToHead();
    return own;
  }
  for (CUIFLoadableBitmapProvider* p = gList.head; p != nullptr; p = p->next_) {
    if (p != this && p->name_ == name_ && p->hasImage()) {
      // The image stays with p, so this provider adds nothing to the count and searches again on
      // its next call. Moving p to the head puts the shared image last in line for unloading.
      peg::PegBitmap* shared = p->currentBitmap();
      p->moveToHead();
      return shared;
    }
  }
  if (IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance()) {
    if (!initFromStream(factory->openStream(name_))) {
      std::size_t size = 0;
      const std::uint8_t* block = factory->getImageData(name_, size);
      if (block != nullptr) initFromMemory(block, size);
    }
    counted_ = bytesOf(currentBitmap());
    gList.bytes += counted_;
    if (gList.limit != 0 && gList.bytes > gList.limit) {
      // Starts at the least recently used end and skips this provider, so a single image larger
      // than the limit stays loaded. With a limit of 10,000,000 and 11,000,000 counted, unloading
      // 1,500,000 bytes at the tail ends the walk.
      for (CUIFLoadableBitmapProvider* p = gList.tail; p != nullptr && gList.bytes > gList.limit;) {
        CUIFLoadableBitmapProvider* before = p->prev_;
        if (p != this && p->hasImage()) p->unload();
        p = before;
      }
    }
    moveToHead();
  }
  if (peg::PegBitmap* loaded = currentBitmap()) return loaded;
  return fallback_ != nullptr ? fallback_->getBitmap() : nullptr;
}

void CUIFLoadableBitmapProvider::refresh() {
  if (hasImage()) unload();
  if (fallback_ != nullptr) fallback_->refresh();
}

void CUIFLoadableBitmapProvider::unload() {
  // The count is unsigned, and the minimum keeps it from wrapping below zero. Clearing counted_
  // afterwards lets a second unload subtract nothing.
  gList.bytes -= std::min(counted_, gList.bytes);
  counted_ = 0;
  CUIFStreamedBitmapProvider::unload();
}

void CUIFStreamedBitmapProvider::unloadAll() {
  for (CUIFLoadableBitmapProvider* p = CUIFLoadableBitmapProvider::head(); p != nullptr;) {
    // Unloaded providers stay in the list and load again when next asked for their bitmap.
    CUIFLoadableBitmapProvider* next = p->next_;
    p->unload();
    p = next;
  }
  if (peg::PegPresentationManager* pm = peg::PegThing::presentation()) pm->invalidate();
}

}  // namespace UIF
