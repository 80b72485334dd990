// The host commands of the data exchange: the base of every command, the
// host's acknowledge of a notification, and the "Status" reply.
//
// A command is made by the command factory from one request, runs on the
// service's thread (`execute`) and reports its end through `notifyDone`,
// at once or later from another thread. Commands are shared: one that asks
// another subsystem for an answer keeps itself alive until that answer has
// come, also when the service has let go of it (after its reply, a time-out
// or an abandoned exchange). The done callback is shared for the same
// reason; it forwards to the service only while the service lives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "hostlink/adx/request_body.h"
#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "storage/sddi/logic_device.h"

namespace ADX {

class CService;

class IAdxDoneCallback {
 public:
  virtual ~IAdxDoneCallback() = default;
  virtual void commandDone(bool success) = 0;
};

// Result codes of the "Message" tag.
enum EResultCode : std::uint32_t {
  eResultOk = 0,
  eResultNoAction = 1,
  eResultUploadNotXml = 2,
  eResultPersistenceFailed = 3,
  eResultPersistenceOther = 4,
  // An uploaded field or object that cannot be taken as it is.
  eResultUploadInvalid = 4,
  // Also: a request that cannot be read at all (cut short, its lengths
  // running past its end, or a name that is no command).
  eResultBadIntegerField = 5,
  // A message larger than the link carries: a request over 4 MiB, or a
  // file too large for one reply.
  eResultTooLarge = 6,
  eResultObjectNotFound = 7,
  eResultWriteFailed = 8,
  eResultPersistenceCatalog = 9,
  eResultNoDesignData = 10,
  eResultDeleteFailed = 11,
  // The parameter takes no such value: not of its type, outside its
  // limits, or no parameter has the id (the trace says which).
  eResultParameterRefused = 12,
  eResultExists = 14,
  eResultRenameFailed = 15,
  eResultNotFound = 16,
  eResultPathError = 17,
  eResultNoIcon = 18,
  eResultUnknownDevice = 20,
  eResultNoDevice = 21,
  eResultFolderExists = 22,
  eResultFolderNotFound = 23,
  eResultFolderNotEmpty = 24,
  eResultNotAllowed = 25,
};

class CCmdBase : public std::enable_shared_from_this<CCmdBase> {
 public:
  CCmdBase() = default;
  CCmdBase(const CCmdBase&) = delete;
  CCmdBase& operator=(const CCmdBase&) = delete;
  virtual ~CCmdBase() = default;

  // Starts or carries out the command; false: failed at once.
  virtual bool execute() = 0;
  // The wire name.
  virtual std::string getName() const = 0;
  virtual std::string getReply() = 0;
  // What a stream reply writes before the response stream.
  virtual std::string getResponseHeader() { return "error"; }
  // True when the command reports its end later through `notifyDone`.
  virtual bool isAsynchronous() const = 0;
  virtual bool hasResponseStream() const { return false; }
  virtual void setDoneCallback(std::shared_ptr<IAdxDoneCallback> callback) { doneCallback_ = std::move(callback); }
  virtual void writeResponseStream(BTI::ITypedWriter& /*writer*/) {}
  // The bytes the response stream will write, when the command knows them
  // without writing it (a file on a device); -1: it is counted.
  virtual std::int64_t getResponseStreamSize() { return -1; }
  // The first call sets done, closes a kept request body and tells the
  // callback (0: success; another code is kept as the result code first);
  // later calls do nothing. Any thread.
  virtual void notifyDone(std::uint32_t code);

  void setRequestSize(std::uint32_t size) noexcept { requestSize_ = size; }
  std::uint32_t getRequestSize() const noexcept { return requestSize_; }
  void setService(CService* service) noexcept { service_ = service; }
  CService* getService() const noexcept { return service_; }
  void setResultCode(std::uint32_t code) noexcept { resultCode_.store(code); }
  std::uint32_t getResultCode() const noexcept { return resultCode_.load(); }
  bool isDone() const noexcept { return done_.load(); }
  // Moves a kept request reader to the end of the request, and cuts the
  // body: nothing reads it any more (the service's time-out; any thread).
  void skipToRequestEnd();
  // Lets go of a kept request reader where it stands (the service ends).
  void closeRequest();
  // The "Status" reply: "Result" "true" or "false", "Message" the result code.
  void buildStatusReply(std::string& reply, bool ok) const;
  // The same for any code, also where no command could be made.
  static std::string makeStatusReply(bool ok, std::uint32_t code);

  // The text with every letter upper-cased (the names the host gives).
  static std::string upperCase(std::string text);
  // Every backslash a slash, doubled slashes single, one trailing slash off.
  static std::string normalizePath(std::string path);
  // Upper-cases the path except a first component that is exactly
  // "MyDesign", "EbyAlphabets" or "Motifs".
  static std::string adjustPath(std::string path);
  // Whether a child of the folder has that name once upper-cased; asked
  // only for "EmbroideryUserDesigns", else false (traced). Without a folder
  // there is nothing to look in: false (traced).
  static bool entryExists(const std::string& deviceName, const PCC::CCatalogFolder* folder, const std::string& name);
  // "alphabet", "design", "stiches" or "unknown", from the entry's
  // properties and its name.
  static std::string getEntryKind(const PCC::CCatalogNode& entry);

  // Keeps the folder unless one is kept already.
  void rememberFolder(const SDDI::TCatalogFolderPtr& folder) {
    if (folder_.isNull()) folder_ = folder;
  }
  const SDDI::TCatalogFolderPtr& getFolder() const noexcept { return folder_; }

 protected:
  // Keeps the command alive until `release` (an outstanding request).
  void holdUntilAnswered() { self_ = shared_from_this(); }
  // Lets go of the command's own hold; it may be deleted on return.
  std::shared_ptr<CCmdBase> releaseHold() { return std::exchange(self_, nullptr); }

  // Keeps the request's reader: the bytes after the fields are read later.
  void keepRequestReader(BTI::ITypedReader& reader) { requestBody_ = std::make_shared<CRequestBody>(reader); }

  std::string reply_;
  // Kept only by commands that read the request's data after `execute`.
  std::shared_ptr<CRequestBody> requestBody_;

 private:
  std::uint32_t requestSize_ = 0;
  std::shared_ptr<IAdxDoneCallback> doneCallback_;
  std::atomic<std::uint32_t> resultCode_{eResultOk};
  std::atomic<bool> done_{false};
  CService* service_ = nullptr;
  std::shared_ptr<CCmdBase> self_;
  SDDI::TCatalogFolderPtr folder_;
};

// A message of the data exchange as a class of its own; it has nothing of
// its own and nothing makes one.
class CMessage {};

using TCommandPtr = std::shared_ptr<CCmdBase>;

// "Status": the host's acknowledge of a notification.
class CCmdHostAcknowledge final : public CCmdBase {
 public:
  // Reads the tags of the block (`remaining` bytes).
  CCmdHostAcknowledge(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override { return true; }
  std::string getName() const override { return "Status"; }
  std::string getReply() override { return reply_; }
  bool isAsynchronous() const override { return false; }
  bool getResult() const noexcept { return result_; }

 private:
  bool result_ = false;
};

}  // namespace ADX
