// Windows of the kit: a framed, filled thing that can run modally, a dialog
// with an optional title and owner, and a message window that shows a title,
// a text and an OK button.
//
// Frame styles (the low four bits of the style word): 0 none, 1 thin, 2
// raised, 3 recessed, 4 thick; the client area lies inside the frame (and
// below a title bar). Closing: the close message (6) destroys a window that
// is not running modally; a modal run (`execute`) ends when its window
// handles the close message and answers what that handler answered; the
// window is then taken off its parent (the caller still owns it).
#pragma once

#include <cstdint>
#include <string>

#include "platform/peg/peg_thing.h"

namespace peg {

enum PegFrameStyle : std::uint32_t {
  eFrameNone = 0,
  eFrameThin = 1,
  eFrameRaised = 2,
  eFrameRecessed = 3,
  eFrameThick = 4,
  eFrameMask = 0x0F,
};

// The kit's own colours of frames, faces and text.
inline constexpr std::uint32_t kPegWhite = pegRgb(255, 255, 255);
inline constexpr std::uint32_t kPegGrey = pegRgb(192, 192, 192);
inline constexpr std::uint32_t kPegDarkGrey = pegRgb(98, 98, 98);
inline constexpr std::uint32_t kPegBlack = pegRgb(0, 0, 0);
inline constexpr std::uint32_t kPegBlue = pegRgb(0, 0, 128);

// The width in pixels of a frame style's frame.
int frameWidthOfStyle(std::uint32_t frameStyle) noexcept;
// Draws the frame of a frame style (`PegFrameStyle`) around the rectangle;
// a raised frame drawn sunken looks recessed and the other way round.
void drawFrameOfStyle(PegThing& on, const PegRect& rect, std::uint32_t frameStyle, std::uint32_t fill,
                      bool sunken = false);

// Style bits of a message window.
enum PegMessageWindowStyle : std::uint32_t {
  eMessageOkButton = 0x04,
  eMessageThickFrame = 0x20,
};

class PegWindow : public PegThing {
 public:
  explicit PegWindow(const PegRect& rect = PegRect(), std::uint32_t style = eFrameThin);

  int message(const PegMessage& m) override;
  void draw() override;
  void resize(const PegRect& rect) override;

  // Runs the kit's loop for this window alone (added to the presentation
  // manager first when it has no parent).
  virtual int execute();
  bool isModal() const noexcept { return (status() & eStatusModal) != 0; }

  // Sets the client area from the frame style (and the title bar height).
  void initClient();
  int frameWidth() const noexcept;

  std::uint32_t fillColor() const noexcept { return fill_; }
  void setFillColor(std::uint32_t color) noexcept { fill_ = color; }

 protected:
  virtual int titleHeight() const noexcept { return 0; }
  void drawFrame();

 private:
  std::uint32_t fill_ = pegRgb(192, 192, 192);
};

class PegDialog : public PegWindow {
 public:
  // A null title gives no title bar; the owner hears the dialog's signals.
  PegDialog(const PegRect& rect, const char* title, PegThing* owner, std::uint32_t style);

  void draw() override;
  const std::string& title() const noexcept { return title_; }
  bool hasTitle() const noexcept { return hasTitle_; }
  PegThing* owner() const noexcept { return owner_; }

 protected:
  int titleHeight() const noexcept override;
  void drawTitle();

 private:
  std::string title_;
  bool hasTitle_;
  PegThing* owner_;
};

class PegMessageWindow : public PegDialog {
 public:
  // Sized to its text; the caller centres and adds it.
  PegMessageWindow(const char* title, const char* text, std::uint32_t style,
                   PegThing* owner = nullptr);

  int message(const PegMessage& m) override;
  void draw() override;
  const std::string& text() const noexcept { return text_; }
  PegRect okButton() const noexcept;

 private:
  std::string text_;
};

}  // namespace peg
