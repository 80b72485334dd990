/*
 * Fixed tables of drawing aspects are defined here and gathered into one table of looks, which
 * callers reach by enum value. Aspects come either from the shared family functions, such as
 * `titleBar` and `iconButton`, or are spelled out state by state where no family is used. Each row
 * of `kLooks` joins a name, the aspects and the function that finds their pictures. Nothing
 * changes after initialisation, so both accessors give out references to the same constant data.
 */
#include "ui/windows/service/svc_frame_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

constexpr std::array<SAspect, 1> kTopPanel{{{.state = eNormal, .drawMode = eFlat, .fill = kSilver}}};
constexpr std::array<SAspect, 1> kPlain{{{.state = eNormal, .drawMode = eFlat}}};
// The selected aspect names a sunken mode and a grey frame but no fill; the yellow is stated for
// the normal state only.
constexpr std::array<SAspect, 2> kEmptyTile{{{.state = eNormal, .drawMode = eRaised, .fill = kYellow},
                                             {.state = eSelected, .drawMode = eSunken, .frame = kGrey}}};
constexpr auto kMenuTitle = titleBar("Service - Program");
// The first chapter alone passes the third argument. The other six take the default of
// `chapterButton`, so a change to that default reaches them and not this button.
constexpr auto kChapter1 = chapterButton("1", "AS0-1", true);
constexpr auto kChapter2 = chapterButton("2", "AS0-2");
constexpr auto kChapter3 = chapterButton("3", "AS0-3");
constexpr auto kChapter4 = chapterButton("4", "SRC_SIGNALS");
constexpr auto kChapter5 = chapterButton("5", "AS0-4");
constexpr auto kChapter6 = chapterButton("6", "AS0-5");
constexpr auto kChapter7 = chapterButton("7", "EMBROIDERYMODULE");
// The flag decides whether the picture stays on the cyan of the selected state: false drops it
// here, true keeps it in the next constant.
constexpr auto kEscape = iconButton("ESC", false);
constexpr auto kEscapeKeepingPicture = iconButton("ESC", true);

constexpr auto kPreviousPage = arrowButton("PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", true);
constexpr auto kNextPage = arrowButton("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED", true);

constexpr std::array<SAspect, 2> kChapterDeck{
    {{.state = eNormal, .drawMode = eFlat}, {.state = ePressed, .drawMode = eFramed, .fill = kRedFill, .frame = kBlack}}};
// Differs from the chapter deck above by its yellow selected aspect; the normal and pressed
// aspects of the two are the same.
constexpr std::array<SAspect, 3> kChapterMenu{{{.state = eNormal, .drawMode = eFlat},
                                               {.state = eSelected, .drawMode = eFramed, .fill = kYellow, .frame = kBlack},
                                               {.state = ePressed, .drawMode = eFramed, .fill = kRedFill, .frame = kBlack}}};

// A button of its picture with the model's text over it; selected, cyan
// without the picture and the text bold.
constexpr std::array<SAspect, 2> textIconButton(const char* picture) {
  // The text goes in `value`, which the model fills, and not in `label`, which holds fixed words.
  return {{{.state = eNormal, .drawMode = eRaised, .background = picture, .backgroundAt = kCentre,
            .value = builder::text(kBlack, 3, kCentre)},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .value = builder::text(kBlack, 4, kCentreShrinking)}}};
}

constexpr auto kOk = iconButton("OK", false);
constexpr auto kOkWithText = textIconButton("OK");
constexpr auto kEscapeWithText = textIconButton("ESC");
constexpr std::array<SAspect, 1> kStatusPanel{{{.state = eNormal, .drawMode = eFlat, .value = builder::text(kBlack, 3, kCentre)}}};
constexpr std::array<SAspect, 1> kMessageLine{
    {{.state = eNormal, .drawMode = eFlat, .value = builder::text(kBlack, 4, kCentreShrinking)}}};

// The rows must stand in the order of `EFrameLook`, since the position and not the name finds a
// look: `ESCAPE` has the value 11 and reads `kLooks[11]`. A new enumerator needs its row at the
// same place and a larger array size; a row too few still compiles and leaves an empty look at the
// end.
const std::array<SLook, 22> kLooks{{
    {"TOP_PANEL", kTopPanel, svcPicture},
    {"PLAIN", kPlain, svcPicture},
    {"EMPTY_TILE", kEmptyTile, svcPicture},
    {"MENU_TITLE", kMenuTitle, svcPicture},
    {"CHAPTER_1", kChapter1, svcPicture},
    {"CHAPTER_2", kChapter2, svcPicture},
    {"CHAPTER_3", kChapter3, svcPicture},
    {"CHAPTER_4", kChapter4, svcPicture},
    {"CHAPTER_5", kChapter5, svcPicture},
    {"CHAPTER_6", kChapter6, svcPicture},
    {"CHAPTER_7", kChapter7, svcPicture},
    {"ESCAPE", kEscape, svcPicture},
    {"ESCAPE_KEEPING_PICTURE", kEscapeKeepingPicture, svcPicture},
    {"PREVIOUS_PAGE", kPreviousPage.span(), svcPicture},
    {"NEXT_PAGE", kNextPage.span(), svcPicture},
    {"CHAPTER_DECK", kChapterDeck, svcPicture},
    {"CHAPTER_MENU", kChapterMenu, svcPicture},
    {"OK", kOk, svcPicture},
    {"OK_WITH_TEXT", kOkWithText, svcPicture},
    {"ESCAPE_WITH_TEXT", kEscapeWithText, svcPicture},
    {"STATUS_PANEL", kStatusPanel, svcPicture},
    {"MESSAGE_LINE", kMessageLine, svcPicture},
}};

}  // namespace

// The enum value is the index as it stands, with no range check, so the argument must be one of
// the named enumerators.
const SLook& frameLook(EFrameLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> frameLooks() { return kLooks; }

}  // namespace UICMirel1::service
