// The source of every image the screens show: a provider hands out a kit
// bitmap on demand and knows how to draw it into a widget's area; whoever
// shows a provider's bitmap and wants to hear of its frame changes is a
// bitmap observer.
//
// Providers are reference counted. Observers are not: an observer enters
// itself in the process-wide bitmap-observer registry (a list of observer and
// provider pairs, in order of registration) for every animated provider it
// shows, and its destructor takes every entry of it out again.
//
// Threads: the screen window thread only; nothing here is locked.
#pragma once

#include <cstdint>

#include "platform/peg/peg_bitmap.h"
#include "platform/peg/peg_types.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/reference_counted.h"

namespace peg {
class PegThing;
}

namespace UIF {

class IUIFBitmapCB;

class IUIFBitmapProvider : public IUIFReferenceCounted {
 public:
  // The draw modes of a bitmap descriptor: plain, shadowed, greyed, tiled.
  enum EDrawMode : std::int32_t { eDrawPlain = 0, eDrawShadowed = 1, eDrawGreyed = 2, eDrawTiled = 3 };

  IUIFBitmapProvider() = default;
  ~IUIFBitmapProvider() override = default;

  virtual bool isAnimated() { return false; }
  // Draws the bitmap placed by the alignment in rect (remaining, when given,
  // shrinks by what the bitmap takes); without a bitmap `drawMissing`.
  // Tiling (mode 3) stops at the caller's clipping rectangle.
  virtual void draw(peg::PegThing* caller, const CUIFAlignment& alignment, std::int32_t mode,
                    const peg::PegRect& rect, peg::PegRect* remaining);
  virtual void drawMissing(peg::PegThing* caller);
  virtual void refresh() {}
  virtual peg::PegBitmap* getBitmap() = 0;
  virtual void startAnimation(IUIFBitmapCB* observer);
  virtual void toggleAnimation(IUIFBitmapCB* observer);
  virtual bool seekAnimation(IUIFBitmapCB* observer, bool relative, float value);

 protected:
  // Draws a bitmap by the rules of `draw`.
  static void drawBitmap(peg::PegThing* caller, const peg::PegBitmap& bitmap,
                         const CUIFAlignment& alignment, std::int32_t mode, const peg::PegRect& rect,
                         peg::PegRect* remaining);
};

class IUIFBitmapCB {
 public:
  IUIFBitmapCB() = default;
  IUIFBitmapCB(const IUIFBitmapCB&) = delete;
  IUIFBitmapCB& operator=(const IUIFBitmapCB&) = delete;
  // Takes every registry entry of this observer out.
  virtual ~IUIFBitmapCB();

  virtual void onBitmapChanged(IUIFBitmapProvider* provider);
  virtual bool wantsDecoration(IUIFBitmapProvider* provider);

  bool isRegistered() const noexcept { return registered_; }

  // The registry. Entering an observer of an animated provider starts the
  // provider's animation the first time the pair is entered; a provider that
  // is not animated is never entered.
  static void registerForProvider(IUIFBitmapCB* observer, IUIFBitmapProvider* provider);
  // Takes out the observer's pairs (only those of the provider, when one is
  // given); with no provider the observer is no longer registered.
  static void unregister(IUIFBitmapCB* observer, IUIFBitmapProvider* provider);
  static void unregisterProvider(IUIFBitmapProvider* provider);
  // Tells every observer of the provider; false when it has none.
  static bool notifyBitmapChanged(IUIFBitmapProvider* provider);
  static bool isObserved(IUIFBitmapProvider* provider);
  // The answer of the provider's last registered observer; false without one.
  static bool isDecorationWanted(IUIFBitmapProvider* provider);
  // Toggle or seek the animations the observer shows (only that provider's,
  // when one is given); nothing for an observer that is not registered.
  static void toggleAnimations(IUIFBitmapCB* observer, IUIFBitmapProvider* provider);
  static bool seekAnimations(IUIFBitmapCB* observer, IUIFBitmapProvider* provider, bool relative,
                             float amount);

 private:
  bool registered_ = false;
};

}  // namespace UIF
