// Small models that windows bind to widgets: the state of one machine key,
// a grid of the 256 8-bit colour values, a shared plain number and the
// machine's current run mode.
//
// Threads: the screen window thread. Key states reach a key-state model on
// the thread that made it.
#pragma once

#include <cstdint>

#include "machine/kici/msg_kic_key_state_changed.h"
#include "platform/oxf/om_thread.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

// Selected while its key is held down; enabled when it listens to a key.
class CUIModelKeyState : public UIF::CUIFPresentationModel,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver {
 public:
  // Makes the key-state models of a window; it lives in the window's
  // life cycle and is deleted by its termination.
  class CUIModelKeyStateFactory : public UICI::IUIBehavior {
   public:
    // A new model (count 0) listening to the key code.
    CUIModelKeyState* createForKeyCode(std::uint16_t keyCode);
    // A new model listening to the first key mapped to the machine
    // function; without one it never listens.
    CUIModelKeyState* createForFunction(std::uint16_t functionCode);

    bool resolveRelations() override { return true; }
    // Keeps the thread; false without one.
    bool startBehavior(oxf::OMThread* thread) override;
    void start() override {}
    // Deletes the factory.
    void terminate() override;

    oxf::OMThread* getThread() const noexcept { return thread_; }

   private:
    oxf::OMThread* thread_ = nullptr;
  };

  // Listens to the key code.
  explicit CUIModelKeyState(std::uint16_t keyCode);
  ~CUIModelKeyState() override;
  CUIModelKeyState(const CUIModelKeyState&) = delete;
  CUIModelKeyState& operator=(const CUIModelKeyState&) = delete;

  // A model that listens to no key.
  static CUIModelKeyState* makeUnregistered();

  bool isEnabled() override { return registered_; }
  bool isSelected() override { return pressed_; }
  void onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& message) override;

  std::uint16_t getKeyCode() const noexcept { return keyCode_; }

 private:
  CUIModelKeyState() = default;

  bool pressed_ = false;
  bool registered_ = false;
  std::uint16_t keyCode_ = 0;
};

// Paints 16 x 16 cells with the colour values 0 to 255, row by row, into
// the widget it is drawn in.
class CUIModel332ColorPalette : public UIF::CUIFPresentationModel {
 public:
  // A provider without a bitmap whose missing-picture drawing paints the
  // palette.
  class CDrawer : public UIF::IUIFBitmapProvider {
   public:
    // A missing palette is an assertion failure.
    explicit CDrawer(CUIModel332ColorPalette* palette);
    peg::PegBitmap* getBitmap() override { return nullptr; }
    void drawMissing(peg::PegThing* caller) override;

   private:
    CUIModel332ColorPalette* palette_;
  };

  CUIModel332ColorPalette();
  ~CUIModel332ColorPalette() override;
  CUIModel332ColorPalette(const CUIModel332ColorPalette&) = delete;
  CUIModel332ColorPalette& operator=(const CUIModel332ColorPalette&) = delete;

  UIF::IUIFBitmapProvider* getBitmapProvider() override { return drawer_; }
  // Paints the grid over the widget's screen rectangle; neighbouring cells
  // share their border line.
  virtual void draw(peg::PegThing* widget);

 private:
  CDrawer* drawer_;
};

// A number shared by widgets as a page or choice state; it lives in its
// sub-application's UI thing tree.
class CUIModelValue : public UIF::CUIFDefaultValueModel, public UICI::IUIThing {
 public:
  // Takes the tree's reference.
  bool create() override;
  // Drops it.
  void terminate() override;
};

// The machine's current run mode (0 Sewing, 1 Embroidery, 2 Service, ...).
class CUIModelSYMRunMode : public UIF::CUIFValueModel, public UICI::IUIThing {
 public:
  float getValue() override { return static_cast<float>(runMode_); }
  // A different mode is stored and notified; the same one changes nothing.
  void setRunMode(std::int32_t runMode);

  bool create() override;
  void terminate() override;

 private:
  std::int32_t runMode_ = 0;
};

}  // namespace UICUtil
