// A list of the members of one container file (a ZIP archive) that match a
// wildcard pattern, as a value model whose value is the selected member.
// Each member shows its name, or a thumbnail picture lying beside it, and
// can run as an XML command script whose progress it shows in its text.
//
// Scripts. A file starts its script in an executer on the screen window
// thread; the end and every output line arrive on that thread. A running
// file holds a reference on itself until the script ends, so that it
// outlives a list that is reloaded meanwhile. Output lines of other
// sessions are left alone.
//
// Threads: the screen window thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmd_output.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUIModelFileContainer : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
 public:
  // One member of the container.
  class CFile : public UIF::CUIFDefaultPresentationModel,
                public CMDI::CCmdExecuter::ICmdExecuterCB,
                public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
   public:
    static constexpr const char* kRunning = "Running. Press to stop";
    static constexpr const char* kFailedToLoad = "Failed to Load: ";
    // The composed text keeps at most this many characters.
    static constexpr std::size_t kTextCapacity = 99;

    CFile(std::string displayName, std::string fullName);
    ~CFile() override;

    // The thumbnail "<full name up to its last dot>.png", white transparent;
    // null while there is none (asked again next time).
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // The composed text, made anew on every call.
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isPressed() override { return executer_ != nullptr; }

    // Starts the script, or aborts the running one.
    void startStop();
    void onScriptEnded();
    void onCmdExecuterFailed() override { onScriptEnded(); }
    void onCmdExecuterSuccessful() override { onScriptEnded(); }
    void onOutput(CMDI::CMsgCMDOutput& message);
    void onMessage(CMDI::CMsgCMDOutput& message) override { onOutput(message); }

    const std::string& getDisplayName() const noexcept { return displayName_; }
    const std::string& getFullName() const noexcept { return fullName_; }
    const std::string& getStatus() const noexcept { return status_; }
    bool isRunning() const noexcept { return executer_ != nullptr; }

   private:
    void compose(const std::string& text);

    std::string status_;
    std::int32_t sessionId_ = 0;
    std::string displayName_;
    std::string fullName_;
    std::array<char, kTextCapacity + 1> text_{};
    CMDI::CCmdExecuter* executer_ = nullptr;
    UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
    UIF::CUIFStreamedBitmapProvider* bitmapProvider_ = nullptr;
  };

  // Selects a member by name when run.
  class CActionSelectFile : public UICI::IUIAction {
   public:
    CActionSelectFile(std::string name, CUIModelFileContainer* container)
        : name_(std::move(name)), container_(container) {}
    using UICI::IUIAction::execute;
    void execute(float /*value*/) override { container_->selectFileByName(name_); }

   private:
    std::string name_;
    CUIModelFileContainer* container_;
  };

  // The selected member, whichever it is at the moment it is asked.
  class CModelSelectedFile : public UIF::CUIFDefaultPresentationModel {
   public:
    explicit CModelSelectedFile(CUIModelFileContainer* container) : container_(container) {}
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isPressed() override;
    bool isVisible() override { return container_->getSelectedFile() != nullptr; }

   private:
    CUIModelFileContainer* container_;
  };

  // 1 while the selected member's script runs; setting the other value
  // starts or stops it.
  class CModelStartStopScript : public UIF::CUIFValueModel {
   public:
    explicit CModelStartStopScript(CUIModelFileContainer* container) : container_(container) {}
    float getMin() override { return 0.0f; }
    float getMax() override { return 1.0f; }
    float getValue() override;
    void setValue(float value) override;
    bool isEnabled() override { return container_->getSelectedFile() != nullptr; }
    bool isSelected() override { return getValue() == 1.0f; }

   private:
    CUIModelFileContainer* container_;
  };

  CUIModelFileContainer(std::string containerName, std::string filter);
  ~CUIModelFileContainer() override;
  CUIModelFileContainer(const CUIModelFileContainer&) = delete;
  CUIModelFileContainer& operator=(const CUIModelFileContainer&) = delete;

  float getMax() override;
  float getMin() override { return 0.0f; }
  float getValue() override { return static_cast<float>(index_); }
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  void setValue(float value) override;

  // From now on selecting a member starts or stops its script.
  void setRunOnSelect() noexcept { runOnSelect_ = true; }
  // A different pattern lists the container anew.
  void setFilter(const std::string& filter);
  // The next use reads the container's member list again and lists it
  // anew (an archive written since the model was made shows what it holds
  // then).
  void markForRefresh() noexcept { refreshPending_ = true; }
  bool isRefreshPending() const noexcept { return refreshPending_; }
  // A new action (count 0) that selects the named member.
  CActionSelectFile* createActionSelectFile(const std::string& name);
  // Selects the first member of that name, letter case aside, without
  // starting its script; false (nothing changed) when there is none.
  bool selectFileByName(const std::string& name);
  // With proxy, the model that follows the selection; else the selected
  // member itself or null.
  UIF::CUIFPresentationModel* getModelSelectedFile(bool proxy);
  CModelStartStopScript* getModelStartStopScript();
  CFile* getSelectedFile();
  std::string getSelectedDisplayName();
  std::string getSelectedFullName();
  // The list first, then the selected-member model.
  void notifySelection();
  // A member changed: the two sub-models tell theirs.
  void onModelChanged() override;

  const std::string& getContainerName() const noexcept { return containerName_; }
  const std::string& getFilter() const noexcept { return filter_; }
  std::size_t getFileCount();

 protected:
  void load();
  void clearFiles();
  // Lists the container anew when it was marked for that.
  void refreshIfMarked();

 private:
  std::string containerName_;
  std::string filter_;
  bool runOnSelect_ = false;
  bool refreshPending_ = false;
  std::int32_t index_ = -1;
  std::vector<CFile*> files_;
  CModelSelectedFile* selectedModel_ = nullptr;
  CModelStartStopScript* startStopModel_ = nullptr;
};

}  // namespace UICUtil
