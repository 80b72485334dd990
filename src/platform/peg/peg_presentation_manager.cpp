/*
 * Takes messages off the queue, picks a receiver for each and keeps the books on pointer capture,
 * modal windows and delayed deletion. `execute` pops, `dispatch` chooses the receiver, and what
 * falls to the manager itself is handled in `message`. The capture, the key target and the modal
 * list only borrow their pointers, so a dying thing has to be struck out through `forgetThing`.
 * Things on the destroyed list are owned here until they are deleted.
 */
#include "platform/peg/peg_presentation_manager.h"

#include <algorithm>

namespace peg {

PegPresentationManager::PegPresentationManager(const PegRect& rect) : PegThing(rect) {
  addStatus(eStatusVisible);
}

PegPresentationManager::~PegPresentationManager() {
  // Each deletion takes its thing off the list (forgetThing).
  while (!destroyed_.empty()) delete destroyed_.back();
  while (first()) delete first();
  if (presentation() == this) setPresentation(nullptr);
}

int PegPresentationManager::message(const PegMessage& m) {
  switch (m.type) {
    case eMsgExit:
      return eMsgExit;
    case eMsgDraw:
      invalidate();
      draw();
      return 0;
    case eMsgDestroy: {
      const auto it = std::find(destroyed_.begin(), destroyed_.end(), m.source);
      if (it != destroyed_.end()) {
        PegThing* t = *it;
        // Taken off the list before the deletion, because `forgetThing` erases from the same
        // vector during it and would leave `it` invalid.
        destroyed_.erase(it);
        delete t;
      }
      return 0;
    }
    case eMsgShow:
    case eMsgHide:
      return PegThing::message(m);
    default:
      return 0;
  }
}

void PegPresentationManager::draw() {
  beginDraw();
  rectangle(real(), PegColor(background_, background_, eColorFill), 0);
  drawChildren();
  endDraw();
}

int PegPresentationManager::dispatch(const PegMessage& m) {
  if (m.target) return m.target->message(m);
  if (isPointerMessage(m.type)) {
    PegThing* owner = capture_;
    // A capture wins even over a modal window. Without one, a point outside the modal window's
    // clip is swallowed with 0.
    if (!owner) {
      if (PegThing* modal = modalWindow()) {
        if (!modal->clip().contains(m.point)) return 0;
        owner = modal->thingAt(m.point);
      } else {
        owner = thingAt(m.point);
      }
    }
    return owner == this ? 0 : owner->message(m);
  }
  // The range test relies on the key and clipboard message types lying between these two values.
  if (keyTarget_ != nullptr && m.type >= eMsgKeyDown && m.type <= eMsgPaste) return keyTarget_->message(m);
  return message(m);
}

int PegPresentationManager::execute() {
  PegMessageQueue* queue = messageQueue();
  if (!queue) return 0;
  PegMessage m;
  while (queue->pop(m)) {
    if (dispatch(m) == eMsgExit) return eMsgExit;
  }
  return 0;
}

void PegPresentationManager::destroyLater(PegThing* what) {
  // A repeated request is ignored, so a thing is never listed twice. Without a queue it stays
  // listed until `destroyNow` or the destructor deletes it.
  if (std::find(destroyed_.begin(), destroyed_.end(), what) != destroyed_.end()) return;
  destroyed_.push_back(what);
  PegMessage m(eMsgDestroy, this);
  m.source = what;
  if (PegMessageQueue* queue = messageQueue()) queue->push(m);
}

void PegPresentationManager::destroyNow(PegThing* what) {
  const auto it = std::find(destroyed_.begin(), destroyed_.end(), what);
  if (it == destroyed_.end()) return;
  destroyed_.erase(it);
  delete what;
}

void PegPresentationManager::setCapture(PegThing* thing) noexcept { capture_ = thing; }

void PegPresentationManager::forgetThing(PegThing* thing) noexcept {
  if (capture_ == thing) capture_ = nullptr;
  if (keyTarget_ == thing) keyTarget_ = nullptr;
  std::erase(modal_, thing);
  std::erase(destroyed_, thing);
}

void PegPresentationManager::popModal(PegThing* window) noexcept { std::erase(modal_, window); }

void PegPresentationManager::closeModalWindows() {
  PegMessageQueue* const queue = messageQueue();
  if (queue == nullptr) return;
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) queue->push(PegMessage(eMsgClose, *it));
}

}  // namespace peg
