// Test support of the host's storage commands: the service on virtual time
// against the directory devices on a test data root and the users' designs
// as a directory device, beside a scripted device for the answers a
// directory device never gives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adx_fixture.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/text_file.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "support/fake_device_provider.h"
#include "support/string_log.h"

namespace vyxtest {

using TTags = std::vector<std::pair<std::string, std::string>>;

// A device whose catalog and answers the test sets: the root it hands out
// (or a null folder, or an error), and the answers to each request in
// order. Delete requests: "success", "changed", "error", "parent"; change
// requests: "entry" (the entry handed back), "changed", "success",
// "error"; either may "hold" the request unanswered until `answerHeld`.
// Folder and entry creation answer the new node (not listed in the
// parent) or, with `createError`, an error; a writer keeps the bytes of
// what it writes in `written` (none with `writerError`; refusing to write
// with `writeFails`). Every request is logged; the properties of the last
// creation or change, and the last folder created, are kept.
class CScriptedDevice final : public SDDI::ILogicDeviceProvider {
 public:
  explicit CScriptedDevice(std::string name) : name_(std::move(name)) {}

  SDDI::TCatalogFolderPtr root;
  bool catalogError = false;
  std::vector<std::string> deleteAnswers{"success"};
  std::vector<std::string> changeAnswers{"entry"};
  bool createError = false;
  bool writerError = false;
  bool writeFails = false;
  CStringLog requests;
  CStringLog written;
  SDDI::TPropertiesPtr lastProperties;
  SDDI::TCatalogFolderPtr createdFolder;

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties, bool,
                          SDDI::ILogicDeviceClientCB* callback) override {
    requests.add("changeCatalogEntry " + entry->getName());
    lastProperties = properties;
    for (const std::string& answer : changeAnswers) {
      if (answer == "entry") callback->logicDeviceReceiveEntry(entry);
      if (answer == "changed") callback->logicDeviceCatalogChanged(SDDI::TCatalogFolderPtr());
      if (answer == "success") callback->logicDeviceSuccess();
      if (answer == "error") callback->logicDeviceError();
      if (answer == "hold") held_.push_back(callback);
    }
    return true;
  }
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    requests.add(std::string("createCatalogEntry ") + name + " in " + parent->getName());
    lastProperties = properties;
    if (createError) {
      callback->logicDeviceError();
    } else {
      callback->logicDeviceReceiveEntry(SDDI::TCatalogEntryPtr(new PCC::CCatalogEntry(name, parent.get())));
    }
    return true;
  }
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent, SDDI::ILogicDeviceClientCB* callback) override {
    requests.add(std::string("createCatalogFolder ") + name + " in " + parent->getName());
    if (createError) {
      callback->logicDeviceError();
    } else {
      createdFolder = SDDI::TCatalogFolderPtr(new PCC::CCatalogFolder(name, parent.get(), new CGivenChildren));
      callback->logicDeviceReceiveFolder(createdFolder);
    }
    return true;
  }
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    requests.add(std::string("deleteCatalogEntry ") + name + " in " + parent->getName());
    answerDelete(parent, callback);
    return true;
  }
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override {
    requests.add(std::string("deleteCatalogFolder ") + name + " in " + parent->getName());
    answerDelete(parent, callback);
    return true;
  }
  double getFreeMediumSpace() override { return 0; }
  double getFreeSpace() override { return 0; }
  const std::string& getName() const override { return name_; }
  double getMediumSpace() override { return 0; }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB* callback) override {
    return refuse("makeUniqueName", callback);
  }
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override {
    requests.add("openCatalog");
    if (catalogError) {
      callback->logicDeviceError();
    } else {
      callback->logicDeviceReceiveFolder(root);
    }
    return true;
  }
  bool openCatalogPF(const PARI::IParameterSet*, SDDI::ILogicDeviceClientCB* callback) override {
    return refuse("openCatalogPF", callback);
  }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr&, SDDI::ILogicDeviceClientCB* callback) override {
    return refuse("openCatalogEntryReader", callback);
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry, SDDI::ILogicDeviceClientCB* callback) override {
    requests.add("openCatalogEntryWriter " + entry->getName());
    if (writerError) {
      callback->logicDeviceError();
    } else {
      callback->logicDeviceReceiveWriter(SDDI::TCatalogWriterPtr(new CWriter(*this)));
    }
    return true;
  }
  bool isAvailable() override { return true; }
  // Answers the held requests with success.
  void answerHeld() {
    for (SDDI::ILogicDeviceClientCB* held : std::exchange(held_, {})) held->logicDeviceSuccess();
  }

 private:
  // Keeps the raw bytes of what it writes.
  class CWriter final : public SDDI::CDeviceCatalogWriter {
   public:
    explicit CWriter(CScriptedDevice& device) : device_(device) {}
    using SDDI::CDeviceCatalogWriter::write;
    bool write(SERI::ISerializable& object) override {
      if (device_.writeFails) return false;
      std::string bytes;
      {
        SERI::CTextFileOutput output(SERI::CTextFileOutput::TWriterPtr(new SERI::CBinaryBufferWriter(bytes)),
                                     SERI::eFormatBinary);
        object.write(output);
      }
      device_.written.add(bytes);
      return true;
    }
    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return streamer; }
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }

   private:
    CScriptedDevice& device_;
  };

  std::vector<SDDI::ILogicDeviceClientCB*> held_;
  bool refuse(const char* request, SDDI::ILogicDeviceClientCB* callback) {
    requests.add(request);
    callback->logicDeviceError();
    return true;
  }
  void answerDelete(const SDDI::TCatalogFolderPtr& parent, SDDI::ILogicDeviceClientCB* callback) {
    for (const std::string& answer : deleteAnswers) {
      if (answer == "success") callback->logicDeviceSuccess();
      if (answer == "changed") callback->logicDeviceCatalogChanged(parent);
      if (answer == "error") callback->logicDeviceError();
      if (answer == "parent") callback->logicDeviceReceiveFolder(parent);
      if (answer == "hold") held_.push_back(callback);
    }
  }

  std::string name_;
};

// A folder of the scripted catalog, listing the nodes added to it in order
// whatever unloads them.
struct SFolder {
  SDDI::TCatalogFolderPtr folder;
  CGivenChildren* children;
};
// Every folder made so far: a kept child holds its folder, which holds the
// child through its factory; `letGoOfMadeFolders` ends each of these
// cycles, so that the nodes go with the test.
inline std::vector<SFolder>& madeFolders() {
  static std::vector<SFolder> made;
  return made;
}
inline void letGoOfMadeFolders() {
  std::vector<SFolder> made;
  made.swap(madeFolders());
  // The youngest first: a folder's children were made after it.
  for (auto it = made.rbegin(); it != made.rend(); ++it) it->children->letGo();
  while (!made.empty()) made.pop_back();
}
inline SFolder makeFolder(const std::string& name, const SFolder* parent, std::uint16_t id = 0) {
  auto* children = new CGivenChildren(true);
  SDDI::TCatalogFolderPtr folder(new PCC::CCatalogFolder(name, parent != nullptr ? parent->folder.get() : nullptr, children));
  folder->setObjectId(id);
  if (parent != nullptr) parent->children->add(folder.get());
  madeFolders().push_back({folder, children});
  return {folder, children};
}
inline PCC::CCatalogEntry* addEntry(const SFolder& parent, const std::string& name) {
  auto* entry = new PCC::CCatalogEntry(name, parent.folder.get());
  parent.children->add(entry);
  return entry;
}
inline void setProperty(PCC::CCatalogNode& node, std::int32_t id, PARI::CVariant* value) {
  node.setProperty(PARI::TParameterPtr(new PARI::CParameter(id, value)));
}
inline PARI::CVariant* bytesValue(const std::string& bytes) {
  return new PARI::CVariant(new BTI::CByteArray(bytes.data(), static_cast<std::uint16_t>(bytes.size())));
}

// A reply's header message and the bytes that trail it in the frame.
struct SStreamReply {
  CAdxMessage header;
  std::string trailing;
};

class StorageCommands : public AdxRuntime {
 protected:
  // The directory devices and the users' designs as a directory device,
  // and the scripted device "FAKE"; or, with `scriptedCard_`, only the
  // scripted device, as "EBY_PC_CARD".
  void installDevices() override {
    root_ = std::make_unique<CDataRoot>();
    std::filesystem::create_directories(root_->file("EmbroideryUserDesigns"));
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    if (!scriptedCard_) {
      SDDWin32::createStorageDevices();
      designs_ = new SDDWin32::CWin32FsDevice("EmbroideryUserDesigns", false);
      designs_->addRef();
      SDDI::IDeviceMGR::getInstance()->registerDevice(designs_);
    }
    scripted_ = new CScriptedDevice(scriptedCard_ ? "EBY_PC_CARD" : "FAKE");
    scripted_->addRef();
    SDDI::IDeviceMGR::getInstance()->registerDevice(scripted_);
    oxf::VirtualClock::drain();
  }
  void removeDevices() override {
    if (!scriptedCard_) {
      SDDWin32::destroyStorageDevices();
      SDDI::IDeviceMGR::getInstance()->unregisterDevice(designs_);
    }
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(scripted_);
    oxf::VirtualClock::drain();
    scripted_->root = {};
    letGoOfMadeFolders();
    scripted_->release();
    if (designs_ != nullptr) designs_->release();
    SDDI::IDeviceMGR::uninstall();
    root_.reset();
  }
  void SetUp() override {
    AdxRuntime::SetUp();
    startService();
  }

  // A file below the data root, its folders made.
  void file(const std::string& name, const std::string& bytes = "x") {
    std::filesystem::create_directories(std::filesystem::path(root_->file(name)).parent_path());
    root_->write(name, bytes);
  }
  void folder(const std::string& name) { std::filesystem::create_directories(root_->file(name)); }
  bool exists(const std::string& name) { return root_->exists(name); }

  // The host sends the request; the one message the machine answered.
  CAdxMessage ask(std::string_view name, const TTags& tags) {
    capture_->clear();
    hostSends(request(name, tags));
    std::vector<CAdxMessage> sent = takeSent();
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? CAdxMessage{} : sent.front();
  }
  // The code of a "Status" reply ("true 0", "false 17").
  static std::string status(const CAdxMessage& m) {
    if (m.name != "Status") return "<" + m.name + ">";
    const std::string code = m.tag("Message");
    return m.tag("Result") + " " + (code.size() == 4 ? std::to_string(ADX::decodeUInt32(code.data())) : "?");
  }
  std::string askStatus(std::string_view name, const std::string& path) { return status(ask(name, {{"Path", path}})); }
  // A reply with a response stream.
  SStreamReply askStream(std::string_view name, const TTags& tags) {
    capture_->clear();
    hostSends(request(name, tags));
    const std::vector<std::string> frames = port().sent();
    port().clearSent();
    EXPECT_EQ(frames.size(), 1u);
    if (frames.empty()) return {};
    SStreamReply reply{parseFrame(frames.front()), {}};
    const std::string_view payload = std::string_view(frames.front()).substr(8);
    const std::uint32_t n = ADX::decodeUInt32(payload.data());
    const std::uint32_t b = ADX::decodeUInt32(payload.data() + 4 + n);
    reply.trailing = std::string(payload.substr(8 + n + b));
    return reply;
  }
  // Whether an "ADX" line since the last request holds the text.
  bool traced(const std::string& text) {
    for (const std::string& line : adxLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool askedDevice() { return traced("found device"); }

  bool scriptedCard_ = false;
  std::unique_ptr<CDataRoot> root_;
  SDDWin32::CWin32FsDevice* designs_ = nullptr;
  CScriptedDevice* scripted_ = nullptr;
};


class ScriptedCard : public StorageCommands {
 protected:
  ScriptedCard() { scriptedCard_ = true; }
};

}  // namespace vyxtest
