/*
 * Implements small presentation and value models that widgets read: a key's pressed state, a
 * painted colour grid, a shared number and the run mode. Key messages and run mode changes update
 * a stored field and then notify, so a widget reads the new state when it hears of it. The palette
 * paints on request through its drawer, which offers no bitmap and draws in its place.
 */
#include "ui/util/uicutil/small_models.h"

#include "machine/vfm/key_code_handler.h"
#include "machine/vfm/key_code_map.h"
#include "platform/peg/peg_thing.h"
#include "platform/peg/peg_types.h"
#include "system/tcsi/assertion.h"

namespace UICUtil {

// --- key state -----------------------------------------------------------

CUIModelKeyState::CUIModelKeyState(std::uint16_t keyCode) : registered_(true), keyCode_(keyCode) {
  registerKeyCode(keyCode, true, false);
}

CUIModelKeyState* CUIModelKeyState::makeUnregistered() { return new CUIModelKeyState(); }

CUIModelKeyState::~CUIModelKeyState() { registerKeyCode(keyCode_, false, false); }

void CUIModelKeyState::onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& message) {
  // Messages for other keys are dropped here, before the state, the sound and the notification.
  if (message.getKeyCode() != keyCode_) return;
  pressed_ = message.isKeyPressed();
  VFM::CKeyCodeHandler::playAudioFeedback(pressed_);
  notifyChanged();
}

CUIModelKeyState* CUIModelKeyState::CUIModelKeyStateFactory::createForKeyCode(std::uint16_t keyCode) {
  return new CUIModelKeyState(keyCode);
}

CUIModelKeyState* CUIModelKeyState::CUIModelKeyStateFactory::createForFunction(std::uint16_t functionCode) {
  VFM::CKeyCodeMap* map = VFM::CKeyCodeMap::instance();
  const VFM::CKeyCodeMapEntry* entry = map != nullptr ? map->findEntry(functionCode) : nullptr;
  // No map, no entry and an entry without key codes all end in a model that listens to no key, so
  // callers need no null check.
  if (entry == nullptr || entry->getKeyCodes().empty()) return makeUnregistered();
  return new CUIModelKeyState(entry->getKeyCodes().front());
}

bool CUIModelKeyState::CUIModelKeyStateFactory::startBehavior(oxf::OMThread* thread) {
  thread_ = thread;
  return thread != nullptr;
}

// The factory must come from new, and nobody may use it after this call.
void CUIModelKeyState::CUIModelKeyStateFactory::terminate() { delete this; }

// --- palette ---------------------------------------------------------------

CUIModel332ColorPalette::CDrawer::CDrawer(CUIModel332ColorPalette* palette) : palette_(palette) {
  TCSI::assertThat(palette != nullptr, "uicutil/defaultconfig/cuimodel332colorpalette");
}

void CUIModel332ColorPalette::CDrawer::drawMissing(peg::PegThing* caller) {
  if (caller != nullptr) palette_->draw(caller);
}

CUIModel332ColorPalette::CUIModel332ColorPalette() : drawer_(new CDrawer(this)) { drawer_->addRef(); }

CUIModel332ColorPalette::~CUIModel332ColorPalette() { drawer_->release(); }

void CUIModel332ColorPalette::draw(peg::PegThing* widget) {
  const peg::PegRect& area = widget->real();
  // Whole pixels only: an area from 0 to 169 is 170 wide and gives cells of 10, so the grid ends
  // at 160 and the rest stays unpainted.
  const int cellWidth = (area.right - area.left + 1) / 16;
  const int cellHeight = (area.bottom - area.top + 1) / 16;
  std::uint32_t value = 0;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const int x = area.left + column * cellWidth;
      const int y = area.top + row * cellHeight;
      widget->rectangle(peg::PegRect(x, y, x + cellWidth, y + cellHeight), peg::PegColor(0, value, peg::eColorFill),
                        1);
      // The value equals row x 16 + column, so row 2, column 3 paints 35.
      ++value;
    }
  }
}

// --- value and run mode ---------------------------------------------------

bool CUIModelValue::create() {
  addRef();
  return true;
}

void CUIModelValue::terminate() { release(); }

void CUIModelSYMRunMode::setRunMode(std::int32_t runMode) {
  // The stored mode starts at 0, so setting 0 first notifies nobody.
  if (runMode == runMode_) return;
  runMode_ = runMode;
  notifyChanged();
}

bool CUIModelSYMRunMode::create() {
  addRef();
  return true;
}

void CUIModelSYMRunMode::terminate() { release(); }

}  // namespace UICUtil
