// "sewhistory.bin" is outside input (a file of the data root): whatever its
// bytes, the history's loading ends without a crash, keeps no more items
// than its maximum, allocates nothing from a count the file does not hold,
// and every item it keeps shows its text and thumbnail and can be written
// back and read again to the same number of items.
//
// The bytes are the whole file, written into a scratch data root and read
// through the file-access factory like the history of the machine.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "../../bench/core/bench_threads.h"
#include "fuzz_target.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "storage/pcc/catalog_node.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_model_history.h"
#include "../storage/fuzz_data_root.h"

namespace sew_history_fuzz {

namespace {

constexpr std::int32_t kMaxItems = 12;

// The file in a scratch data root of the run's own.
const std::string& rootFile() {
  static const std::string file = [] {
    vyxfuzz::makeDataRoot("vyx-history-fuzz");
    return vyxfuzz::dataRootPath() + "/" + UICSew::CUICSewModelHistory::kFileName;
  }();
  return file;
}

// The items a fresh history reads from the file.
std::int32_t loadedItems(UICSew::CUICSewControl* control) {
  auto* history = new UICSew::CUICSewModelHistory(control);
  history->addRef();
  history->setMaxItems(kMaxItems);
  const auto count = static_cast<std::int32_t>(history->getMax()) + 1;
  history->release();
  return count;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static benchsupport::CWorkingThreads threads({"UI"});
  const std::string& file = rootFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  threads.runner(0).run([&] {
    static auto* control = new UICSew::CUICSewControl();
    auto* history = new UICSew::CUICSewModelHistory(control);
    history->addRef();
    history->setMaxItems(kMaxItems);
    const auto count = static_cast<std::int32_t>(history->getMax()) + 1;
    vyxfuzz::check(count >= 0 && count <= kMaxItems && count == history->getItemCount());
    for (std::int32_t i = 0; i < count; ++i) {
      UIF::CUIFPresentationModel* item = history->getModelForValue(static_cast<float>(i));
      vyxfuzz::check(item != nullptr);
      const char* text = item->getTextProvider()->getText();
      vyxfuzz::check(text == nullptr || std::char_traits<char>::length(text) <= 99);
      (void)item->getBitmapProvider();
    }
    history->setFilterParameter(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false))));
    // A new pattern in front: the whole list is written and reads back.
    const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("e", nullptr));
    entry->setProperty(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_PERSISTENT_OBJECT_ID, new PARI::CVariant(std::int32_t{-77}))));
    history->addPattern(entry);
    const std::int32_t written = history->getItemCount();
    vyxfuzz::check(written >= 1 && written <= kMaxItems);
    history->release();
    vyxfuzz::check(loadedItems(control) == written);
  });
  return 0;
}

VYX_FUZZ_TARGET(sew_history_fuzz, fuzzOneInput, nullptr);

}  // namespace sew_history_fuzz
