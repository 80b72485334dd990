// The registry of observables: values and statecharts that objects publish
// for the host monitor and the user interface. One instance for the run,
// made by the program entry and removed at its end.
//
// So far only its life cycle exists; registering and reporting observables
// come with the trace control.
#pragma once

namespace TCSI {

class CObservablesAdmin {
 public:
  // Makes the registry when none exists.
  static void create();
  // The registry, made on first use.
  static CObservablesAdmin& instance();
  static bool exists() noexcept;
  // Asserts that one exists; deletes it.
  static void destroyInstance();

 private:
  CObservablesAdmin() = default;
  ~CObservablesAdmin() = default;
};

}  // namespace TCSI
