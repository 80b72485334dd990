/*
 * Gives device implementations shared helpers that move one object between memory and a text file,
 * plus the reference counting of readers and writers. Both helpers open a stream, choose the
 * object or the plain form by a dynamic_cast, and judge success by the stream's state afterwards.
 */
#include "storage/sddi/device_catalog_io.h"

#include "core/ossi/os_service_mgr.h"
#include "serialization/seri/text_file.h"
#include "storage/sddi/sddi_trace.h"

namespace SDDI {

void CDeviceCatalogReader::describe(SERI::ISerContext&) {}

void CDeviceCatalogReader::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CDeviceCatalogReader::release() {
  // The count starts at 0, so the first addRef makes it 1 and the matching release deletes. The
  // returned value is tested, not refCount_, which another thread may have changed since.
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

bool CDeviceCatalogReader::readObjectFile(const std::string& fileName, std::int32_t format,
                                          SERI::ISerializable& object) {
  if (fileName.empty()) return false;
  SERI::CTextFileInput input(fileName, format);
  if (!input.isGood()) return false;
  if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object)) {
    input.doReadObject(*complex);
  } else {
    object.read(input);
  }
  // Asked again because the reading itself can fail after a good open.
  return input.isGood();
}

bool CDeviceCatalogWriter::writeObjectFile(const std::string& fileName, std::int32_t format,
                                           SERI::ISerializable& object) {
  if (fileName.empty()) return false;
  SERI::CTextFileOutput output(fileName, format);
  if (output.isGood()) {
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object)) {
      output.doWriteObject(*complex);
    } else {
      object.write(output);
    }
  }
  // Runs also when the file could not be opened, so that both kinds of failure end in the trace
  // line below.
  std::string failure;
  if (output.complete(failure)) return true;
  traceLine(TCSI::eTraceError, "CDeviceCatalogWriter: " + failure);
  return false;
}

void CDeviceCatalogWriter::describe(SERI::ISerContext&) {}

void CDeviceCatalogWriter::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CDeviceCatalogWriter::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

}  // namespace SDDI
