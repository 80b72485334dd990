// The simulated fabric under the needle: the stitches the emulated machine
// sews, as they lie on the fabric, for a picture of the simulation panel.
//
// The observer follows seven items of the platform emulator (the feed dog's
// x, y and height, the needle bar, the needle's x position and the fabric's
// position) and the embroidery module's hoop status. Each time the needle
// goes down (the needle bar at 0.5 or less) it records a stitch: the fabric
// movement since the last stitch (the feed dog's while it stands at height 0
// or more, plus the hoop's) and the needle position. It keeps the last 800
// stitches, newest first; a later move of the fabric carries the older
// stitches away.
//
// Units: the picture counts in the unit of the feed-dog and needle items;
// "FabricPositionX"/"FabricPositionY" count in thousands of it, the hoop
// status in tenths.
//
// The picture model (`getFabricModel`, made on the first request) paints
// itself (`CFabric::CDrawer`): the stitches from the needle's point, 9 pixels
// per unit or the drawing widget's value when above 0, the needle as a
// circle, and with the widget's flag 0x100 a measuring line with its
// distances. Until the model is made, stitches are still recorded, but
// fabric positions, redraws and pointer operations do nothing. Setting any
// value on the model clears the picture.
//
// Pointer: with the button held and the needle up, moving drags the fabric
// (the new position is asked of the emulator, and the picture moves when the
// emulator reports it back); clicks set a first and a second measuring point
// and a third clears them.
//
// Threads: made, used and ended on the screen window thread, whose receivers
// its receivers become.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "embroidery/ebyi/eby_messages.h"
#include "emulator/pfei/item_messages.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICSim {

// The items the fabric follows, by index.
enum EFabricItem : std::uint8_t {
  eFeedDogX = 0,
  eFeedDogY = 1,
  eFeedDogZ = 2,
  eNeedleBar = 3,
  eNeedlePosition = 4,
  eFabricPositionX = 5,
  eFabricPositionY = 6,
  eFabricItemCount = 7,
};

// The emulator item id of an index.
const char* fabricItemId(std::uint8_t index) noexcept;

class CSimFabricObserver final
    : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
      public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
 public:
  static constexpr std::size_t kMaxStitches = 800;
  // Fabric units per unit of a fabric position item.
  static constexpr double kPositionUnit = 1000.0;
  // Fabric position per pixel dragged (1 / 6000).
  static constexpr double kDragStep = 0.00016666666666666666;
  static constexpr float kDefaultScale = 9.0f;
  // The widget flag that shows the measuring overlay.
  static constexpr std::uint16_t kMeasureFlag = 0x100;

  // One recorded stitch.
  struct CStitch {
    float xMovement = 0.0f;  // fabric movement in x since the stitch before
    float needlePosition = 0.0f;
    float yMovement = 0.0f;
  };

  // The measuring points; a point is set when a coordinate is non-zero.
  struct SMeasurement {
    std::int32_t firstX = 0;
    std::int32_t firstY = 0;
    std::int32_t secondX = 0;
    std::int32_t secondY = 0;
    bool complete = false;  // both points set
  };

  // One emulator item, passed on by index.
  class CPFEObserver final : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                             public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
   public:
    // Filters both receivers to the item; takes its kept announcement.
    CPFEObserver(CSimFabricObserver& fabric, std::uint8_t index);
    ~CPFEObserver() override;
    void onMessage(PFEI::CMsgPFEItemValueChanged& message) override;
    void onMessage(PFEI::CMsgPFEItemInitialized& message) override;

   private:
    void take(const PFEI::SItemAnnouncement& announcement);

    std::string itemId_;
    std::uint8_t index_;
    CSimFabricObserver& fabric_;
  };

  // The picture's model: range 0 to 1; any value set clears the picture.
  class CFabric final : public UIF::CUIFValueModel {
   public:
    // Paints the picture into the widget that asks; it has no bitmap.
    class CDrawer final : public UIF::IUIFBitmapProvider {
     public:
      explicit CDrawer(CFabric& fabric) : fabric_(fabric) {}
      peg::PegBitmap* getBitmap() override { return nullptr; }
      // Nothing without a caller or once the observer has gone.
      void drawMissing(peg::PegThing* caller) override;

     private:
      CFabric& fabric_;
    };

    explicit CFabric(CSimFabricObserver* observer) : observer_(observer) {}
    ~CFabric() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    float getMax() override { return 1.0f; }
    float getMin() override { return 0.0f; }
    void setValue(float value) override;

    CSimFabricObserver* getObserver() const noexcept { return observer_; }
    // The observer is going: the model shows nothing from now on.
    void detach() noexcept { observer_ = nullptr; }

   private:
    CSimFabricObserver* observer_;
    MMU::CRcPtr<CDrawer> drawer_;
  };

  // A pointer operation of the picture widget, passed on to the observer
  // with x and y as 16-bit values.
  class CPointerAction : public UIF::IUIFActionPosCB {
   public:
    using TOperation = void (CSimFabricObserver::*)(std::int16_t x, std::int16_t y);
    void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

   protected:
    CPointerAction(CSimFabricObserver& fabric, TOperation operation)
        : fabric_(fabric), operation_(operation) {}

   private:
    CSimFabricObserver& fabric_;
    TOperation operation_;
  };
  class CActionLBPressed final : public CPointerAction {
   public:
    explicit CActionLBPressed(CSimFabricObserver& fabric)
        : CPointerAction(fabric, &CSimFabricObserver::onLeftButtonPressed) {}
  };
  class CActionLBReleased final : public CPointerAction {
   public:
    explicit CActionLBReleased(CSimFabricObserver& fabric)
        : CPointerAction(fabric, &CSimFabricObserver::onLeftButtonReleased) {}
  };
  class CActionPointerMoved final : public CPointerAction {
   public:
    explicit CActionPointerMoved(CSimFabricObserver& fabric)
        : CPointerAction(fabric, &CSimFabricObserver::onPointerMoved) {}
  };

  CSimFabricObserver();
  ~CSimFabricObserver() override;
  CSimFabricObserver(const CSimFabricObserver&) = delete;
  CSimFabricObserver& operator=(const CSimFabricObserver&) = delete;

  // The picture's model, made on the first call; the same one afterwards.
  CFabric* getFabricModel();
  CFabric* findFabricModel() const noexcept { return fabric_.get(); }
  UIF::IUIFActionPosCB* getActionLBPressed() const noexcept { return pressed_.get(); }
  UIF::IUIFActionPosCB* getActionLBReleased() const noexcept { return released_.get(); }
  UIF::IUIFActionPosCB* getActionPointerMoved() const noexcept { return moved_.get(); }

  bool isNeedleUp() const noexcept { return !needleDown_; }
  float getNeedlePosition() const noexcept { return static_cast<float>(needlePosition_); }
  // The points; true when both are set.
  bool getMeasurement(std::int32_t& firstX, std::int32_t& firstY, std::int32_t& secondX,
                      std::int32_t& secondY) const noexcept;
  const SMeasurement& measurement() const noexcept { return measurement_; }
  // The stitches, newest first.
  const std::deque<CStitch>& stitches() const noexcept { return history_; }

  // Forgets every stitch and the measurement; redraws.
  void clearHistory();
  void onItemValue(std::uint8_t index, double value);
  // An announced value: never records a stitch.
  void onItemInitialValue(std::uint8_t index, double value);
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override;
  void onLeftButtonPressed(std::int16_t x, std::int16_t y);
  void onLeftButtonReleased(std::int16_t x, std::int16_t y);
  void onPointerMoved(std::int16_t x, std::int16_t y);

  // Paints the picture into the thing's rectangle.
  void draw(peg::PegThing& widget, float scale, bool measuring) const;

 private:
  void redraw();
  void onNeedleBar(double value);
  void onFabricPosition(double value, double& last, float CStitch::*movement);
  void clearPoints() noexcept { measurement_ = SMeasurement{}; }
  bool firstSet() const noexcept { return measurement_.firstX != 0 || measurement_.firstY != 0; }
  bool secondSet() const noexcept { return measurement_.secondX != 0 || measurement_.secondY != 0; }

  bool needleDown_ = false;
  double lastFabricX_ = 0.0;
  double lastFabricY_ = 0.0;
  double lastFeedX_ = 0.0;
  double lastFeedY_ = 0.0;
  double feedZ_ = 0.0;
  double lastHoopX_ = 0.0;
  double lastHoopY_ = 0.0;
  double feedMoveX_ = 0.0;
  double hoopMoveX_ = 0.0;
  double hoopMoveY_ = 0.0;
  double needlePosition_ = 0.0;
  double feedMoveY_ = 0.0;
  std::int32_t lastPointerX_ = 0;
  std::int32_t lastPointerY_ = 0;
  bool buttonPressed_ = false;
  SMeasurement measurement_;
  MMU::CRcPtr<CActionPointerMoved> moved_;
  MMU::CRcPtr<CActionLBPressed> pressed_;
  MMU::CRcPtr<CActionLBReleased> released_;
  MMU::CRcPtr<CFabric> fabric_;
  std::vector<std::unique_ptr<CPFEObserver>> observers_;
  std::deque<CStitch> history_;
};

}  // namespace UICSim
