# qx_hide_symbols(target...)
# Code that ends up in a plug-in module: compiled position-independent, with
# hidden visibility for functions and inline functions alike, so that two
# modules built from the same code never bind each other's symbols.
function(qx_hide_symbols)
  set_target_properties(${ARGN} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# qx_add_gtest(NAME name SOURCES ... [LIBS ...] [PROPERTIES ...])
# A GoogleTest executable whose cases are registered one by one with CTest.
function(qx_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_NAME}."
    PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()

# qx_add_fuzzer(NAME name SOURCES ... [LIBS ...])
# A libFuzzer target, built only with -DQX_FUZZ=ON (clang). Every fuzzer lands
# in <build>/fuzzers/ so the CI script can run them all; a seed corpus may sit
# in fuzz/corpus/<name>/.
function(qx_add_fuzzer)
  if(NOT QX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
endfunction()

# Where the installed tree keeps the platform library and the plug-in
# bundles; printdialog finds both relative to its own folder.
set(QX_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/qx210)
set(QX_PLUGIN_INSTALL_DIR ${QX_PRIVATE_LIBDIR}/plugins)
# The build tree's product bundles, where a built printdialog looks.
set(QX_PLUGIN_BUILD_DIR ${PROJECT_BINARY_DIR}/plugins)

# A plug-in module exports exactly one symbol, the entry the bundle loader
# calls; everything else stays inside the module.
set(QX_PLUGIN_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/plugin-exports.map)
file(WRITE ${QX_PLUGIN_VERSION_SCRIPT} "{\n  global: NSBundleRegisterClasses;\n  local: *;\n};\n")

# qx_add_plugin_bundle(NAME name SOURCES ...
#                      {INFO_PLIST template | IDENTIFIER id PRINCIPAL_CLASS class}
#                      [RESOURCES files...] [LOCALIZATIONS folders...]
#                      [LIBS ...] [DEFINITIONS ...] [PRODUCT])
# Builds <name>.plugin/ holding
#   Info.plist   the template through configure_file (it may use
#                @QX_BUNDLE_NAME@, @QX_BUNDLE_EXECUTABLE@,
#                @QX_BUNDLE_IDENTIFIER@ and @QX_BUNDLE_PRINCIPAL_CLASS@), by
#                default cmake/PluginInfo.plist.in with IDENTIFIER and the
#                suffixed PRINCIPAL_CLASS;
#   <name>.so    the loadable module (target <name>), compiled with hidden
#                visibility, exporting only NSBundleRegisterClasses;
#   Resources/   the RESOURCES files (nib descriptions, strings tables), and
#                each LOCALIZATIONS folder (en.lproj, ja.lproj...) with the
#                files in it.
# A PRODUCT bundle is built in ${QX_PLUGIN_BUILD_DIR}, where a built
# printdialog finds it, and installed into ${QX_PLUGIN_INSTALL_DIR}; any
# other (a test's) is built in the current binary folder and not installed.
function(qx_add_plugin_bundle)
  cmake_parse_arguments(B "PRODUCT" "NAME;INFO_PLIST;IDENTIFIER;PRINCIPAL_CLASS"
    "SOURCES;LIBS;RESOURCES;LOCALIZATIONS;DEFINITIONS" ${ARGN})
  if(NOT B_NAME OR NOT B_SOURCES)
    message(FATAL_ERROR "qx_add_plugin_bundle needs NAME and SOURCES")
  endif()
  if(NOT B_INFO_PLIST)
    if(NOT B_IDENTIFIER OR NOT B_PRINCIPAL_CLASS)
      message(FATAL_ERROR "qx_add_plugin_bundle(${B_NAME}) needs INFO_PLIST, or IDENTIFIER and PRINCIPAL_CLASS")
    endif()
    set(B_INFO_PLIST ${PROJECT_SOURCE_DIR}/cmake/PluginInfo.plist.in)
  endif()
  if(B_PRODUCT)
    set(bundle_dir ${QX_PLUGIN_BUILD_DIR}/${B_NAME}.plugin)
  else()
    set(bundle_dir ${CMAKE_CURRENT_BINARY_DIR}/${B_NAME}.plugin)
  endif()
  set(QX_BUNDLE_NAME ${B_NAME})
  set(QX_BUNDLE_EXECUTABLE ${B_NAME}.so)
  set(QX_BUNDLE_IDENTIFIER ${B_IDENTIFIER})
  set(QX_BUNDLE_PRINCIPAL_CLASS ${B_PRINCIPAL_CLASS})
  configure_file(${B_INFO_PLIST} ${bundle_dir}/Info.plist @ONLY)

  add_library(${B_NAME} MODULE ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE platform ${B_LIBS})
  target_compile_definitions(${B_NAME} PRIVATE ${B_DEFINITIONS})
  set_target_properties(${B_NAME} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${B_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${bundle_dir}
    # Installed at <private libdir>/plugins/<name>.plugin/.
    INSTALL_RPATH "$ORIGIN/../.."
    LINK_DEPENDS ${QX_PLUGIN_VERSION_SCRIPT})
  qx_hide_symbols(${B_NAME})
  target_link_options(${B_NAME} PRIVATE -Wl,--version-script=${QX_PLUGIN_VERSION_SCRIPT})
  # Catch a missing library at link time; sanitizer runtimes (clang) are only
  # linked into executables, so their symbols stay open in sanitized modules.
  if(NOT QX_SANITIZE AND NOT QX_FUZZ)
    target_link_options(${B_NAME} PRIVATE -Wl,--no-undefined)
  endif()

  # (source file, path inside Resources/) for every resource.
  set(copied)
  set(resource_pairs)
  foreach(resource ${B_RESOURCES})
    get_filename_component(resource_path ${resource} ABSOLUTE)
    get_filename_component(resource_name ${resource} NAME)
    list(APPEND resource_pairs "${resource_path}|${resource_name}")
  endforeach()
  foreach(folder ${B_LOCALIZATIONS})
    get_filename_component(folder_path ${folder} ABSOLUTE)
    get_filename_component(folder_name ${folder} NAME)
    # A language folder ships whole, as it stands: the one glob of the build,
    # over resources, not sources.
    file(GLOB localized CONFIGURE_DEPENDS ${folder_path}/*)
    foreach(resource_path ${localized})
      get_filename_component(resource_name ${resource_path} NAME)
      list(APPEND resource_pairs "${resource_path}|${folder_name}/${resource_name}")
    endforeach()
  endforeach()
  foreach(pair ${resource_pairs})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 resource_path)
    list(GET pair 1 resource_name)
    set(target_file ${bundle_dir}/Resources/${resource_name})
    add_custom_command(OUTPUT ${target_file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${resource_path} ${target_file}
      DEPENDS ${resource_path}
      COMMENT "Copying ${resource_name} into ${B_NAME}.plugin")
    list(APPEND copied ${target_file})
  endforeach()
  add_custom_target(${B_NAME}_resources ALL DEPENDS ${copied})
  add_dependencies(${B_NAME} ${B_NAME}_resources)

  if(B_PRODUCT)
    set(installed ${QX_PLUGIN_INSTALL_DIR}/${B_NAME}.plugin)
    install(TARGETS ${B_NAME} LIBRARY DESTINATION ${installed})
    install(FILES ${bundle_dir}/Info.plist DESTINATION ${installed})
    install(DIRECTORY ${bundle_dir}/Resources DESTINATION ${installed})
  endif()
endfunction()

# qx_add_man_page(PAGE SECTION)
# The manual page man/PAGE.SECTION of the current source folder, compressed
# as Debian installs them (no name or time stamp in the gzip header), and
# installed into the manual's section SECTION.
function(qx_add_man_page page section)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.${section})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.${section}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9nc ${source} > ${compressed}
    DEPENDS ${source})
  add_custom_target(${page}_man ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
