# The browser build (emcmake cmake): the core plus src/platform/web/ into one wasm module, and the page's files
# beside it in site/. tools/web/build_site.py then adds the content.
file(GLOB ST_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
file(GLOB ST_WEB_JS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/js/*.js)
set(ST_SITE ${CMAKE_BINARY_DIR}/site)

add_executable(sunken-temple ${ST_WEB_SOURCES})
target_link_libraries(sunken-temple PRIVATE sunken_core)
set_target_properties(sunken-temple PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${ST_SITE}
  SUFFIX ".js")
target_link_options(sunken-temple PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=SunkenTemple -sENVIRONMENT=web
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

# The page itself: copied as written (sw.js keeps its version placeholder for build_site.py); the page's scripts
# minified into one app.js, in this order (each builds on the ones before); the emscripten glue minified in place.
set(ST_PAGE_FILES index.html app.css manifest.webmanifest sw.js)
foreach(f ${ST_PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/page/${f} ${ST_SITE}/${f} COPYONLY)
endforeach()
set(ST_WEB_JS_ORDER stweb pictures sound storage page boot)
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
find_program(NODE node REQUIRED)
set(ST_MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${NODE} ${CMAKE_SOURCE_DIR}/src/platform/web/minify.cjs)
add_custom_command(OUTPUT ${ST_SITE}/app.js
  COMMAND ${CMAKE_COMMAND} -E cat ${ST_WEB_JS_FILES} > ${CMAKE_BINARY_DIR}/app.joined.js
  COMMAND ${ST_MINIFY} ${CMAKE_BINARY_DIR}/app.joined.js ${ST_SITE}/app.js
  DEPENDS ${ST_WEB_JS_FILES} ${CMAKE_SOURCE_DIR}/src/platform/web/minify.cjs
  COMMENT "Minifying the page's scripts into app.js")
add_custom_target(web_page_js ALL DEPENDS ${ST_SITE}/app.js)
add_custom_command(TARGET sunken-temple POST_BUILD
  COMMAND ${ST_MINIFY} ${ST_SITE}/sunken-temple.js ${ST_SITE}/sunken-temple.js
  COMMENT "Minifying the emscripten glue")
