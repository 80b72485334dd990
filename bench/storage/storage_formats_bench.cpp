// Reads a 50 MB deflated member of a ZIP archive through the ZIP container
// (compare: `unzip -p` of the same archive), and stores and loads 10,000
// small objects in a flash file archive. Files live in a data root of their
// own in the temporary folder, removed at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_data_root.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/zip_file_container.h"
#include "support/zip_archive.h"

namespace storage_formats_bench {

namespace {

constexpr std::size_t kMemberSize = 50 * 1000 * 1000;
constexpr int kObjects = 10000;

// The data root of the run, with the ZIP archive made once.
class CRoot {
 public:
  CRoot() : path_(root_.path()) {}
  // Text lines of log-like content, as large members hold.
  void makeArchive() {
    if (archiveMade_) return;
    std::string text;
    text.reserve(kMemberSize);
    for (std::size_t line = 0; text.size() < kMemberSize; ++line) {
      text += "<Stitch index=\"" + std::to_string(line) + "\" x=\"" + std::to_string(line * 37 % 1009) +
              "\" y=\"" + std::to_string(line * 53 % 997) + "\"/>\r\n";
    }
    text.resize(kMemberSize);
    std::ofstream(path_ + "/big.zip", std::ios::binary) << vyxtest::makeZip({{"stitches.xml", text}});
    archiveMade_ = true;
  }

 private:
  benchsupport::CBenchDataRoot root_;
  std::string path_;
  bool archiveMade_ = false;
};

CRoot& root() {
  static CRoot instance;
  return instance;
}

void BM_ZipMemberRead(benchmark::State& state) {
  root().makeArchive();
  std::string buffer(static_cast<std::size_t>(state.range(0)), '\0');
  for (auto _ : state) {
    PLA::CZIPFileContainer container("V:\\big.zip");
    auto reader = container.openFile("stitches.xml");
    std::size_t total = 0;
    std::int32_t n = 0;
    while ((n = reader->read(buffer.data(), static_cast<std::int32_t>(buffer.size()))) > 0) {
      total += static_cast<std::size_t>(n);
    }
    if (total != kMemberSize) state.SkipWithError("member not read whole");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kMemberSize));
}
BENCHMARK(BM_ZipMemberRead)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

std::string objectBytes(int i) { return "object " + std::to_string(i) + std::string(30, 'o'); }

void BM_FlashArchiveStore(benchmark::State& state) {
  root();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(osl::dataRoot() + "/Store.oba");
    state.ResumeTiming();
    PLA::CFlashFileArchive archive("Store.oba");
    for (int i = 1; i <= kObjects; ++i) {
      if (!archive.writeObject(5, static_cast<std::uint16_t>(i), objectBytes(i))) {
        state.SkipWithError("store failed");
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FlashArchiveStore)->Unit(benchmark::kMillisecond);

void BM_FlashArchiveLoad(benchmark::State& state) {
  root();
  {
    std::filesystem::remove(osl::dataRoot() + "/Load.oba");
    PLA::CFlashFileArchive archive("Load.oba");
    for (int i = 1; i <= kObjects; ++i) {
      (void)archive.writeObject(5, static_cast<std::uint16_t>(i), objectBytes(i));
    }
  }
  std::string data;
  for (auto _ : state) {
    // The index is loaded from the file by the first read.
    PLA::CFlashFileArchive archive("Load.oba");
    for (int i = 1; i <= kObjects; ++i) {
      if (!archive.readObject(5, static_cast<std::uint16_t>(i), data)) state.SkipWithError("load failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FlashArchiveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace storage_formats_bench
