#include "storage/sddwin32/win32_device_io.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/sddi/node_name.h"
#include "storage/sddwin32/sddwin32_trace.h"

namespace SDDWin32 {
namespace {

// Every format is chosen by the file name.
constexpr std::int32_t kFormatByName = 0;

}  // namespace

std::string entryFileName(const std::string& deviceName, const PCC::CCatalogEntry* entry) {
  if (entry == nullptr) return {};
  if (!SDDI::acceptNamesBelowRoot(traceSource(), "CWin32FsDevice", *entry)) return {};
  MMU::CRcPtrConst<PCC::CCatalogFolder> root = entry->getParent();
  while (!root.isNull() && !root->getParent().isNull()) root = root->getParent();
  if (!root.isNull() && root->getName() != "\\") {
    traceLine(TCSI::eTraceError, "CWin32FsDevice: \"" + entry->getName() +
                                     "\" does not lie below a root of the device");
    return {};
  }
  std::string folderPath;
  entry->getFolderPath(folderPath);
  return deviceName + "\\" + folderPath + "\\" + entry->getName();
}

void CWin32DeviceReader::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
}

bool CWin32DeviceReader::read(SERI::ISerializable& object) {
  return readObjectFile(fileName_, kFormatByName, object);
}

void CWin32DeviceWriter::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
}

bool CWin32DeviceWriter::write(SERI::ISerializable& object) {
  return writeObjectFile(fileName_, kFormatByName, object);
}

}  // namespace SDDWin32
