// A bitmap provider that decodes its image: a tagged block in memory ("png",
// "gif", "bmp" or the system's raw "peg" bitmap) or a stream of a PNG, GIF
// or BMP file, through the kit's converters. An animated GIF becomes frames
// that play while observers show the provider: the first decoding reads a
// two-frame preview with an hourglass, the first timer step reads the whole
// animation; a click pauses and resumes, a drag scrubs. Decoded bitmaps can
// be written back as BMP or raw blocks.
//
// Ownership: the provider owns its bitmap (or canvas), frames, colour table
// and animation timer; `unload` frees them all and takes the provider's
// observers out of the registry. A pending block stays its caller's.
//
// Threads: the screen window thread only; one decoding runs at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/bitmap_provider.h"

namespace peg {
class PegImageConvert;
}

namespace UIF {

class CUIFLoadableBitmapProvider;

class CUIFStreamedBitmapProvider : public IUIFBitmapProvider {
 public:
  class IStreamReader {
   public:
    virtual ~IStreamReader() = default;
    virtual std::size_t getSize() = 0;
    // "png", "gif" or "bmp".
    virtual std::string getType() = 0;
    // The bytes read; 0 at the end or on error.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t count) = 0;
  };

  // The target of the animation's kit timer.
  class CAnimation : public peg::PegThing {
   public:
    static constexpr std::uint16_t kTimerId = 60;
    explicit CAnimation(CUIFStreamedBitmapProvider* provider);
    int message(const peg::PegMessage& m) override;

   private:
    friend class CUIFStreamedBitmapProvider;
    CUIFStreamedBitmapProvider* provider_;
    bool stepping_ = false;
    bool orphaned_ = false;
  };

  // Chunks fed to the converters.
  static constexpr std::size_t kMemoryChunk = 32000;
  static constexpr std::size_t kStreamChunk = 4096;
  // Pictures read from a block; from a stream as a preview and in full.
  static constexpr int kMemoryImages = 100;
  static constexpr int kPreviewImages = 2;
  static constexpr int kFullImages = 300;

  CUIFStreamedBitmapProvider();
  ~CUIFStreamedBitmapProvider() override;

  bool initFromMemory(const std::uint8_t* data, std::size_t size);
  // Takes ownership of the reader.
  bool initFromStream(IStreamReader* reader);
  void setImageData(const std::uint8_t* data, std::size_t size);
  void setTransparentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void setTransparentColorIndex(std::uint32_t value);
  std::uint32_t getTransparentColor() const noexcept { return transparentColor_; }
  // Whether a transparent colour was set.
  bool hasTransparentColor() const noexcept { return transparentSet_; }

  bool isAnimated() override { return !frames_.empty(); }
  void draw(peg::PegThing* caller, const CUIFAlignment& alignment, std::int32_t mode, const peg::PegRect& rect,
            peg::PegRect* remaining) override;
  peg::PegBitmap* getBitmap() override;
  void startAnimation(IUIFBitmapCB* observer) override;
  void toggleAnimation(IUIFBitmapCB* observer) override;
  bool seekAnimation(IUIFBitmapCB* observer, bool relative, float value) override;
  virtual void unload();

  // A new block (release with delete[]) and its size; null and 0 for a
  // depth BMP files do not take.
  static std::uint8_t* writeBmpImage(const peg::PegBitmap* bitmap, std::size_t& size);
  static std::uint8_t* writeRawImage(const peg::PegBitmap* bitmap, std::size_t& size);
  // Unloads every provider of the global list and redraws the whole screen.
  static void unloadAll();
  // The play, pause and hourglass icons ("play_movie", "pause_movie",
  // "hourglass_small"): made once each, keyed on white, kept for good.
  static CUIFLoadableBitmapProvider* getDecoration(const char* name);

  // What the animation holds, for those who show it.
  int getFrameCount() const noexcept { return static_cast<int>(frames_.size()); }
  int getCurrentFrame() const noexcept { return currentFrame_; }
  bool isFullAnimation() const noexcept { return fullAnimation_; }
  bool isAnimationRunning() const noexcept { return animation_ != nullptr; }
  bool hasCanvas() const noexcept { return bitmap_ != nullptr && !frames_.empty(); }

 protected:
  // The bitmap held now, without decoding anything.
  peg::PegBitmap* currentBitmap() const noexcept;
  bool hasImage() const noexcept { return bitmap_ != nullptr || !frames_.empty(); }

 private:
  struct SFrame {
    peg::PegBitmap* bitmap = nullptr;
    std::uint32_t timeMs = 0;
    int disposal = 0;
    int x = 0;
    int y = 0;
  };

  bool decodeWith(peg::PegImageConvert& converter, int maxImages);
  void takeFirstImage(peg::PegImageConvert& converter);
  void applyTransparency();
  void makeFrames(peg::PegImageConvert& converter);
  void warnInvalid() const;

  void step();
  void setTimer(std::uint32_t ms);
  void destroyTimer();
  void drawFrameInto(int k);
  void recompose(int from, int to);
  void drawDecoration(const char* name);
  void drawPlay();
  void drawFrames(peg::PegThing* caller, peg::PegPoint at, int from, int to, bool skipRestoring);
  void composeFrames(peg::PegThing* caller, peg::PegPoint at);

  peg::PegBitmap* bitmap_ = nullptr;
  const std::uint8_t* pendingData_ = nullptr;
  std::size_t pendingSize_ = 0;
  std::uint32_t transparentColor_ = 0xFFFFFFu;
  bool transparentSet_ = false;
  int currentFrame_ = 0;
  bool fullAnimation_ = false;
  std::unique_ptr<std::array<std::uint32_t, 256>> colorTable_;
  CAnimation* animation_ = nullptr;
  std::vector<SFrame> frames_;
};

}  // namespace UIF
