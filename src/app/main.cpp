// The emulator's process entry.
#include <cstdio>

int main() {
  std::puts("vyx: the system is not built yet");
  return 0;
}
