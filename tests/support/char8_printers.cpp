// GoogleTest's printers of UTF-8 text (char8_t, std::u8string), which its
// header declares for C++20 but the system's GoogleTest library, built as
// C++17, does not define. A test that prints such a value would not link, and
// the code of the precompiled test header, which holds every inline printer,
// calls both. Weak, so that a GoogleTest library that has them wins.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testing::internal {

// As GoogleTest prints the other kinds of text: quoted and escaped, after the
// literal's prefix.
__attribute__((weak)) void PrintU8StringTo(const ::std::u8string& s, ::std::ostream* os) {
  *os << "u8";
  PrintStringTo(::std::string(s.begin(), s.end()), os);
}

__attribute__((weak)) void PrintTo(const char8_t* s, ::std::ostream* os) {
  if (s == nullptr) {
    *os << "NULL";
    return;
  }
  *os << static_cast<const void*>(s) << " pointing to ";
  PrintU8StringTo(::std::u8string(s), os);
}

}  // namespace testing::internal
