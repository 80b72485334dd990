// The loader of the machine's standard I/O points: one per process, made by
// the program entry after the package initialisers and removed at shut-down.
// The points of the emulated machine are made and registered by the platform
// emulator itself, so the loader has none to load.
#pragma once

namespace IOPMgr {

class CStandardIOPointLoader {
 public:
  // Asserts that none exists.
  static void create();
  // Asserts that one exists; deletes it.
  static void destroy();
  static CStandardIOPointLoader* getInstance() noexcept;

 private:
  CStandardIOPointLoader() = default;
  ~CStandardIOPointLoader() = default;
};

}  // namespace IOPMgr
