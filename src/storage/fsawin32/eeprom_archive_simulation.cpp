/*
 * Maps object ids to fixed blocks of the EEPROM's service data through one sorted table, filled at
 * construction and not changed afterwards. Reads and writes look up the block, then reach the
 * installed device inside a lock scope. Enumeration walks the table alone, in ascending id order,
 * with one position kept between calls, so another getFirstObject restarts a walk in progress.
 */
#include "storage/fsawin32/eeprom_archive_simulation.h"

#include "storage/fsai/eeprom_device.h"
#include <iterator>

#include "storage/fsawin32/fsawin32_trace.h"

namespace FSAWin32 {

// Each row gives the size, then the place; 201 to 801 lie end to end (384 + 56 = 440). Starting
// position_ at the end makes getNextObject answer false before any getFirstObject.
CEepRomArchiveSimulation::CEepRomArchiveSimulation()
    : table_{{101, {64, 0}},    {102, {64, 64}},   {201, {56, 384}},  {203, {232, 440}},
             {602, {176, 672}}, {701, {176, 848}}, {801, {232, 1024}}},
      position_(table_.end()) {}

FSAI::IArchiveAccess* CEepRomArchiveSimulation::create(const std::string&) {
  return new CEepRomArchiveSimulation();
}

const CEepRomArchiveSimulation::CServiceObject* CEepRomArchiveSimulation::findObject(
    std::uint16_t objectId) const {
  const auto row = table_.find(objectId);
  return row != table_.end() ? &row->second : nullptr;
}

bool CEepRomArchiveSimulation::answerAt(TTable::const_iterator row, std::uint16_t& objectId,
                                        std::uint16_t& classId) {
  // Stored before the end test, so once the walk has passed 801 it stays at the end and further
  // getNextObject calls answer false.
  position_ = row;
  if (row == table_.end()) return false;
  objectId = row->first;
  classId = kClassId;
  return true;
}

bool CEepRomArchiveSimulation::getFirstObject(std::uint16_t& objectId, std::uint16_t& classId) {
  return answerAt(table_.begin(), objectId, classId);
}

bool CEepRomArchiveSimulation::getNextObject(std::uint16_t& objectId, std::uint16_t& classId) {
  if (position_ == table_.end()) return false;
  return answerAt(std::next(position_), objectId, classId);
}

bool CEepRomArchiveSimulation::deleteObject(std::uint16_t, std::uint16_t objectId) {
  return findObject(objectId) != nullptr;
}

bool CEepRomArchiveSimulation::readObject(std::uint16_t, std::uint16_t objectId,
                                          std::string& data) {
  const CServiceObject* row = findObject(objectId);
  if (row == nullptr) return false;
  FSAI::IEepromDevice::CAcquire acquire;
  return FSAI::IEepromDevice::isInstalled() &&
         FSAI::IEepromDevice::getInstance()->readServiceData(row->relativeAddress, data,
                                                             row->size);
}

bool CEepRomArchiveSimulation::writeObject(std::uint16_t, std::uint16_t objectId,
                                           const std::string& data) {
  const CServiceObject* row = findObject(objectId);
  if (row == nullptr) return false;
  // Object 101 takes up to 64 bytes; a 65th would land on 102, whose place is 64.
  if (data.size() > row->size) {
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("EEPRom::writeServiceObject: block is too big!");
    }
    return false;
  }
  FSAI::IEepromDevice::CAcquire acquire;
  return FSAI::IEepromDevice::isInstalled() &&
         FSAI::IEepromDevice::getInstance()->writeServiceData(row->relativeAddress, data);
}

}  // namespace FSAWin32
