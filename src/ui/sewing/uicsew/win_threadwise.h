// The sewing-advice window as the sewing component asks for it: one factory
// for the process, registered by the sub-application that owns the window,
// opens the window over a sewing-advice object (or closes it when it is
// open).
//
// Threads: the UI window thread.
#pragma once

namespace UICSew {

class CUICSewThreadwise;

class IUICSewWinThreadwise {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/iuicsewwinthreadwise";

  class IFactory {
   public:
    virtual ~IFactory() = default;
    virtual void create(CUICSewThreadwise* model) = 0;
  };

  // Takes the factory (owned from then on); one already stored asserts.
  static void setFactory(IFactory* factory);
  // Deletes the stored factory; none stored asserts.
  static void destroyFactory();
  // Hands the model to the factory; no factory asserts.
  static void create(CUICSewThreadwise* model);

  IUICSewWinThreadwise() = delete;
};

}  // namespace UICSew
