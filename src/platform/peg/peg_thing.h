// The base of everything on the kit's screen: a rectangle with an id, a
// style, a status word, a parent and an ordered list of children, a message
// handler, timers and drawing through the screen.
//
// Children are ordered front to back: the first child is the front-most.
// Adding puts a thing in front of its siblings, but behind the leading
// children that stay on top (status 0x4000, dialogs); a thing that stays on
// top itself goes to the very front. A thing is shown (status 0x0001) while
// it hangs in the shown tree; the show (8) and hide (7) messages set and
// clear that down the tree. A thing owns its children and deletes them.
//
// The kit's process-wide screen, message queue and presentation manager are
// reached through the static accessors; all of it runs on one thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/peg/peg_message.h"
#include "platform/peg/peg_screen.h"
#include "platform/peg/peg_types.h"

namespace peg {

class PegPresentationManager;

class PegThing {
 public:
  explicit PegThing(const PegRect& rect = PegRect(), std::uint16_t id = 0, std::uint32_t style = 0);
  virtual ~PegThing();
  PegThing(const PegThing&) = delete;
  PegThing& operator=(const PegThing&) = delete;

  // Handles a message; what it does not handle goes to the parent. Answers
  // a value that the presentation manager's loop and a modal run read.
  virtual int message(const PegMessage& m);
  // Draws the thing inside a drawing bracket; the base draws its children.
  virtual void draw();

  virtual void add(PegThing* what, bool redraw = true);
  virtual void addToEnd(PegThing* what, bool redraw = true);
  // Takes a child out (hidden, not deleted) and answers it; null when it is
  // not a child.
  virtual PegThing* remove(PegThing* what, bool redraw = true);
  // Removes and deletes the thing later: its timers are killed and its
  // waiting messages dropped at once; the presentation manager deletes it
  // when the destroy message (3) it queues comes through.
  void destroy(PegThing* what);
  virtual void resize(const PegRect& rect);
  // Moves the thing and everything in it by (dx, dy).
  void shift(int dx, int dy);
  // Moves the thing so that it sits in the middle of this one's client area.
  void center(PegThing* what);
  void drawChildren();

  // Invalidates the whole thing and draws it, when it is shown.
  void redraw();
  // Adds the rectangle (default: the whole thing) to the screen's invalid area.
  void invalidate() noexcept;
  void invalidate(const PegRect& rect) noexcept;

  std::uint16_t id() const noexcept { return id_; }
  void setId(std::uint16_t id) noexcept { id_ = id; }
  std::uint32_t style() const noexcept { return style_; }
  void setStyle(std::uint32_t style) noexcept { style_ = style; }
  std::uint16_t status() const noexcept { return status_; }
  void addStatus(std::uint16_t bits) noexcept { status_ = static_cast<std::uint16_t>(status_ | bits); }
  void removeStatus(std::uint16_t bits) noexcept {
    status_ = static_cast<std::uint16_t>(status_ & ~bits);
  }
  bool isShown() const noexcept { return (status_ & eStatusVisible) != 0; }
  std::uint8_t type() const noexcept { return type_; }
  void setType(std::uint8_t type) noexcept { type_ = type; }
  std::uint16_t signals() const noexcept { return signals_; }
  void setSignals(std::uint16_t mask) noexcept { signals_ = mask; }

  const PegRect& real() const noexcept { return real_; }
  const PegRect& client() const noexcept { return client_; }
  const PegRect& clip() const noexcept { return clip_; }
  void setClient(const PegRect& rect) noexcept;

  PegThing* parent() const noexcept { return parent_; }
  PegThing* first() const noexcept { return first_; }
  PegThing* next() const noexcept { return next_; }
  // The front-most shown thing under the point, searched down the tree;
  // this thing when no child is there.
  PegThing* thingAt(PegPoint p) noexcept;

  // Signal n (0 to 15) to the parent as message 128 + id x 16 + n;
  // `checkSendSignal` only when the signal mask has bit n.
  void sendSignal(std::uint8_t n);
  void checkSendSignal(std::uint8_t n);

  void setTimer(std::uint16_t timerId, std::int32_t count, std::int32_t period);
  void killTimer(std::uint16_t timerId);

  // The pointer goes to this thing until released, wherever it is.
  void capturePointer() noexcept;
  void releasePointer() noexcept;

  // Drawing, clipped to this thing's clip rectangle and the invalid area.
  void beginDraw() noexcept;
  void endDraw();
  void line(int x1, int y1, int x2, int y2, const PegColor& color, int width = 1);
  // One-pixel vertical lines of one colour, handed to the screen at once.
  void columnSpans(const PegColumnSpan* spans, std::size_t count, const PegColor& color);
  void rectangle(const PegRect& rect, const PegColor& color, int frameWidth = 1);
  void ellipse(const PegRect& rect, const PegColor& color, int frameWidth = 1);
  void bitmap(PegPoint where, const PegBitmap& bitmap, std::uint8_t effect = eEffectNone);
  void drawText(PegPoint where, std::string_view text, const PegColor& color, const PegFont* font,
                int count = -1);
  // Who is told each text a thing draws (the thing, the text and the
  // rectangle it takes on the screen, before it is clipped), for the checks
  // that read what the screen says and where; none by default. The drawing
  // thread only.
  using TextWatcher = void (*)(const PegThing& thing, std::string_view text, const PegRect& drawn);
  static void watchTexts(TextWatcher watcher) noexcept { textWatcher_ = watcher; }
  // Who is told each picture a thing draws (the thing, the picture and its
  // top-left corner on the screen, before it is clipped), for the checks that
  // look at where the screen's pictures lie; none by default. The drawing
  // thread only.
  using PictureWatcher = void (*)(const PegThing& thing, const PegBitmap& picture, PegPoint where);
  static void watchPictures(PictureWatcher watcher) noexcept { pictureWatcher_ = watcher; }
  static PictureWatcher pictureWatcher() noexcept { return pictureWatcher_; }
  static int textWidth(std::string_view text, const PegFont* font, int count = -1) noexcept;
  static int textHeight(std::string_view text, const PegFont* font) noexcept;

  static PegScreen* screen() noexcept { return screen_; }
  // Where this thing draws: the screen of the root of its tree when that
  // root has one of its own (a desktop), else the kit's screen.
  PegScreen* surface() const noexcept;
  static PegMessageQueue* messageQueue() noexcept { return queue_; }
  static PegPresentationManager* presentation() noexcept { return presentation_; }
  static void setScreen(PegScreen* screen) noexcept { screen_ = screen; }
  static void setMessageQueue(PegMessageQueue* queue) noexcept { queue_ = queue; }
  static void setPresentation(PegPresentationManager* pm) noexcept { presentation_ = pm; }

 protected:
  // Sets the real rectangle and keeps the client area at the same insets.
  void setReal(const PegRect& rect) noexcept;
  // Recomputes the clip rectangles of this thing and its subtree.
  void updateClip() noexcept;
  // Kills the timers and drops the waiting messages of this thing and its
  // subtree.
  void forgetQueued() noexcept;
  // Gives this thing, as the root of a tree, a drawing surface of its own.
  void setOwnScreen(PegScreen* screen) noexcept { ownScreen_ = screen; }
  // Takes the child out of the children as it is removed or deleted; a
  // thing that keeps what it knows of its children forgets the child here.
  virtual void unlink(PegThing* what);

 private:
  void attach(PegThing* what, bool atEnd, bool redraw);
  void link(PegThing* what, bool atEnd);
  void shiftTree(int dx, int dy) noexcept;

  PegRect real_;
  PegRect client_;
  PegRect clip_;
  std::uint32_t style_;
  std::uint16_t id_;
  std::uint16_t status_ = 0;
  std::uint16_t signals_ = 0;
  std::uint8_t type_ = 0;
  PegThing* parent_ = nullptr;
  PegThing* first_ = nullptr;
  PegThing* next_ = nullptr;
  PegThing* prev_ = nullptr;
  PegScreen* ownScreen_ = nullptr;

  static inline PegScreen* screen_ = nullptr;
  static inline PegMessageQueue* queue_ = nullptr;
  static inline PegPresentationManager* presentation_ = nullptr;
  static inline TextWatcher textWatcher_ = nullptr;
  static inline PictureWatcher pictureWatcher_ = nullptr;
};

}  // namespace peg
