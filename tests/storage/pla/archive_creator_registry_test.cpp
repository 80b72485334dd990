/*
 * Checks that an archive is made through a creator function looked up by a small index. The
 * registrars at namespace scope fill the table during static initialization, so the tests start
 * with creators at indexes 1 and 2 and none at 0. The archives made here store nothing; their name
 * and kind show which creator ran and what it was given. The table is shared by the whole test
 * program, so a test that changes a creator has to put it back.
 */
#include "storage/pla/archive_creator_registry.h"

#include <gtest/gtest.h>

#include "support/assertion_catcher.h"

namespace archive_creator_registry_test {
namespace {

// An archive that only remembers the name it was made for.
class CNamedArchive final : public FSAI::IArchiveAccess {
 public:
  CNamedArchive(std::string name, int kind) : name(std::move(name)), kind(kind) {}
  bool collectGarbage(std::uint16_t) override { return true; }
  bool getFirstObject(std::uint16_t&, std::uint16_t&) override { return false; }
  bool getNextObject(std::uint16_t&, std::uint16_t&) override { return false; }
  bool deleteObject(std::uint16_t, std::uint16_t) override { return false; }
  bool readObject(std::uint16_t, std::uint16_t, std::string&) override { return false; }
  bool writeObject(std::uint16_t, std::uint16_t, const std::string&) override { return false; }
  std::string name;
  int kind;
};

// The kind is the creator's mark: 1 and 11 tell the two creators for index 1 apart, 2 stands for
// the EEPROM's, which drops the name.
FSAI::IArchiveAccess* makeFlash(const std::string& name) { return new CNamedArchive(name, 1); }
FSAI::IArchiveAccess* makeOtherFlash(const std::string& name) { return new CNamedArchive(name, 11); }
FSAI::IArchiveAccess* makeEeprom(const std::string&) { return new CNamedArchive("", 2); }

// Registered as the packages do: by static registrars, twice for the EEPROM.
const PLA::CArchiveCreatorRegistrar gFlashRegistrar(PLA::kFlashFileArchiveIndex, &makeFlash);
const PLA::CArchiveCreatorRegistrar gEepromRegistrar(PLA::kEepromArchiveIndex, &makeEeprom);
const PLA::CArchiveCreatorRegistrar gEepromRegistrarAgain(PLA::kEepromArchiveIndex, &makeEeprom);

// Gives null for an empty pointer as well as for an archive of another type. The result is
// borrowed, so with a temporary it is valid up to the end of that full expression.
const CNamedArchive* named(const std::unique_ptr<FSAI::IArchiveAccess>& archive) {
  return dynamic_cast<const CNamedArchive*>(archive.get());
}

TEST(ArchiveCreatorRegistry, IndexZeroStaysEmpty) {
  EXPECT_EQ(PLA::createArchiveByIndex(0, "ClassCatalog.oba"), nullptr);
}

TEST(ArchiveCreatorRegistry, CreatorsFromStaticRegistrarsMakeNewArchives) {
  const auto flash = PLA::createArchiveByIndex(1, "ClassCatalog.oba");
  const auto another = PLA::createArchiveByIndex(1, "Designs.oba");
  ASSERT_NE(named(flash), nullptr);
  EXPECT_EQ(named(flash)->name, "ClassCatalog.oba");
  EXPECT_EQ(named(another)->name, "Designs.oba");
  EXPECT_NE(flash.get(), another.get());
  const auto eeprom = PLA::createArchiveByIndex(2, "Eeprom");
  ASSERT_NE(named(eeprom), nullptr);
  EXPECT_EQ(named(eeprom)->kind, 2);
}

TEST(ArchiveCreatorRegistry, ASecondRegistrationReplacesTheFirst) {
  PLA::registerCreatorByIndex(1, &makeOtherFlash);
  EXPECT_EQ(named(PLA::createArchiveByIndex(1, "x"))->kind, 11);
  // Puts the creator of the static registrar back, since other tests expect kind 1 behind index 1.
  PLA::registerCreatorByIndex(1, &makeFlash);
  EXPECT_EQ(named(PLA::createArchiveByIndex(1, "x"))->kind, 1);
}

TEST(ArchiveCreatorRegistry, IndexesOutsideTheTable) {
  EXPECT_EQ(PLA::createArchiveByIndex(3, "x"), nullptr);
  EXPECT_EQ(PLA::createArchiveByIndex(-1, "x"), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { PLA::registerCreatorByIndex(3, &makeFlash); }),
            "pla/defaultconfig/archivecreatorregistry");
}

}  // namespace
}  // namespace archive_creator_registry_test
