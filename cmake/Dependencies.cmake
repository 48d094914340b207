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

# libcups' PPD interface is deprecated upstream but complete in 2.4; the code
# that uses it links this target instead of silencing the warning globally.
add_library(qx_cups INTERFACE)
target_link_libraries(qx_cups INTERFACE Cups::Cups)
target_compile_definitions(qx_cups INTERFACE _PPD_DEPRECATED=)

# Paths the tests need to find real CUPS programs and the PPD.
execute_process(COMMAND cups-config --serverbin OUTPUT_VARIABLE CUPS_SERVERBIN OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND cups-config --datadir OUTPUT_VARIABLE CUPS_DATADIR OUTPUT_STRIP_TRAILING_WHITESPACE)
