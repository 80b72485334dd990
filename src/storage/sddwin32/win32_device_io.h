// The reader and writer of a directory device's entry: the entry is a file,
// read or written as one serialized object in the form its extension
// chooses (".xml" the XML form, ".txt" the text form, any other the byte
// stream).
//
// The file name is the device name, the entry's folder path and the entry's
// name, joined by backslashes; the root folder is itself named "\", so the
// name holds runs of separators that the path layer reads as one. Opening a
// reader or writer does not look at the disk: a missing or unwritable file
// shows when the transfer answers false.
#pragma once

#include <string>

#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"

namespace SDDWin32 {

// The file of the entry on the device, or an empty text when the entry is
// none or does not lie below a root of the device's kind (named "\") under
// names the device accepts, so that no catalog can name a file outside it.
std::string entryFileName(const std::string& deviceName, const PCC::CCatalogEntry* entry);

class CWin32DeviceReader final : public SDDI::CDeviceCatalogReader {
 public:
  CWin32DeviceReader(const std::string& deviceName, const PCC::CCatalogEntry* entry)
      : fileName_(entryFileName(deviceName, entry)) {}

  const char* getClassName() const override { return "Win32DeviceReader"; }
  // "FileName", mandatory.
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogReader::read;
  // Reads the object from the file; true when the file was read without
  // failure.
  bool read(SERI::ISerializable& object) override;

  const std::string& getFileName() const noexcept { return fileName_; }

 private:
  std::string fileName_;
};

class CWin32DeviceWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  CWin32DeviceWriter(const std::string& deviceName, const PCC::CCatalogEntry* entry)
      : fileName_(entryFileName(deviceName, entry)) {}

  const char* getClassName() const override { return "Win32DeviceWriter"; }
  // "FileName", mandatory.
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogWriter::write;
  // Writes the object as the file's new content; true when it was written
  // without failure.
  bool write(SERI::ISerializable& object) override;

  const std::string& getFileName() const noexcept { return fileName_; }

 private:
  std::string fileName_;
};

}  // namespace SDDWin32
