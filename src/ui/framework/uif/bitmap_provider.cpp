/*
 * Paints a provider's bitmap into a widget's area and keeps the list that links animated providers
 * to the observers showing them. Drawing runs from draw through getBitmap to drawBitmap, where the
 * mode selects tiles or a single image with an effect. On the other path registerForProvider
 * enters a pair and starts the animation, and notifyBitmapChanged later carries a frame change
 * back to the observers. The loops that call out to observers or providers work on a copy of the
 * matching entries, as a callback may change the registry.
 */
#include "ui/framework/uif/bitmap_provider.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/peg/peg_screen.h"
#include "platform/peg/peg_thing.h"

namespace UIF {

namespace {

// Both pointers are plain and keep nothing alive, so an entry has to leave the registry before
// either object dies.
struct SObservation {
  IUIFBitmapCB* observer;
  IUIFBitmapProvider* provider;
};

// The bitmap-observer registry, in order of registration.
std::vector<SObservation>& registry() {
  // Built on first use, so an observer created during static initialisation of another source
  // already finds it.
  static std::vector<SObservation> entries;
  return entries;
}

// The providers of the observer's pairs (or only the given one, when the
// observer shows it), collected first: toggling and seeking may change the
// registry.
std::vector<IUIFBitmapProvider*> providersOf(IUIFBitmapCB* observer, IUIFBitmapProvider* provider) {
  std::vector<IUIFBitmapProvider*> out;
  for (const SObservation& e : registry()) {
    if (e.observer == observer && (provider == nullptr || e.provider == provider)) out.push_back(e.provider);
  }
  return out;
}

// Plain and unknown modes get no effect; the tiled mode does not come here, as drawBitmap returns
// before.
std::uint8_t effectOf(std::int32_t mode) noexcept {
  switch (mode) {
    case IUIFBitmapProvider::eDrawShadowed:
      return peg::eEffectShadowed;
    case IUIFBitmapProvider::eDrawGreyed:
      return peg::eEffectGreyed;
    default:
      return peg::eEffectNone;
  }
}

}  // namespace

void IUIFBitmapProvider::draw(peg::PegThing* caller, const CUIFAlignment& alignment, std::int32_t mode,
                              const peg::PegRect& rect, peg::PegRect* remaining) {
  peg::PegBitmap* bitmap = getBitmap();
  if (bitmap == nullptr) {
    drawMissing(caller);
    return;
  }
  drawBitmap(caller, *bitmap, alignment, mode, rect, remaining);
}

void IUIFBitmapProvider::drawBitmap(peg::PegThing* caller, const peg::PegBitmap& bitmap,
                                    const CUIFAlignment& alignment, std::int32_t mode, const peg::PegRect& rect,
                                    peg::PegRect* remaining) {
  peg::PegScreen* screen = peg::PegThing::screen();
  // Runs before the null check, so remaining is passed on for its update even when nothing can be
  // drawn. Tiling ignores the resulting place.
  const peg::PegRect at = alignment.computeRect(rect, bitmap.width, bitmap.height, remaining);
  if (screen == nullptr || caller == nullptr) return;
  if (mode == eDrawTiled) {
    // A zero size would keep the loops below from ever advancing.
    if (bitmap.width == 0 || bitmap.height == 0) return;
    const peg::PegRect& clip = caller->clip();
    // Tiles start at the corner of rect but run to the edge of the clip, that edge included. With
    // rect.left 10, width 20 and clip.right 55 they stand at x = 10, 30 and 50.
    for (int y = rect.top; y <= clip.bottom; y += bitmap.height) {
      for (int x = rect.left; x <= clip.right; x += bitmap.width) {
        screen->bitmap(caller, peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}, bitmap);
      }
    }
    return;
  }
  screen->bitmap(caller, peg::PegPoint{at.left, at.top}, bitmap, effectOf(mode));
}

void IUIFBitmapProvider::drawMissing(peg::PegThing*) {}
void IUIFBitmapProvider::startAnimation(IUIFBitmapCB*) {}
void IUIFBitmapProvider::toggleAnimation(IUIFBitmapCB*) {}
bool IUIFBitmapProvider::seekAnimation(IUIFBitmapCB*, bool, float) { return false; }

IUIFBitmapCB::~IUIFBitmapCB() {
  std::erase_if(registry(), [this](const SObservation& e) { return e.observer == this; });
}

void IUIFBitmapCB::onBitmapChanged(IUIFBitmapProvider*) {}
bool IUIFBitmapCB::wantsDecoration(IUIFBitmapProvider*) { return true; }

void IUIFBitmapCB::registerForProvider(IUIFBitmapCB* observer, IUIFBitmapProvider* provider) {
  if (observer == nullptr || provider == nullptr || !provider->isAnimated()) return;
  // Set before the duplicate test; unregister, toggleAnimations and seekAnimations do nothing
  // while it is false.
  observer->registered_ = true;
  auto& entries = registry();
  const bool present = std::any_of(entries.begin(), entries.end(), [&](const SObservation& e) {
    return e.observer == observer && e.provider == provider;
  });
  // One entry for a pair means one onBitmapChanged call for each change, and no second
  // startAnimation.
  if (present) return;
  // Entered before the start, so a provider that asks isObserved from startAnimation already finds
  // its observer.
  entries.push_back(SObservation{observer, provider});
  provider->startAnimation(observer);
}

void IUIFBitmapCB::unregister(IUIFBitmapCB* observer, IUIFBitmapProvider* provider) {
  if (observer == nullptr || !observer->registered_) return;
  std::erase_if(registry(), [&](const SObservation& e) {
    return e.observer == observer && (provider == nullptr || e.provider == provider);
  });
  // Taking out a single provider leaves the flag set, even if that was the observer's last pair.
  if (provider == nullptr) observer->registered_ = false;
}

void IUIFBitmapCB::unregisterProvider(IUIFBitmapProvider* provider) {
  std::erase_if(registry(), [provider](const SObservation& e) { return e.provider == provider; });
}

bool IUIFBitmapCB::notifyBitmapChanged(IUIFBitmapProvider* provider) {
  std::vector<IUIFBitmapCB*> observers;
  for (const SObservation& e : registry()) {
    if (e.provider == provider) observers.push_back(e.observer);
  }
  for (IUIFBitmapCB* observer : observers) observer->onBitmapChanged(provider);
  return !observers.empty();
}

bool IUIFBitmapCB::isObserved(IUIFBitmapProvider* provider) {
  const auto& entries = registry();
  return std::any_of(entries.begin(), entries.end(),
                     [provider](const SObservation& e) { return e.provider == provider; });
}

bool IUIFBitmapCB::isDecorationWanted(IUIFBitmapProvider* provider) {
  const auto& entries = registry();
  // Searched from the back, so the latest observer of the provider decides alone.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->provider == provider) return it->observer->wantsDecoration(provider);
  }
  return false;
}

void IUIFBitmapCB::toggleAnimations(IUIFBitmapCB* observer, IUIFBitmapProvider* provider) {
  if (observer == nullptr || !observer->registered_) return;
  for (IUIFBitmapProvider* p : providersOf(observer, provider)) p->toggleAnimation(observer);
}

bool IUIFBitmapCB::seekAnimations(IUIFBitmapCB* observer, IUIFBitmapProvider* provider, bool relative,
                                  float amount) {
  if (observer == nullptr || !observer->registered_) return false;
  bool any = false;
  for (IUIFBitmapProvider* p : providersOf(observer, provider)) {
    // The seek stands left of the ||, so each provider is moved even after an earlier one has
    // answered true.
    any = p->seekAnimation(observer, relative, amount) || any;
  }
  return any;
}

}  // namespace UIF
