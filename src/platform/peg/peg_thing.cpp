/*
 * Keeps a tree of rectangles that draws itself back to front, finds the thing under a point and
 * passes unhandled messages up to the parents. Putting a thing in links it among its siblings,
 * recomputes its clip rectangles and, when the parent is shown, sends a show message down the new
 * subtree; taking it out sends a hide message instead. Drawing calls go to the surface found
 * through the root of the tree. The screen, queue and presentation manager are shared static
 * pointers, tested for null before use, so a tree can be built before they are set.
 */
#include "platform/peg/peg_thing.h"

#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_presentation_manager.h"

namespace peg {

PegThing::PegThing(const PegRect& rect, std::uint16_t id, std::uint32_t style)
    : real_(rect), client_(rect), clip_(rect), style_(style), id_(id) {}

PegThing::~PegThing() {
  // Through the parent's virtual unlink, so that a parent that keeps its own record of its
  // children forgets this one too.
  if (parent_) parent_->unlink(this);
  while (first_) delete first_;  // each child unlinks itself
  if (queue_) {
    queue_->killTimer(this, 0);
    queue_->purge(this);
  }
  // The manager is a thing itself; when it is the one being destroyed, its derived part is already
  // gone and must not be called.
  if (presentation_ && presentation_ != this) presentation_->forgetThing(this);
  PegDesktop::forgetEverywhere(this);
}

// Show and hide go down the tree, other messages go up it until a handler takes them; the root
// answers 0. A timer message stops here, so a parent is not handed the timers of its children.
int PegThing::message(const PegMessage& m) {
  switch (m.type) {
    case eMsgShow:
      addStatus(eStatusVisible);
      updateClip();
      for (PegThing* c = first_; c; c = c->next_) c->message(m);
      return 0;
    case eMsgHide:
      removeStatus(eStatusVisible);
      // Each hidden thing lets go of the pointer, so a capture held deep in the subtree ends as
      // well.
      releasePointer();
      for (PegThing* c = first_; c; c = c->next_) c->message(m);
      return 0;
    case eMsgTimer:
      return 0;
    default:
      return parent_ ? parent_->message(m) : 0;
  }
}

void PegThing::draw() {
  beginDraw();
  drawChildren();
  endDraw();
}

void PegThing::drawChildren() {
  PegThing* last = first_;
  while (last && last->next_) last = last->next_;
  PegScreen* const surface = this->surface();
  // Back to front, so that the front-most child is drawn last.
  for (PegThing* c = last; c; c = c->prev_) {
    if (c->isShown() && surface && c->clip_.overlaps(surface->invalidRect())) c->draw();
  }
}

// Expects a thing without a parent. With children A and B on top and C plain, a plain newcomer
// lands between B and C, one that stays on top lands before A, and atEnd walks past C whatever the
// status.
void PegThing::link(PegThing* what, bool atEnd) {
  PegThing* before = nullptr;  // the sibling in front of the new place
  PegThing* after = first_;
  const bool passOnTop = !(what->status_ & eStatusOnTop);
  while (after && (atEnd || (passOnTop && (after->status_ & eStatusOnTop)))) {
    before = after;
    after = after->next_;
  }
  what->prev_ = before;
  what->next_ = after;
  (before ? before->next_ : first_) = what;
  if (after) after->prev_ = what;
  what->parent_ = this;
}

void PegThing::unlink(PegThing* what) {
  // Makes a second call harmless: a removed thing has no parent, so its later destructor does not
  // touch the list again.
  if (what->parent_ != this) return;
  (what->prev_ ? what->prev_->next_ : first_) = what->next_;
  if (what->next_) what->next_->prev_ = what->prev_;
  what->next_ = what->prev_ = nullptr;
  what->parent_ = nullptr;
}

void PegThing::attach(PegThing* what, bool atEnd, bool redraw) {
  if (!what || what == this) return;
  // Adding a thing to the parent it already has therefore moves it within the list.
  if (what->parent_) what->parent_->remove(what, false);
  link(what, atEnd);
  what->updateClip();
  // Under a hidden parent nothing is sent; the thing becomes visible when the parent's own show
  // message comes down.
  if (isShown()) {
    what->message(PegMessage(eMsgShow, what));
    if (redraw) {
      what->invalidate();
      what->draw();
    }
  }
}

void PegThing::add(PegThing* what, bool redraw) { attach(what, false, redraw); }

void PegThing::addToEnd(PegThing* what, bool redraw) { attach(what, true, redraw); }

PegThing* PegThing::remove(PegThing* what, bool redraw) {
  if (!what || what->parent_ != this) return nullptr;
  // Read before the hide message clears the visible bit.
  const bool wasShown = what->isShown();
  const PegRect area = what->clip_;
  // Unlinked before the hide message goes out, so a handler that passes it on cannot reach the
  // former parent.
  unlink(what);
  if (wasShown) what->message(PegMessage(eMsgHide, what));
  if (redraw && wasShown && isShown()) {
    invalidate(area);
    draw();
  }
  return what;
}

void PegThing::destroy(PegThing* what) {
  if (!what) return;
  if (what->parent_) what->parent_->remove(what, true);
  // Purged before destroyLater queues its destroy message, so the purge cannot take that message
  // away.
  what->forgetQueued();
  // Deferred deletion lets a thing destroy itself from its own message handler. Without a manager
  // it is deleted at once, so the caller must not use it afterwards.
  if (presentation_ && what != presentation_) presentation_->destroyLater(what);
  else delete what;
}

void PegThing::forgetQueued() noexcept {
  if (queue_) {
    queue_->killTimer(this, 0);
    queue_->purge(this);
  }
  for (PegThing* c = first_; c; c = c->next_) c->forgetQueued();
}

// Leaves the clip rectangles stale; the caller runs updateClip. Real (0, 0, 99, 49) with client
// (2, 2, 97, 47) set to (10, 10, 59, 39) gives client (12, 12, 57, 37).
void PegThing::setReal(const PegRect& rect) noexcept {
  const int l = client_.left - real_.left, t = client_.top - real_.top;
  const int r = real_.right - client_.right, b = real_.bottom - client_.bottom;
  real_ = rect;
  client_ = PegRect(rect.left + l, rect.top + t, rect.right - r, rect.bottom - b);
}

// Marks both the old and the new area, but does not draw. The old one has to be marked first,
// because invalidate cuts its rectangle to the current clip. Children keep their coordinates.
void PegThing::resize(const PegRect& rect) {
  if (isShown()) invalidate(clip_);
  setReal(rect);
  updateClip();
  if (isShown()) invalidate(clip_);
}

void PegThing::shift(int dx, int dy) {
  if (isShown()) invalidate(clip_);
  shiftTree(dx, dy);
  updateClip();
  if (isShown()) invalidate(clip_);
}

// Children hold screen coordinates, not offsets from the parent, so each one has to be moved.
void PegThing::shiftTree(int dx, int dy) noexcept {
  real_.shift(dx, dy);
  client_.shift(dx, dy);
  for (PegThing* c = first_; c; c = c->next_) c->shiftTree(dx, dy);
}

void PegThing::setClient(const PegRect& rect) noexcept {
  client_ = rect;
  updateClip();
}

void PegThing::center(PegThing* what) {
  if (!what) return;
  PegRect r = what->real_;
  // A thing 100 wide in a client area 480 wide starts 190 from its left edge; a wider one sticks
  // out on both sides.
  const int x = client_.left + (client_.width() - r.width()) / 2;
  const int y = client_.top + (client_.height() - r.height()) / 2;
  r.shift(x - r.left, y - r.top);
  what->resize(r);
}

// Works from the top down, since a child's clip builds on its parent's. Cutting to the client area
// keeps children off the parent's frame.
void PegThing::updateClip() noexcept {
  clip_ = parent_ ? real_ & parent_->client_ & parent_->clip_ : real_;
  for (PegThing* c = first_; c; c = c->next_) c->updateClip();
}

// The first match wins because the list runs front to back. The point is not tested against this
// thing itself, so the answer is not null even for a point outside it.
PegThing* PegThing::thingAt(PegPoint p) noexcept {
  for (PegThing* c = first_; c; c = c->next_) {
    if (c->isShown() && c->clip_.contains(p)) return c->thingAt(p);
  }
  return this;
}

PegScreen* PegThing::surface() const noexcept {
  const PegThing* root = this;
  while (root->parent_) root = root->parent_;
  return root->ownScreen_ ? root->ownScreen_ : screen_;
}

void PegThing::redraw() {
  if (!isShown()) return;
  invalidate();
  draw();
}

void PegThing::invalidate() noexcept { invalidate(clip_); }

void PegThing::invalidate(const PegRect& rect) noexcept {
  if (PegScreen* s = surface()) s->invalidate(rect & clip_);
}

// Queued, not delivered at once. Id 5 with n 2 gives 128 + 80 + 2 = 210; the mask with 15 keeps n
// from running into the numbers of the next id.
void PegThing::sendSignal(std::uint8_t n) {
  if (!parent_ || !queue_) return;
  PegMessage m(pegSignal(id_, static_cast<std::uint8_t>(n & 15)), parent_);
  m.source = this;
  m.setValue(static_cast<std::int16_t>(id_));
  queue_->push(m);
}

void PegThing::checkSendSignal(std::uint8_t n) {
  // The mask has 16 bits, so a larger n has no bit to test.
  if (n < 16 && (signals_ & (1u << n))) sendSignal(n);
}

void PegThing::setTimer(std::uint16_t timerId, std::int32_t count, std::int32_t period) {
  if (queue_) queue_->setTimer(this, timerId, count, period);
}

void PegThing::killTimer(std::uint16_t timerId) {
  if (queue_) queue_->killTimer(this, timerId);
}

void PegThing::capturePointer() noexcept {
  // A thing of a desktop holds that desktop's pointer, not the screen's.
  if (PegDesktop* desktop = PegDesktop::of(this)) {
    // The earlier holder is released first to clear its status bit; otherwise two things would
    // both count as holding the pointer.
    if (PegThing* old = desktop->pointerCapture(); old && old != this) old->releasePointer();
    desktop->setCapture(this);
    addStatus(eStatusHasCapture);
    return;
  }
  if (!presentation_) return;
  if (PegThing* old = presentation_->pointerCapture(); old && old != this) old->releasePointer();
  presentation_->setCapture(this);
  addStatus(eStatusHasCapture);
}

void PegThing::releasePointer() noexcept {
  // Hiding calls this for every thing in the subtree, so one without the capture leaves early.
  if (!(status_ & eStatusHasCapture)) return;
  removeStatus(eStatusHasCapture);
  // A thing taken out of its desktop's tree is no longer found in it (its
  // hide message comes after), so every desktop lets go of it.
  PegDesktop::forgetEverywhere(this);
  if (presentation_ && presentation_->pointerCapture() == this) presentation_->setCapture(nullptr);
}

void PegThing::beginDraw() noexcept {
  if (PegScreen* s = surface()) s->beginDraw(this);
}

void PegThing::endDraw() {
  if (PegScreen* s = surface()) s->endDraw(this);
}

void PegThing::line(int x1, int y1, int x2, int y2, const PegColor& color, int width) {
  if (PegScreen* s = surface()) s->line(this, x1, y1, x2, y2, color, width);
}

void PegThing::columnSpans(const PegColumnSpan* spans, std::size_t count, const PegColor& color) {
  if (PegScreen* s = surface()) s->columnSpans(this, spans, count, color);
}

void PegThing::rectangle(const PegRect& rect, const PegColor& color, int frameWidth) {
  if (PegScreen* s = surface()) s->rectangle(this, rect, color, frameWidth);
}

void PegThing::ellipse(const PegRect& rect, const PegColor& color, int frameWidth) {
  if (PegScreen* s = surface()) s->ellipse(this, rect, color, frameWidth);
}

void PegThing::bitmap(PegPoint where, const PegBitmap& bmp, std::uint8_t effect) {
  if (PegScreen* s = surface()) s->bitmap(this, where, bmp, effect);
}

// The watcher hears of the text even when there is no surface to draw on. A negative count means
// the whole text. The rectangle is inclusive, hence the - 1: a text 30 wide at x 10 covers 10 to
// 39.
void PegThing::drawText(PegPoint where, std::string_view text, const PegColor& color,
                        const PegFont* font, int count) {
  if (textWatcher_ != nullptr) {
    const std::string_view shown = count < 0 ? text : text.substr(0, static_cast<std::size_t>(count));
    const PegRect drawn(where.x, where.y, where.x + textWidth(shown, font) - 1, where.y + textHeight(shown, font) - 1);
    textWatcher_(*this, shown, drawn);
  }
  if (PegScreen* s = surface()) s->drawText(this, where, text, color, font, count);
}

int PegThing::textWidth(std::string_view text, const PegFont* font, int count) noexcept {
  // The qualifier is needed: the member hides the kit's function of the same name and would call
  // itself.
  return peg::textWidth(text, font, count);
}

int PegThing::textHeight(std::string_view, const PegFont* font) noexcept {
  return peg::textHeight(font);
}

}  // namespace peg
