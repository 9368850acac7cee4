# The browser build (emcmake cmake): the core plus src/platform/web/ into wasm modules, and the page's files beside
# them in site/. tools/web/build_site.py then adds the content.
# The browser's entry point plays the game, so it lives beside the desktop's main.cpp, not under platform/.
file(GLOB ST_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
list(APPEND ST_WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
file(GLOB ST_WEB_JS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/js/*.js)
set(ST_SITE ${CMAKE_BINARY_DIR}/site)

# Two modules of the same sources: the player's, and the script runner's (the automation interface, loaded by the
# page only when a script is run, so that the player's download carries none of it).
function(st_web_module target export_name)
  add_executable(${target} ${ST_WEB_SOURCES})
  target_link_libraries(${target} PRIVATE sunken_core)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ST_SITE} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=${export_name} -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sFILESYSTEM=1 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sDYNAMIC_EXECUTION=0
    # Smaller code: the compact allocator, the browser's own UTF-8 decoder, only the Module options the page sets.
    -sMALLOC=emmalloc -sTEXTDECODER=2 -sINCOMING_MODULE_JS_API=print,printErr
    -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
    --closure=0)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${ST_MINIFY} ${ST_SITE}/${target}.js ${ST_SITE}/${target}.js
    COMMENT "Minifying the emscripten glue of ${target}")
endfunction()

find_program(NODE node REQUIRED)
set(ST_MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${NODE} ${CMAKE_SOURCE_DIR}/src/platform/web/minify.cjs)
st_web_module(sunken-temple SunkenTemple)
st_web_module(sunken-temple-scripts SunkenTempleScripts)
target_compile_definitions(sunken-temple-scripts PRIVATE ST_WEB_SCRIPTS)

# The page itself: copied as written (sw.js keeps its version placeholder for build_site.py); the page's scripts
# minified into one app.js, in this order (each builds on the ones before); the emscripten glue minified in place.
set(ST_PAGE_FILES index.html app.css manifest.webmanifest sw.js)
foreach(f ${ST_PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/page/${f} ${ST_SITE}/${f} COPYONLY)
endforeach()
set(ST_WEB_JS_ORDER stweb svg_reading picture_art picture_queue pictures main_canvas screenshots picture_face sound storage page boot)
set(ST_WEB_JS_FILES "")
foreach(name ${ST_WEB_JS_ORDER})
  list(APPEND ST_WEB_JS_FILES ${CMAKE_SOURCE_DIR}/src/platform/web/js/${name}.js)
endforeach()
if(NOT ST_WEB_JS STREQUAL "")
  list(SORT ST_WEB_JS)
  set(ordered ${ST_WEB_JS_FILES})
  list(SORT ordered)
  if(NOT ordered STREQUAL ST_WEB_JS)
    message(FATAL_ERROR "src/platform/web/js/ holds scripts that web.cmake does not list in ST_WEB_JS_ORDER")
  endif()
endif()
add_custom_command(OUTPUT ${ST_SITE}/app.js
  COMMAND ${CMAKE_COMMAND} -E cat ${ST_WEB_JS_FILES} > ${CMAKE_BINARY_DIR}/app.joined.js
  COMMAND ${ST_MINIFY} ${CMAKE_BINARY_DIR}/app.joined.js ${ST_SITE}/app.js
  DEPENDS ${ST_WEB_JS_FILES} ${CMAKE_SOURCE_DIR}/src/platform/web/minify.cjs
  COMMENT "Minifying the page's scripts into app.js")
add_custom_target(web_page_js ALL DEPENDS ${ST_SITE}/app.js)
