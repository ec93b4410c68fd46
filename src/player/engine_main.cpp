// Placeholder entry point until the analysis tool lands.
#include <cstdio>
int main() {
  std::puts("velmoran-engine: not built yet");
  return 2;
}
