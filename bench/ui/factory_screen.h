// Benchmark support for the UI's windows: the factory's data set (its
// pictures and fonts) in a data root of the benchmark's own, the fonts, the
// visual styles, the picture lookup and the kit on a headless 480 x 272
// display, all made on the UI's working thread and gone there again (or on
// the thread of a benchmark's own runtime, `SFactoryData`).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../core/bench_threads.h"
#include "../platform/peg_bench_kit.h"
#include "../storage/bench_data_root.h"
#include "storage/pla/zip_file_handler.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/visual_style_factory.h"

namespace uibench {

// The factory's data set in a data root of the benchmark's own, and what
// the screen needs made and gone on the thread that draws (`make`, `end`).
struct SFactoryData {
  SFactoryData() {
    for (const auto& entry : std::filesystem::directory_iterator(VYX_FACTORY_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("ui_", 0) == 0) std::filesystem::copy_file(entry.path(), root.path() + "/" + name);
    }
  }
  void make() {
    zip = std::make_unique<PLA::CZIPFileHandler>();
    fonts = std::make_unique<UICMirel1::CNG2Fonts>();
    styles = std::make_unique<UICUtil::CUIVisualStyleFactory>();
    pictures = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
    kit = std::make_unique<pegbench::Kit>();
  }
  void end() {
    kit.reset();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    pictures.reset();
    styles.reset();
    fonts.reset();
    zip.reset();
  }

  benchsupport::CBenchDataRoot root;
  std::unique_ptr<PLA::CZIPFileHandler> zip;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts;
  std::unique_ptr<UICUtil::CUIVisualStyleFactory> styles;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> pictures;
  std::unique_ptr<pegbench::Kit> kit;
};

// The data set's screen on the UI's working thread of its own.
struct SFactoryScreen : SFactoryData {
  SFactoryScreen() {
    run([this] { make(); });
  }
  ~SFactoryScreen() {
    run([this] { end(); });
  }
  SFactoryScreen(const SFactoryScreen&) = delete;
  SFactoryScreen& operator=(const SFactoryScreen&) = delete;
  // Runs the job on the UI's thread.
  void run(const std::function<void()>& job) { threads.runner(0).run(job); }

  benchsupport::CWorkingThreads threads{"UI"};
};

}  // namespace uibench
