#include <cstdio>

int main() {
  std::puts("zelkora-cli");
  return 0;
}
