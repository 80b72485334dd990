// The design folder page and the design deletion page of the embroidery
// window.
//
// Page 31, the design folder: no state of the embroidery control shows it;
// the folder buttons of the stitch-out, edit and colour-layer pages set the
// control's page to 31. The combined design in the middle (showing the page
// turns the stop-layer mode off), beside it three large buttons that begin
// a new design, save the designs and delete a stored design, each of which
// first asks the control to edit the designs and then for its own step (a
// step the control does not take from where it is is logged and dropped).
// At the right edit, the folder symbol in the place of the folder button of
// the other pages (it does nothing here), the colour layers (page 30, with
// the number of stop layers) and the stitch-out.
//
// Page 4, the deletion of a stored design (the control's
// createDesign_deleteDesign): the current folder of the design catalog as
// tiles, eight at a time, the two device tabs, the climb to the parent
// folder, the gauge of the device's free space, the scroll arrows and the
// cancel button (Escape). A tile touched selects its entry in the catalog;
// the control deletes a chosen design there.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EFolderLook : std::uint8_t {
  TABFOLDER,
  NEW_DESIGN,
  SAVE_DESIGN,
  DELETE_DESIGN,
};

const builder::SLook& folderLook(EFolderLook look);
std::span<const builder::SLook> folderLooks();

inline constexpr std::int32_t kFolderPage = 31;
inline constexpr std::int32_t kDeletionPage = 4;
// The key of the deletion page's list.
inline constexpr std::int32_t kDeletionListKey = 400;

// The folder page's panel, a card of the main deck.
builder::SWidget folderPagePanel();
// The pages' widgets below their panels, at the given depth.
void appendFolderPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendDeletionPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
