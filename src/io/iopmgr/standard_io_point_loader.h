// The loader of the machine's standard I/O points: one per process, made and
// removed by the program entry. So far it loads nothing; the points come with
// the I/O layer.
#pragma once

namespace IOPMgr {

class CStandardIOPointLoader {
 public:
  // Asserts that none exists.
  static void create();
  // Asserts that one exists; deletes it.
  static void destroyInstance();
  static CStandardIOPointLoader* getInstance() noexcept;

 private:
  CStandardIOPointLoader() = default;
  ~CStandardIOPointLoader() = default;
};

}  // namespace IOPMgr
