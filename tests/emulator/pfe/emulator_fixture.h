// Test support for the emulator as the program starts it: the runtime on
// virtual time with a data root, a point manager, a settings store and trace
// lines of the test's own, and the factory class catalog that names the
// network file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/class_class.h"
#include "storage/pla/storage_handler.h"
#include "support/data_root.h"
#include "support/settings_file.h"

namespace vyxtest::pfe {

// The factory catalog of this software version, taken in at the first start.
inline constexpr const char* kFactoryCatalog = "EmulatorOrvanelTavi_V33.20.31_1.xml";

class EmulatorRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    if (IOPI::getIOPointMGR() == nullptr) IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  }
  void TearDown() override {
    if (PFE::CPlatformEmulatorMGR::instance() != nullptr) PFE::CPlatformEmulatorMGR::destroy();
    PLA::CStorageHandler::CCatalogLoader::clearImportName();
    ChannelRuntime::TearDown();
  }

  // Writes the factory catalog with one class, and the entry
  // "ExpressionNamespace" of that import file name when one is given.
  void writeFactoryCatalog(const char* networkImportFileName) {
    PLA::IClassClass::TCatalog entries;
    entries.push_back(new PLA::CClassClass(nullptr, 10, "Settings", "Objects.oba", "Settings", ".xml"));
    if (networkImportFileName != nullptr) {
      entries.push_back(new PLA::CClassClass(nullptr, 30, "ExpressionNamespace", "Objects.oba",
                                             networkImportFileName, ".xml"));
    }
    {
      PLA::CStorageHandler::CCatalogLoader loader(entries);
      SERI::CTextFileOutput out(kFactoryCatalog, 2);
      out.doWriteObject(loader);
    }
    for (PLA::IClassClass* entry : entries) delete entry;
  }

  CDataRoot root_;
  CSettingsFile settings_;
  CLineCapture lines_;
};

}  // namespace vyxtest::pfe
