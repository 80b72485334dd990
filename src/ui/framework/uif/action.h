// The actions that widgets run on touches, timers, gestures, show and hide:
// small reference-counted callbacks kept in the widgets' action lists.
//
// An action list holds one reference on each entry. A list runs in order:
// plain actions get the widget that runs them as source (null when a timer
// or a dialog runs them), position actions the widget and the point of the
// touch, gesture actions the widget and the gesture.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/reference_counted.h"

namespace peg {
class PegThing;
}

namespace UIF {

class CUIFWidget;

// Where a touch is: the movement words of the kit message (0 for press and
// release), the point and whether the pointer is down.
struct CUIFActionPos {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool pressed = false;
};

// A gesture: the movement words, the kind (1 to 10: zoom begin, zoom, zoom
// end, rotate begin, rotate, rotate end, pan begin, pan, pan end, two-finger
// tap), the point and the message's float data (the zoom factor, say).
struct CUIFActionGesture {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t kind = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float data = 0.0f;
};

class IUIFActionCB : public IUIFReferenceCounted {
 public:
  virtual void execute(peg::PegThing* source) = 0;
};

class IUIFActionPosCB : public IUIFReferenceCounted {
 public:
  // Calls `executeAt` with the record's point.
  virtual void execute(CUIFWidget* widget, const CUIFActionPos& position);
  virtual void executeAt(CUIFWidget* widget, std::int32_t x, std::int32_t y);
};

class IUIFActionGestureCB : public IUIFReferenceCounted {
 public:
  virtual void onGesture(CUIFWidget* widget, const CUIFActionGesture& gesture);
};

// A plain action run where a position action is wanted: the widget is its
// source, the point is not used.
class CUIFActionPosToActionCB : public IUIFActionPosCB {
 public:
  explicit CUIFActionPosToActionCB(IUIFActionCB* action);
  void executeAt(CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

 private:
  MMU::CRcPtr<IUIFActionCB> action_;
};

}  // namespace UIF
