#include "storage/pla/zip_file_handler.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kSource = "pla/defaultconfig/czipfilehandler";

std::atomic<CZIPFileHandler*> gCurrent{nullptr};
constinit std::atomic<void (*)()> gLockWaitHook{nullptr};

using TLock = std::shared_ptr<BTI::CMutex>;

// Takes the handler's lock; a thread that has to wait for it says so to the
// test seam first.
void takeLock(BTI::CMutex& lock) {
  if (lock.tryLock()) return;
  if (void (*hook)() = gLockWaitHook.load(std::memory_order_acquire)) hook();
  lock.lock();
}

class CLockGuard {
 public:
  explicit CLockGuard(BTI::CMutex& lock) : lock_(lock) { takeLock(lock_); }
  ~CLockGuard() { lock_.unlock(); }
  CLockGuard(const CLockGuard&) = delete;
  CLockGuard& operator=(const CLockGuard&) = delete;

 private:
  BTI::CMutex& lock_;
};

}  // namespace

namespace detail {
void setLockWaitHook(void (*hook)()) noexcept { gLockWaitHook.store(hook, std::memory_order_release); }
}  // namespace detail

// Every call on the container under the handler's lock.
class CZIPFileHandler::CZIPFileContainerProxy final : public SERI::IFileContainer {
 public:
  class CZIPFileReaderProxy;

  CZIPFileContainerProxy(TSharedContainer container, TLock lock)
      : lock_(std::move(lock)), container_(std::move(container)) {}

  void close() override {
    CLockGuard guard(*lock_);
    container_->close();
  }
  std::int32_t getFileSize(const std::string& memberName) override {
    CLockGuard guard(*lock_);
    return container_->getFileSize(memberName);
  }
  TEnumeratorPtr getEnumerator(const std::string& pattern) override {
    CLockGuard guard(*lock_);
    return container_->getEnumerator(pattern);
  }
  TReaderPtr openFile(const std::string& memberName) override;
  bool open() override {
    CLockGuard guard(*lock_);
    return container_->open();
  }

 private:
  TLock lock_;
  TSharedContainer container_;
};

// A member reader that holds the handler's lock while it lives.
class CZIPFileHandler::CZIPFileContainerProxy::CZIPFileReaderProxy final : public FSAI::IReader {
 public:
  using TReaderPtr = SERI::IFileContainer::TReaderPtr;

  CZIPFileReaderProxy(const TReaderPtr& reader, TLock lock)
      : lock_(std::move(lock)), reader_(reader) {
    TCSI::assertThat(!reader_.isNull() && lock_ != nullptr, kSource);
    takeLock(*lock_);
  }
  ~CZIPFileReaderProxy() override {
    reader_ = TReaderPtr();
    lock_->unlock();
  }
  CZIPFileReaderProxy(const CZIPFileReaderProxy&) = delete;
  CZIPFileReaderProxy& operator=(const CZIPFileReaderProxy&) = delete;

  std::int32_t tell() override { return reader_->tell(); }
  bool isOk() const override { return reader_->isOk(); }
  std::int32_t read(void* buffer, std::int32_t count) override {
    return reader_->read(buffer, count);
  }
  bool seek(std::int32_t offset, std::int32_t origin) override {
    return reader_->seek(offset, origin);
  }

 private:
  TLock lock_;
  TReaderPtr reader_;
};

SERI::IFileContainer::TReaderPtr CZIPFileHandler::CZIPFileContainerProxy::openFile(
    const std::string& memberName) {
  CLockGuard guard(*lock_);
  TReaderPtr reader = container_->openFile(memberName);
  if (reader.isNull()) return reader;
  return TReaderPtr(new CZIPFileReaderProxy(reader, lock_));
}

CZIPFileHandler::CZIPFileHandler() : mutex_(std::make_shared<BTI::CMutex>()) {
  CZIPFileHandler* expected = nullptr;
  TCSI::assertThat(gCurrent.compare_exchange_strong(expected, this), kSource);
  // The factory keeps an extension for good: the first handler registers it.
  static const bool registered = [] {
    SERI::IFileContainer::CFactory::getInstance().registerExtension("zip", &openContainer,
                                                                   &releaseContainer);
    return true;
  }();
  (void)registered;
}

CZIPFileHandler::~CZIPFileHandler() {
  gCurrent.store(nullptr);
  CLockGuard guard(*mutex_);
  for (auto& [name, container] : containers_) container->close();
  containers_.clear();
}

CZIPFileHandler::TContainerPtr CZIPFileHandler::openContainer(const std::string& archiveName) {
  CZIPFileHandler* handler = gCurrent.load();
  return handler != nullptr ? handler->open(archiveName) : TContainerPtr();
}

void CZIPFileHandler::releaseContainer(const std::string& archiveName) {
  if (CZIPFileHandler* handler = gCurrent.load()) handler->release(archiveName);
}

CZIPFileHandler::TContainerPtr CZIPFileHandler::open(const std::string& archiveName) {
  CLockGuard guard(*mutex_);
  TSharedContainer& container = containers_[archiveName];
  if (container == nullptr) container = std::make_shared<CZIPFileContainer>(archiveName);
  return TContainerPtr(new CZIPFileContainerProxy(container, mutex_));
}

void CZIPFileHandler::release(const std::string& archiveName) {
  CLockGuard guard(*mutex_);
  if (archiveName.empty()) {
    for (auto& [name, container] : containers_) container->close();
    return;
  }
  const auto found = containers_.find(archiveName);
  if (found != containers_.end()) found->second->close();
}

std::size_t CZIPFileHandler::getContainerCount() {
  CLockGuard guard(*mutex_);
  return containers_.size();
}

}  // namespace PLA
