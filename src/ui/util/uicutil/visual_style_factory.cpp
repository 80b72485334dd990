/*
 * Builds two style sets from tables and picks one by the published GUI style: set "0" with plain
 * fills, set "1" with a wallpaper picture and blended fills. A change of the style parameter makes
 * `chooseStyleSet` find the picture in the wallpaper archive, decode it into the one shared bitmap
 * provider, install the matching set as the widgets' draw hook and queue a redraw. `CModelStyles`
 * presents the same parameter as a selectable value over the archive's files and names the file
 * for the factory.
 */
#include "ui/util/uicutil/visual_style_factory.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "platform/peg/peg_types.h"
#include "serialization/seri/file_container.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/skin_style.h"

namespace UICUtil {

namespace {

// The fills of the style table: none given, a colour, an explicit "no
// fill", or the blended fill of blend style 1.
enum class EFill { eUnset, eColor, eNone, eBlend };
// A bitmap descriptor: none, one with its draw mode only, or one that shows
// the factory's wallpaper.
enum class EPicture { eAbsent, eMode, eWallpaper };

// One look of a widget in one state. `fillValue` counts only with `eColor`, `frameValue` only with
// `frame`, and a descriptor's mode only when its picture is not `eAbsent`; the helpers below set
// just what a table row needs.
struct SAspect {
  std::int32_t state = 0;
  std::int32_t mode = 0;
  EFill fill = EFill::eUnset;
  std::uint32_t fillValue = 0;
  bool frame = false;
  std::uint32_t frameValue = 0;
  EPicture bg = EPicture::eAbsent;
  std::int32_t bgMode = 0;
  EPicture fg = EPicture::eAbsent;
  std::int32_t fgMode = 0;
};

struct SStyle {
  std::int32_t group;
  const char* name;
  std::vector<SAspect> aspects;
};

// Group ids are the widget kinds.
constexpr std::int32_t kPanel = 0;
constexpr std::int32_t kCardDeck = 1;
constexpr std::int32_t kValueButton = 3;
constexpr std::int32_t kActionButton = 4;

SAspect colour(std::int32_t state, std::int32_t mode, std::uint32_t fill) {
  return {.state = state, .mode = mode, .fill = EFill::eColor, .fillValue = fill};
}
SAspect filled(std::int32_t state, std::int32_t mode, EFill fill) { return {.state = state, .mode = mode, .fill = fill}; }
SAspect background(std::int32_t bgMode, EPicture picture = EPicture::eMode) {
  return {.bg = picture, .bgMode = bgMode};
}
// A button's look: fill with both descriptors of mode bg and fg.
SAspect button(SAspect a, std::int32_t bgMode = 0, std::int32_t fgMode = 0) {
  a.bg = EPicture::eMode;
  a.bgMode = bgMode;
  a.fg = EPicture::eMode;
  a.fgMode = fgMode;
  return a;
}
SAspect framed(SAspect a, std::uint32_t frame) {
  a.frame = true;
  a.frameValue = frame;
  return a;
}
// The selected state of the buttons: mode 6 with both descriptors.
SAspect selectedButton() { return button(filled(2, 6, EFill::eUnset)); }

// "_transparent" paints no fill in either set: what lies beneath shows
// through, as the name promises. The blended fill is the dark gradient of
// the dialog bar and would turn the labels over it into dark bars.
std::vector<SAspect> transparentPanel() { return {filled(0, 0, EFill::eNone)}; }
std::vector<SAspect> transparentButton() {
  return {button(filled(0, 4, EFill::eNone)), selectedButton(), filled(1, 1, EFill::eNone)};
}

// Rows of set "0", used while no wallpaper is decoded, so no row asks for the provider. `standard`
// serves four rows and `list` two; a change to either reaches all of them.
std::vector<SStyle> plainStyles() {
  const std::vector<SAspect> swgmain{button(filled(0, 4, EFill::eNone)), selectedButton()};
  const std::vector<SAspect> standard{button(colour(0, 4, 0x00C0C0C0)), selectedButton()};
  const std::vector<SAspect> list{button(colour(0, 4, 0x00DDDDBB)), selectedButton(), filled(1, 1, EFill::eNone)};
  return {
      {kCardDeck, "_wallpaper", {background(0)}},
      {kPanel, "_swgwysiwyg", {colour(0, 0, 0x00FFFF00)}},
      {kPanel, "_dialog", {colour(0, 0, 0x00FFFF00)}},
      {kPanel, "_dialogbar", {filled(0, 0, EFill::eNone)}},
      {kPanel, "_delemiter", {framed(colour(0, 2, 0x00626262), 0x00626262)}},
      {kPanel, "_swgutility", {colour(0, 0, 0x00C0C0C0)}},
      {kPanel, "_wallpaper", {background(0)}},
      {kPanel, "_background", {background(3)}},
      {kPanel, "_transparent", transparentPanel()},
      {kPanel, "_box", {framed(filled(0, 7, EFill::eNone), 0x00808080), framed(filled(2, 7, EFill::eNone), 0x00808080)}},
      {kValueButton, "swgmain", swgmain},
      {kValueButton, "default", standard},
      {kValueButton, "reset",
       {button(colour(0, 4, 0x00C0C0C0)), button(colour(2, 4, 0x00C0C0C0)), filled(1, 5, EFill::eNone)}},
      {kActionButton, "swgmain", swgmain},
      {kActionButton, "default", standard},
      {kActionButton, "ok", standard},
      {kActionButton, "esc", standard},
      {kActionButton, "list", list},
      {kActionButton, "_transparent", transparentButton()},
      {kActionButton, "scroll", list},
  };
}

// Rows of set "1". It has each style of the plain table plus `_background` of the card deck and
// `_3d`, so a name found in set "0" is found here too. `ok` and `esc` take `swgmain` here, without
// the state 1 look of `standard`.
std::vector<SStyle> wallpaperStyles() {
  const std::vector<SAspect> swgmain{button(filled(0, 4, EFill::eBlend)), selectedButton()};
  const std::vector<SAspect> standard{button(filled(0, 4, EFill::eBlend)), selectedButton(),
                                      filled(1, 1, EFill::eNone)};
  return {
      {kCardDeck, "_wallpaper", {background(3, EPicture::eWallpaper)}},
      {kCardDeck, "_background", {background(3)}},
      {kPanel, "_swgwysiwyg", {filled(0, 0, EFill::eNone)}},
      {kPanel, "_swgutility", {filled(0, 0, EFill::eNone)}},
      {kPanel, "_dialogbar", {filled(0, 0, EFill::eBlend)}},
      {kPanel, "_delemiter", {framed(colour(0, 2, 0x00EBEBEB), 0x00EBEBEB)}},
      {kPanel, "_dialog", {filled(0, 0, EFill::eNone)}},
      {kPanel, "_wallpaper", {background(3, EPicture::eWallpaper)}},
      {kPanel, "_background", {background(3)}},
      {kPanel, "_transparent", transparentPanel()},
      {kPanel, "_box", {framed(filled(0, 7, EFill::eBlend), 0x00F5F5F5), framed(filled(2, 7, EFill::eBlend), 0x00F5F5F5)}},
      {kPanel, "_3d", {button(SAspect{}, 1, 1)}},
      {kValueButton, "swgmain", swgmain},
      {kValueButton, "default", standard},
      {kValueButton, "reset",
       {button(filled(0, 4, EFill::eBlend)), button(filled(2, 4, EFill::eBlend)), filled(1, 5, EFill::eNone)}},
      {kActionButton, "swgmain", swgmain},
      {kActionButton, "default", standard},
      {kActionButton, "scroll", {button(filled(0, 4, EFill::eBlend), 2, 0), selectedButton()}},
      {kActionButton, "ok", swgmain},
      {kActionButton, "esc", swgmain},
      {kActionButton, "list",
       {filled(0, 4, EFill::eBlend), filled(4, 4, EFill::eBlend), filled(2, 6, EFill::eUnset),
        filled(1, 1, EFill::eNone)}},
      {kActionButton, "_transparent", transparentButton()},
  };
}

// `eUnset` and `eNone` stay distinct: the first gives a default colour, the second one built with
// `false`. `eBlend` ignores `fillValue` and sets blend style 1 on value 0.
UIF::CUIFColor fillOf(const SAspect& a) {
  switch (a.fill) {
    case EFill::eColor:
      return UIF::CUIFColor::fromValue(a.fillValue);
    case EFill::eNone:
      return UIF::CUIFColor(false);
    case EFill::eBlend: {
      UIF::CUIFColor blended = UIF::CUIFColor::fromValue(0);
      blended.setBlendStyle(1);
      return blended;
    }
    case EFill::eUnset:
      break;
  }
  return UIF::CUIFColor();
}

// All wallpaper descriptors get the same provider, so a picture decoded into it later serves them
// without rebuilding a set.
void describe(UIF::CUIFBitmapDescriptor* descriptor, EPicture picture, std::int32_t mode,
              UIF::CUIFStreamedBitmapProvider* wallpaper) {
  descriptor->setDrawMode(mode);
  if (picture == EPicture::eWallpaper) descriptor->setProvider(wallpaper);
}

// Frame and descriptors are touched only where the row names them. `_delemiter` of the plain
// table, for instance, becomes state 0, draw mode 2, fill and frame both 0x00626262 and no bitmap.
UIF::CUIFVisualAspect* makeAspect(const SAspect& a, UIF::CUIFStreamedBitmapProvider* wallpaper) {
  auto* aspect = new UIF::CUIFVisualAspect(a.state);
  aspect->drawMode() = a.mode;
  aspect->fillColor() = fillOf(a);
  if (a.frame) aspect->frameColor() = UIF::CUIFColor::fromValue(a.frameValue);
  if (a.bg != EPicture::eAbsent) describe(aspect->backgroundBitmap(), a.bg, a.bgMode, wallpaper);
  if (a.fg != EPicture::eAbsent) describe(aspect->foregroundBitmap(), a.fg, a.fgMode, wallpaper);
  return aspect;
}

std::unique_ptr<UIF::CUIFStyleSet> makeSet(const char* name, const std::vector<SStyle>& styles,
                                           UIF::CUIFStreamedBitmapProvider* wallpaper) {
  auto set = std::make_unique<UIF::CUIFStyleSet>(name);
  std::map<std::int32_t, UIF::CUIFStyleGroup*> groups;
  for (const SStyle& s : styles) {
    // A reference into the map, so a group made on first need is found again by later rows of its
    // kind. The 20 rows of the plain table yield four groups.
    UIF::CUIFStyleGroup*& group = groups[s.group];
    if (group == nullptr) {
      group = new UIF::CUIFStyleGroup(s.group);
      set->addGroup(group);
    }
    auto* style = new UIF::CUIFStyle(s.name);
    for (const SAspect& a : s.aspects) style->addAspect(makeAspect(a, wallpaper));
    group->addStyle(style);
  }
  return set;
}

// Queues a redraw of the whole screen.
void redrawScreen() {
  peg::PegMessageQueue* queue = peg::PegThing::messageQueue();
  peg::PegThing* manager = peg::PegThing::presentation();
  if (queue != nullptr && manager != nullptr) queue->push(peg::PegMessage(peg::eMsgDraw, manager));
}

}  // namespace

// --- CModelStyles ---------------------------------------------------------

CUIVisualStyleFactory::CModelStyles::CModelStyles() : CUIModelFileContainer(kWallpaperArchive, kWallpaperPattern) {
  setParamFilter(PARI::VYX_GUI_STYLE, true);
}

// Gives -1 when no style is published. The style number is theme times 100 plus texture, as
// `setValue` builds it; texture 3 gives value 2.
float CUIVisualStyleFactory::CModelStyles::getValue() {
  const std::optional<std::int32_t> style = publishedStyle();
  // The texture part numbers the wallpapers from 1.
  return style ? static_cast<float>(textureOfStyle(*style) - 1) : -1.0f;
}

void CUIVisualStyleFactory::CModelStyles::setValue(float value) {
  // Must precede the cast below: converting NaN to an integer is undefined.
  if (std::isnan(value)) return;
  // Keeps the published theme, or takes 1 when there is none. With theme 1, value 2 sends 1 * 100
  // + 2 + 1 = 103. Nothing is stored here: `getValue` goes on reading the published style.
  const std::optional<std::int32_t> style = publishedStyle();
  const std::int32_t theme = style ? themeOfStyle(*style) : 1;
  sendLong(PARI::VYX_GUI_STYLE, theme * 100 + static_cast<std::int32_t>(value) + 1);
}

void CUIVisualStyleFactory::CModelStyles::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (!parameter.isNull() && parameter->getId() == PARI::VYX_GUI_STYLE) notifyChanged();
}

// Empty when no file matches the value, which `chooseStyleSet` treats as no wallpaper, as it finds
// no underscore.
std::string CUIVisualStyleFactory::CModelStyles::getStyleFileName() {
  auto* file = static_cast<CFile*>(getModelForValue(getValue()));
  return file != nullptr ? file->getDisplayName() : std::string();
}

// --- the factory ------------------------------------------------------------

CUIVisualStyleFactory::CUIVisualStyleFactory() {
  // The provider comes first because set "1" takes pointers to it; the extra reference keeps it
  // alive until the destructor.
  wallpaper_ = new UIF::CUIFStreamedBitmapProvider();
  wallpaper_->addRef();
  sets_["0"] = makeSet("0", plainStyles(), wallpaper_);
  sets_["1"] = makeSet("1", wallpaperStyles(), wallpaper_);
  setParamFilter(PARI::VYX_GUI_STYLE, true);
}

// Clears the hook only if it is this factory's set, so another one stays in place. The sets go
// before the provider, to which the descriptors of set "1" point.
CUIVisualStyleFactory::~CUIVisualStyleFactory() {
  if (UIF::CUIFWidget::getDrawHook() == current_) UIF::CUIFWidget::setDrawHook(nullptr);
  current_ = nullptr;
  sets_.clear();
  wallpaper_->release();
}

UIF::CUIFStyleSet* CUIVisualStyleFactory::getStyleSet(const std::string& name) const {
  const auto it = sets_.find(name);
  return it != sets_.end() ? it->second.get() : nullptr;
}

void CUIVisualStyleFactory::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::VYX_GUI_STYLE) return;
  chooseStyleSet();
}

// Picks the set for the published style. With no published style or no archive it returns early
// and the present look stays; with an archive but no usable picture it falls back to set "0".
void CUIVisualStyleFactory::chooseStyleSet() {
  if (!publishedStyle()) return;
  SERI::IFileContainer::CFactory& containers = SERI::IFileContainer::CFactory::getInstance();
  SERI::IFileContainer::TContainerPtr archive = containers.openContainer(kWallpaperArchive);
  if (archive.isNull()) return;

  std::string member;
  {
    auto* styles = new CModelStyles();
    styles->addRef();
    member = styles->getStyleFileName();
    styles->release();
  }
  bool decoded = false;
  const std::size_t underscore = member.find('_');
  // The full picture is named by the part before the first underscore: a member `sky_small.gif`
  // leads to `sky.gif` or else `sky.png`.
  if (underscore != std::string::npos) {
    const std::string base = member.substr(0, underscore);
    const std::string gif = base + ".gif";
    const std::string png = base + ".png";
    const std::string archiveName = std::string(kWallpaperArchive) + "|";
    // A GIF of non-zero size wins, and the PNG is then not tried, even if decoding fails.
    if (archive->getFileSize(gif) != 0) {
      SERI::IFileContainer::TReaderPtr reader = containers.openFile(archiveName + gif);
      if (!reader.isNull()) decoded = wallpaper_->initFromStream(new CUIBitmapStreamFactory::CStreamReader(reader, "gif"));
    } else {
      SERI::IFileContainer::TReaderPtr reader = containers.openFile(archiveName + png);
      if (!reader.isNull()) decoded = wallpaper_->initFromStream(new CUIBitmapStreamFactory::CStreamReader(reader, "png"));
    }
  }
  // A null reader, a failed decode and a name without underscore all end here, with set "0", whose
  // rows do not use the provider.
  if (!decoded) wallpaper_->initFromStream(nullptr);
  current_ = getStyleSet(decoded ? "1" : "0");
  if (current_ == nullptr) current_ = getStyleSet("0");
  // The hook is set before the redraw so that it paints with the new set. The redraw is queued
  // even when the set is the same, since the picture may differ.
  UIF::CUIFWidget::setDrawHook(current_);
  redrawScreen();
}

}  // namespace UICUtil
