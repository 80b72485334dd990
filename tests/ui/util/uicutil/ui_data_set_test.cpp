// The data set of the factory folder: every picture the screens ask for is
// there and decodes, the language archives carry their pages and flags, the
// pages keep to the panel's HTML subset and their links lead somewhere, and
// the font files read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_fixture.h"
#include "serialization/seri/file_container.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/service/uicsimmirel2/sim_panel_rows.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/font_file.h"
#include "ui/util/uicutil/visual_style_factory.h"

namespace ui_data_set_test {
namespace {

using UICUtil::CUIBitmapStreamFactory;

// The pictures the screens load by name: every name a window of today asks
// for.
constexpr std::array<std::string_view, 137> kPictures = {
    "VYX_ORVANEL", "SWGBACKGROUND", "NEEDLE", "BUTTON_CANCEL", "BUTTON_OK", "BUTTONNORMAL", "BUTTONSEL",
    "CONTEXTHELP", "SW_KNOB_SL_KNOB", "SCROLLLEFTENABLED", "SCROLLLEFTDISABLED", "SCROLLRIGHTENABLED",
    "SCROLLRIGHTDISABLED", "SCROLLUP", "SCROLLDOWN", "SCROLL_UP_DISABLED", "SCROLL_DOWN_DISABLED",
    "NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED", "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", "ARROW_SMALL_UP",
    "ARROW_SMALL_DOWN", "PLUS", "MINUS", "LOCKED", "SMILE", "EXCLAMATION", "WATCH_SMALL", "HOURGLASS_SMALL",
    "NEEDLEUP_SMALL", "CLOCK", "PM-AM_24", "CLOCK_ALARM0", "CLOCK_ALARM1", "CLOCK_ALARM2", "ANIMATION_12",
    "ANIMATION_25", "ANIMATION_40", "ANIMATION_47", "ANIMATION_48", "ANIMATION_50", "ANIMATION_53", "ANIMATION_54",
    "ANIMATION_61", "ANIMATION_80", "ANIMATION_100", "ANIMATION_103", "BOBBIN_WINDING", "EBY_BOBBIN",
    "EBYDOWNLOADFIRMWARE", "FEEDDOGBUTTON", "FEEDDOGDOWN", "FEEDDOGITEM1", "FEEDDOGITEM2", "KNOBSTITCHLENGTH",
    "KNOBSTITCHWIDTH", "MAINTENANCE_LUBRICATION", "MAINTENANCE_SERVICE", "NEEDLE_PUNCH", "STANDARDNEEDLE",
    "OVALHOOP_INFO", "GRANDRIM_INFO", "VASTRIM_INFO", "PIGMOHOOPS", "PRESSERFOOT", "PRESSERFOOT_BIG",
    "PRESSERFOOTFITSNOTTOOPTIC", "PRESSERFOOTPRESSURE", "PRESSER_FOOT_RQ1", "PRESSER_FOOT_RQ2", "PRESSER_FOOT_RQ3",
    "PRESSER_FOOT_RQ4", "REPOSITIONTOVASTRIMLOWER", "REPOSITIONTOVASTRIMMIDDLE", "REPOSITIONTOVASTRIMUPPER",
    "SECURINGFUNCTION", "SLIDER", "SLIDER_INDICATOR", "STITCHCATEGORY_PRACTICAL", "STITCH_PLATE_CUT",
    "STITCH_PLATE_PUNCH", "SUBDIVIDER", "SUBDIVISION", "UNDODISABLED", "UPPERTHREADMONITOR1", "UPPERTHREADMONITOR2",
    "BEILAUFGARN", "EINLAGE", "GAUGH", "KLVFOOT", "VYX_FATAL_ERROR", "ESC", "language::LANGUAGE_SAMPLE",
    "HELP_THREADING", "w4750", "wallpapertexture01", "wallpapertexturesmall01", "skin_preview",
    "language::languagenormal", "language::languagepressed", "LANGUAGE_SAMPLE", "AS1-E", "AS2-A", "AS5-E", "AS6-H",
    "AS6-H10", "AS6-H2", "AS6-H3", "AS6-H4", "AS6-H5", "AS6-H7", "AS6-H8", "AS6-H9", "BUTTONBIGNORMAL",
    "BUTTONBIGSEL", "BUTTONNORMALSMALL", "BUTTONSW2NORMAL", "DEALERDATA", "DEALERFIRSTNAME", "DEALERLASTNAME",
    "DEALERMOBILENUMBER", "DEALERTELEPHONENUMBER", "DELETE", "DIALOG", "FINDBYNUMBERSEL", "KLV_UPDA", "MEMORYSTICK",
    "OK", "SERVICE", "SEWCOMBI2", "SEWCOMBI2SEL", "STITCHLENGTHICON", "STORE", "THREADWISE", "VYX_RESET_SETTINGS",
    "sew_penetration_marker"};

// The archives that hold pictures.
constexpr std::array<const char*, 6> kPictureArchives = {"ui_graphics.zip",     "ui_skin_1.zip",
                                                         "ui_skin_2.zip",       "ui_wallpapers.zip",
                                                         "ui_language_english.zip", "ui_language_deutsch.zip"};

// The elements of the help panel's HTML; those without content are not
// closed.
const std::set<std::string> kElements = {"html", "body", "p", "b", "a", "font", "img", "br", "ul", "li",
                                         "table", "tr", "td", "map", "area"};
// These are not pushed on the stack of open elements when a page's nesting is checked, so a
// closing tag for one of them would be reported.
const std::set<std::string> kEmpty = {"img", "br", "area"};

// One tag as written: the name up to the first space and the rest as raw text, from which
// attribute() picks single values.
struct STag {
  std::string name;
  std::string attributes;
  bool closing = false;
};

// The tags of a page in order; false when a '<' is not closed by '>'.
bool tagsOf(const std::string& page, std::vector<STag>& tags) {
  // For an img tag with src="a.png" and a slash at its end this gives the name img and the
  // attributes src="a.png". The search goes on right after the '<', so text between tags is
  // skipped.
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const std::size_t end = page.find('>', at);
    // Tags found before the broken one stay in the vector, so callers must look at the result
    // first.
    if (end == std::string::npos) return false;
    std::string inside = page.substr(at + 1, end - at - 1);
    STag tag;
    if (!inside.empty() && inside[0] == '/') {
      tag.closing = true;
      inside.erase(0, 1);
    }
    // Drops the slash of a self-closed tag, so that "br/" and "br" give the same name.
    if (!inside.empty() && inside.back() == '/') inside.pop_back();
    const std::size_t space = inside.find(' ');
    // Without a space the position is npos and substr takes the whole text as the name.
    tag.name = inside.substr(0, space);
    tag.attributes = space == std::string::npos ? "" : inside.substr(space + 1);
    tags.push_back(tag);
  }
  return true;
}

// The value of attr="value" in the attribute text, or empty.
std::string attribute(const std::string& attributes, const std::string& name) {
  const std::size_t at = attributes.find(name + "=\"");
  if (at == std::string::npos) return {};
  // Steps over the name, the equals sign and the opening quote. For src="w4750.png" at position 0,
  // from is 0 + 3 + 2 = 5 and the closing quote stands at 14, which leaves the 9 characters
  // w4750.png.
  const std::size_t from = at + name.size() + 2;
  return attributes.substr(from, attributes.find('"', from) - from);
}

// The elements of a parsed tree, by their names.
void elementsOf(UIF::CUIFHTMLItem* item, std::vector<std::string>& names) {
  // A parent is added before its children, so the names come out in the order of the page's
  // opening tags. Items of another type add no name, but their children are still visited.
  if (auto* element = dynamic_cast<UIF::CUIFHTMLPanel::CItemDefault*>(item)) names.push_back(element->getName());
  for (const auto& child : item->getChildren()) elementsOf(child.get(), names);
}

// Sets up a data root with copies of the factory's files and a stream factory on the UI runner.
// Tests pick a style or a language first and then ask for pictures and pages by name.
class UiDataSet : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    screen_ = std::make_unique<pegtest::CountingScreen>(peg::PegRect(0, 0, 479, 272));
    // The screen is lent, not given: screen_ keeps the ownership, and TearDown clears the pointer
    // before the fixture destroys the screen.
    peg::PegThing::setScreen(screen_.get());
    root_ = std::make_unique<vyxtest::CDataRoot>();
    for (const auto& entry : std::filesystem::directory_iterator(vyxtest::factoryDir())) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 can match only at the start, so this is a prefix test; other entries
      // of the factory folder are not copied.
      if (name.rfind("ui_", 0) == 0) std::filesystem::copy_file(entry.path(), root_->file(name));
    }
    // The archive handler is made before the factory and goes after it, so it is there for the
    // factory's whole life.
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    ui_ = &thread("UI", 10);
    factory = makeOn<CUIBitmapStreamFactory>(*ui_);
  }
  void TearDown() override {
    // The providers in held_ keep their references until the fixture itself is destroyed, after
    // TearDown, so their pictures are unloaded here while the factory and the data root still
    // exist.
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    ui_->run([this] { factory.reset(); });
    zip_.reset();
    root_.reset();
    peg::PegThing::setScreen(nullptr);
    ChannelRuntime::TearDown();
  }
  void setStyle(std::int32_t style) {
    // The message is handed straight to the factory on its own runner; nothing is published, so
    // other receivers do not learn of the style.
    PARI::CMsgPARParameterChanged message(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_GUI_STYLE, new PARI::CVariant(style))));
    ui_->run([&] { factory->onMessage(message); });
  }
  void setLanguage(const std::string& name) { ui_->run([&] { factory->setLanguage(name); }); }
  // The decoded picture of the name, or null.
  peg::PegBitmap* decoded(std::string_view name) {
    auto* provider = new UIF::CUIFStreamedBitmapProvider();
    provider->addRef();
    // The reference taken above is given back by this deleter when the fixture is destroyed, so a
    // returned bitmap stays usable to the end of the test, also when more pictures are decoded
    // after it.
    held_.emplace_back(provider, [](UIF::CUIFStreamedBitmapProvider* p) { p->release(); });
    if (!provider->initFromStream(factory->openStream(name))) return nullptr;
    return provider->getBitmap();
  }
  std::string pageOf(const std::string& name) {
    UIF::IUIFTextProvider* page = factory->getPage(name);
    page->addRef();
    // The text is copied before the release, since the page may go with its last reference. A null
    // text becomes an empty string.
    const std::string text = page->getText() != nullptr ? page->getText() : "";
    page->release();
    return text;
  }
  std::vector<std::string> membersOf(const std::string& archive) {
    std::vector<std::string> names;
    auto container = SERI::IFileContainer::CFactory::getInstance().openContainer(archive);
    // An archive that cannot be opened gives an empty list and no failure, so a test that walks
    // the list has to check that it is not empty.
    if (container.isNull()) return names;
    auto members = container->getEnumerator("*");
    // The container answers its member names in lower case.
    while (members->hasNext()) names.push_back(members->getNext().fileName);
    return names;
  }

  // The picture members of the archive (in lower case).
  std::vector<std::string> picturesOf(const std::string& archive) {
    std::vector<std::string> pictures;
    for (const std::string& member : membersOf(archive)) {
      // A name of four characters or fewer has no type, so a bare ".png" is not taken for a
      // picture. Lower case is enough here, as the container answers in lower case.
      const std::string type = member.size() > 4 ? member.substr(member.size() - 4) : "";
      if (type == ".png" || type == ".gif" || type == ".bmp") pictures.push_back(member);
    }
    return pictures;
  }
  // The member decoded as the screens decode a picture, or null.
  peg::PegBitmap* decodedMember(const SERI::IFileContainer::TContainerPtr& container, const std::string& member) {
    // Asked of the container directly, past the factory, so that the style in force has no say in
    // which archive the picture comes from.
    SERI::IFileContainer::TReaderPtr reader = container->openFile(member);
    if (reader.isNull()) return nullptr;
    auto* provider = new UIF::CUIFStreamedBitmapProvider();
    provider->addRef();
    held_.emplace_back(provider, [](UIF::CUIFStreamedBitmapProvider* p) { p->release(); });
    // The last three characters name the format, as "gif" for hourglass_small.gif. The member must
    // have at least that many, which picturesOf ensures.
    if (!provider->initFromStream(new CUIBitmapStreamFactory::CStreamReader(std::move(reader), member.substr(member.size() - 3)))) {
      return nullptr;
    }
    return provider->getBitmap();
  }
  // Two measures that tell a drawing from a plain field: how much of the inside differs from its
  // commonest colour, and how many colours there are.
  struct SLooks {
    double shareOffDominant = 0.0;  // inside the outer ring, where a frame lies
    std::size_t colours = 0;        // of the whole picture
  };
  static SLooks looksOf(const peg::PegBitmap& bitmap) {
    const std::uint32_t* pixels = bitmap.pixels32();
    // The ring is one pixel wide, but only when both sides are longer than 2; a picture of 2 by 2
    // would otherwise have no inside left to count.
    const int ring = bitmap.width > 2 && bitmap.height > 2 ? 1 : 0;
    std::map<std::uint32_t, int> inner;
    std::set<std::uint32_t> all;
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        // The top byte is masked off, so pixels that differ only there count as one colour.
        const std::uint32_t rgb = pixels[y * bitmap.width + x] & 0xFFFFFFu;
        all.insert(rgb);
        if (x >= ring && y >= ring && x < bitmap.width - ring && y < bitmap.height - ring) ++inner[rgb];
      }
    }
    int total = 0;
    int dominant = 0;
    for (const auto& [rgb, n] : inner) {
      total += n;
      // The largest count belongs to the commonest inner colour, while total ends up as the number
      // of inner pixels.
      dominant = std::max(dominant, n);
    }
    SLooks looks;
    // A picture of 10 by 10 has 8 by 8 = 64 inner pixels; with 60 of them in one colour the share
    // is 1 - 60/64 = 0.0625. An empty picture gives 0.0 and avoids the division by zero.
    looks.shareOffDominant = total == 0 ? 0.0 : 1.0 - static_cast<double>(dominant) / total;
    looks.colours = all.size();
    return looks;
  }

  vyxtest::CRunner& ui() { return *ui_; }

  std::unique_ptr<CUIBitmapStreamFactory> factory;

 private:
  std::unique_ptr<pegtest::CountingScreen> screen_;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  vyxtest::CRunner* ui_ = nullptr;
  // Each entry holds one reference and gives it back through release; the providers are counted,
  // so they are not deleted directly.
  std::vector<std::unique_ptr<UIF::CUIFStreamedBitmapProvider, void (*)(UIF::CUIFStreamedBitmapProvider*)>> held_;
};

TEST_F(UiDataSet, EveryPictureTheScreensLoadIsThereAndDecodes) {
  setStyle(101);
  for (const std::string_view name : kPictures) {
    const peg::PegBitmap* bitmap = decoded(name);
    // An assertion, not an expectation, since the next line reads through the pointer.
    ASSERT_NE(bitmap, nullptr) << name;
    EXPECT_GT(bitmap->width, 0) << name;
  }
  const peg::PegBitmap* logo = decoded("VYX_ORVANEL");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->width, 480);
  EXPECT_EQ(logo->height, 272);
  // The archive's own name must not be answered as if it were a picture.
  EXPECT_FALSE(factory->exists("ui_graphics")) << "no stray names";
}

// Every picture of the data set, as the machine reads it: not a flat field
// with a frame (the placeholders the pictures once were), but a drawing, in
// both skins, the wallpapers and the language archives.
TEST_F(UiDataSet, EveryPictureOfBothSkinsIsADrawingAndNoFlatFieldWithAFrame) {
  std::size_t checked = 0;
  for (const char* archive : kPictureArchives) {
    SCOPED_TRACE(archive);
    auto container = SERI::IFileContainer::CFactory::getInstance().openContainer(archive);
    ASSERT_FALSE(container.isNull());
    const std::vector<std::string> members = picturesOf(archive);
    EXPECT_FALSE(members.empty());
    for (const std::string& member : members) {
      SCOPED_TRACE(member);
      const peg::PegBitmap* bitmap = decodedMember(container, member);
      ASSERT_NE(bitmap, nullptr);
      const SLooks looks = looksOf(*bitmap);
      // The frame lies in the ring that is left out, so a plain field inside a one-pixel frame has
      // a share of 0.0 and fails.
      EXPECT_GE(looks.shareOffDominant, 0.04) << "a flat field";
      // A field, a frame and a name make three colours, so a picture needs one more than that to
      // pass.
      EXPECT_GE(looks.colours, 4u) << "a field, a frame and a name";
      ++checked;
    }
  }
  // Guards the count as a whole: an archive that lost many of its pictures would still pass the
  // check for an empty list.
  EXPECT_GT(checked, 900u) << "every picture of both skins";
}

// Every name of the picture table (the sources' README) is in each archive
// the table puts it in: the graphics archive and the second skin's for a
// picture of both skins, each language archive for a language's picture.
TEST_F(UiDataSet, EveryNameOfThePictureTableIsInItsArchivesOfBothSkins) {
  std::ifstream in(vyxtest::factoryDir() + "/../tools/pictures/README.md");
  // Without the table the loop below would read no row and check nothing.
  ASSERT_TRUE(in.good());
  // Maps the archive column of the table to the files that must hold the picture. A "graphics" row
  // is looked for in the graphics archive and the second skin's, not in the first skin's.
  const std::vector<std::pair<std::string, std::vector<const char*>>> archivesOf = {
      {"graphics", {"ui_graphics.zip", "ui_skin_2.zip"}},
      {"skins", {"ui_skin_1.zip", "ui_skin_2.zip"}},
      {"skin 2", {"ui_skin_2.zip"}},
      {"wallpapers", {"ui_wallpapers.zip"}},
      {"language", {"ui_language_english.zip", "ui_language_deutsch.zip"}}};
  std::map<std::string, std::vector<std::string>> members;
  // The member lists are read once here, so the rows below do not open the archives again and
  // again.
  for (const char* archive : kPictureArchives) members[archive] = picturesOf(archive);
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    // Only lines that open with a bar, a space and a backtick are rows; headings, rulers and prose
    // are passed over.
    if (line.rfind("| `", 0) != 0) continue;
    // | `NAME` | WxH | ARCHIVE | ...
    const std::size_t nameEnd = line.find('`', 3);
    // The name starts at position 3, after the bar, the space and the backtick. For NEEDLE the
    // closing backtick is at 9, so 9 - 3 = 6 characters are taken.
    const std::string name = line.substr(3, nameEnd - 3);
    const std::size_t sizeAt = line.find('|', nameEnd) + 1;
    // Each search starts behind the bar found before it, so this is the start of the third column.
    const std::size_t archiveAt = line.find('|', sizeAt) + 1;
    std::string archive = line.substr(archiveAt, line.find('|', archiveAt) - archiveAt);
    // Trims the cell at both ends only, so " skin 2 " becomes "skin 2" and keeps its inner space.
    archive = archive.substr(archive.find_first_not_of(' '));
    archive = archive.substr(0, archive.find_last_not_of(' ') + 1);
    const auto kind = std::find_if(archivesOf.begin(), archivesOf.end(),
                                   [&](const auto& entry) { return entry.first == archive; });
    // A label that is not in the map ends the test, as kind is read through below.
    ASSERT_NE(kind, archivesOf.end()) << name << ": archive " << archive;
    std::string lower = name;
    // The table may write names in capitals, but the members are in lower case. The parameter is
    // unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* file : kind->second) {
      const std::vector<std::string>& held = members[file];
      const bool found = std::any_of(held.begin(), held.end(), [&](const std::string& member) {
        // Room for exactly a dot and three letters, whichever type it is. The length check keeps
        // "needle" from matching "needleup_small.png", which starts the same way.
        return member.size() == lower.size() + 4 && member.compare(0, lower.size(), lower) == 0;
      });
      EXPECT_TRUE(found) << name << " in " << file;
    }
    ++rows;
  }
  // If the table's layout changed so that no line matched, the loop would pass without checking;
  // this floor makes that fail.
  EXPECT_GT(rows, 450);
}

TEST_F(UiDataSet, TheGraphicsArchiveHoldsAGifAndABmpMember) {
  const std::vector<std::string> members = membersOf("ui_graphics.zip");
  EXPECT_EQ(std::count(members.begin(), members.end(), "hourglass_small.gif"), 1);
  EXPECT_EQ(std::count(members.begin(), members.end(), "exclamation.bmp"), 1);
}

TEST_F(UiDataSet, TheSecondSkinOverridesTheBackgroundAndTheWallpapersAreListed) {
  setStyle(201);
  const peg::PegBitmap* skinned = decoded("SWGBACKGROUND");
  ASSERT_NE(skinned, nullptr);
  EXPECT_EQ(skinned->width, 480);
  const std::vector<std::string> walls = membersOf("ui_wallpapers.zip");
  // "torn" is listed only with the underscore, unlike "plain" and "wood", which also have a member
  // without it.
  for (const char* name : {"plain_.png", "plain.png", "wood_.png", "wood.gif", "torn_.png"}) {
    EXPECT_EQ(std::count(walls.begin(), walls.end(), name), 1) << name;
  }
  const std::vector<std::string> two = membersOf("ui_skin_2.zip");
  EXPECT_EQ(std::count(two.begin(), two.end(), "wallpapertexture02.png"), 1);
}

// The shipped GUI style 101 (theme 1, texture 1) and each wallpaper of the
// archive: the list is in name order, "torn" has no picture.
TEST_F(UiDataSet, TheShippedStyleShowsThePlainWallpaperAndEachWallpaperItsSet) {
  PARI::detail::forgetLastParameterValues();
  std::unique_ptr<UICUtil::CUIVisualStyleFactory> styles = makeOn<UICUtil::CUIVisualStyleFactory>(ui());
  struct Case {
    std::int32_t style;
    const char* name;
    const char* set;
  };
  // In name order the wallpapers are plain, torn and wood, for the styles 101 to 103. The style
  // 104 lies past the end and gives an empty name. Set "1" goes with a wallpaper that has a
  // picture, set "0" with none.
  constexpr std::array<Case, 4> cases{
      {{101, "plain_.png", "1"}, {102, "torn_.png", "0"}, {103, "wood_.png", "1"}, {104, "", "0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const PARI::TParameterConstPtr parameter(new PARI::CParameter(PARI::VYX_GUI_STYLE, new PARI::CVariant(c.style)));
    // The style is both remembered and sent: the message goes to the style factory alone, while
    // the list model below is made without being told the style.
    PARI::detail::rememberLastParameterValue(parameter);
    PARI::CMsgPARParameterChanged message(parameter);
    std::string name;
    ui().run([&] {
      styles->onMessage(message);
      auto* list = new UICUtil::CUIVisualStyleFactory::CModelStyles();
      list->addRef();
      // Copied into the test's own string before the list is released.
      name = list->getStyleFileName();
      list->release();
    });
    EXPECT_EQ(name, c.name);
    UIF::CUIFStyleSet* set = styles->getCurrentSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getName(), c.set);
    std::int32_t width = 0;
    ui().run([&] {
      const peg::PegBitmap* wallpaper = styles->getWallpaper()->getBitmap();
      // The width is taken on the UI runner and checked outside it; 0 stands for no wallpaper.
      width = wallpaper != nullptr ? wallpaper->width : 0;
    });
    EXPECT_EQ(width, std::string(c.set) == "1" ? 480 : 0) << "the wallpaper";
  }
  // Destroyed on the runner it was made on, while that runner still exists.
  ui().run([&] { styles.reset(); });
  // The loop leaves style 104 as the last remembered value, which must not reach the next test.
  PARI::detail::forgetLastParameterValues();
}

TEST_F(UiDataSet, BothLanguagesAreListedWithFlagsThatDecode) {
  UIF::CUIFModel* made = factory->createLanguagesModel();
  // This reference keeps the model and its entries alive through the loop; it is given back at the
  // end of the test.
  made->addRef();
  auto* languages = static_cast<UIF::CUIFValueModel*>(made);
  // The values run from 0, so a maximum of 1 means two languages.
  ASSERT_EQ(languages->getMax(), 1.0f);
  std::vector<std::string> names;
  for (float i : {0.0f, 1.0f}) {
    UIF::CUIFPresentationModel* entry = languages->getModelForValue(i);
    names.emplace_back(entry->getTextProvider()->getText());
    UIF::IUIFBitmapProvider* normal = entry->getBitmapProvider();
    ASSERT_NE(normal, nullptr) << names.back();
    EXPECT_NE(normal->getBitmap(), nullptr) << names.back();
    // The same getter answers with another flag once the entry is selected, so the provider has to
    // be asked for again.
    entry->setSelected(true);
    UIF::IUIFBitmapProvider* pressed = entry->getBitmapProvider();
    ASSERT_NE(pressed, nullptr) << names.back();
    EXPECT_NE(pressed->getBitmap(), nullptr) << names.back();
  }
  // The order of the list is not part of the test, only that both names are in it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Deutsch", "English"}));
  made->release();
}

TEST_F(UiDataSet, PagesKeepToThePanelsSubsetAndTheirLinksLeadToPagesAndPictures) {
  for (const char* language : {"English", "Deutsch"}) {
    SCOPED_TRACE(language);
    setLanguage(language);
    std::vector<std::string> pages;
    // The archive is chosen by the first letter: 'E' opens the English one, anything else the
    // German one.
    for (const std::string& member : membersOf(std::string("ui_language_") + (language[0] == 'E' ? "english" : "deutsch") + ".zip")) {
      if (member.size() > 4 && member.substr(member.size() - 4) == ".htm") pages.push_back(member);
    }
    for (const char* named : {"w4724.htm", "w4742.htm", "m22.htm"}) {
      EXPECT_EQ(std::count(pages.begin(), pages.end(), named), 1) << named;
    }
    EXPECT_EQ(pageOf("w4750.htm"), "<body><img src=\"w4750.png\"/></body>") << "the picture-only page";
    int scripts = 0;
    for (const std::string& name : pages) {
      SCOPED_TRACE(name);
      const std::string page = pageOf(name);
      std::vector<STag> tags;
      ASSERT_TRUE(tagsOf(page, tags));
      // A stack of the elements still open. In a body with a p and a b it grows to body, p, b, and
      // each closing tag must name the last entry before that is removed.
      std::vector<std::string> open;
      for (const STag& tag : tags) {
        EXPECT_EQ(kElements.count(tag.name), 1u) << "<" << tag.name << ">";
        if (tag.closing) {
          ASSERT_FALSE(open.empty()) << "</" << tag.name << ">";
          EXPECT_EQ(open.back(), tag.name);
          open.pop_back();
          // A closing tag has no attributes to look at and must not be pushed.
          continue;
        }
        if (kEmpty.count(tag.name) == 0) open.push_back(tag.name);
        if (tag.name == "img") {
          const std::string src = attribute(tag.attributes, "src");
          // Pictures are asked for without their type, so the last four characters are cut:
          // w4750.png is looked up as w4750.
          EXPECT_TRUE(factory->exists(src.substr(0, src.size() - 4))) << src;
        }
        if (tag.name == "a") {
          const std::string href = attribute(tag.attributes, "href");
          if (href.rfind("script://", 0) == 0) {
            // A script link leads to no page, so it is counted instead of followed.
            ++scripts;
          } else {
            // A page that is missing is answered with a text saying so, not with null or an empty
            // string, so the text is what has to be searched.
            EXPECT_EQ(pageOf(href).find("not found!"), std::string::npos) << href;
          }
        }
      }
      EXPECT_TRUE(open.empty()) << "unclosed " << (open.empty() ? "" : open.back());
    }
    // The count runs over all pages of one language, not over a single page.
    EXPECT_EQ(scripts, 1) << "one script link";
  }
}

TEST_F(UiDataSet, EveryPageAMessageBoxNamesIsThereInBothLanguages) {
  // The texts the update tasks and the sewing component send as a box's
  // page ("htm://NAME.htm").
  constexpr std::array<const char*, 7> kNamed{
      "VYX_UPD_NO_MEMORYSTICK",   "VYX_UPD_INSUFFICIENT_MEMORY", "VYX_UPD_INVALID_FILES",
      "VYX_UPD_SWUPDATE_FAILED",  "VYX_UPD_UPDATE_SUCCEEDED",    "VYX_UPD_RESTORE_FAILED",
      "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"};
  for (const char* language : {"English", "Deutsch"}) {
    setLanguage(language);
    for (const char* name : kNamed) {
      SCOPED_TRACE(std::string(language) + " " + name);
      const std::string page = pageOf(std::string(name) + ".htm");
      EXPECT_EQ(page.find("not found!"), std::string::npos);
      // Looks at the content too: a page without a bold opening paragraph fails even though it is
      // found.
      EXPECT_NE(page.find("<p><b>"), std::string::npos) << "a title";
    }
  }
}

// Every card a control of the front panel names (its keys, knobs and
// buttons around the screen) is a page of both languages: a press held on
// the control shows it in the panel's help.
TEST_F(UiDataSet, EveryCardOfTheFrontPanelIsThereInBothLanguages) {
  std::vector<std::string> cards;
  for (const UICMirel1::builder::SWidget& row : UICSimMirel2::panelRows()) {
    // Rows without a card carry null or an empty text and are skipped. A card named by two rows is
    // merely checked twice.
    if (row.help != nullptr && *row.help != '\0') cards.emplace_back(row.help);
  }
  // With no cards the loops below would pass without looking at a page.
  ASSERT_GE(cards.size(), 20u) << "the panel's cards";
  for (const char* language : {"English", "Deutsch"}) {
    setLanguage(language);
    for (const std::string& card : cards) {
      SCOPED_TRACE(std::string(language) + " " + card);
      const std::string page = pageOf(card + ".htm");
      EXPECT_EQ(page.find("not found!"), std::string::npos);
      EXPECT_NE(page.find("<p><b>"), std::string::npos) << "a title";
    }
  }
}

TEST_F(UiDataSet, EveryPageParsesWholeWithEveryElementInTheTree) {
  // The tags are registered before the first page is parsed, so that the parser knows the
  // elements.
  UIF::CUIFHTMLItem::registerHTMLTags();
  for (const char* language : {"English", "Deutsch"}) {
    SCOPED_TRACE(language);
    setLanguage(language);
    // Put in by hand, so this page is parsed whether or not the archive lists it as a member.
    std::vector<std::string> pages{"w4750.htm"};
    for (const std::string& member : membersOf(std::string("ui_language_") + (language[0] == 'E' ? "english" : "deutsch") + ".zip")) {
      if (member.size() > 4 && member.substr(member.size() - 4) == ".htm") pages.push_back(member);
    }
    for (const std::string& name : pages) {
      SCOPED_TRACE(name);
      const std::string page = pageOf(name);
      std::vector<STag> tags;
      ASSERT_TRUE(tagsOf(page, tags));
      std::vector<std::string> started;
      for (const STag& tag : tags) {
        // Only opening tags count, including those without content, since each of them should give
        // one element in the tree.
        if (!tag.closing) started.push_back(tag.name);
      }
      // Goes in as the size of the page and comes back as the place the parser read up to.
      std::size_t length = page.size();
      std::unique_ptr<UIF::CUIFHTMLItem> root(UIF::CUIFHTMLItem::parseItem(page.data(), length));
      ASSERT_NE(root, nullptr);
      // Only white space may be left over; anything else means the parser stopped early.
      EXPECT_EQ(page.find_first_not_of(" \t\r\n", length), std::string::npos) << "read up to " << length;
      root->resolve();
      std::vector<std::string> parsed;
      elementsOf(root.get(), parsed);
      // Both lists are in page order: a body holding a p with an img gives body, p, img in each.
      // An element that was dropped, doubled or moved breaks the match.
      EXPECT_EQ(parsed, started);
    }
  }
}

TEST_F(UiDataSet, TheFourFontFilesReadAsAPageOfTheCodes0To255AndAllButTheMediumOneAPageOfTheCyrillicLettersAndTheEuroSign) {
  struct SCase {
    const char* file;
    bool euro;
  };
  constexpr std::array<SCase, 4> kCases{{{"ui_font_small.bin", true},
                                         {"ui_font_medium.bin", false},
                                         {"ui_font_default.bin", true},
                                         {"ui_font_bold.bin", true}}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const peg::PegFont* font = UICUtil::loadFontFile(c.file);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->firstChar, 0);
    EXPECT_EQ(font->lastChar, 255);
    // One offset for the start of each of the 256 codes and one more for the end of the last, so
    // that a width can be had as the difference of two neighbours.
    EXPECT_EQ(font->offsetCount, 257u);
    // The glyphs lie side by side in one bitmap, so the data is the height in rows times the bytes
    // of a row.
    EXPECT_EQ(font->dataSize, std::uint32_t{font->height} * font->bytesPerLine);
    EXPECT_GT(font->glyphWidth('A'), 0);
    if (!c.euro) {
      EXPECT_EQ(font->next, nullptr);
      // The medium font ends after its first page, so there is no second one to read.
      continue;
    }
    // The Cyrillic letters and the euro sign; the codes between take no
    // room.
    const peg::PegFont* more = font->next;
    ASSERT_NE(more, nullptr);
    // The page spans all codes from 0x401 to 0x20AC, 7340 of them, though few have a glyph. The
    // checks below take 0x460 and 0x2000 from the gap, where the width must be 0.
    EXPECT_EQ(more->firstChar, 0x401);
    EXPECT_EQ(more->lastChar, 0x20AC);
    // Both pages need the same height, so that letters from either fit on one line.
    EXPECT_EQ(more->height, font->height);
    EXPECT_GT(more->glyphWidth(0x401), 0);
    EXPECT_GT(more->glyphWidth(0x410), 0);
    EXPECT_GT(more->glyphWidth(0x45F), 0);
    EXPECT_EQ(more->glyphWidth(0x460), 0);
    EXPECT_EQ(more->glyphWidth(0x2000), 0);
    EXPECT_GT(more->glyphWidth(0x20AC), 0);
    // The chain of pages ends here, so a font has at most these two.
    EXPECT_EQ(more->next, nullptr);
  }
}

}  // namespace
}  // namespace ui_data_set_test
