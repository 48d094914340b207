// qx210-admin: the administrator's command. Everything is in the library;
// this passes the arguments on.
#include <iostream>
#include <string>
#include <vector>

#include "Admin.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return static_cast<int>(qx210admin::RunAdmin(arguments, std::cout, std::cerr));
}
