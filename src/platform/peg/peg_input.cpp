/*
 * Maps one display event to at most one queued message, choosing between push, which keeps every
 * step, and fold, which lets a newer message overwrite a waiting one. The button state and last
 * pointer position carry over between calls, so events must arrive in the order they happened.
 */
#include "platform/peg/peg_input.h"

namespace peg {

bool PegInputTranslator::translate(const PegDisplayEvent& event, PegMessageQueue& queue) {
  PegMessage m;
  m.target = target_;
  m.point = event.point;
  switch (event.kind) {
    case PegDisplayEvent::eQuit:
      queue.push(PegMessage(eMsgExit, root_));
      return false;
    case PegDisplayEvent::eExpose:
      queue.fold(PegMessage(eMsgDraw, root_));
      return true;
    case PegDisplayEvent::ePointerMove:
      m.type = eMsgPointerMove;
      m.setValue(pressed_ ? 1 : 0);
      // The step is taken before last_ moves on: from (10, 10) to (13, 8) it is (3, -2). Button
      // events set last_ too, so the next move counts from the click.
      m.userMove[0] = static_cast<std::int16_t>(event.point.x - last_.x);
      m.userMove[1] = static_cast<std::int16_t>(event.point.y - last_.y);
      last_ = event.point;
      queue.fold(m);
      return true;
    case PegDisplayEvent::eButtonDown:
    case PegDisplayEvent::eButtonUp:
      pressed_ = event.kind == PegDisplayEvent::eButtonDown;
      m.type = pressed_ ? eMsgLButtonDown : eMsgLButtonUp;
      m.setValue(pressed_ ? 1 : 0);
      last_ = event.point;
      queue.push(m);
      return true;
    case PegDisplayEvent::eWheel:
      m.type = eMsgZoom;
      m.setFloatData(event.value > 0 ? 1.2f : 0.8f);
      queue.push(m);
      return true;
    case PegDisplayEvent::eKeyDown:
    case PegDisplayEvent::eKeyUp:
    case PegDisplayEvent::eText:
      m.type = event.kind == PegDisplayEvent::eKeyUp ? eMsgKeyUp : eMsgKeyDown;
      m.setValue(static_cast<std::int16_t>(event.value));
      queue.push(m);
      return true;
    default:
      return true;
  }
}

}  // namespace peg
