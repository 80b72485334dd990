// A bitmap provider of a named image, loaded from the bitmap stream factory
// on first use and shared by name.
//
// Every loadable provider that has been looked up or loaded hangs in one
// global list, most recently used first. The bytes of the images loaded
// through the list are counted; past the budget (10,000,000 bytes unless
// set otherwise; 0 turns it off) loading an image unloads the least recently
// used others until the count fits again. Two providers of one name share
// one decoded image. Without an image, a fallback provider answers.
//
// Threads: the screen window thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/framework/uif/streamed_bitmap_provider.h"

namespace UIF {

class CUIFLoadableBitmapProvider : public CUIFStreamedBitmapProvider {
 public:
  static constexpr std::size_t kDefaultMemoryLimit = 10000000;

  // Takes a reference on the fallback; enters the global list only when
  // looked up or loaded.
  CUIFLoadableBitmapProvider(std::string_view name, IUIFBitmapProvider* fallback);
  ~CUIFLoadableBitmapProvider() override;

  // The first provider of that name in the list, else a new one at its head.
  static CUIFLoadableBitmapProvider* getProvider(std::string_view name);
  static void setMemoryLimit(std::size_t bytes) noexcept;
  static std::size_t getMemoryLimit() noexcept;
  // The bytes of the images loaded through the list.
  static std::size_t getMemoryUsage() noexcept;

  const std::string& getName() const noexcept { return name_; }

  peg::PegBitmap* getBitmap() override;
  void refresh() override;
  void unload() override;

 private:
  friend class CUIFStreamedBitmapProvider;
  void moveToHead() noexcept;
  void leaveList() noexcept;
  static CUIFLoadableBitmapProvider* head() noexcept;

  std::string name_;
  IUIFBitmapProvider* fallback_;
  CUIFLoadableBitmapProvider* prev_ = nullptr;
  CUIFLoadableBitmapProvider* next_ = nullptr;
  bool listed_ = false;
  // What this provider's image added to the count, taken off again exactly.
  std::size_t counted_ = 0;
};

}  // namespace UIF
