/*
 * Offers the installed skin themes and the current theme's textures as selectable lists, and
 * supplies the matching wallpaper as a background. Both lists share CNumberedListModel, which
 * loads entries on first use and translates between list positions and style numbers, while the
 * derived classes say how to load and how to combine numbers. Picking an entry only sends a new
 * style value. When that parameter's change message arrives, the themes list notifies, the
 * textures list reloads and the background drops its picture. Entries and pictures are reference
 * counted, with one reference held by each owner here.
 */
#include "ui/util/uicutil/skins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/file_container.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/skin_style.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuiskins";
constexpr std::string_view kThemePrefix = "ui_skin_";
constexpr std::string_view kTexturePrefix = "wallpapertexturesmall";

std::string skinArchive(std::int32_t theme) { return "ui_skin_" + std::to_string(theme) + ".zip"; }

// Pads to at least two digits: 7 becomes "07", 12 stays "12", and a longer number is not cut.
std::string twoDigits(std::int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(n));
  return text;
}

// A white-transparent PNG picture of "archive|member", or null when it does
// not open.
UIF::CUIFStreamedBitmapProvider* loadPicture(const std::string& path) {
  SERI::IFileContainer::TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(path);
  if (reader.isNull()) return nullptr;
  auto* provider = new UIF::CUIFStreamedBitmapProvider();
  provider->setTransparentColor(0xFF, 0xFF, 0xFF);
  // The provider is returned with one reference that belongs to the caller; entries and background
  // release it when they drop the picture.
  provider->addRef();
  provider->initFromStream(new CUIBitmapStreamFactory::CStreamReader(reader, "png"));
  return provider;
}

// The decimal number that the text begins with after the prefix, its last
// four characters (the extension) dropped; -1 when there is none.
std::int32_t numberAfter(const std::string& name, std::string_view prefix) {
  // The guard keeps the length below from wrapping around. "ui_skin_12.zip" has 14 characters, so
  // 2 remain after the prefix and the extension, giving 12.
  if (name.size() < prefix.size() + 4) return -1;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  char* end = nullptr;
  const long value = std::strtol(digits.c_str(), &end, 10);
  // strtol leaves `end` at the start when it found no digit. Trailing text after the digits is
  // ignored, so "12a" counts as 12.
  return end == digits.c_str() ? -1 : static_cast<std::int32_t>(value);
}

template <class T>
T* entryAt(const std::vector<T*>& list, float value) {
  // Checked before the cast, since converting NaN or a negative float to an unsigned type is
  // undefined. The -1 that getValue reports for no selection thus maps to no entry, and 1.9 maps
  // to entry 1.
  if (std::isnan(value) || value < 0.0f) return nullptr;
  const auto at = static_cast<std::size_t>(value);
  return at < list.size() ? list[at] : nullptr;
}

bool isStyle(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  return !parameter.isNull() && parameter->getId() == PARI::VYX_GUI_STYLE;
}

// Holds one reference from the first getInstance until destroyInstance.
CUISkins::CBackgroundImagePresentationModel* gBackground = nullptr;

}  // namespace

// --- list entries ------------------------------------------------------------

CUISkins::CNumberedPresentationModel::CNumberedPresentationModel(std::string archiveName, std::int32_t number)
    : archiveName_(std::move(archiveName)), number_(number) {}

CUISkins::CNumberedPresentationModel::~CNumberedPresentationModel() {
  if (text_ != nullptr) text_->release();
  if (bitmap_ != nullptr) bitmap_->release();
}

UIF::IUIFTextProvider* CUISkins::CNumberedPresentationModel::getTextProvider() {
  if (text_ == nullptr) {
    text_ = new UIF::CUIFSimpleTextProvider(std::to_string(number_).c_str(), true);
    text_->addRef();
  }
  return text_;
}

UIF::IUIFBitmapProvider* CUISkins::CNumberedPresentationModel::getBitmapProvider() {
  if (bitmap_ != nullptr) return bitmap_;
  // The first member that opens wins. If none does, bitmap_ stays null and the next request tries
  // again.
  for (const std::string& member : previewMembers()) {
    bitmap_ = loadPicture(archiveName_ + "|" + member);
    if (bitmap_ != nullptr) break;
  }
  return bitmap_;
}

std::vector<std::string> CUISkins::CModelThemes::CThemePresentationModel::previewMembers() const {
  // The first texture's small picture is preferred; the preview picture serves archives that lack
  // it.
  return {"wallpapertexturesmall01.png", "skin_preview.png"};
}

std::vector<std::string> CUISkins::CModelTextures::CTexturePresentationModel::previewMembers() const {
  // Rebuilds the member name from the number, so number 7 asks for "wallpapertexturesmall07.png".
  return {std::string(kTexturePrefix) + twoDigits(getNumber()) + ".png"};
}

// --- numbered lists ------------------------------------------------------------

CUISkins::CNumberedListModel::CNumberedListModel() { setParamFilter(PARI::VYX_GUI_STYLE, true); }

CUISkins::CNumberedListModel::~CNumberedListModel() { clear(); }

void CUISkins::CNumberedListModel::loadOnce() {
  // An empty list doubles as the mark for not loaded, so a load that found nothing is repeated on
  // the next access. That lets the textures fill in once a style has been published.
  if (entries_.empty()) load();
}

void CUISkins::CNumberedListModel::append(CNumberedPresentationModel* entry) {
  entry->addRef();
  entries_.push_back(entry);
}

void CUISkins::CNumberedListModel::sort() {
  // The order fixes the list positions that getValue and setValue use. Entries with equal numbers
  // keep the order in which they were found, and those without a number (-1) come first.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const CNumberedPresentationModel* a, const CNumberedPresentationModel* b) {
                     TCSI::assertThat(a != nullptr && b != nullptr, kSource);
                     return a->getNumber() < b->getNumber();
                   });
}

// Gives back the references taken in append. Whoever keeps an entry beyond this call needs a
// reference of their own.
void CUISkins::CNumberedListModel::clear() {
  for (CNumberedPresentationModel* entry : entries_) entry->release();
  entries_.clear();
}

float CUISkins::CNumberedListModel::getMax() {
  loadOnce();
  // The last valid position, or -1 for an empty list.
  return static_cast<float>(entries_.size()) - 1.0f;
}

UIF::CUIFPresentationModel* CUISkins::CNumberedListModel::getModelForValue(float value) {
  loadOnce();
  return entryAt(entries_, value);
}

// Answers a position, not a number: with themes 1, 3 and 7 and style 305 the result is 1. It is -1
// when no style is published or no entry carries the number.
float CUISkins::CNumberedListModel::getValue() {
  loadOnce();
  const std::optional<std::int32_t> style = publishedStyle();
  if (!style) return -1.0f;
  const std::int32_t number = numberOfStyle(*style);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->getNumber() == number) return static_cast<float>(i);
  }
  return -1.0f;
}

void CUISkins::CNumberedListModel::setValue(float value) {
  loadOnce();
  const CNumberedPresentationModel* entry = entryAt(entries_, value);
  if (entry == nullptr) return;
  const std::optional<std::int32_t> style = publishedStyle();
  // Nothing is stored here; getValue follows once the new style is published. Without a published
  // style there is no other half to keep, so 1 is sent, which reads as theme 1, texture 1.
  sendLong(PARI::VYX_GUI_STYLE, style ? styleWith(entry->getNumber(), *style) : 1);
}

// --- themes ------------------------------------------------------------------

void CUISkins::CModelThemes::load() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return;
  FSAI::TFileEnumeratorPtr names = files->createEnumerator("*");
  if (names.isNull()) return;
  while (names->hasNext()) {
    const std::string file = names->getNext().fileName;
    // The full file name is kept as the archive to open for the preview; the number serves for
    // sorting and for the style.
    if (file.starts_with(kThemePrefix)) append(new CThemePresentationModel(file, numberAfter(file, kThemePrefix)));
  }
  sort();
}

std::int32_t CUISkins::CModelThemes::numberOfStyle(std::int32_t style) const { return themeOfStyle(style); }

std::int32_t CUISkins::CModelThemes::styleWith(std::int32_t number, std::int32_t style) const {
  // Keeps the current texture number: theme 3 chosen at style 205 gives 305.
  return number * 100 + textureOfStyle(style);
}

void CUISkins::CModelThemes::onMessage(PARI::CMsgPARParameterChanged& message) {
  // The set of archives does not depend on the style, so the entries stay and only the selection
  // may have moved.
  if (isStyle(message)) notifyChanged();
}

// --- textures ----------------------------------------------------------------

void CUISkins::CModelTextures::load() {
  const std::optional<std::int32_t> style = publishedStyle();
  // Without a style the theme, and so the archive to look into, is unknown; the list stays empty.
  if (!style) return;
  const std::string archiveName = skinArchive(themeOfStyle(*style));
  SERI::IFileContainer::TContainerPtr archive =
      SERI::IFileContainer::CFactory::getInstance().openContainer(archiveName);
  if (archive.isNull()) return;
  SERI::IFileContainer::TEnumeratorPtr members = archive->getEnumerator("*");
  if (members.isNull()) return;
  while (members->hasNext()) {
    const std::string member = members->getNext().fileName;
    // The longer prefix leaves out the full-size "wallpapertexture" pictures in the same archive.
    if (member.starts_with(kTexturePrefix)) {
      append(new CTexturePresentationModel(archiveName, numberAfter(member, kTexturePrefix)));
    }
  }
  sort();
}

std::int32_t CUISkins::CModelTextures::numberOfStyle(std::int32_t style) const { return textureOfStyle(style); }

std::int32_t CUISkins::CModelTextures::styleWith(std::int32_t number, std::int32_t style) const {
  // The mirror case: texture 4 chosen at style 205 gives 204.
  return themeOfStyle(style) * 100 + number;
}

void CUISkins::CModelTextures::onMessage(PARI::CMsgPARParameterChanged& message) {
  if (!isStyle(message)) return;
  // The new style may belong to another theme with other textures, so the entries are rebuilt, and
  // before the notification so that listeners see the new list.
  clear();
  load();
  notifyChanged();
}

// --- background image ----------------------------------------------------------

CUISkins::CBackgroundImagePresentationModel::CBackgroundImagePresentationModel() {
  setParamFilter(PARI::VYX_GUI_STYLE, true);
}

CUISkins::CBackgroundImagePresentationModel::~CBackgroundImagePresentationModel() {
  if (wallpaper_ != nullptr) wallpaper_->release();
}

CUISkins::CBackgroundImagePresentationModel* CUISkins::CBackgroundImagePresentationModel::getInstance() {
  if (gBackground == nullptr) {
    gBackground = new CBackgroundImagePresentationModel();
    gBackground->addRef();
  }
  return gBackground;
}

bool CUISkins::CBackgroundImagePresentationModel::hasInstance() noexcept { return gBackground != nullptr; }

void CUISkins::CBackgroundImagePresentationModel::destroyInstance() {
  if (gBackground == nullptr) return;
  // Gives up only this module's reference, so other holders can keep the object alive; a later
  // getInstance makes a new one.
  gBackground->release();
  gBackground = nullptr;
}

UIF::IUIFBitmapProvider* CUISkins::CBackgroundImagePresentationModel::getBitmapProvider() {
  if (wallpaper_ != nullptr) return wallpaper_;
  const std::optional<std::int32_t> style = publishedStyle();
  if (!style) return nullptr;
  // Style 305 leads to "ui_skin_3.zip|wallpapertexture05.png". A failed load is not remembered and
  // is tried again on the next request.
  wallpaper_ = loadPicture(skinArchive(themeOfStyle(*style)) + "|wallpapertexture" +
                           twoDigits(textureOfStyle(*style)) + ".png");
  return wallpaper_;
}

void CUISkins::CBackgroundImagePresentationModel::onDraw(UIF::CUIFWidget* widget) {
  UIF::CUIFVisualAspect* aspect = widget != nullptr ? widget->currentVisualAspect() : nullptr;
  if (aspect == nullptr) return;
  const UIF::CUIFBitmapDescriptor* foreground = aspect->getForegroundBitmap();
  // The wallpaper goes only behind widgets whose current aspect has a foreground picture. For the
  // others an existing background descriptor is emptied, which also removes a wallpaper set by an
  // earlier draw.
  if (foreground != nullptr && foreground->getProvider() != nullptr) {
    aspect->backgroundBitmap()->setProvider(getBitmapProvider());
  } else if (UIF::CUIFBitmapDescriptor* background = aspect->getBackgroundBitmap()) {
    background->setProvider(nullptr);
  }
}

void CUISkins::CBackgroundImagePresentationModel::onMessage(PARI::CMsgPARParameterChanged& message) {
  if (!isStyle(message)) return;
  if (wallpaper_ != nullptr) wallpaper_->release();
  // Cleared before notifying, so that the next request loads the picture of the new style.
  wallpaper_ = nullptr;
  notifyChanged();
}

}  // namespace UICUtil
