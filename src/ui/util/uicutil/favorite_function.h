// The favourite-function key: it clicks the on-screen button that the sewer
// chose in the settings. Windows register some of their buttons under small
// favourite ids while the buttons are shown and unregister them when they
// are hidden; the key clicks the first button registered under the id held
// in `VYX_FAVORITE_FUNCTION` (5 when it holds no number). A button that is
// hidden or disabled ignores the click.
//
// At most one registry exists; the static operations work on it and do
// nothing without it. The registry holds the set "UIIFavoriteFunctions",
// which answers the change requests of the setting. Everything runs on the
// UI window thread, where the registry is made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_set_packer.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"

namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

class CUIFavoriteFunction : public UICI::IUIThing {
 public:
  static constexpr const char* kSettingsName = "UIIFavoriteFunctions";
  static constexpr const char* kAssertSource = "uicutil/defaultconfig/cuifavoritefunction";
  // `VYX_FAVORITE_FUNCTION`
  static constexpr std::int32_t kFavoriteParameter = 60;
  // The favourite without a setting; no window registers it.
  static constexpr std::int32_t kDefaultFavorite = 5;

  class CActionInvokeFavoriteFunction final : public UICI::IUIAction {
   public:
    explicit CActionInvokeFavoriteFunction(CUIFavoriteFunction* registry);
    using UICI::IUIAction::execute;
    void execute(float value) override;

  };

  class CActionRegisterWidget final : public UICI::IUIAction {
   public:
    CActionRegisterWidget(CUIFavoriteFunction* registry, std::int32_t id, UIF::CUIFWidget* widget);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const std::int32_t id_;
    UIF::CUIFWidget* const widget_;
  };

  class CActionUnregisterWidget final : public UICI::IUIAction {
   public:
    CActionUnregisterWidget(CUIFavoriteFunction* registry, UIF::CUIFWidget* widget);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    UIF::CUIFWidget* const widget_;
  };

  // The setting is the stored set, loaded in `readConfiguration`. A second
  // registry is an assertion failure.
  CUIFavoriteFunction();
  // The setting is a copy of the given set's members, never stored.
  explicit CUIFavoriteFunction(const PARI::IParameterSet& settings);
  // Deleting a registry that is not the registered one is an assertion
  // failure.
  ~CUIFavoriteFunction() override;

  static CUIFavoriteFunction* getInstance() noexcept;
  // None without a registry, or before create.
  static UICI::IUIAction* getInvokeAction();
  static CActionRegisterWidget* createActionRegisterWidget(std::int32_t id, UIF::CUIFWidget* widget);
  static CActionUnregisterWidget* createActionUnregisterWidget(UIF::CUIFWidget* widget);
  // The setting as a number (a float truncated), else 5; 5 without a
  // registry too.
  static std::int32_t getFavoriteFunctionId();
  static void invokeFavoriteFunction();
  // Clicks the first widget registered under the id.
  static void invokeFavorite(std::int32_t id);
  static void registerWidget(std::int32_t id, UIF::CUIFWidget* widget);
  // Every registration of the widget goes.
  static void unregisterWidget(UIF::CUIFWidget* widget);

  PARI::CPublicParamSetPacker& getSettings() const noexcept { return *settings_; }
  std::size_t getRegistrationCount() const noexcept { return registrations_.size(); }

  // ---- UI life cycle ----
  bool create() override;
  bool readConfiguration() override;
  void terminate() override;

 private:
  struct SRegistration {
    std::int32_t id;
    UIF::CUIFWidget* widget;  // not owned
  };

  void registerInstance();

  MMU::CRcPtr<CActionInvokeFavoriteFunction> invokeAction_;
  std::vector<SRegistration> registrations_;
  std::unique_ptr<PARI::CPublicParamSetPacker> settings_;
};

}  // namespace UICUtil
