// The setup window adapter: the base of the setup window, through which it
// reaches the setup component. It hands out the sub-application's actions,
// models and catalogs (each none without a sub-application or before its
// create) and the embroidery component's hoop model (always), owns the
// trace log of the window's log page (made and created with the adapter,
// terminated with it) and the model that counts the personal sewing entries
// (made on first request), and makes new actions and models for the
// window's buttons and lists (count 0: the widget takes the first
// reference).
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionSaveRestoreParams;
class CUIModelFileContainer;
class CUIModelResetToFactory;
class CUIStorageDeviceCatalog;
class CUITraceLog;
}  // namespace UICUtil

namespace UICEby {
class CUICEbyModelHoop;
}  // namespace UICEby

namespace UICStp {

class CUICStpApp;

class CUICStpWinSetup : public UICI::IUIWinAdapter {
 public:
  // The personal sewing entries: the stored combinations with a thumbnail
  // in the shown folder of the "MyCombination" catalog (0 before it is
  // acquired) and every entry under the root of the device "Personal", its
  // subfolders included. Counted each time a widget bound to it draws;
  // enabled while the count is not 0.
  //
  // The "Personal" device is opened and counted blocking on the drawing
  // thread, which must not be the storage devices' own. That count is kept
  // from one drawing to the next until either catalog tells a change (an
  // acquisition, a refresh, a deletion), since a redraw on a device of a
  // thousand entries took ten times as long as on an empty one.
  class CModelNrOfPersonalSewingEntries final : public UIF::CUIFValueModel, private UIF::CUIFModelCB {
   public:
    // Either catalog may be null; the model holds a reference on each while
    // it follows their changes.
    CModelNrOfPersonalSewingEntries(UICUtil::CUIStorageDeviceCatalog* personal,
                                    UICUtil::CUIStorageDeviceCatalog* myCombination);
    ~CModelNrOfPersonalSewingEntries() override;
    void onDraw(UIF::CUIFWidget* widget) override;
    float getValue() override { return static_cast<float>(count_); }
    bool isEnabled() override { return getValue() != 0.0F; }
    // The count of the last drawing.
    std::int32_t getCount() const noexcept { return count_; }
    // Counts as a drawing does.
    void recount();

   private:
    // A catalog changed: the device is counted again at the next drawing.
    void onModelChanged() override { personalKnown_ = false; }

    std::int32_t count_ = 0;
    const MMU::CRcPtr<UICUtil::CUIStorageDeviceCatalog> myCombination_;
    const MMU::CRcPtr<UICUtil::CUIStorageDeviceCatalog> personal_;
    bool personalKnown_ = false;
    std::int32_t personalCount_ = 0;
  };

  // The parameter the welcome-text action edits.
  static constexpr std::int32_t kWelcomeText = 259;
  // The members of a file container.
  static constexpr const char* kFilePattern = "*.xml";

  // The sub-application is not owned; the adapter works without one.
  explicit CUICStpWinSetup(CUICStpApp* subApp);
  ~CUICStpWinSetup() override;

  // The window takes itself off the screen.
  void close() override = 0;
  // The model of the parameter from the sub-application's parameters (the
  // adapter's own without one).
  UICI::CUIParamAdapter* getParameter(std::int32_t id) override;

  CUICStpApp* getSubApp() const noexcept { return subApp_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept;
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept;
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const noexcept;
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept;
  // The delete action's action side.
  UICI::IUIAction* getActionStpDeletePersonalSewingProgram() const noexcept;
  UICUtil::CUIModelResetToFactory* getModelResetToFactory() const noexcept;
  UICUtil::CUIStorageDeviceCatalog* getCatalogMyCombination() const noexcept;
  UICUtil::CUIStorageDeviceCatalog* getCatalogPersonal() const noexcept;
  UICUtil::CUIStorageDeviceCatalog* getCatalogMyDesign() const noexcept;
  UICUtil::CUIStorageDeviceCatalog* getCatalogEbyPcCard() const noexcept;
  // The start-stop and test-state models' value sides.
  UIF::CUIFValueModel* getModelStartStop() const noexcept;
  UIF::CUIFValueModel* getModelState() const noexcept;
  UIF::CUIFValueModel* getModelScreen() const noexcept;
  // The embroidery component's hoop model, also without a sub-application.
  UICEby::CUICEbyModelHoop* getHoopModel() const;
  // Never null.
  UICUtil::CUITraceLog* getModelTraceLog() const noexcept { return traceLog_; }
  // Made on the first call and kept (one reference); none without a
  // sub-application or before its create.
  CModelNrOfPersonalSewingEntries* getModelNrOfPersonalSewingEntries();

  // New actions and models, count 0.
  using CModeAction = UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;
  // Asks for the Setup run mode with the sub mode.
  static CModeAction* createActionSetupMode(std::int32_t subMode);
  static CModeAction* createActionChangeSetupSubMode(std::int32_t subMode) { return createActionSetupMode(subMode); }
  // Edits the welcome text in a text-entry box and requests the change.
  static UICUtil::IUIWinMsgBox::CActionChangeParam* createActionChangeWelcomeText();
  // The archive's "*.xml" members, as they are when it is made.
  static UICUtil::CUIModelFileContainer* createModelFileContainer(const char* archive);

 private:
  CModelNrOfPersonalSewingEntries* nrOfPersonalEntries_ = nullptr;
  CUICStpApp* const subApp_;
  UICUtil::CUITraceLog* const traceLog_;
};

}  // namespace UICStp
