// A 20 KB help page parsed, laid out and drawn, beside the same lines drawn
// as plain kit text and a plain frame-buffer copy, all in the same run:
//
// HTMLPage: a full-screen HTML panel loads the page afresh (two names of the
// same page in turn, so every iteration parses and lays out) and the screen
// is drawn on a headless display; what lies below the screen is skipped.
// KitText: the lines the page shows on the screen drawn by one kit thing,
// in the same fonts and places.
// FrameCopy: memcpy of one frame buffer into another.
//
// Counters: fps (pages per second) and per_copy (how many frame-buffer
// copies one page costs). The goal is to hold both ratios.
//
// HostilePage/N: a page of N nested divs with a word in each (the hostile
// page of 200,000 is 2.2 MB), loaded, laid out and drawn as HTMLPage does;
// LongText/N: a page of one text of N words, wrapped into lines. Both are
// fitted over N by the library's complexity report: the goal is O(N), the
// cost of a page in proportion to its size (a search per level or per line
// through the rest of the page shows as N^2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../platform/peg_bench_kit.h"
#include "support/page_factory.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/text_provider.h"

namespace uif_html_bench {

namespace {

using pegbench::Kit;

// About 20 KB of the kind of text the help pages hold.
const std::string& helpPage() {
  static const std::string page = [] {
    std::string p = "<html><body>";
    for (int i = 0; p.size() < 20000; ++i) {
      p += "<font size=5 color=blue>Section " + std::to_string(i) + "</font><br>";
      p += "The <b>stitch length</b> sets how far the fabric moves between two stitches; "
           "a longer stitch sews faster, a shorter one holds better &amp; looks finer. ";
      p += "See <a href=\"w" + std::to_string(4700 + i) + ".htm\">the overview</a> for more.";
      p += "<ul><li>Straight stitch</li><li type=square>Zigzag &ndash; 5 mm</li></ul>";
      p += "<table width=400><tr><td width=50% bgcolor=silver>Width</td><td>Length</td></tr></table>";
      p += "<p>Tension and presser foot pressure are set for you.</p>";
    }
    return p + "</body></html>";
  }();
  return page;
}

// A drawn line of text: where, what, in which font and colour.
struct SLine {
  peg::PegPoint at;
  std::string text;
  const peg::PegFont* font;
  std::uint32_t colour;
};

// The text lines of the tree that stand on the screen, as the items draw them.
void collectLines(UIF::CUIFHTMLItem* item, peg::PegPoint origin, std::vector<SLine>& out) {
  std::int16_t x = 0;
  std::int16_t y = 0;
  item->getPosition(x, y);
  const peg::PegPoint at{static_cast<std::int16_t>(origin.x + x), static_cast<std::int16_t>(origin.y + y)};
  if (at.y > 272) return;
  if (auto* text = dynamic_cast<UIF::CUIFHTMLPanel::CItemText*>(item)) {
    UIF::CUIFColor colour;
    const peg::PegFont* font = UIF::getUIFFont(text->getFont(colour, false));
    const int step = text->getLines().empty() ? 0 : text->getHeight() / static_cast<int>(text->getLines().size());
    int line = at.y;
    for (const std::string& l : text->getLines()) {
      out.push_back({peg::PegPoint{at.x, static_cast<std::int16_t>(line)}, l, font, colour.getValue() & 0xFFFFFF});
      line += step;
    }
    return;
  }
  for (const auto& child : item->getChildren()) collectLines(child.get(), at, out);
}

class CKitText : public peg::PegThing {
 public:
  explicit CKitText(const std::vector<SLine>& lines)
      : PegThing(peg::PegRect(0, 0, 479, 271)), lines_(lines) {}
  void draw() override {
    beginDraw();
    rectangle(real(), peg::PegColor(0xFFFFFF, 0xFFFFFF, peg::eColorFill), 0);
    for (const SLine& l : lines_) drawText(l.at, l.text, peg::PegColor(l.colour, l.colour, peg::eColorNoFill), l.font);
    endDraw();
  }

 private:
  const std::vector<SLine>& lines_;
};

// Loads the page afresh in every iteration (two names of the same page in
// turn, so every iteration parses and lays out) and draws the screen on a
// headless display.
void loadAndDraw(benchmark::State& state, Kit& kit, UIF::CUIFHTMLPanel* panel) {
  bool other = false;
  for (auto _ : state) {
    panel->loadPage(other ? "help_b" : "help_a", false);
    other = !other;
    kit.pm->invalidate();
    kit.pm->draw();
    benchmark::DoNotOptimize(kit.display.shown().data());
  }
}

void HTMLPage(benchmark::State& state) {
  vyxtest::OnePageFactory factory;
  factory.page = helpPage();
  UIF::IUIFBitmapStreamFactory::setInstance(&factory);
  {
    Kit kit;
    auto* panel = new UIF::CUIFHTMLPanel(0, 0, 480, 272, 0, 0);
    kit.pm->add(panel, false);
    const auto t0 = pegbench::Clock::now();
    loadAndDraw(state, kit, panel);
    const double perPage = std::chrono::duration<double>(pegbench::Clock::now() - t0).count() /
                           static_cast<double>(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["per_copy"] =
        perPage / pegbench::secondsPerCopy(std::max<std::int64_t>(state.iterations(), 100));
    state.counters["page_bytes"] = static_cast<double>(helpPage().size());
  }
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
}
BENCHMARK(HTMLPage)->Unit(benchmark::kMicrosecond);

void KitText(benchmark::State& state) {
  vyxtest::OnePageFactory factory;
  factory.page = helpPage();
  UIF::IUIFBitmapStreamFactory::setInstance(&factory);
  std::vector<SLine> lines;
  {
    Kit kit;
    auto* panel = new UIF::CUIFHTMLPanel(0, 0, 480, 272, 0, 0);
    kit.pm->add(panel, false);
    panel->loadPage("help_a", false);
    collectLines(panel->getRoot(), peg::PegPoint{}, lines);
    (void)kit.pm->remove(panel, false);
    delete panel;
    kit.pm->add(new CKitText(lines), false);
    pegbench::redraw(state, kit);
    state.counters["lines"] = static_cast<double>(lines.size());
  }
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
}
BENCHMARK(KitText)->Unit(benchmark::kMicrosecond);

// The page loaded, laid out and drawn in every iteration, on a full-screen
// panel; N is the benchmark's argument.
void loadEveryIteration(benchmark::State& state, const std::string& page) {
  vyxtest::OnePageFactory factory;
  factory.page = page;
  UIF::IUIFBitmapStreamFactory::setInstance(&factory);
  {
    Kit kit;
    auto* panel = new UIF::CUIFHTMLPanel(0, 0, 480, 272, 0, 0);
    kit.pm->add(panel, false);
    loadAndDraw(state, kit, panel);
    state.SetComplexityN(state.range(0));
    state.counters["page_bytes"] = static_cast<double>(page.size());
  }
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
}

void HostilePage(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string page;
  page.reserve(12 * n);
  for (std::size_t i = 0; i < n; ++i) page += "<div>x";
  for (std::size_t i = 0; i < n; ++i) page += "</div>";
  loadEveryIteration(state, page);
}
BENCHMARK(HostilePage)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void LongText(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string page = "<body>";
  page.reserve(6 * n + 13);
  for (std::size_t i = 0; i < n; ++i) page += "word ";
  page += "</body>";
  loadEveryIteration(state, page);
}
BENCHMARK(LongText)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void FrameCopy(benchmark::State& state) { pegbench::frameCopy(state); }
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace uif_html_bench
