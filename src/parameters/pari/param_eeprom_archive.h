// `CParameterEEPromArchive`: the values of the parameters that must survive a
// loss or replacement of the stored settings files (catalogue flag
// `eParamEEProm`: calibrations, dealer and customer data, display and
// sewing-light settings ...), kept besides their owners' stored sets in the
// EEPROM's parameter block and in the backup file "ParamEEPromBackup.bin" of
// the data root.
//
// It does not own the parameters: the owners' packers hand it their values
// when they store their sets (`setValue`, then `synchronizeEEProm`) and take
// them back when they load (`getValue`), so the EEPROM wins over a settings
// file, and the backup file over an empty or unreadable EEPROM block.
// Display contrast (74) and brightness (75) live in the EEPROM's header
// words 2 and 3 instead, read and written directly.
//
// The "Values" stream, the content of the parameter block and of the backup
// file, is one collection in the byte-stream form with nothing before or
// after it: a 32-bit count, then per value in ascending id order the id
// (signed 16-bit), the value type (16-bit, 0 for no value) and the value in
// its type's byte-stream encoding. A stream that does not read whole (cut
// short, a type or id that cannot be, bytes left over) is not used at all:
// nothing of it reaches the values, so a damaged block falls back to the
// backup file.
//
// Start: the values come from the EEPROM block, else from the backup file
// (traced; then written back to the EEPROM at once). Values of ids that are
// no longer EEPROM-kept are dropped with a warning and the block rewritten
// without them.
//
// Threads: every public operation takes the archive's lock; device access
// also holds the EEPROM device's lock, always taken after the archive's.
// The process's archive is made by the first `getInstance` and lives until
// the program exits.
#pragma once

#include <cstdint>
#include <string>

#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/collections.h"

namespace PARI {

class CParameterEEPromArchive : public CParameter::CParameterCB {
 public:
  static constexpr const char* kBackupFileName = "ParamEEPromBackup.bin";
  // The largest backup file that is read: far more than a parameter block
  // can ever hold (its text has a 16-bit length).
  static constexpr std::int32_t kMaxBackupFileSize = 1 << 20;

  // The "Values" collection over a set.
  class CValueStreamer final : public SERI::ICollectionAttribute {
   public:
    explicit CValueStreamer(CRwParamSet& set);
    // Reads the announced elements into the set; stops (bad format) at an
    // element that cannot be.
    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

   private:
    CRwParamSet& set_;
    std::int16_t id_ = 0;
    CVariant* value_ = nullptr;
  };

  // The process's archive, made (and read) by the first call.
  static CParameterEEPromArchive* getInstance();

  // Reads the values as at start-up (see above). The process uses
  // `getInstance`; a second archive is what the next start would see.
  CParameterEEPromArchive();
  // Reads the values again as at start-up, in place of those it kept: a
  // system built anew in the same process sees what a new process would.
  void readAtStart();
  // Removes its observer from the set and deletes it.
  ~CParameterEEPromArchive() override;
  CParameterEEPromArchive(const CParameterEEPromArchive&) = delete;
  CParameterEEPromArchive& operator=(const CParameterEEPromArchive&) = delete;

  // The value of the id: for 74 and 75 the header word when a device is
  // installed and it can be read; otherwise the kept value, or none when
  // the archive holds none for the id.
  TVariantPtr getValue(std::int32_t id);
  // Keeps a copy of the value (none for a null pointer); 74 and 75 with a
  // value go to their header word instead, and nothing is kept.
  void setValue(std::int32_t id, const TVariantPtr& value);
  // When a value changed since the EEPROM was last written, and a device is
  // installed: writes the EEPROM block and the backup file.
  void synchronizeEEProm();
  // Takes the values of a "Values" stream (a backup file brought back from
  // the memory stick) over those it keeps, and writes the EEPROM block and
  // the backup file with them at once: the block wins at the next start, so
  // a backup file copied in alone would be undone. Ids that are not
  // EEPROM-kept, or that live in a header word, and members without a value
  // are left out; values it does not hear about stay as they are. The
  // values taken go to `taken`; false, and nothing taken, for a stream that
  // does not read whole.
  bool takeValues(const std::string& bytes, CRwParamSet& taken);
  // A kept value changed.
  virtual void markDirty();
  void onParameterChanged(CParameter& parameter) override;

  // Whether values changed since the EEPROM was last written.
  bool isDirty();
  // The number of kept values.
  std::int32_t getValueCount();

  // The "Values" stream of a set, and the set of a stream; false (and the
  // set untouched) for a stream that does not read whole.
  static void writeValues(CRwParamSet& set, std::string& bytes);
  static bool readValues(const std::string& bytes, CRwParamSet& set);

 private:
  // The header word of ids 74 and 75, -1 for any other.
  static std::int32_t headerWordOf(std::int32_t id) noexcept;
  bool readBackupFile();
  void dropValuesNotKeptInEEProm(bool& writeBack);

  bool dirty_ = false;
  BTI::CMutex lock_;
  std::string backupFileName_ = kBackupFileName;
  CRwParamSet* values_;
};

}  // namespace PARI
