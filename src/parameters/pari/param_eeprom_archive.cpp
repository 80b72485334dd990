/*
 * Keeps a set of parameter values in memory and mirrors it to the EEPROM block and a backup file.
 * Stored bytes are first read into a staged set and go on from there only when the stream is
 * whole; values from setValue go straight into the kept set, whose callback raises dirty_.
 * synchronizeEEProm writes only while dirty_ is set, so a caller that changes values must call it
 * afterwards. lock_ guards the set and the flag, and nested calls take it again on the same
 * thread, so it must be re-entrant.
 */
#include "parameters/pari/param_eeprom_archive.h"

#include <memory>

#include "parameters/pari/param_info.h"
#include "parameters/pari/pari_trace.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/fsai/file_access.h"

namespace PARI {
namespace {

constexpr std::int32_t kContrastId = 74;
constexpr std::int32_t kBrightnessId = 75;

void traceWarning(const char* text, const std::string& name) {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeCString(text)
      .writeString(name);
}

}  // namespace

// ---- the "Values" stream ----

CParameterEEPromArchive::CValueStreamer::CValueStreamer(CRwParamSet& set)
    : ICollectionAttribute("Values", set.size()), set_(set) {}

SERI::IOutputStreamer& CParameterEEPromArchive::CValueStreamer::write(
    SERI::IOutputStreamer& streamer) {
  IParameterSet::Iterator at = set_.begin();
  while (set_.hasNext(at)) {
    const TParameterConstPtr member = set_.getNext(at);
    const CVariant* value = member->getValue(TEMP, true);
    id_ = static_cast<std::int16_t>(member->getId());
    // A member without a value is still written, as its id and eVariantNull with nothing after
    // them, so that the number of elements matches the size given to the base class at
    // construction.
    std::uint16_t type = value != nullptr ? value->getType() : eVariantNull;
    SERI::ISerContext& context = streamer.getContext();
    SERI::CSimpleAttribute<std::int16_t> id("Id", &id_);
    context.addSimple(id);
    SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
    context.addSimple(typeAttribute);
    // Writing only reads the value; a variant that others share stays as
    // it is.
    if (type != eVariantNull) const_cast<CVariant*>(value)->describeValue(context, "VARIANT_VALUE");
    streamer.releaseContext();
  }
  return streamer;
}

SERI::IInputStreamer& CParameterEEPromArchive::CValueStreamer::read(
    SERI::IInputStreamer& streamer) {
  // Ends with the counter or with the stream's state, whichever comes first, so a count larger
  // than the data holds does not keep the loop running on a failed stream.
  for (std::int32_t left = getSize(); left > 0 && SERI::canContinue(streamer); --left) {
    SERI::ISerContext& context = streamer.getContext();
    id_ = 0;
    std::uint16_t type = eVariantNull;
    SERI::CSimpleAttribute<std::int16_t> id("Id", &id_);
    context.addSimple(id);
    SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
    context.addSimple(typeAttribute);
    // An id no parameter can have, or a code of no type: the rest cannot be
    // read either.
    if (SERI::canContinue(streamer) && (id_ < 0 || type > kLastVariantType)) {
      streamer.setState(SERI::eStateBadFormat);
    }
    // Comes before the cast below, so type is a known code there. The context is released on this
    // path too, because each getContext is paired with one releaseContext.
    if (!SERI::canContinue(streamer)) {
      streamer.releaseContext();
      break;
    }
    const TVariantPtr value(new CVariant(static_cast<EVariantType>(type)));
    if (type != eVariantNull) value->describeValue(context, "VARIANT_VALUE");
    streamer.releaseContext();
    // A value that broke off midway is not added, but the elements before it stay in the set,
    // which is why readValues passes a staged one.
    if (!SERI::canContinue(streamer)) break;
    const TParameterPtr parameter(new CParameter(id_));
    parameter->setTemp(value.get());
    set_.add(parameter);
  }
  return streamer;
}

// Replaces what bytes held. The element count is taken from the set when values is made, so the
// set must not change until writeCollection is done.
void CParameterEEPromArchive::writeValues(CRwParamSet& set, std::string& bytes) {
  bytes.clear();
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  CValueStreamer values(set);
  streamer.writeCollection(values);
  writer.flush();
}

bool CParameterEEPromArchive::readValues(const std::string& bytes, CRwParamSet& set) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  CRwParamSet staged;
  CValueStreamer values(staged);
  streamer.readCollection(values);
  // A good state alone is not enough: if the count says 2 and the data holds 3 elements, the first
  // two read well, but bytes remain and the whole stream is refused.
  const bool whole =
      streamer.getState() == SERI::eStateOk && reader.isGood() && reader.getRemaining() == 0;
  if (!whole) {
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("CParameterEEPromArchive: the stored values are damaged and not used (")
          .writeLong(static_cast<std::int32_t>(bytes.size()))
          .writeCString(" bytes)");
    }
    return false;
  }
  staged.copyTo(set);
  return true;
}

// ---- the archive ----

CParameterEEPromArchive* CParameterEEPromArchive::getInstance() {
  // The language makes concurrent first calls wait until the constructor, with its reading of the
  // device, has finished.
  static CParameterEEPromArchive archive;
  return &archive;
}

CParameterEEPromArchive::CParameterEEPromArchive() : values_(new CRwParamSet) {
  // Attached first because readAtStart detaches the callback before it refills the set and
  // attaches it again at its end.
  values_->addCallback(this);
  readAtStart();
}

void CParameterEEPromArchive::readAtStart() {
  const BTI::CMutexGuard guard(lock_);
  bool writeBack = false;
  {
    // Held for the inner block only, so the device lock is released before synchronizeEEProm takes
    // it for itself; lock_ stays held throughout.
    const FSAI::IEepromDevice::CAcquire acquire;
    CRwParamSet read;
    if (FSAI::IEepromDevice::isInstalled()) {
      std::string bytes;
      // A refused block leaves read empty, which the size test below treats like a missing device.
      if (FSAI::IEepromDevice::getInstance()->readParamData(bytes)) (void)readValues(bytes, read);
    }
    // Whatever was kept before goes, and nothing of it counts as a change.
    values_->removeCallback(this);
    while (values_->size() > 0) {
      // Begins anew after each removal, so no iterator has to outlive a change of the set.
      IParameterSet::Iterator at = values_->begin();
      values_->removeParameter(values_->nextId(at));
    }
    read.copyTo(*values_);
    // Goes by the count alone: a block that is absent, refused or whole with zero values leads to
    // the backup file. The test precedes the dropping, so a block that loses all its values there
    // is not replaced by the backup.
    if (values_->size() == 0 && readBackupFile()) writeBack = true;
    dropValuesNotKeptInEEProm(writeBack);
    values_->addCallback(this);
    dirty_ = false;
  }
  if (writeBack) {
    // Without the flag synchronizeEEProm would return at once. With no device installed it returns
    // early anyway, and the flag stays up for a later call.
    dirty_ = true;
    synchronizeEEProm();
  }
}

CParameterEEPromArchive::~CParameterEEPromArchive() {
  values_->removeCallback(this);
  delete values_;
}

// Fills values_ directly, so the caller empties the set and detaches the callback first.
bool CParameterEEPromArchive::readBackupFile() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return false;
  const std::unique_ptr<FSAI::IReader> file(files->createReader(false, backupFileName_));
  if (file == nullptr || !file->isOk() || !file->seek(0, FSAI::eSeekEnd)) return false;
  const std::int32_t size = file->tell();
  // The size is bounded before the buffer is made: at most 1 << 20 = 1048576 bytes are allocated.
  if (size < 0 || size > kMaxBackupFileSize || !file->seek(0, FSAI::eSeekStart)) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0 && file->read(bytes.data(), size) != size) return false;
  if (!readValues(bytes, *values_)) return false;
  traceWarning("CParameterEEPromArchive read EEPromParams from Backupfile: ", backupFileName_);
  return true;
}

// Sets writeBack but never clears it, so a true from the backup path survives a pass that drops
// nothing.
void CParameterEEPromArchive::dropValuesNotKeptInEEProm(bool& writeBack) {
  IParameterSet::Iterator at = values_->begin();
  while (values_->hasNext(at)) {
    const std::int32_t id = values_->nextId(at);
    if ((CParamInfo::getFlags(id) & eParamEEProm) != 0) continue;
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
          ->writeCString("CParameterEEPromArchive param:")
          .writeLong(id)
          .writeCString(" not supported in EEPROM anymore");
    }
    values_->removeParameter(id);
    writeBack = true;
  }
}

std::int32_t CParameterEEPromArchive::headerWordOf(std::int32_t id) noexcept {
  if (id == kContrastId) return 2;
  if (id == kBrightnessId) return 3;
  return -1;
}

TVariantPtr CParameterEEPromArchive::getValue(std::int32_t id) {
  const BTI::CMutexGuard guard(lock_);
  if (const std::int32_t word = headerWordOf(id); word >= 0) {
    const FSAI::IEepromDevice::CAcquire acquire;
    std::int32_t value = 0;
    if (FSAI::IEepromDevice::isInstalled() &&
        FSAI::IEepromDevice::getInstance()->readHeaderWord(word, value)) {
      return TVariantPtr(new CVariant(value));
    }
  }
  const TParameterConstPtr member = values_->getParameterById(id);
  if (member.isNull()) return {};
  const CVariant* value = member->getValue(TEMP, true);
  if (value == nullptr || value->isNull()) return {};
  // A clone, so a caller that changes the result neither alters the kept value nor leaves it
  // changed without dirty_ being raised.
  return TVariantPtr(value->clone());
}

void CParameterEEPromArchive::setValue(std::int32_t id, const TVariantPtr& value) {
  const BTI::CMutexGuard guard(lock_);
  if (const std::int32_t word = headerWordOf(id); word >= 0 && !value.isNull()) {
    const FSAI::IEepromDevice::CAcquire acquire;
    if (FSAI::IEepromDevice::isInstalled()) {
      (void)FSAI::IEepromDevice::getInstance()->writeHeaderWord(word, value->getLong());
    }
    return;
  }
  TParameterPtr member = values_->getParameter(id);
  if (member.isNull()) {
    member = TParameterPtr(new CParameter(id));
    values_->addParameterPtr(member);
    // Raised by hand because a new member counts as a change even when value is null and no value
    // is set below.
    dirty_ = true;
  }
  // A change of the value reaches `markDirty` through the set.
  if (!value.isNull()) {
    member->setTemp(value->clone());
  } else if (member->hasLayerValue(TEMP)) {
    member->clearTemp();
  }
}

void CParameterEEPromArchive::synchronizeEEProm() {
  const BTI::CMutexGuard guard(lock_);
  if (!dirty_) return;
  const FSAI::IEepromDevice::CAcquire acquire;
  if (!FSAI::IEepromDevice::isInstalled()) return;
  std::string bytes;
  writeValues(*values_, bytes);
  // A write cut short leaves the block invalid (the device's write order),
  // and the next start then takes the backup file, which still holds the
  // values before this write: it takes its new content whole or not at all.
  if (FSAI::IEepromDevice::getInstance()->writeParamData(bytes)) {
    // Lowered here only after a successful EEPROM write; after a failure the next call tries
    // again. The backup below is written in either case, from the same bytes.
    dirty_ = false;
  } else if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString("CParameterEEPromArchive::synchronizeEEProm failed!");
  }
  if (FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory()) {
    const std::unique_ptr<FSAI::IWriter> backup(files->createWriter(false, backupFileName_, true));
    const auto size = static_cast<std::int32_t>(bytes.size());
    // This condition does the writing itself, so the trace test must stay last: put first, it
    // would skip the backup whenever error tracing is off. Within the chain commit is reached only
    // after a write of full length.
    if (backup != nullptr &&
        !(backup->isOk() && backup->write(bytes.data(), size) == size && backup->commit()) &&
        TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("CParameterEEPromArchive: the backup ")
          .writeString(FSAI::describeWriteFailure(backupFileName_, *backup));
    }
  }
}

bool CParameterEEPromArchive::takeValues(const std::string& bytes, CRwParamSet& taken) {
  CRwParamSet read;
  if (!readValues(bytes, read)) return false;
  IParameterSet::Iterator at = read.begin();
  while (read.hasNext(at)) {
    const TParameterConstPtr member = read.getNext(at);
    const std::int32_t id = member->getId();
    const CVariant* value = member->getValue(TEMP, true);
    if ((CParamInfo::getFlags(id) & eParamEEProm) == 0 || headerWordOf(id) >= 0 || value == nullptr ||
        value->isNull()) {
      continue;
    }
    // The archive and taken each get their own clone, so a later change to one does not show in
    // the other.
    setValue(id, TVariantPtr(value->clone()));
    taken.add(TParameterPtr(new CParameter(id, value->clone())));
  }
  // One write for the whole batch. If nothing was taken and no earlier change is pending, dirty_
  // is down and this does nothing.
  synchronizeEEProm();
  return true;
}

// Also runs inside setValue by way of the set's callback, when the same thread already holds
// lock_.
void CParameterEEPromArchive::markDirty() {
  const BTI::CMutexGuard guard(lock_);
  dirty_ = true;
}

void CParameterEEPromArchive::onParameterChanged(CParameter&) { markDirty(); }

bool CParameterEEPromArchive::isDirty() {
  const BTI::CMutexGuard guard(lock_);
  return dirty_;
}

std::int32_t CParameterEEPromArchive::getValueCount() {
  const BTI::CMutexGuard guard(lock_);
  return values_->size();
}

}  // namespace PARI
