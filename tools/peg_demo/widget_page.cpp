/*
 * Draws three headed rows of sample widgets: one for states, one for draw modes and one for text
 * layout. Every sample is a CDemoWidget with a presentation model of its own, so its flags can be
 * set without touching its neighbours. The look() helper builds the visual aspects, and each row
 * builder attaches them, places the widget and adds it to the page. The finished page is handed to
 * the presentation manager last.
 */
#include "widget_page.h"

#include <cstdint>

#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/widget.h"

namespace peg_demo {

namespace {

using UIF::CUIFAlignment;
using UIF::CUIFColor;
using UIF::CUIFVisualAspect;

// A widget on stored states.
class CDemoWidget : public UIF::CUIFWidget {
 public:
  // Takes plain int for the callers' convenience and narrows it: positions must fit 16 signed
  // bits, and sizes must not be negative or they would wrap to large values.
  CDemoWidget(int x, int y, int w, int h)
      : CUIFWidget(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                   static_cast<std::uint16_t>(h), 0, 0),
        model_(new UIF::CUIFDefaultPresentationModel) {}
  UIF::CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return eKindPanel; }
  UIF::CUIFPresentationModel& model() { return *model_; }

 private:
  // A counted reference that keeps the model alive as long as the widget; getModel() lends out the
  // bare pointer.
  MMU::CRcPtr<UIF::CUIFPresentationModel> model_;
};

CUIFColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return CUIFColor(r, g, b); }

// An aspect of the state with a fill, a frame, a draw mode and a text.
MMU::CRcPtr<CUIFVisualAspect> look(std::int32_t state, CUIFColor fill, CUIFColor frame, std::int32_t mode,
                                   const char* text, CUIFColor ink, std::int32_t font = 1) {
  // Returned as a counted pointer, so in calls like look(...).get() the temporary keeps the aspect
  // alive until the whole statement, including addVisualAspect, has finished.
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(state));
  a->fillColor() = fill;
  a->frameColor() = frame;
  a->drawMode() = mode;
  // With no text the label stays untouched, which lets heading() and addTexts() set their own
  // alignment and font afterwards.
  if (text != nullptr) {
    a->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), CUIFAlignment(), ink, UIF::getUIFFont(font));
  }
  return a;
}

CDemoWidget* heading(UIF::CUIFWidget& page, int y, const char* text) {
  auto* w = new CDemoWidget(6, y, 468, 18);
  w->addVisualAspect(look(0, CUIFColor(false), CUIFColor(false), 1, nullptr, CUIFColor()).get());
  // The lookup relies on the state 0 aspect added just above. The label is set here because look()
  // would give it the default alignment instead of one at the start of the line.
  w->findVisualAspect(0)->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false),
                                          CUIFAlignment(CUIFAlignment::eStart, 0, CUIFAlignment::eCenter, 0, true),
                                          rgb(40, 40, 90), UIF::getUIFFont(3));
  page.add(w, false);
  return w;
}

void addStates(UIF::CUIFWidget& page) {
  heading(page, 2, "States: normal, disabled, selected, pressed, selected and disabled");
  struct SState {
    const char* name;
    bool enabled, selected, pressed;
  };
  const SState states[] = {{"normal", true, false, false},
                           {"disabled", false, false, false},
                           {"selected", true, true, false},
                           {"pressed", true, false, true},
                           {"sel. + dis.", false, true, false}};
  int x = 6;
  for (const SState& s : states) {
    // Each widget gets the same three aspects, for normal (0), selected (2) and pressed (4), and
    // only the model's flags differ. No aspect is added for the disabled samples, so their look
    // has to be derived from these.
    auto* w = new CDemoWidget(x, 22, 88, 40);
    w->addVisualAspect(look(0, rgb(225, 225, 215), rgb(60, 60, 60), 7, s.name, rgb(0, 0, 0)).get());
    w->addVisualAspect(look(2, rgb(40, 110, 200), rgb(20, 40, 90), 7, s.name, rgb(255, 255, 255)).get());
    w->addVisualAspect(look(4, rgb(255, 170, 40), rgb(120, 60, 0), 3, s.name, rgb(0, 0, 0)).get());
    w->model().setEnabled(s.enabled);
    w->model().setSelected(s.selected);
    w->model().setPressed(s.pressed);
    page.add(w, false);
    // Width 88 plus a gap of 6. The fifth widget starts at 6 + 4 * 94 = 382 and ends at 470,
    // inside the 480 wide screen.
    x += 94;
  }
}

void addDrawModes(UIF::CUIFWidget& page) {
  heading(page, 70, "Draw modes 0, 1, 3, 7, 8 and a blend-style fill");
  struct SMode {
    const char* name;
    std::int32_t mode;
    std::int32_t blend;
  };
  const SMode modes[] = {{"mode 0", 0, 0}, {"mode 1", 1, 0}, {"mode 3", 3, 0},
                         {"mode 7", 7, 0}, {"mode 8", 8, 0}, {"blend 1", 0, 1}};
  int x = 6;
  for (const SMode& m : modes) {
    auto* w = new CDemoWidget(x, 90, 72, 40);
    // Made afresh in each pass, so a blend style set for one sample can't carry over to the next.
    // "blend 1" and "mode 0" share draw mode 0 and differ only in that style.
    CUIFColor fill = rgb(150, 200, 150);
    if (m.blend != 0) fill.setBlendStyle(m.blend);
    w->addVisualAspect(look(0, fill, rgb(20, 80, 20), m.mode, m.name, rgb(0, 0, 0)).get());
    page.add(w, false);
    x += 78;
  }
}

void addTexts(UIF::CUIFWidget& page) {
  heading(page, 138, "Texts that wrap, break at a line feed, and step down fonts");
  struct SText {
    int x, w, h;
    const char* text;
  };
  // Each box starts 6 after the end of the one before, for example 6 + 150 + 6 = 162. Changing a
  // width means moving every box to its right.
  const SText texts[] = {
      {6, 150, 70, "The upper thread has run out: thread the machine anew and lower the presser foot."},
      {162, 110, 70, "Stitch length\n2.5 mm"},
      {278, 96, 40, "Buttonhole-length measurement"},
      {380, 94, 70, "Tension/length/width"},
  };
  for (const SText& t : texts) {
    auto* w = new CDemoWidget(t.x, 158, t.w, t.h);
    auto a = look(0, rgb(255, 255, 240), rgb(90, 90, 90), 0, nullptr, CUIFColor());
    a->labelText()->set(new UIF::CUIFSimpleTextProvider(t.text, false), CUIFAlignment(1, 0, 1, 0, true),
                        rgb(0, 0, 0), UIF::getUIFFont(3));
    w->addVisualAspect(a.get());
    page.add(w, false);
  }
}

}  // namespace

void buildWidgetPage(peg::PegPresentationManager& pm) {
  // The page takes its size from the manager's rectangle, but the rows inside use fixed positions
  // that reach x 474 and y 228, so a smaller screen would not hold them all.
  auto* page = new CDemoWidget(0, 0, pm.real().width(), pm.real().height());
  page->addVisualAspect(look(0, rgb(250, 250, 250), CUIFColor(false), 1, nullptr, CUIFColor()).get());
  addStates(*page);
  addDrawModes(*page);
  addTexts(*page);
  pm.add(page, false);
}

}  // namespace peg_demo
