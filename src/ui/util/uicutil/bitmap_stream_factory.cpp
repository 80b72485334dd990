#include "ui/util/uicutil/bitmap_stream_factory.h"

#include <array>
#include <cassert>
#include <cctype>
#include <memory>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_executer.h"
#include "storage/fsai/file_access.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/skins.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {

constexpr std::string_view kLanguagePrefix = "language::";
constexpr std::string_view kArchivePrefix = "ui_language_";
constexpr const char* kLooseFolder = "PC_CARD\\AppData\\";

// The three-byte tag and a 40 x 30 PNG with a 4-bit palette: a red cross on
// pink in a black frame.
constexpr std::array<std::uint8_t, CUIBitmapStreamFactory::kMissingBitmapSize> kMissingBitmap = {
    0x70, 0x6E, 0x67, 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
    0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x1E, 0x04, 0x03, 0x00, 0x00, 0x00,
    0xAC, 0xF3, 0x41, 0xEE, 0x00, 0x00, 0x00, 0x0C, 0x50, 0x4C, 0x54, 0x45, 0xFF, 0xFF, 0xFF, 0xC8,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDC, 0xDC, 0xE7, 0xE3, 0x83, 0x1C, 0x00, 0x00, 0x00, 0xB2,
    0x74, 0x45, 0x58, 0x74, 0x43, 0x6F, 0x6D, 0x6D, 0x65, 0x6E, 0x74, 0x00, 0x70, 0x69, 0x63, 0x74,
    0x75, 0x72, 0x65, 0x20, 0x6E, 0x6F, 0x74, 0x20, 0x66, 0x6F, 0x75, 0x6E, 0x64, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E,
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0xE0, 0xA0, 0x4A, 0x38, 0x00, 0x00, 0x00, 0x8E, 0x49, 0x44,
    0x41, 0x54, 0x78, 0xDA, 0x85, 0x92, 0xD1, 0x0D, 0xC0, 0x20, 0x08, 0x44, 0x5D, 0xE1, 0xCA, 0x04,
    0x6D, 0x27, 0xA0, 0xEE, 0xBF, 0x5B, 0xD1, 0xA2, 0x20, 0x21, 0x96, 0x2F, 0x79, 0x91, 0x0B, 0x70,
    0x94, 0x2B, 0x89, 0x72, 0x52, 0x0D, 0xC1, 0x47, 0xB9, 0x11, 0x21, 0x9E, 0x72, 0x73, 0xA0, 0x20,
    0x81, 0x95, 0x17, 0x01, 0xC9, 0x1A, 0xAC, 0xCB, 0x57, 0x49, 0x3A, 0xF4, 0x02, 0x20, 0x85, 0x4E,
    0xA0, 0xBF, 0x3E, 0x68, 0x02, 0xFD, 0xA1, 0x70, 0x08, 0x80, 0x1C, 0x54, 0x01, 0x95, 0x19, 0xF0,
    0xAB, 0xD3, 0xFF, 0x13, 0x36, 0x01, 0x50, 0x80, 0x52, 0x3A, 0x7B, 0x30, 0x58, 0x31, 0x5B, 0xF8,
    0x81, 0x69, 0x39, 0x6C, 0x04, 0x6B, 0x89, 0x6C, 0x84, 0x6D, 0xF3, 0x70, 0x23, 0xCC, 0x85, 0x90,
    0x8D, 0xB0, 0x5D, 0x1D, 0x96, 0xC5, 0xAB, 0x1D, 0xCE, 0x24, 0x56, 0x3B, 0x52, 0xE3, 0xA2, 0xC5,
    0x0D, 0x22, 0x9C, 0x08, 0xCB, 0x31, 0xA4, 0x67, 0x93, 0x1D, 0xD8, 0x0B, 0x17, 0xC5, 0x6A, 0x85,
    0x2C, 0xAA, 0x58, 0x98, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string imagePage(const std::string& name) { return "<body><img src=\"" + name + "\"/></body>"; }

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The reader, when there is one and it is good.
CUIBitmapStreamFactory::TReaderPtr goodOrNone(CUIBitmapStreamFactory::TReaderPtr reader) {
  if (!reader.isNull() && !reader->isOk()) return {};
  return reader;
}

CUIBitmapStreamFactory::TReaderPtr openLoose(const std::string& name) {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return {};
  return goodOrNone(CUIBitmapStreamFactory::TReaderPtr(files->createReader(false, kLooseFolder + name)));
}

// The whole content of the reader as text.
UIF::IUIFTextProvider* readPage(FSAI::IReader& reader) {
  std::int32_t size = 0;
  if (reader.seek(0, FSAI::eSeekEnd)) size = reader.tell();
  reader.seek(0, FSAI::eSeekStart);
  if (size < 0) size = 0;
  std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(size) + 1]());
  const std::int32_t got = size > 0 ? reader.read(text.get(), size) : 0;
  text[got > 0 ? static_cast<std::size_t>(got) : 0] = '\0';
  return new UIF::CUIFSimpleTextProvider(text.get(), true);
}

UIF::IUIFTextProvider* textPage(const std::string& text) {
  return new UIF::CUIFSimpleTextProvider(text.c_str(), true);
}

void openIfEmpty(CUIBitmapStreamFactory::TContainerPtr& archive, const std::string& name) {
  if (archive.isNull()) archive = SERI::IFileContainer::CFactory::getInstance().openContainer(name);
}

}  // namespace

// --- CStreamReader

CUIBitmapStreamFactory::CStreamReader::CStreamReader(TReaderPtr reader, std::string type)
    : reader_(std::move(reader)), type_(std::move(type)) {
  if (reader_.isNull() || !reader_->isOk()) return;
  if (reader_->seek(0, FSAI::eSeekEnd)) {
    const std::int32_t end = reader_->tell();
    size_ = end > 0 ? static_cast<std::size_t>(end) : 0;
  }
  reader_->seek(0, FSAI::eSeekStart);
  if (!reader_->isOk()) size_ = 0;
}

std::size_t CUIBitmapStreamFactory::CStreamReader::read(std::uint8_t* buffer, std::size_t count) {
  if (reader_.isNull() || !reader_->isOk() || count == 0) return 0;
  const std::int32_t asked = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::int32_t>(count);
  const std::int32_t got = reader_->read(buffer, asked);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// --- CUIBitmapStreamFactory

CUIBitmapStreamFactory::CUIBitmapStreamFactory() {
  assert(UIF::IUIFBitmapStreamFactory::getInstance() == nullptr && "a second bitmap stream factory");
  UIF::IUIFBitmapStreamFactory::setInstance(this);
}

CUIBitmapStreamFactory::~CUIBitmapStreamFactory() {
  // The parameter models handed out outlive their set without an owner.
  parameters_.reset();
  if (UIF::IUIFBitmapStreamFactory::getInstance() == this) UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
}

void CUIBitmapStreamFactory::initialize(UICI::CUIConfirmationTokenPtr token) {
  setParamFilter(PARI::VYX_CURRENT_LANGUAGE, true);
  setParamFilter(PARI::VYX_GUI_STYLE, true);
  IUIBehavior::initialize(std::move(token));
}

void CUIBitmapStreamFactory::deinitialize(UICI::CUIConfirmationTokenPtr token) {
  setParamFilter(PARI::VYX_CURRENT_LANGUAGE, false);
  // The wallpaper model observes the GUI style on the window thread, made on
  // its first request: it goes with the screen, before its thread does.
  CUISkins::CBackgroundImagePresentationModel::destroyInstance();
  IUIBehavior::deinitialize(std::move(token));
}

UIF::CUIFModel* CUIBitmapStreamFactory::createLanguagesModel() { return new CModelLanguages(); }

std::string CUIBitmapStreamFactory::languageArchiveName(bool forBitmaps) const {
  std::string lower = lowerCase(language_);
  if (forBitmaps && lower == "undefined") lower = "english";
  return std::string(kArchivePrefix) + lower + ".zip";
}

const CUIBitmapStreamFactory::TContainerPtr& CUIBitmapStreamFactory::openedLanguage(bool forBitmaps) {
  openIfEmpty(language_archive_, languageArchiveName(forBitmaps));
  return language_archive_;
}

CUIBitmapStreamFactory::CStreamReader* CUIBitmapStreamFactory::tryArchive(const TContainerPtr& archive,
                                                                          const std::string& name) const {
  if (archive.isNull()) return nullptr;
  for (const char* extension : {".png", ".bmp", ".gif"}) {
    TReaderPtr reader = archive->openFile(name + extension);
    if (!reader.isNull()) return new CStreamReader(std::move(reader), extension + 1);
  }
  return nullptr;
}

UIF::CUIFStreamedBitmapProvider::IStreamReader* CUIBitmapStreamFactory::openStream(std::string_view asked) {
  if (asked.empty()) return nullptr;
  std::string name(asked);
  if (asked.starts_with(kLanguagePrefix)) {
    name.erase(0, kLanguagePrefix.size());
    if (CStreamReader* found = tryArchive(openedLanguage(true), name)) return found;
  }
  if (CStreamReader* found = tryArchive(skin_, name)) return found;
  openIfEmpty(graphics_, "ui_graphics.zip");
  if (CStreamReader* found = tryArchive(graphics_, name)) return found;
  if (CStreamReader* found = tryArchive(openedLanguage(true), name)) return found;
  const std::string englishName = std::string(kArchivePrefix) + "english.zip";
  if (englishName != languageArchiveName(true)) {
    openIfEmpty(english_, englishName);
    if (CStreamReader* found = tryArchive(english_, name)) return found;
  }
  for (const char* type : {"png", "gif"}) {
    TReaderPtr reader = openLoose(name + "." + type);
    if (!reader.isNull()) return new CStreamReader(std::move(reader), type);
  }
  return nullptr;
}

bool CUIBitmapStreamFactory::exists(std::string_view name) {
  std::unique_ptr<UIF::CUIFStreamedBitmapProvider::IStreamReader> reader(openStream(name));
  return reader != nullptr;
}

const std::uint8_t* CUIBitmapStreamFactory::getImageData(std::string_view name, std::size_t& size) {
  traceLine(TCSI::eTraceWarning, "CUIBitmapStreamFactory bitmap not found: " + std::string(name));
  size = kMissingBitmap.size();
  return kMissingBitmap.data();
}

std::string CUIBitmapStreamFactory::imagePageOf(const TContainerPtr& archive, const std::string& base) const {
  if (archive.isNull()) return {};
  for (const char* extension : {".png", ".gif", ".bmp"}) {
    if (archive->getFileSize(base + extension) != 0) return imagePage(base + extension);
  }
  return {};
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::getPage(std::string_view asked) {
  if (asked.empty()) return nullptr;
  const std::string name(asked);
  if (name.size() >= 4 && (endsWith(name, ".gif") || endsWith(name, ".png") || endsWith(name, ".bmp"))) {
    return textPage(imagePage(name));
  }
  const std::string base = name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
  TReaderPtr reader;
  const TContainerPtr& language = openedLanguage(false);
  if (!language.isNull()) {
    reader = goodOrNone(language->openFile(name));
    if (reader.isNull()) {
      const std::string picture = imagePageOf(language, base);
      if (!picture.empty()) return textPage(picture);
    }
  }
  const std::string englishName = std::string(kArchivePrefix) + "english.zip";
  const bool englishDiffers = englishName != languageArchiveName(false);
  if (reader.isNull() && englishDiffers) {
    openIfEmpty(english_, englishName);
    if (!english_.isNull()) reader = goodOrNone(english_->openFile(name));
  }
  if (reader.isNull()) {
    // Kept for this lookup alone.
    TContainerPtr scripts = SERI::IFileContainer::CFactory::getInstance().openContainer("servicescriptsstandard.zip");
    if (!scripts.isNull()) {
      reader = goodOrNone(scripts->openFile(name));
    } else if (!serviceScriptsMissingTraced_) {
      // The service pages' archive comes with the service interface; a
      // machine without it is not in error.
      serviceScriptsMissingTraced_ = true;
      traceLine(TCSI::eTraceInfo, "CUIBitmapStreamFactory servicescriptsstandard.zip is not installed");
    }
  }
  if (reader.isNull()) reader = openLoose(name);
  if (!reader.isNull()) return readPage(*reader);
  if (englishDiffers) {
    const std::string picture = imagePageOf(english_, base);
    if (!picture.empty()) return textPage(picture);
  }
  return textPage("<body><font color=red>Page " + name + " not found!</font></body>");
}

UIF::CUIFModel* CUIBitmapStreamFactory::getParameterModel(std::string_view key) {
  const std::int32_t id = PARI::CParamInfo::getIdByName(std::string(key));
  if (id < 0) return nullptr;
  if (parameters_ == nullptr) parameters_ = std::make_unique<UICI::CUIParameters>();
  return parameters_->getParam(id);
}

void CUIBitmapStreamFactory::runScript(std::string_view name) {
  auto* executer = new CMDI::CCmdExecuter();
  if (executer->loadScript(std::string(name))) {
    executer->execute(nullptr, true);
  } else {
    executer->terminate();
  }
}

UIF::CUIFModel* CUIBitmapStreamFactory::createThemesModel() { return new CUISkins::CModelThemes(); }

UIF::CUIFModel* CUIBitmapStreamFactory::createTexturesModel() { return new CUISkins::CModelTextures(); }

UIF::CUIFPresentationModel* CUIBitmapStreamFactory::getBackgroundImageModel() {
  return CUISkins::CBackgroundImagePresentationModel::getInstance();
}

void CUIBitmapStreamFactory::setLanguage(std::string_view name) {
  if (name == language_) return;
  language_ = std::string(name);
  language_archive_ = TContainerPtr();
  english_ = TContainerPtr();
  UIF::CUIFStreamedBitmapProvider::unloadAll();
  send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CURRENT_LANGUAGE, new PARI::CVariant(language_))));
}

void CUIBitmapStreamFactory::onStyle(std::int32_t style) {
  if (style >= 100) style /= 100;
  if (style <= 0) style = 1;
  skinName_ = "ui_skin_" + std::to_string(style) + ".zip";
  skin_ = SERI::IFileContainer::CFactory::getInstance().openContainer(skinName_);
  // The first style is the one the pictures were drawn with; where the
  // wallpaper model exists, it redraws what the new skin changes itself.
  if (!firstStyle_ && !CUISkins::CBackgroundImagePresentationModel::hasInstance()) {
    UIF::CUIFStreamedBitmapProvider::unloadAll();
  }
  firstStyle_ = false;
}

void CUIBitmapStreamFactory::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull()) return;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr) return;
  if (parameter->getId() == PARI::VYX_CURRENT_LANGUAGE && value->isString()) {
    setLanguage(value->getString());
  } else if (parameter->getId() == PARI::VYX_GUI_STYLE && value->isNumeric()) {
    onStyle(value->getLong());
  }
}

// --- CModelLanguages

CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::CLanguagePresentationModel(
    std::string archiveName, std::string languageName)
    : archiveName_(std::move(archiveName)), languageName_(std::move(languageName)) {}

CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::~CLanguagePresentationModel() {
  if (text_ != nullptr) text_->release();
  if (normal_ != nullptr) normal_->release();
  if (pressed_ != nullptr) pressed_->release();
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::getTextProvider() {
  if (text_ == nullptr) {
    text_ = new UIF::CUIFSimpleTextProvider(languageName_.c_str(), true);
    text_->addRef();
  }
  return text_;
}

UIF::IUIFBitmapProvider* CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::getBitmapProvider() {
  return isSelected() ? flag(pressed_, "languagepressed.png") : flag(normal_, "languagenormal.png");
}

UIF::IUIFBitmapProvider* CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel::flag(
    UIF::CUIFStreamedBitmapProvider*& held, const char* member) {
  if (held != nullptr) return held;
  TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(archiveName_ + "|" + member);
  if (reader.isNull()) return nullptr;
  held = new UIF::CUIFStreamedBitmapProvider();
  held->addRef();
  held->setTransparentColor(255, 255, 255);
  held->initFromStream(new CStreamReader(std::move(reader), "png"));
  return held;
}

CUIBitmapStreamFactory::CModelLanguages::~CModelLanguages() {
  for (CLanguagePresentationModel* entry : entries_) entry->release();
}

void CUIBitmapStreamFactory::CModelLanguages::fill() {
  if (!entries_.empty()) return;
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return;
  FSAI::TFileEnumeratorPtr names = files->createEnumerator("*");
  while (names->hasNext()) {
    const FSAI::CFileEnumEntry entry = names->getNext();
    const std::string& file = entry.fileName;
    // A copy the installation kept beside an archive ("….zip.bak") is none.
    if (file.find(kArchivePrefix) == std::string::npos || !file.ends_with(".zip")) continue;
    // The name between the prefix and the extension, as the list shows it.
    std::string language = file.size() >= kArchivePrefix.size() + 4
                               ? file.substr(kArchivePrefix.size(), file.size() - kArchivePrefix.size() - 4)
                               : std::string();
    if (!language.empty()) language[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(language[0])));
    auto* model = new CLanguagePresentationModel(file, language);
    model->addRef();
    entries_.push_back(model);
  }
}

float CUIBitmapStreamFactory::CModelLanguages::getMax() {
  fill();
  return static_cast<float>(entries_.size()) - 1.0f;
}

UIF::CUIFPresentationModel* CUIBitmapStreamFactory::CModelLanguages::getModelForValue(float value) {
  fill();
  const auto index = static_cast<std::int64_t>(value);
  if (index < 0 || index >= static_cast<std::int64_t>(entries_.size())) return nullptr;
  return entries_[static_cast<std::size_t>(index)];
}

float CUIBitmapStreamFactory::CModelLanguages::getValue() {
  fill();
  if (current_ < 0) {
    const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_CURRENT_LANGUAGE);
    const PARI::CVariant* value = published.isNull() ? nullptr : published->getValue(PARI::TEMP, true);
    if (value != nullptr && value->isString()) {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->getLanguageName() == value->getString()) {
          current_ = static_cast<std::int32_t>(i);
          break;
        }
      }
    }
  }
  return static_cast<float>(current_);
}

void CUIBitmapStreamFactory::CModelLanguages::setValue(float value) {
  current_ = static_cast<std::int32_t>(value);
  notifyChanged();
  if (value >= getMin() && value <= getMax()) {
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    if (factory != nullptr) factory->setLanguage(entries_[static_cast<std::size_t>(current_)]->getLanguageName());
  }
}

}  // namespace UICUtil
