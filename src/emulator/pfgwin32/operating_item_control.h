// The operating-item controls: one per operating item, showing the item's
// value scaled by its display factor and, when the item has an input item,
// taking entries that go to the emulator as `CMsgPFEChangeItemValue`; and the
// list "List of Controls" that chooses which controls are visible.
//
// There is no desktop window system here, so the windows are a headless model
// that keeps what a window would show: per control its caption, value text,
// visibility, position, size, whether its input is enabled and the text of
// its entry field; for the list its captions (sorted) and its selection. What
// a person does with a window (typing Enter, clicking "Set", moving it,
// changing the list's selection, focusing the list) is an operation of the
// model.
//
// Threads: `create`, `find` and `setSender` run on the presenter's framework
// thread ("WinThread"), which owns the id table. Everything else runs on the
// operating-item thread (operating_item_thread.h): the control's value and
// texts, the window table, the cascade cursor, the list and the settings
// store accesses. A control passes from one thread to the other only inside a
// message of that thread.
//
// Settings: per item, under "Software\Orvanel\Vyx\PFGWin32\OperatingItems\"
// and the item id (cut to 34 characters in the key only), "Visible" (a DWORD
// of one byte: 1 shown, 0 or missing hidden), "xPosition" and "yPosition"
// (4-byte DWORDs, signed: the top-left corner of the window). The screen's
// size is read once from "ScreenWidth" and "ScreenHeight" under
// "Software\Orvanel\Vyx\PFGWin32" (1920 and 1080 when missing).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "emulator/pfei/item_messages.h"
#include "platform/os/settings_store.h"

namespace PFGWin32 {

// The longest item id that the settings key holds.
inline constexpr std::size_t kMaxKeyItemIdLength = 34;
inline constexpr int kControlWidth = 150;
inline constexpr int kControlHeight = 45;
inline constexpr int kControlHeightWithInput = 65;
inline constexpr int kListWidth = 280;

struct SScreen {
  int width;
  int height;
};

class COperatingItemControl {
 public:
  virtual ~COperatingItemControl() = default;
  COperatingItemControl(const COperatingItemControl&) = delete;
  COperatingItemControl& operator=(const COperatingItemControl&) = delete;

  // The value to send for an entered value in the emulator's units.
  virtual double limitValue(double entered) = 0;

  // --- on the presenter's framework thread ---
  // Makes the control of the item type (0 binary, 1 floating, 2 round) and
  // enters it in the id table; a second control for an id and an unknown
  // type are assertion failures.
  static COperatingItemControl* create(const std::string& itemId, std::uint32_t itemType,
                                       const std::string& description, double value, double factor,
                                       double rangeMin, double rangeMax, const std::string& unit);
  // The control of the id; none is an assertion failure.
  static COperatingItemControl* find(const std::string& itemId);
  void setSender(PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender* sender) noexcept {
    sender_ = sender;
  }

  // --- on the operating-item thread: what the thread's messages do ---
  void createWindows();
  void enableInput();
  void setValue(double value);

  // --- on the operating-item thread: what a person does ---
  // Types into the entry field (each change is an edit notification).
  void typeEntry(const std::string& text);
  // Enter in the entry field: sends the entry while "Set" is enabled.
  void pressEnter();
  // A click of "Set".
  void clickSet();
  // Moves the window's top-left corner.
  void moveTo(int x, int y);

  // --- what the windows show (operating-item thread) ---
  const std::string& getItemId() const noexcept { return itemId_; }
  const std::string& getDescription() const noexcept { return description_; }
  const char* getValueText() const noexcept { return valueText_.data(); }
  // The text the value window shows.
  const std::string& getShownValueText() const noexcept { return shownValueText_; }
  bool hasWindows() const noexcept { return hasWindows_; }
  bool isVisible() const noexcept { return visible_; }
  bool isInputEnabled() const noexcept { return inputEnabled_; }
  int getX() const noexcept { return x_; }
  int getY() const noexcept { return y_; }
  int getWidth() const noexcept { return width_; }
  int getHeight() const noexcept { return height_; }
  const std::string& getEntryText() const noexcept { return entryText_; }
  double getValue() const noexcept { return value_; }

  // Writes "Visible" and shows or hides the window (showing refreshes the
  // value text).
  void setVisible(bool visible);
  // The caption (the item id).
  const std::string& getCaption() const noexcept { return itemId_; }

  // The key path of the item's settings.
  std::string itemKeyPath() const;

  // Forgets every control and the window table, the cascade cursor and the
  // list: the package as at a first start. Only while no thread uses them.
  static void resetPackage();

 protected:
  COperatingItemControl(const std::string& itemId, const std::string& description, double value,
                        double factor, double rangeMin, double rangeMax, const std::string& unit);

  const std::string description_;
  const double factor_;
  const std::string itemId_;
  const double rangeMax_;
  const double rangeMin_;
  const std::string unit_;

 private:
  void formatValue();
  void showValueText();
  struct SPosition {
    int x;
    int y;
  };
  SPosition getInitialPosition();
  static SPosition nextCascadePosition(bool grow);
  void readStoredPosition(SPosition& position);
  void onMove();
  void storePosition(int x, int y);
  bool isStoredVisible();
  osl::CSettingsKey openItemKey();
  void sendEnteredValue();

  // One more than the longest text it takes, for the end mark.
  std::array<char, 36> valueText_{};
  std::string shownValueText_;
  double value_;
  PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender* sender_ = nullptr;
  bool hasWindows_ = false;
  bool visible_ = false;
  bool inputEnabled_ = false;
  int x_ = 0;
  int y_ = 0;
  int width_ = kControlWidth;
  int height_ = kControlHeight;
  std::string entryText_;
};

class CBinaryOperatingItemControl final : public COperatingItemControl {
 public:
  using COperatingItemControl::COperatingItemControl;
  // 0 for 0, otherwise 1.
  double limitValue(double entered) override;
};

class CFloatingOperatingItemControl final : public COperatingItemControl {
 public:
  using COperatingItemControl::COperatingItemControl;
  // Clamped to [rangeMin, rangeMax].
  double limitValue(double entered) override;
};

class CRoundOperatingItemControl final : public COperatingItemControl {
 public:
  using COperatingItemControl::COperatingItemControl;
  // The fraction of a revolution in [0, 1).
  double limitValue(double entered) override;
};

// "List of Controls": every control's caption, sorted; the selected ones are
// the visible controls.
class COperatingItemList {
 public:
  // Built at the first use (operating-item thread).
  static COperatingItemList& instance();

  // Adds the control's caption, selected when visible.
  void add(COperatingItemControl* control, bool visible);
  // Shows the controls of the selected entries and hides the others,
  // writing "Visible" for every one.
  void applySelection();

  // --- what a person does ---
  // Changes the selection to exactly these captions, then applies it.
  void select(const std::vector<std::string>& captions);
  // The list window takes the focus: the selection is applied.
  void focus() { applySelection(); }

  // --- what the window shows ---
  std::vector<std::string> getCaptions() const;
  std::vector<std::string> getSelection() const;
  int getX() const noexcept { return x_; }
  int getWidth() const noexcept { return kListWidth; }
  int getHeight() const noexcept { return height_; }

 private:
  friend class COperatingItemControl;
  COperatingItemList();

  struct SEntry {
    COperatingItemControl* control;
    bool selected;
  };
  std::map<std::string, SEntry> entries_;
  int x_;
  int height_;
};

// The screen's size from the settings (read at each call).
SScreen readScreenSize();

}  // namespace PFGWin32
