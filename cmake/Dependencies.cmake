# Third-party libraries, found once for the whole build.
find_package(PkgConfig REQUIRED)
find_package(Cups 2.4 REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
find_package(Threads REQUIRED)
# The tests' own tools: GoogleTest, timeout(1) around the shell tests, and
# for the snapshot tests xmllint, rsvg-convert and libpng (the test
# support reads the rendered pictures back, for the benchmarks and fuzzers
# too). A package build needs none of them.
if(QX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  find_program(QX_TIMEOUT timeout REQUIRED)
  find_program(QX_RSVG_CONVERT rsvg-convert)
  find_program(QX_XMLLINT xmllint)
endif()
if(QX_TESTS OR QX_BENCH OR QX_FUZZ)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
endif()
if(QX_BENCH)
  find_package(benchmark REQUIRED)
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
