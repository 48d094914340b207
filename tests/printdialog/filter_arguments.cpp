// A filter for the host's tests: writes its arguments, then PRINTER and
// PPD from its environment, one a line, as the spooler handed them over.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

int main(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    std::printf("%s\n", argv[i]);
  }
  for (const char* name : {"PRINTER", "PPD"}) {
    const char* value = std::getenv(name);
    std::printf("%s=%s\n", name, value != nullptr ? value : "");
  }
  return 0;
}
