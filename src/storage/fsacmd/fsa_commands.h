// The script commands over the file system and the EEPROM: write a file from
// a list of byte values, make a folder, save the whole EEPROM image to a file
// and restore it from one, erase the EEPROM, and read or write one of its
// header words.
//
// Each runs to its end in one call on its session's thread and reports only
// success or failure: the EEPROM device traces its own errors, the file
// access traces nothing. The EEPROM commands hold the device's lock from
// before their first device call to their end, and fail when no device is
// installed. "Flash" true names a file of the machine's own flash storage;
// every path stays inside the data root.
//
// A header word is addressed by its index 0 to 62 (word i at byte 8 + 4 i,
// up to the parameter block's length at 256); any other index fails without
// touching the device. A backup file is the raw 4096-byte image: a restored
// image is taken as it is, its layout checked at the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripts/cmdi/cmd.h"

namespace FSACmd {

// Writes the low byte of each "Data" element, in order, to "Path": anew
// ("Truncate", the default: the old content stays until every byte is
// written) or over the start of an existing file. Fails when no file can be
// opened or a byte cannot be written.
class CCmdFSAWriteFile final : public CMDI::ICmd {
 public:
  CCmdFSAWriteFile() = default;
  explicit CCmdFSAWriteFile(const std::string& path) : path_(path) {}
  ~CCmdFSAWriteFile() override = default;

  const char* getClassName() const override { return "CCmdFSAWriteFile"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

 private:
  std::string path_;
  bool flash_ = true;
  std::vector<std::uint32_t> data_;
  bool truncate_ = true;
};

// Makes the folder "Path" (its parent must exist); fails when it exists.
class CCmdFSADirectoryMake final : public CMDI::ICmd {
 public:
  CCmdFSADirectoryMake() = default;
  explicit CCmdFSADirectoryMake(const std::string& path) : path_(path) {}
  ~CCmdFSADirectoryMake() override = default;

  const char* getClassName() const override { return "CCmdFSADirectoryMake"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

 private:
  std::string path_;
};

// Writes the image read from the file "Path" into the EEPROM, when the file
// holds at least the image's size (more is not used).
class CCmdFSAEEpromBackupRestore final : public CMDI::ICmd {
 public:
  CCmdFSAEEpromBackupRestore() = default;
  explicit CCmdFSAEEpromBackupRestore(const std::string& path) : path_(path) {}
  ~CCmdFSAEEpromBackupRestore() override = default;

  const char* getClassName() const override { return "CCmdFSAEEpromBackupRestore"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

 private:
  std::string path_;
  bool flash_ = true;
};

// Writes the whole image, as the EEPROM holds it, to the file "Path".
class CCmdFSAEEpromBackupSave final : public CMDI::ICmd {
 public:
  CCmdFSAEEpromBackupSave() = default;
  explicit CCmdFSAEEpromBackupSave(const std::string& path) : path_(path) {}
  ~CCmdFSAEEpromBackupSave() override = default;

  const char* getClassName() const override { return "CCmdFSAEEpromBackupSave"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

 private:
  std::string path_;
  bool flash_ = true;
};

// Erases the EEPROM (all but its reserved block); its layout is made again
// at the next start.
class CCmdFSAFormatEeprom final : public CMDI::ICmd {
 public:
  ~CCmdFSAFormatEeprom() override = default;

  const char* getClassName() const override { return "CCmdFSAFormatEeprom"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
};

// Writes "Data" into the header word "Address".
class CCmdFSAEepromWriteFixedData final : public CMDI::ICmd {
 public:
  ~CCmdFSAEepromWriteFixedData() override = default;

  const char* getClassName() const override { return "CCmdFSAEepromWriteFixedData"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

 private:
  std::int32_t address_ = 255;
  std::int32_t data_ = 0;
};

// Sets the session variable "Variable" to the header word "Address".
class CCmdFSAEepromReadFixedData final : public CMDI::ICmd {
 public:
  ~CCmdFSAEepromReadFixedData() override = default;

  const char* getClassName() const override { return "CCmdFSAEepromReadFixedData"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

 private:
  std::int32_t address_ = 255;
  std::string variable_;
};

// Registers the seven commands with the command factory under their class
// names.
void registerCommands();

}  // namespace FSACmd
