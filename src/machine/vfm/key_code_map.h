// The map from the machine's key codes to machine functions: one per
// process, made on first use. So far it is empty; its entries come with the
// machine control.
#pragma once

namespace VFM {

class CKeyCodeMap {
 public:
  static CKeyCodeMap& getInstance();
  static bool exists() noexcept;
  // Deletes the map when one exists.
  static void destroyInstance();

 private:
  CKeyCodeMap() = default;
  ~CKeyCodeMap() = default;
};

}  // namespace VFM
