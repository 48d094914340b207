# Third-party libraries, found once for the whole build.
find_package(PkgConfig REQUIRED)
find_package(Cups 2.4 REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
find_package(Threads REQUIRED)
if(QX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# libcups' PPD interface is deprecated upstream but complete in 2.4. CUPS
# 2.4's headers mark it with their own deprecation macros (no switch turns
# them off), so only the targets that link libcups through this one stop
# warning about deprecated declarations.
add_library(qx_cups INTERFACE)
target_link_libraries(qx_cups INTERFACE Cups::Cups)
target_compile_options(qx_cups INTERFACE -Wno-deprecated-declarations)

# Paths the tests need to find real CUPS programs and the PPD.
execute_process(COMMAND cups-config --serverbin OUTPUT_VARIABLE CUPS_SERVERBIN OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND cups-config --datadir OUTPUT_VARIABLE CUPS_DATADIR OUTPUT_STRIP_TRAILING_WHITESPACE)
