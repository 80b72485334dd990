// Saving an owned parameter set of 100 parameters: one changed value, its
// move from TEMP to USER, and the store through the persistence manager's
// thread into the set's archive (compressed), which the owner waits for.
// The persistence manager is the real one, in a data root of its own whose
// factory catalog names the set's class.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "../core/bench_threads.h"
#include "bench_data_root.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_set_packer.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/persistence_mgr.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"

namespace persistence_bench {

namespace {

constexpr const char* kSetName = "BenchSet";
constexpr int kParameters = 100;

using TSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;

// The factory catalog of this version with the set's class.
void writeFactoryCatalog() {
  PLA::IClassClass::TCatalog entries;
  auto* set = new PLA::CClassClass(nullptr, 30, kSetName, "Settings.oba", kSetName, ".xml");
  set->setNextObjectIds({2});
  entries.push_back(set);
  {
    PLA::CStorageHandler::CCatalogLoader loader(entries);
    SERI::CTextFileOutput out("EmulatorOrvanelTavi_V33.20.31_1.xml", 2);
    out.doWriteObject(loader);
  }
  delete set;
}

// 100 stored long parameters (none EEPROM-kept), each with a TEMP value.
void fill(PARI::CRwParamSet& set) {
  const PARI::SParamInfoRow* rows = PARI::CParamInfo::getRows();
  for (int row = 0, added = 0; row < PARI::CParamInfo::kCount && added < kParameters; ++row) {
    const PARI::SParamInfoRow& info = rows[row];
    if (info.type != PARI::eVariantLong || (info.flags & PARI::eParamStored) == 0 ||
        (info.flags & PARI::eParamEEProm) != 0) {
      continue;
    }
    set.add(PARI::TParameterPtr(new PARI::CParameter(info.id, new PARI::CVariant(std::int32_t{1}))));
    set.getParameter(info.id)->setTempLong(row);
    ++added;
  }
}

void BM_SaveOfAnOwnedSetOf100Parameters(benchmark::State& state) {
  benchsupport::CBenchDataRoot root;
  benchsupport::CWorkingThreads threads{"OWN"};
  PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, &PLA::CFlashFileArchive::create);
  writeFactoryCatalog();
  auto manager = std::make_unique<PLA::CPersistenceMGR>();
  THM::CThreadMgr::instance().registerThreadOwner(manager.get());
  manager->doCreateSubSystem();
  TSlot::keep(manager.get(), "bench");
  std::unique_ptr<PARI::CPublicParamSetPacker> packer;
  threads.runner(0).run([&] {
    packer = std::make_unique<PARI::CPublicParamSetPacker>(kSetName);
    (void)packer->load();
    fill(packer->getParameterSet());
    std::int32_t value = 0;
    for (auto _ : state) {
      PARI::CRwParamSet& set = packer->getParameterSet();
      PARI::IParameterSet::Iterator at = set.begin();
      set.getNext(at)->setTempLong(++value);
      (void)packer->saveIfModified();
    }
    packer.reset();
  });
  state.SetItemsProcessed(state.iterations());
  TSlot::clear(manager.get());
  auto* handler = static_cast<PLA::CStorageHandler*>(manager->getStorageHandler());
  manager->doTerminate();
  while (!handler->isBehaviorEnded()) std::this_thread::yield();
  THM::CThreadMgr::instance().unregisterThreadOwner(manager.get());
  manager.reset();
  PLA::CStorageHandler::CCatalogLoader::clearImportName();
}
BENCHMARK(BM_SaveOfAnOwnedSetOf100Parameters)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace persistence_bench
