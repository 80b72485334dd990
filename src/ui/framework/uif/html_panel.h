// The panel that shows help pages, and the item classes of its HTML subset:
// one class per element it knows, a generic element for every other name,
// and text runs.
//
// A panel loads a page by name from the bitmap stream factory, parses and
// lays it out once per page change and grows to the content's height, so
// that its parent scrolls it; a drag scrolls it, a press and release on a
// link follows the link ("script://" links run a command script and keep
// the page). Recorded pages form a back and forward history, which two
// buttons may be bound to. Hiding the panel returns it to its first page.
//
// Text runs show "$$KEY$$" as the text of the parameter of that key and
// redraw when it changes; a key no model answers shows as "$KEY$" and is
// asked for again at the next drawing.
//
// Threads: the screen window thread only; the drag flag is one for all
// panels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/class_pooled.h"
#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/panel.h"

namespace UIF {

class CUIFButton;
class CUIFLoadableBitmapProvider;

class CUIFHTMLPanel : public CUIFClassPooled<CUIFHTMLPanel, "CUIFHTMLPanel", CUIFPanel> {
 public:
  // An element: its name (empty for the generic prototype, which takes the
  // name from the text) and everything between the name and the '>' of its
  // start tag.
  class CItemDefault : public CUIFHTMLItem {
   public:
    explicit CItemDefault(std::string_view name = {}) : name_(name) {}
    void draw(peg::PegPoint origin, CUIFHTMLPanel* panel) override;
    std::string_view getAttributes() override { return attributes_; }
    CUIFHTMLItem* clone() override { return new CItemDefault(name_); }
    std::size_t parse(const char* text, std::size_t length) override;
    const std::string& getName() const noexcept { return name_; }

   private:
    std::string name_;
    std::string attributes_;
  };

  class CItemImg : public CItemDefault, public IUIFBitmapCB {
   public:
    CItemImg() : CItemDefault("img") {}
    ~CItemImg() override;
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    void draw(peg::PegPoint origin, CUIFHTMLPanel* panel) override;
    bool onClick(peg::PegPoint point) override;
    bool onDrag(bool pressed, peg::PegPoint point, int dx, int dy) override;
    CUIFHTMLItem* clone() override { return new CItemImg; }
    std::size_t parse(const char* text, std::size_t length) override;
    void onBitmapChanged(IUIFBitmapProvider* provider) override;
    CUIFLoadableBitmapProvider* getProvider() const noexcept { return provider_; }

   private:
    CUIFLoadableBitmapProvider* provider_ = nullptr;
  };

  // Takes no room; stands where its image is.
  class CItemMap : public CItemDefault {
   public:
    CItemMap() : CItemDefault("map") {}
    peg::PegPoint layout(peg::PegPoint start, int) override { return start; }
    void draw(peg::PegPoint, CUIFHTMLPanel*) override {}
    CUIFHTMLItem* clone() override { return new CItemMap; }
    std::int16_t getHeight() override;
    void getPosition(std::int16_t& x, std::int16_t& y) override;
    std::int16_t getWidth() override;
    void resolve() override;
    CUIFHTMLItem* getImage() const noexcept { return image_; }

   private:
    CUIFHTMLItem* image_ = nullptr;
  };

  // A rectangle of an image map, in the image's coordinates.
  class CItemArea : public CItemDefault {
   public:
    CItemArea() : CItemDefault("area") {}
    peg::PegPoint layout(peg::PegPoint start, int) override { return start; }
    void draw(peg::PegPoint, CUIFHTMLPanel*) override {}
    CUIFHTMLItem* clone() override { return new CItemArea; }
    std::size_t parse(const char* text, std::size_t length) override;
  };

  class CItemBR : public CItemDefault {
   public:
    CItemBR() : CItemDefault("br") {}
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    CUIFHTMLItem* clone() override { return new CItemBR; }
  };

  class CItemLI : public CItemDefault {
   public:
    CItemLI() : CItemDefault("li") {}
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    void draw(peg::PegPoint origin, CUIFHTMLPanel* panel) override;
    // The children stand right of the bullet, where they are drawn.
    CUIFHTMLItem* hitTest(peg::PegPoint point) override;
    CUIFHTMLItem* clone() override { return new CItemLI; }
    int getBulletIndent() const noexcept { return bulletIndent_; }

   private:
    int bulletIndent_ = 20;
  };

  class CItemUL : public CItemDefault {
   public:
    CItemUL() : CItemDefault("ul") {}
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    CUIFHTMLItem* clone() override { return new CItemUL; }
  };

  class CItemTable : public CItemDefault {
   public:
    CItemTable() : CItemDefault("table") {}
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    CUIFHTMLItem* clone() override { return new CItemTable; }
  };

  class CItemTR : public CItemDefault {
   public:
    CItemTR() : CItemDefault("tr") {}
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    CUIFHTMLItem* clone() override { return new CItemTR; }
  };

  class CItemFont : public CItemDefault {
   public:
    CItemFont() : CItemDefault("font") {}
    std::int32_t getFont(CUIFColor& colour, bool bold) override;
    CUIFHTMLItem* clone() override { return new CItemFont; }
  };

  class CItemP : public CItemDefault {
   public:
    CItemP() : CItemDefault("p") {}
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    CUIFHTMLItem* clone() override { return new CItemP; }
  };

  class CItemB : public CItemDefault {
   public:
    CItemB() : CItemDefault("b") {}
    std::int32_t getFont(CUIFColor& colour, bool bold) override;
    CUIFHTMLItem* clone() override { return new CItemB; }
  };

  class CItemA : public CItemDefault {
   public:
    CItemA() : CItemDefault("a") {}
    std::int32_t getFont(CUIFColor& colour, bool bold) override;
    CUIFHTMLItem* clone() override { return new CItemA; }
  };

  // A run of text up to the next tag, its entities decoded.
  class CItemText : public CUIFHTMLItem, public CUIFModelCB {
   public:
    ~CItemText() override;
    peg::PegPoint layout(peg::PegPoint start, int limit) override;
    void draw(peg::PegPoint origin, CUIFHTMLPanel* panel) override;
    CUIFHTMLItem* clone() override { return new CItemText; }
    std::size_t parse(const char* text, std::size_t length) override;
    void onModelChanged() override;
    const std::string& getText() const noexcept { return text_; }
    const std::vector<std::string>& getLines() const noexcept { return lines_; }
    // The line with every placeholder replaced by its parameter's text.
    std::string replacePlaceholders(const std::string& line);

   private:
    std::string text_;
    std::vector<std::string> lines_;
    std::map<std::string, CUIFModel*, std::less<>> models_;
    CUIFHTMLPanel* panel_ = nullptr;
  };

  // Runs as a history button's click action.
  class CScrollHistoryItem : public IUIFActionCB {
   public:
    enum EDirection : std::int32_t { eForward = 0, eBack = 1 };
    // Panel and button must not be null; joins the button's click actions.
    CScrollHistoryItem(CUIFHTMLPanel* panel, CUIFButton* button, EDirection direction);
    void execute(peg::PegThing* source) override;
    // Shows the button while the panel has somewhere to go, enabled when
    // that is its own direction.
    void update();

   private:
    EDirection direction_;
    CUIFButton* button_;
    CUIFHTMLPanel* panel_;
  };

  class CActionClearHistory : public IUIFActionCB {
   public:
    explicit CActionClearHistory(CUIFHTMLPanel* panel) : panel_(panel) {}
    void execute(peg::PegThing*) override;

   private:
    CUIFHTMLPanel* panel_;
  };

  // What the panel sees of the pointer moving while pressed: a vertical
  // move of more than this in one step makes the press a drag.
  static constexpr int kDragThreshold = 5;

  CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                std::uint32_t style);
  CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                CUIFPresentationModel* model, std::uint16_t id, std::uint32_t style);
  ~CUIFHTMLPanel() override;

  // Shows the page of that name (".htm" added when it has no dot);
  // recording cuts the history after the current page and appends it.
  void loadPage(std::string_view name, bool record);
  bool canGoBack() const noexcept { return index_ > 0; }
  bool canGoForward() const noexcept { return index_ < static_cast<int>(history_.size()) - 1; }
  void goBack();
  void goForward();
  void clearHistory();
  CActionClearHistory* createClearHistoryAction() { return new CActionClearHistory(this); }
  void setForwardButton(CUIFButton* button);
  void setBackButton(CUIFButton* button);

  int handleMessage(const peg::PegMessage& m) override;
  void drawContent() override;
  void updateRect() override;
  std::int32_t getKind() override { return eKindPanel; }

  const std::vector<std::string>& getHistory() const noexcept { return history_; }
  int getHistoryIndex() const noexcept { return index_; }
  const std::string& getPageName() const noexcept { return pageName_; }
  CUIFHTMLItem* getRoot() const noexcept { return root_.get(); }
  peg::PegPoint getHourglassPoint() const noexcept { return hourglass_; }

 private:
  void updateControls();
  void setControl(MMU::CRcPtr<CScrollHistoryItem>& control, CUIFButton* button,
                  CScrollHistoryItem::EDirection direction);
  void followLink(CUIFHTMLItem* item, const std::string& href);
  CUIFHTMLItem* rootHit(peg::PegPoint point);

  std::vector<std::string> history_;
  int index_ = -1;
  std::uint16_t minHeight_ = 0;
  std::string pageName_;
  std::unique_ptr<CUIFHTMLItem> root_;
  // Laid out since it was parsed: the flow grows items, so a tree is laid
  // out once.
  bool laidOut_ = false;
  MMU::CRcPtr<CScrollHistoryItem> forward_;
  MMU::CRcPtr<CScrollHistoryItem> back_;
  peg::PegPoint hourglass_;
};

}  // namespace UIF
