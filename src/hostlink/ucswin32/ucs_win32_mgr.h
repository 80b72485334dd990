// The host link's TCP channel: one per process, made and removed by the
// program entry. So far it opens nothing; the connection comes with the host
// communication.
#pragma once

namespace UCSWin32 {

class CUCSWin32MGR {
 public:
  // Asserts that none exists.
  static void create();
  // Asserts that one exists; deletes it.
  static void destroyInstance();
  static CUCSWin32MGR* getInstance() noexcept;

 private:
  CUCSWin32MGR() = default;
  ~CUCSWin32MGR() = default;
};

}  // namespace UCSWin32
