// A fuzz target for testing the replay: it traps on inputs that start
// "trap" and takes every other.
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "trap", 4) == 0) __builtin_trap();
  return 0;
}
