/*
 * Describes the stored release list to the serializer and compares it with the versions the foot
 * has reported. The collection gets the table itself as factory, so `create` supplies the entry
 * objects. `isUpdateNecessary` then reduces foot and table strings to plain integers with
 * `versionNumber`, each form with its own offset for the minor part, and keeps the file name of
 * the first match. The entries live until `clearVersions`, which the destructor also runs.
 */
#include "regulator/asl/update_table.h"

#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_versions.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kUpdateTableSource = "asl/defaultconfig/cupdatetable";

// Two characters from `position` as a decimal number: leading blanks and a
// sign, then digits up to the first other character; none give 0.
std::int32_t partNumber(const std::string& version, std::size_t position) {
  // `substr` throws when the position lies past the end, so the caller checks the length first.
  // Two characters also bound the result to -9 to 99.
  const std::string part = version.substr(position, 2);
  std::size_t i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  std::int32_t value = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) value = value * 10 + (part[i] - '0');
  return negative ? -value : value;
}

// Up to two characters from `position`.
std::string charsAt(const std::string& text, std::size_t position) {
  // Tolerates a short string, unlike `partNumber`: from position 3, "01.5" gives "5" and "01"
  // gives nothing.
  return position < text.size() ? text.substr(position, 2) : std::string();
}

// The length check keeps both parts inside the string. "0104" with minor position 2 and "01.04"
// with 3 both give 100 * 1 + 4 = 104, which makes the two forms comparable. A sign counts for its
// own part only: "-1.05" gives -100 + 5 = -95.
std::int32_t versionNumber(const std::string& version, std::size_t formLength, std::size_t minorPosition) {
  if (version.size() < formLength) return 0;
  return 100 * partNumber(version, 0) + partNumber(version, minorPosition);
}

// An entry of another class in the stored table: read like a release, so
// that the table reads on, and then left out by the collection, which takes
// only releases.
class CForeignEntry final : public SERI::IComplexType {
 public:
  explicit CForeignEntry(std::string className) : className_(std::move(className)) {}
  const char* getClassName() const override { return className_.c_str(); }
  void describe(SERI::ISerContext& context) override {
    // The names have to stay in step with `CKlvVersionElement::describe`; one string serves all
    // three because the values are dropped.
    SERI::CSimpleAttribute<std::string> hardware("KLVHardwarerevision", &ignored_, false);
    context.addSimple(hardware);
    SERI::CSimpleAttribute<std::string> bootloader("KLVBootloaderrevision", &ignored_, false);
    context.addSimple(bootloader);
    SERI::CSimpleAttribute<std::string> application("KLVApplicationrevision", &ignored_, false);
    context.addSimple(application);
  }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

 private:
  std::string className_;
  std::string ignored_;
};

}  // namespace

void CKlvVersionElement::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> hardware("KLVHardwarerevision", &KLVHardwarerevision);
  context.addSimple(hardware);
  SERI::CSimpleAttribute<std::string> bootloader("KLVBootloaderrevision", &KLVBootloaderrevision);
  context.addSimple(bootloader);
  SERI::CSimpleAttribute<std::string> application("KLVApplicationrevision", &KLVApplicationrevision);
  context.addSimple(application);
}

CUpdateTable::CUpdateTable(CKlvVersions* versions) : versions_(versions) {
  TCSI::assertThat(versions != nullptr, kUpdateTableSource);
}

CUpdateTable::~CUpdateTable() { clearVersions(); }

void CUpdateTable::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> date("Date", &Date);
  context.addSimple(date);
  SERI::CSimpleAttribute<std::string> revision("Updatetablerevision", &Updatetablerevision);
  context.addSimple(revision);
  SERI::CComplexCollection<CKlvVersionElement> entries("Versions", &Versions, this);
  context.addCollection(entries);
}

SERI::IComplexType* CUpdateTable::create(const std::string& className) {
  if (className == CKlvVersionElement::kClassName) return new CKlvVersionElement();
  traceLine(TCSI::eTraceError, "KlvUpdateTable: an entry of the class " + className + " is left out");
  return new CForeignEntry(className);
}

void CUpdateTable::clearVersions() {
  // `Versions` holds owning raw pointers, so an entry put there must come from `new` and have no
  // other owner.
  for (CKlvVersionElement* entry : Versions) delete entry;
  Versions.clear();
}

std::int32_t CUpdateTable::footVersionNumber(const std::string& version) { return versionNumber(version, 4, 2); }

std::int32_t CUpdateTable::tableVersionNumber(const std::string& version) { return versionNumber(version, 5, 3); }

bool CUpdateTable::isUpdateNecessary() {
  const std::string application = versions_->getApplicationVersion();
  // With 0, every release with a positive number counts as newer, provided bootloader and hardware
  // fit.
  const std::int32_t footApplication = application == "Invalid" ? 0 : footVersionNumber(application);
  const std::int32_t footBootloader = footVersionNumber(versions_->getBootloaderVersion());
  const std::int32_t footHardware = footVersionNumber(versions_->getHardwareRevision());
  for (const CKlvVersionElement* entry : Versions) {
    // Strictly greater: a foot at "0104" (104) takes "01.05" (105) but not "01.04" again.
    // Bootloader and hardware must be equal, not merely as new.
    if (tableVersionNumber(entry->KLVApplicationrevision) > footApplication &&
        footBootloader == tableVersionNumber(entry->KLVBootloaderrevision) &&
        footHardware == tableVersionNumber(entry->KLVHardwarerevision)) {
      // "01.05" gives "KLVApplication0105.hex": the characters are copied as text, which keeps
      // leading zeros and skips the separator.
      const std::string& release = entry->KLVApplicationrevision;
      // A shorter release (counting 0) can still be newer than a foot that
      // reports a negative number: it gives what characters it has.
      updateFileName_ = "KLVApplication" + charsAt(release, 0) + charsAt(release, 3) + ".hex";
      traceLine(TCSI::eTraceInfo, "Update is necessary. Update-File Name= " + updateFileName_);
      return true;
    }
  }
  // The file name of an earlier match stays set, so it belongs to this call only when the result
  // is true.
  return false;
}

}  // namespace ASL
