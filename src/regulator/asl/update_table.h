// The foot's update table: the stored list of firmware releases, each with
// the hardware and bootloader revisions it is made for. It decides whether
// the attached foot (its version record) needs an update and which firmware
// file to use.
//
// Version numbers: a version stands for 100 x major + minor. The foot
// reports the form MMmm ("0104"), the table holds MM.mm ("01.04"); each part
// reads as a decimal number (leading blanks and a sign allowed, digits up to
// the first other character, none giving 0). A string shorter than its form
// counts 0, and so does the foot's "Invalid".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace ASL {

class CKlvVersions;

// One firmware release of the update table.
class CKlvVersionElement final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "ASL::CKlvVersionElement";

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::string KLVHardwarerevision;
  std::string KLVBootloaderrevision;
  std::string KLVApplicationrevision;
};

class CUpdateTable final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "KlvUpdateTable";

  // The version record of the foot (not owned; none is an assertion failure).
  explicit CUpdateTable(CKlvVersions* versions);
  ~CUpdateTable() override;
  CUpdateTable(const CUpdateTable&) = delete;
  CUpdateTable& operator=(const CUpdateTable&) = delete;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  // Entries of "ASL::CKlvVersionElement" only; another class is left out
  // (traced).
  SERI::IComplexType* create(const std::string& className) override;

  // Whether a release in the table is newer than the foot's application and
  // fits its bootloader and hardware; the first such entry in table order
  // sets the update file name.
  bool isUpdateNecessary();
  std::string updateFileName() const { return updateFileName_; }
  // Deletes every entry.
  void clearVersions();

  // The number of a version in the foot's form (MMmm) and in the table's
  // form (MM.mm).
  static std::int32_t footVersionNumber(const std::string& version);
  static std::int32_t tableVersionNumber(const std::string& version);

  // The stored attributes; the table owns its entries.
  std::string Date;
  std::string Updatetablerevision;
  std::vector<CKlvVersionElement*> Versions;

 private:
  std::string updateFileName_;
  CKlvVersions* versions_;
  std::uint16_t objectId_ = 1;
};

}  // namespace ASL
