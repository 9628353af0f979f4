# The web build's libraries: built for WebAssembly by scripts/web into ZARVO_WEB_PREFIX, under
# the same target names as the desktop's packages, so that every layer links as it does there.
if(NOT ZARVO_WEB_PREFIX)
  message(FATAL_ERROR "The web build needs -DZARVO_WEB_PREFIX=<folder>: run scripts/web")
endif()
set(web_include ${ZARVO_WEB_PREFIX}/include)
set(web_lib ${ZARVO_WEB_PREFIX}/lib)

function(zarvo_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  cmake_parse_arguments(arg "" "" "INCLUDE;LINK" ${ARGN})
  target_include_directories(${name} INTERFACE ${arg_INCLUDE})
  target_link_libraries(${name} INTERFACE ${arg_LINK})
endfunction()

zarvo_web_library(PkgConfig::SDL2 INCLUDE ${web_include}/SDL2 LINK ${web_lib}/libSDL2.a)
zarvo_web_library(PkgConfig::SDL2_IMAGE INCLUDE ${web_include}/SDL2 LINK ${web_lib}/libSDL2_image.a)
zarvo_web_library(PkgConfig::SDL2_TTF INCLUDE ${web_include}/SDL2
  LINK ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a)
zarvo_web_library(PkgConfig::SDL2_MIXER INCLUDE ${web_include}/SDL2 LINK ${web_lib}/libSDL2_mixer.a)
# WebGL 2 is the browser's GLES 3; its headers come with the compiler.
zarvo_web_library(PkgConfig::GLESV2)
zarvo_web_library(PkgConfig::EGL)
zarvo_web_library(box2d::box2d INCLUDE ${web_include} LINK ${web_lib}/libbox2d.a)
zarvo_web_library(SQLite::SQLite3 INCLUDE ${web_include} LINK ${web_lib}/libsqlite3.a)
# The atlas pages come as their packed texels, as on the desktop: smaller to download than the
# pictures, and nothing to decode.
zarvo_web_library(PkgConfig::LZ4 INCLUDE ${web_include} LINK ${web_lib}/liblz4.a)
set(ZARVO_PAGE_FILES 1)
# Header-only libraries, copied from the desktop's Debian packages by scripts/web.
zarvo_web_library(nlohmann_json::nlohmann_json INCLUDE ${web_include})
set(CLI11_INCLUDE_DIR ${web_include})

# Errors are thrown and caught (the command line, the scenario scripts) as on the desktop.
add_compile_options(-fexceptions)
# The coroutines of its libc++ are still the experimental ones, which clang warns of on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# zarvo_web_program(TARGET): the game as a page, its assets packed beside it.
function(zarvo_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(web ${CMAKE_SOURCE_DIR}/src/platform/app/web)
  target_link_options(${target} PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sINITIAL_MEMORY=256MB
    -sMINIFY_HTML=0 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_funcs.json"
    --shell-file ${web}/shell.html
    --js-library ${web}/library_zarvo.js
    --preload-file ${ZARVO_WEB_ASSETS}@/assets
    "--exclude-file=*/atlas/page*.png" "--exclude-file=*contact-sheet.png")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/library_zarvo.js)
endfunction()
