// Placeholder entry point until the game shell lands.
#include <cstdio>
int main() {
  std::puts("velmoran: the game shell is not built yet");
  return 0;
}
