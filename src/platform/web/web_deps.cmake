# What the browser build needs before the core is defined: the compiler flags every object shares, and
# nlohmann/json (header-only) taken from the host without putting the host's /usr/include on the include path.
# -Oz keeps the download small; wasm exceptions because the content and record loaders rely on exceptions.
add_compile_options(-Oz -flto -fwasm-exceptions)
add_link_options(-Oz -flto -fwasm-exceptions)

find_path(ST_NLOHMANN_HOST_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ST_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${ST_WEB_INCLUDE})
file(CREATE_LINK ${ST_NLOHMANN_HOST_DIR}/nlohmann ${ST_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ST_WEB_INCLUDE})
