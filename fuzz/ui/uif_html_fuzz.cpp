// A help page is outside input (language archives, loose files on a memory
// stick): whatever its bytes, it parses into a tree without a crash, the
// parser takes no more than it was given, every child knows its parent,
// the tree keeps to the nesting limit, and resolving binds only items of
// the tree. The page bytes are never changed. Then the page as a panel
// shows it: loaded, laid out at 400 pixels, drawn, its parameter keys
// resolved ("K" has a model, others none), and pressed, dragged and
// released over. Any broken rule aborts, which the fuzzer reports. The tree
// keeps to the bound of items too, and a page must be shown in time: the
// seeds' run and long runs give each input 10 seconds (`-timeout=10`; with
// `-max_len=300000` the deep-nesting seed, 12,000 nested divs, is taken
// whole), so a parse that grows with the square of the page is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "fuzz_target.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_presentation_manager.h"
#include "support/page_factory.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/uif_trace.h"

namespace uif_html_fuzz {

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool holds(UIF::CUIFHTMLItem* item, UIF::CUIFHTMLItem* wanted) {
  if (item == wanted) return true;
  for (const auto& child : item->getChildren()) {
    if (holds(child.get(), wanted)) return true;
  }
  return false;
}

void check(UIF::CUIFHTMLItem* root, UIF::CUIFHTMLItem* item, int depth, std::size_t& items) {
  require(depth <= UIF::CUIFHTMLItem::kMaxDepth);
  require(++items <= UIF::CUIFHTMLItem::kMaxItems);
  if (auto* map = dynamic_cast<UIF::CUIFHTMLPanel::CItemMap*>(item)) {
    require(map->getImage() == nullptr || (map->getImage() != map && holds(root, map->getImage())));
  }
  for (const auto& child : item->getChildren()) {
    require(child->getParent() == item);
    check(root, child.get(), depth + 1, items);
  }
}

class CParameter : public UIF::CUIFDefaultPresentationModel {
 public:
  UIF::IUIFTextProvider* getTextProvider() override { return text_.get(); }

 private:
  MMU::CRcPtr<UIF::IUIFTextProvider> text_{new UIF::CUIFSimpleTextProvider("12.5 mm", false)};
};

void pointer(UIF::CUIFHTMLPanel& panel, std::uint16_t type, int x, int y, int dy) {
  peg::PegMessage m(type);
  m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  m.userMove[1] = static_cast<std::int16_t>(dy);
  m.setValue(type == peg::eMsgPointerMove ? 1 : 0);
  (void)panel.message(m);
}

// The panel drawn over what it covers, as a redraw of its area does.
void drawAlone(peg::PegThing& thing) {
  peg::PegThing::screen()->invalidate(thing.clip());
  thing.draw();
}

void show(vyxtest::OnePageFactory& factory, const std::string& page) {
  factory.page = page;
  auto* panel = new UIF::CUIFHTMLPanel(0, 0, 400, 200, 0, 0);
  peg::PegPresentationManager* pm = peg::PegThing::presentation();
  pm->add(panel, false);
  panel->loadPage("page", true);
  if (UIF::CUIFHTMLItem* root = panel->getRoot()) require(root->getWidth() >= 0 && root->getHeight() >= 0);
  drawAlone(*panel);
  for (const int y : {2, 15, 40}) {
    pointer(*panel, peg::eMsgLButtonDown, 5, y, 0);
    pointer(*panel, peg::eMsgPointerMove, 5, y, -3);
    pointer(*panel, peg::eMsgLButtonUp, 5, y, 0);
  }
  drawAlone(*panel);
  (void)pm->remove(panel, false);
  delete panel;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static peg::L32Screen screen(peg::PegRect(0, 0, 479, 272));
  static peg::PegMessageQueue queue;
  static vyxtest::OnePageFactory factory;
  static bool ready = [] {
    peg::PegThing::setScreen(&screen);
    peg::PegThing::setMessageQueue(&queue);
    static peg::PegPresentationManager pm(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setPresentation(&pm);
    UIF::IUIFBitmapStreamFactory::setInstance(&factory);
    // Made after the UI's allocator, so let go of before it at the end.
    static MMU::CRcPtr<CParameter> parameter(new CParameter);
    factory.parameterKey = "K";
    factory.parameter = parameter.get();
    UIF::getTraceSource().setLevel(TCSI::eTraceOff);
    UIF::CUIFHTMLItem::registerHTMLTags();
    return true;
  }();
  (void)ready;
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::string copy = page;
  std::size_t length = page.size();
  std::unique_ptr<UIF::CUIFHTMLItem> root(UIF::CUIFHTMLItem::parseItem(page.data(), length));
  require(page == copy);
  if (root != nullptr) {
    require(length > 0 && length <= page.size());
    root->resolve();
    std::size_t items = 0;
    check(root.get(), root.get(), 1, items);
  }
  show(factory, page);
  return 0;
}

VYX_FUZZ_TARGET(uif_html_fuzz, fuzzOneInput, nullptr);

}  // namespace uif_html_fuzz
