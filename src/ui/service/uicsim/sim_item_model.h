// The value model of one operating item of the platform emulator, for the
// simulated front panel's widgets: it shows only what the emulator reports.
//
// The model learns the item from its announcement (value, display factor and
// range) and every later value from the item's value reports; `setValue`
// asks the emulator for a new value and stores nothing, so a widget moves
// only when the emulator echoes the change. A model made after the emulator
// announced its items takes the item's kept announcement at construction,
// as if it had been delivered.
//
// With a non-zero angle display the model draws itself as a dial: a hand
// from the widget's centre, one turn per 1.0, value 0 straight up and larger
// values counter-clockwise (`CAngleDrawer`).
//
// Threads: made, used and ended on the screen window thread, whose receivers
// its receivers become.
#pragma once

#include <string>

#include "core/mmu/rc_ptr.h"
#include "emulator/pfei/item_messages.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICSim {

class CUICSimModelPFEItem : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                            public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                            public UIF::CUIFDefaultValueModel,
                            public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
 public:
  // Paints the model's dial into the widget that asks; it has no bitmap.
  class CAngleDrawer final : public UIF::IUIFBitmapProvider {
   public:
    // The model owns the drawer; the drawer does not hold the model.
    explicit CAngleDrawer(CUICSimModelPFEItem* model) : model_(model) {}
    peg::PegBitmap* getBitmap() override { return nullptr; }
    // Nothing without a caller.
    void drawMissing(peg::PegThing* caller) override;

    // Where the hand of a dial in the client rectangle ends for the value
    // (relative to the default): the centre and the tip.
    struct SHand {
      int cx = 0;
      int cy = 0;
      int tipX = 0;
      int tipY = 0;
    };
    static SHand handFor(const peg::PegRect& client, double turns);

   private:
    CUICSimModelPFEItem* model_;
  };

  // Filters both receivers to the item; takes a kept announcement of it.
  CUICSimModelPFEItem(const std::string& itemId, int angleDisplay);
  ~CUICSimModelPFEItem() override;

  const std::string& getItemId() const noexcept { return itemId_; }
  double getFactor() const noexcept { return factor_; }

  // The dial when the angle display is on (made on the first call), else none.
  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  // The value times the factor.
  float getDisplayValue() override;
  float getValue() override;
  // Asks the emulator for the value; stores nothing and tells nobody.
  void setValue(float value) override;

  // A different value is stored and notified; an equal one changes nothing.
  void onMessage(PFEI::CMsgPFEItemValueChanged& message) override;
  // Ignored with factor 0 or for another item; else takes value and factor,
  // the range while the limits are still 0 and 1, and notifies.
  void onMessage(PFEI::CMsgPFEItemInitialized& message) override;

 private:
  void takeAnnouncement(const PFEI::CMsgPFEItemInitialized::SAnnouncement& announcement);

  double factor_ = 1.0;
  int angleDisplay_;
  std::string itemId_;
  double value_ = 0.0;
  MMU::CRcPtr<CAngleDrawer> drawer_;
};

}  // namespace UICSim
