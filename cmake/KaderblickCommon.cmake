# Settings every target of the project shares: language level, warnings, Qt hygiene, sanitizers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(KB_BUILD_TESTS "Build the Qt Test executables" ON)
option(KB_BUILD_BENCH "Build the benchmarks" ON)
option(KB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KB_TSAN "Build with ThreadSanitizer" OFF)
option(KB_WERROR "Treat compiler warnings as errors" OFF)
option(KB_PCH "Precompile the Qt headers once per layer and once for all tests" ON)

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Network Xml Widgets Charts Test HttpServer)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
# Handball4All publishes its match reports as PDF; poppler reads their words with their places on the page.
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler-qt6)

# kb_build: what every compiled file shares (warnings, sanitizers). Linked publicly so the sanitizer runtime reaches
# every executable.
add_library(kb_build INTERFACE)
target_compile_options(kb_build INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# A database result marked [[nodiscard]] that is dropped hides a failure: that stops the build in every setting.
target_compile_options(kb_build INTERFACE -Werror=unused-result)
if(KB_WERROR)
    target_compile_options(kb_build INTERFACE -Werror)
endif()
target_compile_definitions(kb_build INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)
# Every test is a program of its own that links the static layers: the gold linker (part of binutils) links them in
# a fraction of the default linker's time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(kb_build INTERFACE -fuse-ld=gold)
endif()
# The sanitizer builds only run the tests: line tables (-g1) are all their reports need, at half the debug data.
if(KB_SANITIZE)
    target_compile_options(kb_build INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
    target_link_options(kb_build INTERFACE -fsanitize=address,undefined)
endif()
if(KB_TSAN)
    target_compile_options(kb_build INTERFACE -fsanitize=thread -fno-omit-frame-pointer -g1)
    target_link_options(kb_build INTERFACE -fsanitize=thread)
endif()

# kb_settings: the program's own code. No implicit conversion from char*: every text says how it is encoded.
add_library(kb_settings INTERFACE)
target_link_libraries(kb_settings INTERFACE kb_build)
target_compile_definitions(kb_settings INTERFACE QT_NO_CAST_FROM_ASCII)

# kb_test_settings: tests and benchmarks may write plain string literals.
add_library(kb_test_settings INTERFACE)
target_link_libraries(kb_test_settings INTERFACE kb_build)
target_compile_definitions(kb_test_settings INTERFACE QT_RESTRICTED_CAST_FROM_ASCII)

# kb_layer_alone(<library>): an empty program that links the whole of one layer and only what the layer itself
# declares, so a call from a layer into one above it (or into Qt Widgets) stops the build here instead of hiding in
# a program that happens to link everything.
function(kb_layer_alone library)
    add_executable(${library}_alone "${PROJECT_SOURCE_DIR}/cmake/LayerAlone.cpp")
    target_link_libraries(${library}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()

# kb_precompile_qt(<target> <Qt module header>...): the Qt headers the target's files read, compiled once for it.
# Most of the time of a build of this project is the compiler reading Qt's headers again for every file.
function(kb_precompile_qt target)
    if(KB_PCH)
        list(TRANSFORM ARGN PREPEND "<")
        list(TRANSFORM ARGN APPEND ">")
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# kb_reuse_precompiled(<target> <from>): the target reads the headers precompiled for <from>, which is compiled with
# the same settings.
function(kb_reuse_precompiled target from)
    if(KB_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
