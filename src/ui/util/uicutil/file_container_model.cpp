#include "ui/util/uicutil/file_container_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "serialization/seri/file_container.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"

namespace UICUtil {

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The value as an index: its integer part, clamped into the int range.
std::int32_t truncated(float value) {
  if (std::isnan(value)) return -1;
  const float whole = std::trunc(value);
  if (whole >= 2147483520.0f) return INT32_MAX;
  if (whole <= -2147483520.0f) return INT32_MIN;
  return static_cast<std::int32_t>(whole);
}

}  // namespace

// --- CFile -----------------------------------------------------------------

CUIModelFileContainer::CFile::CFile(std::string displayName, std::string fullName)
    : displayName_(std::move(displayName)), fullName_(std::move(fullName)) {
  // Lines are taken only while a script of this file runs.
  detachFromChannel();
}

CUIModelFileContainer::CFile::~CFile() {
  if (executer_ != nullptr) {
    detachFromChannel();
    executer_->terminate();
    executer_ = nullptr;
  }
  if (textProvider_ != nullptr) textProvider_->release();
  if (bitmapProvider_ != nullptr) bitmapProvider_->release();
}

UIF::IUIFBitmapProvider* CUIModelFileContainer::CFile::getBitmapProvider() {
  if (bitmapProvider_ != nullptr) return bitmapProvider_;
  const std::size_t dot = fullName_.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string thumbnail = fullName_.substr(0, dot) + ".png";
  SERI::IFileContainer::TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(thumbnail);
  if (reader.isNull()) return nullptr;
  auto* provider = new UIF::CUIFStreamedBitmapProvider();
  provider->setTransparentColor(0xFF, 0xFF, 0xFF);
  provider->addRef();
  bitmapProvider_ = provider;
  provider->initFromStream(new CUIBitmapStreamFactory::CStreamReader(reader, "png"));
  return bitmapProvider_;
}

void CUIModelFileContainer::CFile::compose(const std::string& text) {
  // Longer texts are cut: the buffer keeps the first characters.
  const std::size_t kept = std::min(text.size(), kTextCapacity);
  std::copy_n(text.begin(), kept, text_.begin());
  text_[kept] = '\0';
}

UIF::IUIFTextProvider* CUIModelFileContainer::CFile::getTextProvider() {
  if (bitmapProvider_ != nullptr) {
    compose(status_);
  } else if (!status_.empty()) {
    compose(displayName_ + ": " + status_);
  } else if (displayName_.find(".tch") == std::string::npos && displayName_.find(".pch") == std::string::npos) {
    compose(displayName_);
  } else {
    compose(displayName_.substr(0, displayName_.size() >= 4 ? displayName_.size() - 4 : 0));
  }
  if (textProvider_ == nullptr) {
    textProvider_ = new UIF::CUIFSimpleTextProvider(text_.data(), false);
    textProvider_->addRef();
  }
  return textProvider_;
}

void CUIModelFileContainer::CFile::startStop() {
  if (executer_ != nullptr) {
    executer_->setSessionVariable("$abort", 1);
  } else {
    auto* executer = new CMDI::CCmdExecuter();
    if (!executer->loadScript(fullName_)) {
      executer->terminate();
      status_ = std::string(kFailedToLoad) + fullName_;
    } else {
      // Held until the script ends, whatever happens to the list meanwhile.
      addRef();
      executer_ = executer;
      attachToChannel();
      status_ = kRunning;
      sessionId_ = executer->execute(this, false);
    }
  }
  notifyChanged();
}

void CUIModelFileContainer::CFile::onScriptEnded() {
  if (executer_ == nullptr) return;
  detachFromChannel();
  executer_->terminate();
  executer_ = nullptr;
  status_.clear();
  notifyChanged();
  release();
}

void CUIModelFileContainer::CFile::onOutput(CMDI::CMsgCMDOutput& message) {
  if (executer_ == nullptr || message.getSessionId() != sessionId_) return;
  status_ = message.getText();
  notifyChanged();
}

// --- sub-models --------------------------------------------------------------

UIF::IUIFBitmapProvider* CUIModelFileContainer::CModelSelectedFile::getBitmapProvider() {
  CFile* file = container_->getSelectedFile();
  return file != nullptr ? file->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUIModelFileContainer::CModelSelectedFile::getTextProvider() {
  CFile* file = container_->getSelectedFile();
  return file != nullptr ? file->getTextProvider() : nullptr;
}

bool CUIModelFileContainer::CModelSelectedFile::isPressed() {
  CFile* file = container_->getSelectedFile();
  return file != nullptr && file->isPressed();
}

float CUIModelFileContainer::CModelStartStopScript::getValue() {
  CFile* file = container_->getSelectedFile();
  return file != nullptr && file->isRunning() ? 1.0f : 0.0f;
}

void CUIModelFileContainer::CModelStartStopScript::setValue(float value) {
  if (value == getValue()) return;
  if (CFile* file = container_->getSelectedFile()) file->startStop();
}

// --- the container -----------------------------------------------------------

CUIModelFileContainer::CUIModelFileContainer(std::string containerName, std::string filter)
    : containerName_(std::move(containerName)), filter_(std::move(filter)) {
  load();
}

CUIModelFileContainer::~CUIModelFileContainer() {
  if (selectedModel_ != nullptr) selectedModel_->release();
  if (startStopModel_ != nullptr) startStopModel_->release();
  clearFiles();
}

void CUIModelFileContainer::clearFiles() {
  for (CFile* file : files_) {
    file->removeCallback(this);
    file->release();
  }
  files_.clear();
  index_ = -1;
}

void CUIModelFileContainer::refreshIfMarked() {
  if (!refreshPending_) return;
  // The archive's cached member list goes, so that it is read again (an
  // empty name would close every archive).
  if (!containerName_.empty()) SERI::IFileContainer::CFactory::getInstance().releaseContainer(containerName_);
  load();
}

void CUIModelFileContainer::load() {
  refreshPending_ = false;
  clearFiles();
  SERI::IFileContainer::TContainerPtr container =
      SERI::IFileContainer::CFactory::getInstance().openContainer(containerName_);
  if (container.isNull()) return;
  SERI::IFileContainer::TEnumeratorPtr members = container->getEnumerator(filter_);
  if (members.isNull()) return;
  while (members->hasNext()) {
    const std::string member = members->getNext().fileName;
    auto* file = new CFile(member, containerName_ + "|" + member);
    file->addRef();
    file->addCallback(this);
    files_.push_back(file);
  }
}

float CUIModelFileContainer::getMax() {
  refreshIfMarked();
  return static_cast<float>(files_.size()) - 1.0f;
}

std::size_t CUIModelFileContainer::getFileCount() {
  refreshIfMarked();
  return files_.size();
}

UIF::CUIFPresentationModel* CUIModelFileContainer::getModelForValue(float value) {
  refreshIfMarked();
  const std::int32_t at = truncated(value);
  if (at < 0 || static_cast<std::size_t>(at) >= files_.size()) return nullptr;
  return files_[static_cast<std::size_t>(at)];
}

void CUIModelFileContainer::setValue(float value) {
  refreshIfMarked();
  const std::int32_t wanted = truncated(value);
  if (!runOnSelect_) {
    index_ = wanted;
    notifySelection();
    return;
  }
  if (wanted < 0 || static_cast<std::size_t>(wanted) >= files_.size()) return;
  // A running script must be stopped before another one can be chosen.
  CFile* current = getSelectedFile();
  if (current != nullptr && current->isRunning() && wanted != index_) return;
  index_ = wanted;
  files_[static_cast<std::size_t>(wanted)]->startStop();
  notifySelection();
}

void CUIModelFileContainer::setFilter(const std::string& filter) {
  if (filter == filter_) return;
  filter_ = filter;
  load();
}

CUIModelFileContainer::CActionSelectFile* CUIModelFileContainer::createActionSelectFile(const std::string& name) {
  return new CActionSelectFile(name, this);
}

bool CUIModelFileContainer::selectFileByName(const std::string& name) {
  refreshIfMarked();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!equalIgnoringCase(files_[i]->getDisplayName(), name)) continue;
    index_ = static_cast<std::int32_t>(i);
    notifySelection();
    return true;
  }
  return false;
}

UIF::CUIFPresentationModel* CUIModelFileContainer::getModelSelectedFile(bool proxy) {
  if (!proxy) return getSelectedFile();
  if (selectedModel_ == nullptr) {
    selectedModel_ = new CModelSelectedFile(this);
    selectedModel_->addRef();
  }
  return selectedModel_;
}

CUIModelFileContainer::CModelStartStopScript* CUIModelFileContainer::getModelStartStopScript() {
  if (startStopModel_ == nullptr) {
    startStopModel_ = new CModelStartStopScript(this);
    startStopModel_->addRef();
  }
  return startStopModel_;
}

CUIModelFileContainer::CFile* CUIModelFileContainer::getSelectedFile() {
  refreshIfMarked();
  if (index_ < 0 || static_cast<std::size_t>(index_) >= files_.size()) return nullptr;
  return files_[static_cast<std::size_t>(index_)];
}

std::string CUIModelFileContainer::getSelectedDisplayName() {
  CFile* file = getSelectedFile();
  return file != nullptr ? file->getDisplayName() : std::string();
}

std::string CUIModelFileContainer::getSelectedFullName() {
  CFile* file = getSelectedFile();
  return file != nullptr ? file->getFullName() : std::string();
}

void CUIModelFileContainer::notifySelection() {
  notifyChanged();
  if (selectedModel_ != nullptr) selectedModel_->notifyChanged();
}

void CUIModelFileContainer::onModelChanged() {
  if (selectedModel_ != nullptr) selectedModel_->notifyChanged();
  if (startStopModel_ != nullptr) startStopModel_->notifyChanged();
}

}  // namespace UICUtil
