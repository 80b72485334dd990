// The persistence manager: what it makes when its subsystem is created, how
// its requests reach the storage handler, and what a request before that is.
#include "storage/pla/persistence_mgr.h"

#include <gtest/gtest.h>

#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/file_container.h"
#include "serialization/seri/ser_context.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/system_runtime.h"
#include "support/zip_archive.h"
#include "system/thm/thread_mgr.h"

namespace {

class CNothing final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CNothing"; }
  void describe(SERI::ISerContext&) override {}
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
};

class PersistenceManager : public vyxtest::SystemRuntime {};

TEST_F(PersistenceManager, ARequestBeforeTheStorageHandlerExistsIsAnAssertionFailure) {
  PLA::CPersistenceMGR manager;
  EXPECT_EQ(manager.getStorageHandler(), nullptr);
  CNothing object;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager.loadObject(object); }),
            "pla/defaultconfig/cpersistencemgr");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager.isClassInCatalog("CNothing"); }),
            "pla/defaultconfig/cpersistencemgr");
}

TEST_F(PersistenceManager, CreatedItServesZipArchivesAndPassesRequestsToItsStorageHandler) {
  vyxtest::CDataRoot root;
  vyxtest::CLineCapture lines;
  root.write("a.zip", vyxtest::makeZip({{"m", "member"}}));
  auto manager = std::make_unique<PLA::CPersistenceMGR>();
  THM::CThreadMgr::instance().registerThreadOwner(manager.get());
  manager->doCreateSubSystem();
  ASSERT_NE(manager->getStorageHandler(), nullptr);
  EXPECT_TRUE(lines.has("CStorageHandler: no class catalog"));
  EXPECT_EQ(SERI::IFileContainer::CFactory::getInstance().openContainer("a.zip")->getFileSize("m"), 6);
  CNothing object;
  EXPECT_FALSE(manager->isClassInCatalog("CNothing"));
  EXPECT_FALSE(manager->loadObject(object)) << "answered: not in the catalog";
  EXPECT_TRUE(lines.has("doLoadObject: class (anonymous namespace)::CNothing(CNothing) not in class catalog"));
  EXPECT_TRUE(manager->storeCatalog());
  manager->doTerminate();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(static_cast<PLA::CStorageHandler*>(manager->getStorageHandler())->isBehaviorEnded());
  THM::CThreadMgr::instance().unregisterThreadOwner(manager.get());
  manager.reset();
  EXPECT_TRUE(SERI::IFileContainer::CFactory::getInstance().openContainer("a.zip").isNull())
      << "no ZIP file handler any more";
}

}  // namespace
