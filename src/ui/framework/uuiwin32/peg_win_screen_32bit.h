// The kit's 32-bit screen of the screen window: after every completed drawing
// the changed rectangle goes to the window (the screen is one row taller than
// the window, and that row is never shown), and on request the whole screen
// becomes a picture file for the user: a new "screen-NNNN.png" in the folder
// that VYX_SCREENCOPY_DIR names, else in the data root.
#pragma once

#include <string>

#include "platform/peg/peg_display_screen.h"

namespace UUIWin32 {

class CPegWinScreen32Bit final : public peg::PegDisplayScreen {
 public:
  // The description the picture carries.
  static constexpr const char* kDescription = "Emulator Screen";

  CPegWinScreen32Bit(peg::PegDisplay& display, std::string copyFolder)
      : PegDisplayScreen(display), copyFolder_(std::move(copyFolder)) {}

  // Writes the rectangle (within the shown rows) as a new picture; answers
  // the file written, empty when the write failed (traced).
  std::string copyToClipboard(const peg::PegRect& rect);

  // The rectangle last copied to the window (empty before).
  const peg::PegRect& lastShown() const noexcept { return lastShown_; }

 protected:
  void showInvalidArea(const peg::PegRect& area) override;

 private:
  std::string copyFolder_;
  peg::PegRect lastShown_{0, 0, -1, -1};
};

// Where screen copies go: VYX_SCREENCOPY_DIR, else the data root, else the
// current folder.
std::string screenCopyFolder();

}  // namespace UUIWin32
