// A help page is outside input (language archives, loose files on a memory
// stick): whatever its bytes, it parses into a tree without a crash, the
// parser takes no more than it was given, every child knows its parent,
// the tree keeps to the nesting limit, and resolving binds only items of
// the tree. The page bytes are never changed. Any broken rule aborts,
// which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/uif_trace.h"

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

void check(UIF::CUIFHTMLItem* root, UIF::CUIFHTMLItem* item, int depth) {
  require(depth <= UIF::CUIFHTMLItem::kMaxDepth);
  if (auto* map = dynamic_cast<UIF::CUIFHTMLPanel::CItemMap*>(item)) {
    require(map->getImage() == nullptr || (map->getImage() != map && holds(root, map->getImage())));
  }
  for (const auto& child : item->getChildren()) {
    require(child->getParent() == item);
    check(root, child.get(), depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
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
  if (root == nullptr) return 0;
  require(length > 0 && length <= page.size());
  root->resolve();
  check(root.get(), root.get(), 1);
  return 0;
}
