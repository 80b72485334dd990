// Full screens of widgets per second, beside the same drawing done straight
// through the kit and a plain frame-buffer copy, all in the same run.
//
// WidgetScreen: a 480 x 272 panel of 60 widgets in a grid of 10 x 6 cells
// (panels with a frame, labels, value texts and bitmaps, in turn), each on a
// model and a visual aspect, invalidated whole and drawn by the presentation
// manager on a headless display.
// KitScreen: the same rectangles, texts and bitmaps drawn by one kit thing.
// FrameCopy: memcpy of one frame buffer into another.
//
// Counters: fps (screens per second) and per_copy (how many frame-buffer
// copies one screen costs). The goal is to hold both ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../platform/peg_bench_kit.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace uif_widget_bench {

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 6;
constexpr int kCellWidth = 48;
constexpr int kCellHeight = 45;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kPaper = 0xF0F0E8;
constexpr std::uint32_t kFrame = 0x303080;

using pegbench::Kit;
using pegbench::redraw;

// A 16 x 16 bitmap of two colours.
class CChecker : public UIF::IUIFBitmapProvider {
 public:
  CChecker() : pixels_(16 * 16) {
    for (int i = 0; i < 256; ++i) pixels_[static_cast<std::size_t>(i)] = ((i / 16 + i % 16) & 4) ? 0xC03030 : 0x30C030;
    bitmap_.width = 16;
    bitmap_.height = 16;
    bitmap_.pixels = reinterpret_cast<std::uint8_t*>(pixels_.data());
  }
  peg::PegBitmap* getBitmap() override { return &bitmap_; }

 private:
  std::vector<std::uint32_t> pixels_;
  peg::PegBitmap bitmap_;
};

class CNumber : public UIF::IUIFNumericValueProvider {
 public:
  explicit CNumber(float v) : v_(v) {}
  float getValue() override { return v_; }

 private:
  float v_;
};

// A widget on a model of its own.
class CBenchWidget : public UIF::CUIFWidget {
 public:
  CBenchWidget(int x, int y, int w, int h, UIF::CUIFPresentationModel* model)
      : CUIFWidget(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                   static_cast<std::uint16_t>(h), 0, 0),
        model_(model) {}
  UIF::CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return eKindPanel; }

 private:
  MMU::CRcPtr<UIF::CUIFPresentationModel> model_;
};

// A model whose value is a number.
class CNumberModel : public UIF::CUIFDefaultPresentationModel {
 public:
  explicit CNumberModel(float v) : number_(new CNumber(v)) {}
  UIF::IUIFNumericValueProvider* getNumericValueProvider() override { return number_.get(); }

 private:
  MMU::CRcPtr<CNumber> number_;
};

UIF::CUIFColor colorOf(std::uint32_t rgb) { return UIF::CUIFColor::fromValue(rgb); }

std::string labelOf(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Stitch %d", i);
  return buf;
}

peg::PegRect cellRect(int i) {
  const int x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
  return peg::PegRect(x + 1, y + 1, x + kCellWidth - 2, y + kCellHeight - 2);
}

// The screen of widgets: a root panel and 60 cells.
void buildWidgets(Kit& kit, const std::vector<std::string>& labels, UIF::IUIFBitmapProvider* checker) {
  auto* root = new CBenchWidget(0, 0, 480, 272, new UIF::CUIFDefaultPresentationModel);
  MMU::CRcPtr<UIF::CUIFVisualAspect> rootLook(new UIF::CUIFVisualAspect(0));
  rootLook->fillColor() = colorOf(kPaper);
  rootLook->drawMode() = 1;
  root->addVisualAspect(rootLook.get());
  for (int i = 0; i < kColumns * kRows; ++i) {
    const peg::PegRect r = cellRect(i);
    UIF::CUIFPresentationModel* model =
        i % 4 == 2 ? new CNumberModel(static_cast<float>(i) * 2.5f) : new UIF::CUIFDefaultPresentationModel;
    auto* w = new CBenchWidget(r.left, r.top, r.width(), r.height(), model);
    MMU::CRcPtr<UIF::CUIFVisualAspect> look(new UIF::CUIFVisualAspect(0));
    look->fillColor() = colorOf(0xFFFFFF);
    look->frameColor() = colorOf(kFrame);
    switch (i % 4) {
      case 0:  // a panel with its frame
        look->drawMode() = 7;
        break;
      case 1:  // a label
        look->labelText()->set(new UIF::CUIFSimpleTextProvider(labels[static_cast<std::size_t>(i)].c_str(), false),
                               UIF::CUIFAlignment(), colorOf(kInk), UIF::getUIFFont(1));
        break;
      case 2:  // a value
        look->valueText()->set(nullptr, UIF::CUIFAlignment(), colorOf(kInk), UIF::getUIFFont(3));
        break;
      default:  // a bitmap
        look->foregroundBitmap()->setBitmap(checker, UIF::CUIFAlignment());
        break;
    }
    w->addVisualAspect(look.get());
    root->add(w, false);
  }
  kit.pm->add(root, false);
}

// The same drawing by one kit thing.
class CKitScreen : public peg::PegThing {
 public:
  CKitScreen(const std::vector<std::string>& labels, UIF::IUIFBitmapProvider* checker)
      : PegThing(peg::PegRect(0, 0, 479, 271)), labels_(labels), checker_(checker) {}
  void draw() override {
    beginDraw();
    rectangle(real(), peg::PegColor(kPaper, kPaper, peg::eColorFill), 0);
    const peg::PegColor framed(kFrame, 0xFFFFFF, peg::eColorFill);
    const peg::PegColor ink(kInk, kInk, peg::eColorNoFill);
    for (int i = 0; i < kColumns * kRows; ++i) {
      const peg::PegRect r = cellRect(i);
      const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      if (i % 4 == 0) {
        // The cut-corner frame of draw mode 7 around its fill.
        const int L = r.left, T = r.top, R = r.right, B = r.bottom;
        const peg::PegColor frame(kFrame, kFrame, peg::eColorNoFill);
        rectangle(peg::PegRect(L + 1, T + 1, R - 1, B - 1), peg::PegColor(0xFFFFFF, 0xFFFFFF, peg::eColorFill), 0);
        line(R - 3, T, L + 2, T, frame, 1);
        line(L + 2, T, L, T + 2, frame, 1);
        line(L, T + 2, L, B - 3, frame, 1);
        line(R - 2, T, R, T + 2, frame, 1);
        line(R, T + 2, R, B - 2, frame, 1);
        line(R, B - 2, R - 2, B, frame, 1);
        line(R - 2, B, L + 2, B, frame, 1);
        line(L + 2, B, L, B - 2, frame, 1);
        continue;
      }
      rectangle(r, framed, 1);
      if (i % 4 == 1) {
        const std::string& s = labels_[static_cast<std::size_t>(i)];
        drawText(peg::PegPoint{static_cast<std::int16_t>(cx - textWidth(s, UIF::getUIFFont(1)) / 2),
                               static_cast<std::int16_t>(cy - 6)},
                 s, ink, UIF::getUIFFont(1));
      } else if (i % 4 == 2) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(i * 2.5f + 0.5f));
        drawText(peg::PegPoint{static_cast<std::int16_t>(cx - textWidth(buf, UIF::getUIFFont(3)) / 2),
                               static_cast<std::int16_t>(cy - 8)},
                 buf, ink, UIF::getUIFFont(3));
      } else {
        bitmap(peg::PegPoint{static_cast<std::int16_t>(cx - 8), static_cast<std::int16_t>(cy - 8)},
               *checker_->getBitmap());
      }
    }
    endDraw();
  }

 private:
  const std::vector<std::string>& labels_;
  UIF::IUIFBitmapProvider* checker_;
};

std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (int i = 0; i < kColumns * kRows; ++i) out.push_back(labelOf(i));
  return out;
}

void WidgetScreen(benchmark::State& state) {
  const std::vector<std::string> texts = labels();
  MMU::CRcPtr<CChecker> checker(new CChecker);
  {
    Kit kit;
    buildWidgets(kit, texts, checker.get());
    redraw(state, kit);
  }
}
BENCHMARK(WidgetScreen)->Unit(benchmark::kMicrosecond);

void KitScreen(benchmark::State& state) {
  const std::vector<std::string> texts = labels();
  MMU::CRcPtr<CChecker> checker(new CChecker);
  {
    Kit kit;
    kit.pm->add(new CKitScreen(texts, checker.get()), false);
    redraw(state, kit);
  }
}
BENCHMARK(KitScreen)->Unit(benchmark::kMicrosecond);

void FrameCopy(benchmark::State& state) { pegbench::frameCopy(state); }
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace uif_widget_bench
