#include "emulator/pfgwin32/operating_item_control.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "core/helpers/number_text.h"
#include "emulator/pfe/pfe_trace.h"
#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"
#include "system/tcsi/assertion.h"

namespace PFGWin32 {
namespace {
constexpr const char* kControlSource = "pfgwin32/defaultconfig/coperatingitemcontrol";
constexpr const char* kListSource = "pfgwin32/defaultconfig/coperatingitemlist";
constexpr const char* kItemsKey = "Software\\Orvanel\\Vyx\\PFGWin32\\OperatingItems\\";
// The value column is 8 characters wide, right-aligned.
constexpr std::size_t kValueWidth = 8;
// What the entry field hands over at most.
constexpr std::size_t kMaxEntryLength = 29;
constexpr int kCascadeStep = 50;
constexpr int kInputGrowth = 25;
constexpr int kColumnBottomMargin = 80;

// The id table belongs to the presenter's framework thread.
std::map<std::string, std::unique_ptr<COperatingItemControl>>& idTable() {
  static std::map<std::string, std::unique_ptr<COperatingItemControl>> table;
  return table;
}

// The rest belongs to the operating-item thread.
struct SWindowState {
  std::set<const COperatingItemControl*> windows;
  int cursorX = 0;
  int cursorY = 0;
  std::optional<SScreen> screen;
  std::unique_ptr<COperatingItemList> list;
};
SWindowState& windowState() {
  static SWindowState state;
  return state;
}
const SScreen& screen() {
  SWindowState& state = windowState();
  if (!state.screen) state.screen = readScreenSize();
  return *state.screen;
}

// The settings store is a file a person may edit or that may not be
// writable: a value that cannot be kept is told, the control goes on.
void reportUnstored(osl::ESettingResult result, const std::string& itemId, const char* name) {
  if (result == osl::eSettingOk) return;
  PFE::traceLine(TCSI::eTraceWarning, "operating item '" + itemId + "': " + name + " could not be stored");
}
}  // namespace

SScreen readScreenSize() {
  SScreen size{1920, 1080};
  if (std::optional<osl::CSettingsKey> key = osl::CSettingsStore::processStore().openKey(kSettingsKey)) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (key->readDword("ScreenWidth", width) == osl::eSettingOk) size.width = static_cast<int>(width);
    if (key->readDword("ScreenHeight", height) == osl::eSettingOk) size.height = static_cast<int>(height);
  }
  return size;
}

// --- control ---

COperatingItemControl::COperatingItemControl(const std::string& itemId, const std::string& description,
                                             double value, double factor, double rangeMin,
                                             double rangeMax, const std::string& unit)
    : description_(description),
      factor_(factor),
      itemId_(itemId),
      rangeMax_(rangeMax),
      rangeMin_(rangeMin),
      unit_(unit),
      value_(value) {}

COperatingItemControl* COperatingItemControl::create(const std::string& itemId, std::uint32_t itemType,
                                                     const std::string& description, double value,
                                                     double factor, double rangeMin, double rangeMax,
                                                     const std::string& unit) {
  auto& table = idTable();
  TCSI::assertThat(table.find(itemId) == table.end(), kControlSource);
  std::unique_ptr<COperatingItemControl> made;
  switch (itemType) {
    case PFEI::eItemBinary:
      made.reset(new CBinaryOperatingItemControl(itemId, description, value, factor, rangeMin, rangeMax, unit));
      break;
    case PFEI::eItemFloating:
      made.reset(new CFloatingOperatingItemControl(itemId, description, value, factor, rangeMin, rangeMax, unit));
      break;
    case PFEI::eItemRound:
      made.reset(new CRoundOperatingItemControl(itemId, description, value, factor, rangeMin, rangeMax, unit));
      break;
    default:
      TCSI::assertThat(false, kControlSource);
      return nullptr;
  }
  const auto [entry, entered] = table.emplace(itemId, std::move(made));
  TCSI::assertThat(entered, kControlSource);
  return entry->second.get();
}

COperatingItemControl* COperatingItemControl::find(const std::string& itemId) {
  auto& table = idTable();
  const auto found = table.find(itemId);
  TCSI::assertThat(found != table.end(), kControlSource);
  return found != table.end() ? found->second.get() : nullptr;
}

void COperatingItemControl::resetPackage() {
  idTable().clear();
  windowState() = SWindowState{};
}

std::string COperatingItemControl::itemKeyPath() const {
  // Cut in the key only: the control, the tables and the change requests
  // keep the whole id, or entries would not reach the input item.
  return kItemsKey + itemId_.substr(0, kMaxKeyItemIdLength);
}

osl::CSettingsKey COperatingItemControl::openItemKey() {
  std::optional<osl::CSettingsKey> key = osl::CSettingsStore::processStore().openKey(itemKeyPath());
  TCSI::assertThat(key.has_value(), kControlSource);
  return std::move(*key);
}

void COperatingItemControl::createWindows() {
  const bool visible = isStoredVisible();
  const SPosition position = getInitialPosition();
  TCSI::assertThat(windowState().windows.insert(this).second, kControlSource);
  hasWindows_ = true;
  x_ = position.x;
  y_ = position.y;
  width_ = kControlWidth;
  height_ = kControlHeight;
  formatValue();
  shownValueText_ = valueText_.data();
  visible_ = visible;
  COperatingItemList::instance().add(this, visible);
}

void COperatingItemControl::enableInput() {
  (void)nextCascadePosition(true);
  width_ = kControlWidth;
  height_ = kControlHeightWithInput;
  inputEnabled_ = true;
}

void COperatingItemControl::setValue(double value) {
  value_ = value;
  // A hidden control keeps the value and shows it when it is shown.
  if (hasWindows_ && visible_) showValueText();
}

void COperatingItemControl::showValueText() {
  formatValue();
  shownValueText_ = valueText_.data();
}

void COperatingItemControl::formatValue() {
  std::string text = helpers::formatFixed(value_ * factor_, 3);
  if (text.size() < kValueWidth) text.insert(0, kValueWidth - text.size(), ' ');
  // A text longer than the buffer is cut, never written past it.
  const std::size_t length = std::min(text.size(), valueText_.size() - 1);
  std::memcpy(valueText_.data(), text.data(), length);
  valueText_[length] = '\0';
}

COperatingItemControl::SPosition COperatingItemControl::nextCascadePosition(bool grow) {
  SWindowState& state = windowState();
  const SPosition now{state.cursorX, state.cursorY};
  if (!grow) {
    state.cursorY += kCascadeStep;
  } else if (state.cursorY != 0) {
    state.cursorY += kInputGrowth;
  }
  if (state.cursorY >= screen().height - kColumnBottomMargin) {
    state.cursorY = 0;
    state.cursorX += kControlWidth;
  }
  return now;
}

COperatingItemControl::SPosition COperatingItemControl::getInitialPosition() {
  SPosition position = nextCascadePosition(false);
  readStoredPosition(position);
  return position;
}

void COperatingItemControl::readStoredPosition(SPosition& position) {
  const osl::CSettingsKey key = openItemKey();
  for (const auto& [name, target] : {std::pair{"xPosition", &position.x}, std::pair{"yPosition", &position.y}}) {
    std::uint32_t stored = 0;
    const osl::ESettingResult result = key.readDword(name, stored);
    if (result == osl::eSettingWrongType) {
      PFE::traceLine(TCSI::eTraceWarning, "operating item '" + itemId_ + "': the stored " + name +
                                              " is no DWORD; the cascade position is kept");
    }
    if (result == osl::eSettingOk) *target = static_cast<std::int32_t>(stored);
  }
}

bool COperatingItemControl::isStoredVisible() {
  const osl::CSettingsKey key = openItemKey();
  std::uint8_t visible = 0;
  std::uint32_t type = 0;
  std::uint32_t size = sizeof(visible);
  const osl::ESettingResult result = key.queryValue("Visible", type, &visible, size);
  if (result == osl::eSettingNotFound) return false;
  if (type != osl::eSettingDword) {
    PFE::traceLine(TCSI::eTraceWarning,
                   "operating item '" + itemId_ + "': the stored Visible is no DWORD; the control is hidden");
    return false;
  }
  // One that does not fit the byte means hidden.
  return result == osl::eSettingOk && visible != 0;
}

void COperatingItemControl::setVisible(bool visible) {
  const std::uint8_t stored = visible ? 1 : 0;
  reportUnstored(openItemKey().setValue("Visible", osl::eSettingDword, &stored, sizeof(stored)), itemId_, "Visible");
  visible_ = visible;
  if (visible) showValueText();
}

void COperatingItemControl::onMove() { storePosition(x_, y_); }

void COperatingItemControl::storePosition(int x, int y) {
  osl::CSettingsKey key = openItemKey();
  reportUnstored(key.writeDword("xPosition", static_cast<std::uint32_t>(x)), itemId_, "xPosition");
  reportUnstored(key.writeDword("yPosition", static_cast<std::uint32_t>(y)), itemId_, "yPosition");
}

void COperatingItemControl::typeEntry(const std::string& text) {
  entryText_ = text;
  onMove();
}

void COperatingItemControl::pressEnter() {
  if (inputEnabled_) sendEnteredValue();
}

void COperatingItemControl::clickSet() {
  if (!inputEnabled_) return;
  sendEnteredValue();
  onMove();
}

void COperatingItemControl::moveTo(int x, int y) {
  x_ = x;
  y_ = y;
  onMove();
}

void COperatingItemControl::sendEnteredValue() {
  const std::string entry = entryText_.substr(0, kMaxEntryLength);
  double entered = 0.0;
  // Text that does not start with a number is taken as 0.
  (void)helpers::scanDouble(entry.data(), entry.data() + entry.size(), entered);
  if (factor_ == 0.0) {
    // Nothing to divide by: no value can be meant.
    PFE::traceLine(TCSI::eTraceWarning,
                   "operating item '" + itemId_ + "': an entry while the display factor is 0 is not sent");
    return;
  }
  const double value = limitValue(entered / factor_);
  if (sender_ != nullptr) (void)sender_->send(itemId_, value);
}

double CBinaryOperatingItemControl::limitValue(double entered) { return entered == 0.0 ? 0.0 : 1.0; }

double CFloatingOperatingItemControl::limitValue(double entered) {
  if (rangeMin_ > entered) return rangeMin_;
  if (entered > rangeMax_) return rangeMax_;
  return entered;
}

double CRoundOperatingItemControl::limitValue(double entered) {
  const double r = std::fmod(entered, 1.0);
  return r < 0.0 ? r + 1.0 : r;
}

// --- list ---

COperatingItemList& COperatingItemList::instance() {
  SWindowState& state = windowState();
  if (state.list == nullptr) state.list.reset(new COperatingItemList());
  return *state.list;
}

COperatingItemList::COperatingItemList() : x_(screen().width - kListWidth), height_(screen().height) {}

void COperatingItemList::add(COperatingItemControl* control, bool visible) {
  TCSI::assertThat(control != nullptr, kListSource);
  entries_[control->getCaption()] = SEntry{control, visible};
}

void COperatingItemList::applySelection() {
  for (auto& [caption, entry] : entries_) entry.control->setVisible(entry.selected);
}

void COperatingItemList::select(const std::vector<std::string>& captions) {
  for (auto& [caption, entry] : entries_) {
    entry.selected = std::find(captions.begin(), captions.end(), caption) != captions.end();
  }
  applySelection();
}

std::vector<std::string> COperatingItemList::getCaptions() const {
  std::vector<std::string> captions;
  for (const auto& [caption, entry] : entries_) captions.push_back(caption);
  return captions;
}

std::vector<std::string> COperatingItemList::getSelection() const {
  std::vector<std::string> selected;
  for (const auto& [caption, entry] : entries_) {
    if (entry.selected) selected.push_back(caption);
  }
  return selected;
}

}  // namespace PFGWin32
