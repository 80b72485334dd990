/*
 * Maps a fixed set of rows onto a sliding window of a value model's range, with offset_ as the
 * scroll state. A model notice enters at onModelChanged, which corrects the offset and ends in
 * afterMove, where rows, controls and page text are brought in line; the two scroll methods end
 * there too. Clicks run the other way: a row's action writes its entry into the model, and a
 * control's action calls a scroll method of the list.
 */
#include "ui/framework/uif/list.h"

#include <cstdio>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/framework/uif/presentation_models.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuiflist";

std::uint32_t globalOptions = 0;

std::int32_t whole(float value) noexcept { return static_cast<std::int32_t>(value); }

}  // namespace

// --- rows and controls ----------------------------------------------------------

CUIFList::CListItem::CListItem(CUIFList* list, CUIFActionButton* widget, std::int32_t index)
    : index_(index), widget_(widget), list_(list) {
  TCSI::assertThat(list != nullptr && widget != nullptr, kSource);
  widget->addAction(this);
}

void CUIFList::CListItem::execute(peg::PegThing* /*source*/) {
  CUIFValueModel* const model = list_->getValueModel();
  // A row that clear() emptied has no model on its widget, so a click on it selects nothing.
  if (model == nullptr || widget_ == nullptr || widget_->getModel() == nullptr) return;
  const float entry = static_cast<float>(list_->getFirstIndex() + index_);
  if (model->getMin() <= entry && entry <= model->getMax()) model->setValue(entry);
}

void CUIFList::CListItem::update() {
  CUIFValueModel* const model = list_->getValueModel();
  if (model == nullptr || widget_ == nullptr) return;
  const float entry = static_cast<float>(list_->getFirstIndex() + index_);
  if (entry < model->getMin() || entry > model->getMax()) {
    clear();
    return;
  }
  CUIFPresentationModel* const found = model->getModelForValue(entry);
  MMU::CRcPtr<CUIFPresentationModel> shown(found);
  // The reference in shown keeps a new default model, which starts at count 0, alive through the
  // calls below. The decks still get the null found.
  if (shown.isNull()) shown = new CUIFDefaultPresentationModel();
  widget_->setModel(shown.get());
  updateCardDecks(found);
  shown->setVisible(true);
  // Entries are whole and the comparison is exact, so a value of 2.5 marks no row as selected.
  shown->setSelected(entry == model->getValue());
}

void CUIFList::CListItem::clear() {
  if (widget_ == nullptr) return;
  widget_->setModel(nullptr);
  updateCardDecks(nullptr);
}

void CUIFList::CListItem::updateCardDecks(CUIFPresentationModel* entry) {
  for (peg::PegThing* child = widget_->first(); child != nullptr; child = child->next()) {
    auto* const deck = dynamic_cast<CUIFCardDeck*>(child);
    if (deck == nullptr) continue;
    if (auto* const values = dynamic_cast<CUIFValueModel*>(entry)) {
      deck->setModel(values);
    } else {
      const MMU::CRcPtr<CUIFValueModel> selected(new CUIFSelectedValueModel(entry, false));
      deck->setModel(selected.get());
    }
  }
}

CUIFList::CScrollItem::CScrollItem(CUIFList* list, CUIFWidget* widget, std::int32_t direction)
    : direction_(direction), widget_(widget), list_(list) {
  TCSI::assertThat(list != nullptr && widget != nullptr, kSource);
  widget->addAction(this);
}

void CUIFList::CScrollItem::execute(peg::PegThing* /*source*/) {
  if (direction_ == eUp) {
    list_->scrollForward();
  } else {
    list_->scrollBack();
  }
}

void CUIFList::CScrollItem::update() {
  CUIFPresentationModel* const control = widget_ != nullptr ? widget_->getModel() : nullptr;
  if (list_->getValueModel() == nullptr || control == nullptr) return;
  const bool back = list_->canScrollBack();
  const bool forward = list_->canScrollForward();
  // Both controls stay visible while either direction can move: at the start of a long list the
  // back control is shown disabled.
  if (back || forward || list_->hasOption(kOptionKeepControls)) {
    control->setVisible(true);
    control->setEnabled(direction_ == eUp ? forward : back);
  } else {
    control->setVisible(false);
  }
}

// --- the list -------------------------------------------------------------------

CUIFList::CUIFList(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                   std::uint32_t style)
    : CUIFList(x, y, width, height, new CUIFDefaultValueModel(), id, style) {}

CUIFList::CUIFList(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, CUIFValueModel* model,
                   std::uint16_t id, std::uint32_t style)
    : CUIFWidget(x, y, width, height, id, style) {
  addStatus(kStatusFlag);
  (void)replaceObservedModel(model_, model, this);
}

CUIFList::~CUIFList() {
  scrollDown_.release();
  scrollUp_.release();
  // The text model was made over pageText_.data(), so it is let go before the buffer is emptied.
  pageTextModel_.release();
  pageText_.clear();
  rows_.clear();
  (void)replaceObservedModel<CUIFValueModel>(model_, nullptr, this);
}

void CUIFList::setModel(CUIFValueModel* model) {
  if (!replaceObservedModel(model_, model, this)) return;
  if (isShown()) onModelChanged();
}

void CUIFList::addItem(CUIFActionButton* widget) {
  rows_.emplace_back(new CListItem(this, widget, getRowCount()));
  add(widget, false);
}

void CUIFList::setScrollUpButton(CUIFWidget* widget) {
  scrollUp_.release();
  scrollUp_ = new CScrollItem(this, widget, CScrollItem::eUp);
}

void CUIFList::setScrollDownButton(CUIFWidget* widget) {
  scrollDown_.release();
  scrollDown_ = new CScrollItem(this, widget, CScrollItem::eDown);
}

void CUIFList::setGlobalOption(std::uint32_t bits, bool on) noexcept {
  globalOptions = on ? (globalOptions | bits) : (globalOptions & ~bits);
}

std::uint32_t CUIFList::getGlobalOptions() noexcept { return globalOptions; }

void CUIFList::setOption(std::uint32_t bits, bool on) noexcept { options_ = on ? (options_ | bits) : (options_ & ~bits); }

// One matching bit in either word is enough, so clearing an option on the list has no effect while
// the global word has it set.
bool CUIFList::hasOption(std::uint32_t bits) const noexcept { return ((globalOptions | options_) & bits) != 0; }

CUIFSimpleTextPresentationModel* CUIFList::getPageTextModel() {
  if (pageTextModel_.isNull()) {
    // Allocates the buffer before its address goes to the new model. The buffer is not resized
    // after that, so the address holds until the destructor.
    updatePageText();
    pageTextModel_ = new CUIFSimpleTextPresentationModel(pageText_.data(), false);
  }
  return pageTextModel_.get();
}

void CUIFList::onModelChanged() {
  if (!isShown()) {
    showPending_ = true;
    offset_ = 0;
    return;
  }
  showPending_ = false;
  CUIFWidget::onModelChanged();
  if (CUIFValueModel* const model = model_.get()) {
    const std::int32_t min = whole(model->getMin());
    const std::int32_t max = whole(model->getMax());
    const std::int32_t value = whole(model->getValue());
    const std::int32_t rows = getRowCount();
    // A range that shrank can leave the window past its end: with entries 0 to 4 and offset 6 no
    // row would have an entry, so the window returns to the start.
    if (min + offset_ > max || hasOption(kOptionFixedRows)) offset_ = 0;
    // A step larger than the row count could jump over the value and keep the loop below swinging:
    // 3 rows, step 5 and value 4 would alternate between offsets 0 and 5.
    TCSI::assertThat(rows >= step_, kSource);
    if (!hasOption(kOptionFixedRows) && step_ > 0 && rows > 0 && min <= value && value <= max) {
      // Moves by whole steps until the value is in the window: with minimum 0, 5 rows, step 5 and
      // value 12 the offset goes 0, 5, 10.
      for (;;) {
        const std::int32_t first = min + offset_;
        const std::int32_t last = first + rows - 1;
        if (value < first) {
          offset_ -= step_;
        } else if (value > last) {
          offset_ += step_;
        } else {
          if (hasOption(kOptionStepPastLast) && value == last) offset_ += step_;
          break;
        }
      }
    }
  }
  afterMove();
}

int CUIFList::handleMessage(const peg::PegMessage& m) {
  const int result = CUIFWidget::handleMessage(m);
  if (m.type == peg::eMsgShow) {
    if (showPending_) {
      onModelChanged();
    } else {
      refreshRows();
    }
  }
  return result;
}

void CUIFList::refreshRows() {
  for (const MMU::CRcPtr<CListItem>& row : rows_) row->update();
}

void CUIFList::clearRows() {
  for (const MMU::CRcPtr<CListItem>& row : rows_) row->clear();
}

std::int32_t CUIFList::getFirstIndex() {
  if (model_.isNull()) return 0;
  return whole(model_->getMin()) + offset_;
}

bool CUIFList::canScrollForward() {
  // Asks whether the entry after the last row exists: with maximum 9 and 5 rows, first entry 4 can
  // still move on, 5 cannot.
  return !model_.isNull() && model_->getMax() >= static_cast<float>(getFirstIndex() + getRowCount());
}

bool CUIFList::canScrollBack() {
  return !model_.isNull() && model_->getMin() < static_cast<float>(getFirstIndex());
}

void CUIFList::scrollForward() {
  if (!canScrollForward()) return;
  offset_ += step_;
  afterMove();
}

void CUIFList::scrollBack() {
  if (!canScrollBack()) return;
  offset_ -= step_;
  // A step back may overshoot: offset 2 with step 5 gives -3, which is pulled to 0.
  if (static_cast<float>(getFirstIndex()) < model_->getMin()) offset_ = 0;
  afterMove();
}

void CUIFList::afterMove() {
  refreshRows();
  if (!scrollDown_.isNull()) scrollDown_->update();
  if (!scrollUp_.isNull()) scrollUp_->update();
  if (!pageTextModel_.isNull()) updatePageText();
}

void CUIFList::updatePageText() {
  if (pageText_.empty()) pageText_.assign(kPageTextSize, '\0');
  CUIFValueModel* const model = model_.get();
  const std::int32_t rows = getRowCount();
  if (model != nullptr && rows > 0) {
    // Rounds up to whole pages: entries 0 to 11 in 5 rows give (11 - 0 + 5) / 5 = 3. Offset 10 is
    // then page (10 + 5) / 5 = 3, while offset 3 still counts as page 1.
    const std::int32_t pages = (whole(model->getMax()) - whole(model->getMin()) + rows) / rows;
    const std::int32_t page = (offset_ + rows) / rows;
    // A text longer than the buffer (ranges of many millions of entries) is cut.
    (void)std::snprintf(pageText_.data(), pageText_.size(), "%d / %d", page, pages);
  } else {
    pageText_[0] = '\0';
  }
  if (!pageTextModel_.isNull()) pageTextModel_->notifyChanged();
}

}  // namespace UIF
