// A list shows a window of consecutive entries of a value model in a fixed
// set of row widgets and scrolls that window so that the entry the model's
// value selects stays in view; touching a row selects its entry.
//
// The entries are the whole numbers from the model's minimum to its maximum;
// row r shows entry first + r, where first is the minimum cut to a whole
// number plus the first-row offset. The window code creates every row at its
// final place; scrolling only swaps the presentation models of the rows.
// Two optional controls scroll forward (later entries) and back; they show
// disabled, or hide, when they cannot scroll.
//
// A list with fixed rows (`kOptionFixedRows`) starts every full update at
// its minimum instead.
//
// A model change while the list is hidden resets the offset and leaves the
// rows as they are; the next show performs the full update, which scrolls
// the selection into view. A page text ("2 / 5") is kept for widgets that
// show it.
//
// Ownership: the rows' items, the controls and the page text model are held
// with one reference each; the row widgets are kit children of the list and
// go with the widget tree.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

class CUIFActionButton;
class CUIFButton;
class CUIFSimpleTextPresentationModel;

class CUIFList : public CUIFWidget {
 public:
  // Option bits, of the list or of every list.
  static constexpr std::uint32_t kOptionKeepControls = 1;  // controls shown disabled when not needed
  static constexpr std::uint32_t kOptionStepPastLast = 2;  // one step further on the last row
  // A full update shows the rows from the model's minimum on and does not
  // scroll the selection into view: lists whose rows stand for fixed
  // entries (each row its own picture) keep them; a value past the rows
  // then shows no row selected. The scroll controls still move the list.
  static constexpr std::uint32_t kOptionFixedRows = 4;
  // The kit status bit both constructors set.
  static constexpr std::uint16_t kStatusFlag = 0x8000;
  static constexpr std::size_t kPageTextSize = 20;

  // One row: the click action of its row widget.
  class CListItem : public IUIFActionCB {
   public:
    // A missing list or widget is an assertion failure.
    CListItem(CUIFList* list, CUIFActionButton* widget, std::int32_t index);
    // Selects the row's entry.
    void execute(peg::PegThing* source) override;
    // Shows entry first + index, or nothing outside the range.
    void update();
    void clear();
    CUIFActionButton* getWidget() const noexcept { return widget_; }
    std::int32_t getIndex() const noexcept { return index_; }

   private:
    // The decks among the row widget's children show the entry's value, or
    // card 1 while an entry that is no value model is selected.
    void updateCardDecks(CUIFPresentationModel* entry);

    std::int32_t index_;
    CUIFActionButton* widget_;
    CUIFList* list_;
  };

  // A scroll control: the click action of its widget.
  class CScrollItem : public IUIFActionCB {
   public:
    enum EDirection : std::int32_t { eUp = 0, eDown = 1 };  // up: later entries
    // A missing list or widget is an assertion failure.
    CScrollItem(CUIFList* list, CUIFWidget* widget, std::int32_t direction);
    void execute(peg::PegThing* source) override;
    // Shows and enables, or hides, the control.
    void update();
    CUIFWidget* getWidget() const noexcept { return widget_; }

   private:
    std::int32_t direction_;
    CUIFWidget* widget_;
    CUIFList* list_;
  };

  // On a new default value model.
  CUIFList(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
           std::uint32_t style);
  // On the given value model, or none.
  CUIFList(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, CUIFValueModel* model,
           std::uint16_t id, std::uint32_t style);
  ~CUIFList() override;

  CUIFPresentationModel* getModel() override { return model_.get(); }
  CUIFValueModel* getValueModel() const noexcept { return model_.get(); }
  std::int32_t getKind() override { return eKindList; }
  void setModel(CUIFValueModel* model);

  // Adds the row widget as a kit child without redraw; the row's index is
  // the number of rows before it.
  void addItem(CUIFActionButton* widget);
  void setScrollStep(std::int32_t entries) noexcept { step_ = entries; }
  std::int32_t getScrollStep() const noexcept { return step_; }
  void setScrollUpButton(CUIFWidget* widget);
  void setScrollDownButton(CUIFWidget* widget);

  static void setGlobalOption(std::uint32_t bits, bool on) noexcept;
  static std::uint32_t getGlobalOptions() noexcept;
  void setOption(std::uint32_t bits, bool on) noexcept;
  // Whether the bits meet the global word or the list's own bits.
  bool hasOption(std::uint32_t bits) const noexcept;

  // Made, with the page text, on first request.
  CUIFSimpleTextPresentationModel* getPageTextModel();
  const char* getPageText() const noexcept { return pageText_.empty() ? "" : pageText_.data(); }

  // The full update: scrolls the selection into view when shown.
  void onModelChanged() override;
  int handleMessage(const peg::PegMessage& m) override;

  void refreshRows();
  void clearRows();
  void scrollForward();
  void scrollBack();
  bool canScrollForward();
  bool canScrollBack();
  std::int32_t getFirstIndex();
  std::int32_t getRowCount() const noexcept { return static_cast<std::int32_t>(rows_.size()); }
  std::int32_t getOffset() const noexcept { return offset_; }
  bool isShowPending() const noexcept { return showPending_; }
  void updatePageText();

 private:
  // Rows, controls and page text after a scroll or a full update.
  void afterMove();

  bool showPending_ = true;
  std::int32_t offset_ = 0;
  std::int32_t step_ = 1;
  std::uint32_t options_ = 0;
  std::vector<char> pageText_;
  std::vector<MMU::CRcPtr<CListItem>> rows_;
  MMU::CRcPtr<CUIFSimpleTextPresentationModel> pageTextModel_;
  MMU::CRcPtr<CScrollItem> scrollUp_;
  MMU::CRcPtr<CScrollItem> scrollDown_;
  MMU::CRcPtr<CUIFValueModel> model_;
};

}  // namespace UIF
