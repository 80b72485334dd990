// The sub-application of the Embroidery run mode (and of the sub modes
// "UserEbyTestPattern" and "UserEmbroidery" of any run mode): the
// embroidery component with the machine's embroidery window (made with the
// sub-application, its tree built into the root window when the mode is
// shown, closed at deactivation and deleted at the end), and the
// hoop-selection dialog, made at its first showing and closed with it.
//
// The designs' catalog hands what a touch chooses to the sub-application:
// a folder is opened, a design goes to the embroidery control (on its
// thread), which loads it into the hoop or, on a deletion page, deletes
// it. The path is the catalog's device and the entry's folders from the
// device's root ("EBY_PC_CARD/FLOWERS/ROSE.EXP"). The control hears each
// folder the catalog shows, where a save writes.
//
// At activation it keeps no list's scroll controls shown when they are not
// needed, sets the embroidery component's presentation (both switches on,
// previews 80 x 80), shows the designs' node index in its catalog and binds
// the machine's keys: 46 and 18 to Setup ("Home" and "Idle"), 21 to Sewing;
// in the two sub modes 17 back to the previous system mode; in the
// Embroidery run mode 19 to the tutorial. While the Setup run mode is shown
// over it, its key bindings are off. The embroidery control hears when the
// screen is shown and when it goes (deactivated, or the setup over it), as
// embroidery may run only on the screen shown.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/windows/embroidery/win_embroidery.h"
#include "ui/windows/embroidery/win_select_hoop.h"

namespace UICMirel1 {

class CUISubAppEmbroidery final : public UICEby::CUICEbyApp {
 public:
  // Takes the catalog's choices: folders opened, designs loaded.
  class CDesignChoice final : public UICUtil::CUIStorageDeviceCatalog::ICatalogCB {
   public:
    void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
    void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;
    // The control saves into the folder shown.
    void onFolderChanged(const SDDI::TCatalogFolderPtr& folder) override;
    // A design without a picture of its own is drawn for its tile.
    PARI::TParameterConstPtr getThumbnail(SDDI::ILogicDevice* device, const SDDI::TCatalogFolderPtr& folder,
                                          const SDDI::TCatalogEntryPtr& entry) override;
    // The path the control loads the entry by; "" without a device.
    static std::string pathOf(const char* device, const PCC::CCatalogNode& node);
  };

  static constexpr std::int32_t kPreviewSize = 80;

  CUISubAppEmbroidery();
  ~CUISubAppEmbroidery() override;

  // The component's create, then, only when it succeeded, the window.
  bool create() override;
  // Binds the keys, initializes the children, then opens the machine's
  // designs unless a device is shown already.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // The catalog shows the machine's own designs when it shows no device yet
  // (the first showing); a device the user went to stays.
  void openMachineDesignsFirst();
  // The windows are closed, then the children deinitialized.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void onEnterSetup() override;
  void onExitSetup() override;
  // The component's, then the window into the root window.
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // Makes the hoop-selection window at the first call and shows it.
  void showHoopSelection() override;
  // The windows go before the children.
  void terminateChildren() override;

  CUIWinEmbroidery* getWindow() const noexcept { return window_.get(); }
  CUIWinEmbroiderySelectHoop* getHoopSelectionWindow() const noexcept { return hoopWindow_.get(); }

 private:
  CDesignChoice choice_;
  std::unique_ptr<CUIWinEmbroidery> window_;
  std::unique_ptr<CUIWinEmbroiderySelectHoop> hoopWindow_;

  // Tells the embroidery control, on its thread, whether the screen shows.
  static void tellControlShown(bool shown);
};

}  // namespace UICMirel1
