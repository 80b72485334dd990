/*
 * Joins a widget's model, its looks per state and the kit's messages. The model's answers give a
 * state number, the state picks a visual aspect, and a model change collapses or restores the
 * rectangle or just marks it for repainting. Areas to repaint are gathered in one process-wide
 * rectangle that flushRedraw() paints later, so many changes cost one draw. The show and hide
 * messages and the model's visibility meet in one flag, showActionsRan_, which keeps the show and
 * hide actions in turn.
 */
#include "ui/framework/uif/widget.h"

#include <algorithm>
#include <cstring>

#include "platform/peg/peg_presentation_manager.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuifwidget";
constexpr std::uint16_t kTimedThingStyle = 1;

// The process-wide state of the widgets, on the window thread.
struct SWidgetGlobals {
  std::vector<MMU::CRcPtr<IUIFActionCB>> globalActions;
  CUIFStyleSet* styles = nullptr;
  // The joined area waiting for a redraw; it has a meaning only while dirtyPending is set, and
  // keeps its old content after a flush.
  peg::PegRect dirty;
  bool dirtyPending = false;
};

// A function-local static is built on first use, so the lists are ready even for a caller that
// runs during static initialization.
SWidgetGlobals& globals() {
  static SWidgetGlobals g;
  return g;
}

// Each disabled state is one above its enabled partner (1 and 0, 3 and 2, 5 and 4), which is why
// getVisualAspect() finds the partner at state - 1.
bool isDisabledState(std::int32_t state) noexcept { return state == 1 || state == 3 || state == 5; }

// The gesture's kind: message type - 41, so 1 (zoom begin) to 10 (two-finger tap).
constexpr std::int32_t kFirstGestureKind = 41;

bool isGestureBegin(std::uint16_t type) noexcept {
  return type == peg::eMsgZoomBegin || type == peg::eMsgRotateBegin || type == peg::eMsgPanBegin;
}

bool isGestureEnd(std::uint16_t type) noexcept {
  return type == peg::eMsgZoomEnd || type == peg::eMsgRotateEnd || type == peg::eMsgPanEnd;
}

bool namedAs(const char* name, const char* wanted) noexcept {
  return name != nullptr && std::strcmp(name, wanted) == 0;
}

}  // namespace

// --- timed and small actions -------------------------------------------------

CUIFWidget::CActionTimed::CActionTimed(std::int32_t initialMs, std::int32_t periodMs, IUIFActionCB* action)
    : peg::PegThing(peg::PegRect(), 0, kTimedThingStyle),
      initial_(std::max<std::int32_t>(1, initialMs / static_cast<std::int32_t>(peg::PegMessageQueue::kTickMs))),
      period_(periodMs / static_cast<std::int32_t>(peg::PegMessageQueue::kTickMs)),
      action_(action) {
  TCSI::assertThat(action != nullptr, "uif/cuifwidget/cactiontimed");
}

// Kills the timer so that it does not outlive the object it reports to.
CUIFWidget::CActionTimed::~CActionTimed() { stop(); }

// Both times are whole ticks, cut down from milliseconds: the first delay is at least one tick,
// while a period shorter than a tick becomes 0.
void CUIFWidget::CActionTimed::execute(peg::PegThing*) { setTimer(kTimer, initial_, period_); }

void CUIFWidget::CActionTimed::stop() { killTimer(kTimer); }

int CUIFWidget::CActionTimed::message(const peg::PegMessage& m) {
  if (m.type == peg::eMsgTimer && m.value() == static_cast<std::int16_t>(kTimer)) {
    // The action may let go of this one (a widget that starts another timed
    // action): it is held until the action returns.
    MMU::CRcPtr<IUIFActionCB> self(this);
    MMU::CRcPtr<IUIFActionCB> action(action_);
    // A timed run has no source widget, so an action used here has to cope with null.
    action->execute(nullptr);
    return 0;
  }
  return peg::PegThing::message(m);
}

void CUIFWidget::CActionStopTimed::execute(peg::PegThing*) {
  if (widget_ != nullptr) widget_->stopTimedAction();
}

void CUIFWidget::CActionFreeResources::execute(peg::PegThing*) {
  if (widget_ != nullptr) widget_->freeResources(level_);
}

// Queues the message instead of delivering it at once; while there is no queue it is dropped.
void CUIFWidget::CActionSendPEGMessage::execute(peg::PegThing* source) {
  if (peg::PegMessageQueue* queue = peg::PegThing::messageQueue()) queue->push(peg::PegMessage(type_, source));
}

// --- construction ------------------------------------------------------------

CUIFWidget::CUIFWidget(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                       std::uint32_t style)
    : peg::PegThing(peg::PegRect(), id, style), height_(height), position_{x, y}, width_(width) {
  // As long as there is no parent the rectangle stays relative to the parent's client area; the
  // show message calls this again and gets screen coordinates.
  updateRect();
  // The tag is what allows the static_cast from PegThing to CUIFWidget in freeResources() and
  // getInheritedFillColor(), so only objects of this class may carry it.
  setType(kWidgetType);
}

CUIFWidget::CUIFWidget() : peg::PegThing(peg::PegRect(), 0, kTimedThingStyle) {}

CUIFWidget::~CUIFWidget() {
  killFlash();
  // Others may hold a reference on the timed action and keep it alive past the widget, so it is
  // stopped here and not left to its own destructor.
  if (!timedAction_.isNull()) timedAction_->stop();
}

// --- rectangles --------------------------------------------------------------

void CUIFWidget::updateRect() {
  // Right and bottom edges belong to the rectangle: x 10 and width 100 give 10 to 109. A width of
  // 0 gives a right edge one less than the left, the same empty form that collapse() makes.
  peg::PegRect r(position_.x, position_.y, position_.x + width_ - 1, position_.y + height_ - 1);
  if (parent() != nullptr) r.shift(parent()->client().left, parent()->client().top);
  setReal(r);
  // The client area is the whole widget; the kit intersects the clip with
  // the parent's client and clip rectangles.
  setClient(r);
}

// Stores the position only; the rectangle follows at the next updateRect(), for instance on the
// show message.
void CUIFWidget::setPosition(const peg::PegPoint& position) { position_ = position; }

// Empties the rectangle but keeps its left and top corner, from which onModelChanged() later
// restores the full size with width_ and height_.
void CUIFWidget::collapse() {
  const peg::PegRect r = real();
  const peg::PegRect none(r.left, r.top, r.left - 1, r.top - 1);
  setReal(none);
  setClient(none);
}

void CUIFWidget::centerIn(peg::PegThing* thing) {
  if (thing == nullptr) return;
  const peg::PegRect& c = thing->client();
  // Half of the spare room on each axis: a client 200 wide and a widget 50 wide give 75. A widget
  // larger than the client gets a negative position and sticks out on both sides.
  position_ = peg::PegPoint{static_cast<std::int16_t>((c.width() - real().width()) / 2),
                            static_cast<std::int16_t>((c.height() - real().height()) / 2)};
  peg::PegRect r = real();
  // The shift is the distance from the present corner to the wanted one: with c.left 100, position
  // 75 and r.left 40 it is 135, which puts the left edge at 175.
  r.shift(c.left + position_.x - r.left, c.top + position_.y - r.top);
  resize(r);
}

// --- states and aspects ------------------------------------------------------

std::int32_t CUIFWidget::getState() {
  // Without a model the state is 0, although isEnabled() then answers false; the check has to come
  // first or such a widget would get state 1.
  if (getModel() == nullptr) return 0;
  // Pressed wins over selected, so a pressed, selected and disabled widget is in state 5, not 3.
  const std::int32_t base = isPressed() ? 4 : (isSelected() ? 2 : 0);
  return base + (isEnabled() ? 0 : 1);
}

bool CUIFWidget::isPressed() {
  // A negative flash time marks a running flash. The widget then looks pressed whatever its model
  // says, until the flash timer turns the sign back.
  if (changeFlashTime_ < 0) return true;
  CUIFPresentationModel* model = getModel();
  return model != nullptr && model->isPressed();
}

bool CUIFWidget::isEnabled() {
  CUIFPresentationModel* model = getModel();
  return model != nullptr && model->isEnabled();
}

bool CUIFWidget::isSelected() {
  CUIFPresentationModel* model = getModel();
  return model != nullptr && model->isSelected();
}

bool CUIFWidget::isVisible() {
  CUIFPresentationModel* model = getModel();
  return model != nullptr && model->isVisible();
}

// Children alone make a widget with an aspect count as not empty; without an aspect it is empty
// even with children.
bool CUIFWidget::isEmpty() {
  CUIFVisualAspect* aspect = currentVisualAspect();
  return aspect == nullptr || (first() == nullptr && aspect->isEmpty());
}

bool CUIFWidget::isTransparent() {
  CUIFVisualAspect* aspect = currentVisualAspect();
  return aspect != nullptr && !aspect->fillColor().isValid();
}

const char* CUIFWidget::getHelpPage() {
  if (helpPage_ != nullptr) return helpPage_;
  CUIFPresentationModel* model = getModel();
  return model != nullptr ? model->getHelpPage() : nullptr;
}

void CUIFWidget::addVisualAspect(CUIFVisualAspect* aspect) {
  if (aspect == nullptr) return;
  const auto same = std::find_if(aspects_.begin(), aspects_.end(), [aspect](const auto& a) {
    return a->getState() == aspect->getState();
  });
  if (same != aspects_.end()) {
    // Erasing the entry of the very object being added could drop its last reference before it is
    // stored again.
    if (same->get() == aspect) return;
    aspects_.erase(same);
  }
  aspects_.emplace_back(aspect);
}

CUIFVisualAspect* CUIFWidget::findVisualAspect(std::int32_t state) {
  for (const auto& a : aspects_) {
    if (a->getState() == state) return a.get();
  }
  return nullptr;
}

// Makes and stores the aspect when the state has none, so a mere question here changes what
// findVisualAspect() and currentVisualAspect() find afterwards. Use findVisualAspect() to look
// without adding.
CUIFVisualAspect* CUIFWidget::getVisualAspect(std::int32_t state) {
  if (CUIFVisualAspect* found = findVisualAspect(state)) return found;
  CUIFVisualAspect* made = nullptr;
  if (isDisabledState(state)) {
    if (CUIFVisualAspect* enabled = findVisualAspect(state - 1)) {
      made = new CUIFVisualAspect(*enabled);
      // The copy also took the partner's state. Left at that, addVisualAspect() would throw out
      // the enabled aspect and put this greyed one in its place.
      made->setState(state);
      if (made->drawMode() == 4) made->drawMode() = 5;
      if (state == 1) made->fillColor().setValid(false);
      // Set after copying, since a copied bitmap descriptor starts with draw mode 0. The plain
      // getters are used so that no descriptor is made for a look without a bitmap.
      if (CUIFBitmapDescriptor* b = made->getBackgroundBitmap()) b->setDrawMode(IUIFBitmapProvider::eDrawGreyed);
      if (CUIFBitmapDescriptor* b = made->getForegroundBitmap()) b->setDrawMode(IUIFBitmapProvider::eDrawGreyed);
    }
  }
  if (made == nullptr) made = new CUIFVisualAspect(state);
  addVisualAspect(made);
  return made;
}

CUIFVisualAspect* CUIFWidget::currentVisualAspect() {
  const std::int32_t state = getState();
  CUIFVisualAspect* aspect = findVisualAspect(state);
  // A disabled state goes no further than this step, because getVisualAspect() makes the aspect it
  // lacks; the fallbacks below serve the enabled states.
  if (aspect == nullptr && isDisabledState(state)) aspect = getVisualAspect(state);
  // State 4 hides the selection, so it is asked for again: a pressed and selected widget without a
  // pressed look takes the selected one before the normal one.
  if (aspect == nullptr && isSelected()) aspect = findVisualAspect(2);
  if (aspect == nullptr) aspect = findVisualAspect(0);
  return aspect;
}

// Reaches only the aspects present now. A disabled aspect derived later still gets the provider,
// as it is copied from its enabled partner.
void CUIFWidget::setLabelTextAll(IUIFTextProvider* provider) {
  for (const auto& a : aspects_) a->labelText()->setProvider(provider);
}

void CUIFWidget::setValueTextAll(IUIFTextProvider* provider) {
  for (const auto& a : aspects_) a->valueText()->setProvider(provider);
}

CUIFColor CUIFWidget::getInheritedFillColor() {
  // The nearest ancestor with a valid fill wins. The walk ends at the first parent that does not
  // carry the widget tag, since the cast would not hold for it.
  for (peg::PegThing* p = parent(); p != nullptr && p->type() == kWidgetType; p = p->parent()) {
    CUIFVisualAspect* aspect = static_cast<CUIFWidget*>(p)->currentVisualAspect();
    if (aspect != nullptr && aspect->fillColor().isValid()) return aspect->fillColor();
  }
  return CUIFColor();
}

bool CUIFWidget::isOverlapped() {
  if (parent() == nullptr) return false;
  // The loop ends at this widget, so only siblings ahead of it in the parent's list are tested; an
  // overlap with a later one does not count.
  for (peg::PegThing* sibling = parent()->first(); sibling != nullptr && sibling != this; sibling = sibling->next()) {
    if (sibling->real().overlaps(real())) return true;
  }
  return false;
}

bool CUIFWidget::isInPresentation() {
  if (isShown()) return true;
  // A widget that is not shown may still hang below the presentation manager, so the chain of
  // parents decides.
  for (peg::PegThing* t = this; t != nullptr; t = t->parent()) {
    if (t == peg::PegThing::presentation()) return true;
  }
  return false;
}

// --- resources ---------------------------------------------------------------

void CUIFWidget::freeResources(std::int32_t level) {
  // Level 1 sends itself down through the child widgets and then falls into level 0, which
  // refreshes this widget's own bitmaps. Level 2 is a class-wide call that does not depend on this
  // widget, and other levels do nothing.
  switch (level) {
    case 1:
      for (peg::PegThing* c = first(); c != nullptr; c = c->next()) {
        if (c->type() == kWidgetType) static_cast<CUIFWidget*>(c)->freeResources(1);
      }
      [[fallthrough]];
    case 0:
      for (const auto& a : aspects_) a->refreshBitmaps();
      return;
    case 2:
      CUIFStreamedBitmapProvider::unloadAll();
      return;
    default:
      return;
  }
}

// --- action lists ------------------------------------------------------------

template <class T>
void CUIFWidget::addTo(std::vector<MMU::CRcPtr<T>>& list, T* entry) {
  // Null and entries already listed are ignored, so an action added twice runs once per event and
  // a single removal takes it out.
  if (entry == nullptr) return;
  if (std::any_of(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; })) return;
  list.emplace_back(entry);
}

template <class T>
void CUIFWidget::removeFrom(std::vector<MMU::CRcPtr<T>>& list, T* entry) {
  if (entry == nullptr) return;
  const auto it = std::find_if(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; });
  if (it != list.end()) list.erase(it);
}

void CUIFWidget::addAction(IUIFActionCB* action) { addTo(clickActions_, action); }
void CUIFWidget::addGestureAction(IUIFActionGestureCB* action) { addTo(gestureActions_, action); }
void CUIFWidget::addHideAction(IUIFActionCB* action) { addTo(hideActions_, action); }
void CUIFWidget::addShowAction(IUIFActionCB* action) { addTo(showActions_, action); }
void CUIFWidget::addPosAction(IUIFActionPosCB* action) { addTo(pressPosActions_, action); }
void CUIFWidget::addClickPosAction(IUIFActionPosCB* action) { addTo(clickPosActions_, action); }
void CUIFWidget::addMovePosAction(IUIFActionPosCB* action) { addTo(movePosActions_, action); }

void CUIFWidget::addActionAsPressPosAction(IUIFActionCB* action) {
  // Each call makes a new adapter, so the duplicate check of addTo() does not apply and the same
  // action added twice runs twice.
  pressPosActions_.emplace_back(new CUIFActionPosToActionCB(action));
}

void CUIFWidget::addActionAsPosAction(IUIFActionCB* action) {
  clickPosActions_.emplace_back(new CUIFActionPosToActionCB(action));
}

void CUIFWidget::removeAction(IUIFActionCB* action) { removeFrom(clickActions_, action); }
void CUIFWidget::removeGestureAction(IUIFActionGestureCB* action) { removeFrom(gestureActions_, action); }
void CUIFWidget::removeHideAction(IUIFActionCB* action) { removeFrom(hideActions_, action); }
void CUIFWidget::removePosAction(IUIFActionPosCB* action) { removeFrom(pressPosActions_, action); }
void CUIFWidget::removeClickPosAction(IUIFActionPosCB* action) { removeFrom(clickPosActions_, action); }
void CUIFWidget::removeMovePosAction(IUIFActionPosCB* action) { removeFrom(movePosActions_, action); }
void CUIFWidget::removeShowAction(IUIFActionCB* action) { removeFrom(showActions_, action); }

void CUIFWidget::addGlobalAction(IUIFActionCB* action) { addTo(globals().globalActions, action); }
void CUIFWidget::removeGlobalAction(IUIFActionCB* action) { removeFrom(globals().globalActions, action); }

void CUIFWidget::runGlobalActions(peg::PegThing* source) {
  // The copy lets an action add or remove global actions during the run; such a change takes
  // effect with the next run.
  const std::vector<MMU::CRcPtr<IUIFActionCB>> snapshot = globals().globalActions;
  for (const auto& action : snapshot) action->execute(source);
}

// Each run walks a copy with a reference per entry, so an action that takes
// itself or another entry out of the list leaves the run intact.
void CUIFWidget::runList(const std::vector<MMU::CRcPtr<IUIFActionCB>>& list) {
  const std::vector<MMU::CRcPtr<IUIFActionCB>> snapshot = list;
  for (const auto& action : snapshot) action->execute(this);
}

void CUIFWidget::runPosList(const std::vector<MMU::CRcPtr<IUIFActionPosCB>>& list, const CUIFActionPos& position) {
  const std::vector<MMU::CRcPtr<IUIFActionPosCB>> snapshot = list;
  for (const auto& action : snapshot) action->execute(this, position);
}

void CUIFWidget::runActions() { runList(clickActions_); }

CUIFWidget::CActionTimed* CUIFWidget::startTimedAction(std::int32_t initialMs, std::int32_t periodMs,
                                                        IUIFActionCB* action) {
  // The old action may still be referenced elsewhere, for example by its own message() while it
  // runs, so replacing the pointer would not be enough to end its timer.
  stopTimedAction();
  // Only creates the action: the timer is set when execute() is called on the returned object.
  timedAction_ = new CActionTimed(initialMs, periodMs, action);
  return timedAction_.get();
}

void CUIFWidget::stopTimedAction() {
  // The stopped action stays in timedAction_, so its execute() can set the timer again.
  if (!timedAction_.isNull()) timedAction_->stop();
}

CUIFWidget::CActionStopTimed* CUIFWidget::createStopTimedAction() { return new CActionStopTimed(this); }

CUIFWidget::CActionFreeResources* CUIFWidget::createFreeResourcesAction(std::int32_t level) {
  return new CActionFreeResources(this, level);
}

// --- flash -------------------------------------------------------------------

void CUIFWidget::killFlash() {
  if (changeFlashTime_ != 0) killTimer(kFlashTimer);
}

void CUIFWidget::setChangeFlashTime(std::int32_t ms) {
  if (ms == changeFlashTime_) return;
  // Has to come before the assignment, because killFlash() looks at the old time: with a new time
  // of 0 already stored it would leave the timer running.
  killFlash();
  changeFlashTime_ = ms;
}

// --- messages ----------------------------------------------------------------

void CUIFWidget::postDestroy() {
  // Destruction waits for the message loop, so a widget can ask for it from one of its own actions
  // without being freed beneath the running code.
  if (peg::PegMessageQueue* queue = messageQueue()) queue->push(peg::PegMessage(kDestroyMessage, this));
}

void CUIFWidget::click() {
  CUIFPresentationModel* model = getModel();
  // These checks keep a click made by the program from doing what a hidden or disabled widget
  // would refuse. They ask the model directly, so a running flash or an override of isEnabled()
  // plays no part.
  if (!isShown() || model == nullptr || !model->isVisible() || !model->isEnabled()) return;
  peg::PegMessage m(peg::eMsgLButtonDown, this);
  m.setValue(0);
  m.point = peg::PegPoint{client().left, client().top};
  (void)message(m);
  m.type = peg::eMsgLButtonUp;
  // The press has been handled by now, but the release waits in the queue and is handled after
  // this call returns. Both carry the client area's top left corner as their point.
  if (peg::PegMessageQueue* queue = messageQueue()) queue->push(m);
}

void CUIFWidget::handleGesture(const peg::PegMessage& m) {
  // The pointer stays captured from the begin to the end message, so the gesture keeps reaching
  // this widget when the fingers leave its area.
  if (isGestureBegin(m.type)) capturePointer();
  // The release is repeated until the status bit clears, so one end message ends the capture
  // however often it was taken.
  if (isGestureEnd(m.type)) {
    while ((status() & peg::eStatusHasCapture) != 0) releasePointer();
  }
  CUIFActionGesture gesture;
  gesture.dx = m.userMove[0];
  gesture.dy = m.userMove[1];
  gesture.kind = m.type - kFirstGestureKind;
  gesture.x = m.point.x;
  gesture.y = m.point.y;
  gesture.data = m.floatData();
  const std::vector<MMU::CRcPtr<IUIFActionGestureCB>> snapshot = gestureActions_;
  for (const auto& action : snapshot) action->onGesture(this, gesture);
}

int CUIFWidget::handleMessage(const peg::PegMessage& m) {
  switch (m.type) {
    case peg::eMsgHide:
      // Ends the model's hold on the rectangle; the next show message works out size and
      // visibility afresh.
      hiddenByModel_ = false;
      // Still counted as shown while its hide actions run: a model change
      // they cause does not show it again.
      if (showActionsRan_) {
        runList(hideActions_);
        showActionsRan_ = false;
      }
      killFlash();
      IUIFBitmapCB::unregister(this, nullptr);
      break;
    case peg::eMsgShow:
      // The rectangle may be collapsed, or the parent may have moved since, so the full one is
      // restored first and emptied again below if the model is invisible.
      updateRect();
      // Hiding kills the flash timer but leaves the time negative. Without this the widget would
      // come back looking pressed, with no timer to end it.
      if (changeFlashTime_ < 0) changeFlashTime_ = -changeFlashTime_;
      if (!isVisible()) {
        hiddenByModel_ = true;
        collapse();
      }
      if (countsAsShown()) {
        // Set before the actions run, so a model change they cause finds the flag in place and
        // does not run them a second time.
        showActionsRan_ = true;
        runList(showActions_);
      }
      break;
    case peg::eMsgPointerMove: {
      const bool pressed = m.value() == 1;
      // A move with the button down counts only while this widget holds the capture, so a drag
      // that began elsewhere is not reported; a move without the button is reported regardless.
      if (!pressed || (status() & peg::eStatusHasCapture) != 0) {
        runPosList(movePosActions_, CUIFActionPos{m.userMove[0], m.userMove[1], m.point.x, m.point.y, pressed});
      }
      if (pressed && m.userMove[0] != 0) {
        (void)IUIFBitmapCB::seekAnimations(this, nullptr, true, static_cast<float>(m.userMove[0]));
      }
      break;
    }
    case peg::eMsgLButtonDown:
      if (wantsDecoration(nullptr)) IUIFBitmapCB::toggleAnimations(this, nullptr);
      break;
    case peg::eMsgTimer:
      if (m.value() == static_cast<std::int16_t>(kFlashTimer)) {
        // The timer was set with a repeat as long as its delay, so it is killed at its first
        // message to make the flash a single one.
        killTimer(kFlashTimer);
        if (changeFlashTime_ < 0) {
          changeFlashTime_ = -changeFlashTime_;
          addDirtyRect(clip());
        }
      }
      break;
    case kDestroyMessage:
      killFlash();
      // The object may be gone after this call, so the function returns at once, without the base
      // handler or any member access.
      destroy(this);
      return 0;
    default:
      // Relies on the gesture types lying in one unbroken range. They end here and do not reach
      // the base handler.
      if (m.type >= peg::eMsgZoomBegin && m.type <= peg::eMsgTwoFingerTap) {
        handleGesture(m);
        return 0;
      }
      break;
  }
  return peg::PegThing::message(m);
}

// --- model and bitmap changes -------------------------------------------------

void CUIFWidget::onModelChanged() {
  // Nothing is tracked while the widget is not shown, since the show message asks the model again.
  if (!isShown()) return;
  if (isVisible()) {
    if (changeFlashTime_ != 0) {
      // A change during a flash starts it over: from -500 the length 500 is recovered, the timer
      // is set anew and the field goes back to -500.
      killTimer(kFlashTimer);
      const std::int32_t ms = changeFlashTime_ < 0 ? -changeFlashTime_ : changeFlashTime_;
      // A flash shorter than a tick still shows for one.
      const std::int32_t ticks =
          std::max<std::int32_t>(1, ms / static_cast<std::int32_t>(peg::PegMessageQueue::kTickMs));
      setTimer(kFlashTimer, ticks, ticks);
      changeFlashTime_ = -ms;
    }
    if (hiddenByModel_) {
      hiddenByModel_ = false;
      const peg::PegRect r = real();
      // The corner survived the collapse, so the full size is rebuilt from it.
      resize(peg::PegRect(r.left, r.top, r.left + width_ - 1, r.top + height_ - 1));
      followShownByModel();
      addDirtyRect(clip());
      return;
    }
  } else if (!hiddenByModel_) {
    hiddenByModel_ = true;
    // Read before shrinking: afterwards the clip no longer covers the area the widget has to
    // vacate on the screen.
    const peg::PegRect oldClip = clip();
    const peg::PegRect r = real();
    resize(peg::PegRect(r.left, r.top, r.left - 1, r.top - 1));
    followShownByModel();
    addDirtyRect(oldClip);
    return;
  } else {
    // While the model hides the widget its rectangle has to stay empty, so a resize from elsewhere
    // in that time shows up here.
    TCSI::assertThat(real().right < real().left, kSource);
  }
  followShownByModel();
  invalidate(false);
}

void CUIFWidget::followShownByModel() {
  if (!isShown()) return;
  const bool counts = countsAsShown();
  // Acts only when the wanted state differs from the last one run, so repeated model changes run
  // nothing. The flag is updated before the list runs, so a nested change compares with the new
  // state.
  if (counts == showActionsRan_) return;
  showActionsRan_ = counts;
  runList(counts ? showActions_ : hideActions_);
}

void CUIFWidget::onBitmapChanged(IUIFBitmapProvider*) { invalidate(false); }

// A widget without a style name matches neither exception and so wants the decoration.
bool CUIFWidget::wantsDecoration(IUIFBitmapProvider*) {
  return !namedAs(styleName_, "_background") && !namedAs(styleName_, "_noPlayPauseDecoration");
}

// --- redraw ------------------------------------------------------------------

void CUIFWidget::invalidate(bool immediate) {
  if (!isShown() || !isVisible()) return;
  // Draws at once only when nothing else is waiting; otherwise the clip joins the pending area and
  // flushRedraw() paints both together.
  if (immediate && !globals().dirtyPending) {
    invalidateScreen(clip());
    if (peg::PegPresentationManager* pm = presentation()) pm->draw();
    return;
  }
  addDirtyRect(clip());
}

void CUIFWidget::addDirtyRect(const peg::PegRect& rect) {
  if (rect.isEmpty()) return;
  SWidgetGlobals& g = globals();
  // The first area replaces whatever the last flush left behind. Later ones widen it to a common
  // bounding box: 0 to 9 and 90 to 99 become 0 to 99, more pixels but a single draw.
  if (!g.dirtyPending) {
    g.dirty = rect;
    g.dirtyPending = true;
  } else {
    g.dirty = g.dirty | rect;
  }
}

void CUIFWidget::flushRedraw() {
  SWidgetGlobals& g = globals();
  if (!g.dirtyPending) return;
  // Cleared before drawing, so an area reported during the draw starts a new pending rectangle for
  // the next flush instead of being wiped out.
  g.dirtyPending = false;
  if (peg::PegPresentationManager* pm = presentation()) {
    invalidateScreen(g.dirty);
    pm->draw();
  }
}

void CUIFWidget::invalidateScreen(const peg::PegRect& rect) {
  if (peg::PegScreen* s = screen()) s->invalidate(rect);
}

// The style set is kept as a plain pointer shared by all widgets, without a reference, so it has
// to outlive its use or be replaced first.
void CUIFWidget::setDrawHook(CUIFStyleSet* styles) noexcept { globals().styles = styles; }

CUIFStyleSet* CUIFWidget::getDrawHook() noexcept { return globals().styles; }

}  // namespace UIF
