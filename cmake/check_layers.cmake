# Which folder may include which. A game folder includes only the engine,
# the platform headers (never an implementation folder below platform/),
# its own files and the folders listed for it; anything else is a layering
# fault that stops the configure step (and fails the layering test).
#
# Used two ways: included from CMakeLists.txt at configure time, and run as
# a script by the tests: cmake -DFD_SOURCE_DIR=<checkout> -P check_layers.cmake

set(FD_LAYER_FOLDERS engine platform services state ride shop progress garage modes menus online ads content app)

set(FD_ALLOWED_engine "")
set(FD_ALLOWED_platform engine)
# The servers (their own executables) use the engine's plain pieces and the
# platform's implementation folders (a wire protocol shared with the client).
set(FD_ALLOWED_services engine platform)
set(FD_ALLOWED_state engine platform)
set(FD_ALLOWED_ride engine platform state)
set(FD_ALLOWED_shop engine platform state ride)
set(FD_ALLOWED_progress engine platform state ride)
set(FD_ALLOWED_garage engine platform state ride shop progress)
set(FD_ALLOWED_modes engine platform state ride shop progress garage)
set(FD_ALLOWED_menus engine platform state ride shop progress garage modes)
set(FD_ALLOWED_online engine platform state ride shop progress garage modes menus)
set(FD_ALLOWED_ads engine platform state ride shop progress garage modes menus online)
set(FD_ALLOWED_content engine platform state ride shop progress garage modes menus online ads)
set(FD_ALLOWED_app engine platform services state ride shop progress garage modes menus online ads content)

# Folders whose code may reach the implementation folders under platform/.
set(FD_IMPLEMENTATION_USERS platform services app)

# Back-includes allowed for a while, as "file:included header" pairs (none).
set(FD_LAYER_EXCEPTIONS "")

function(fd_check_layers source_dir)
  set(faults "")
  foreach(folder ${FD_LAYER_FOLDERS})
    file(GLOB_RECURSE files ${source_dir}/${folder}/*.cpp ${source_dir}/${folder}/*.hpp
         ${source_dir}/${folder}/*.c ${source_dir}/${folder}/*.h)
    set(allowed ${folder} ${FD_ALLOWED_${folder}})
    foreach(path ${files})
      file(RELATIVE_PATH rel ${source_dir} ${path})
      file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z0-9_]+/")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX REPLACE "/.*" "" top "${header}")
        list(FIND FD_LAYER_FOLDERS ${top} known)
        if(known EQUAL -1)
          continue()
        endif()
        list(FIND FD_LAYER_EXCEPTIONS "${rel}:${header}" excused)
        if(NOT excused EQUAL -1)
          continue()
        endif()
        list(FIND allowed ${top} ok)
        if(ok EQUAL -1)
          string(REPLACE ";" "/ " may "${allowed}")
          string(APPEND faults "\n  ${rel} includes ${header}, but ${folder}/ may include only ${may}/")
        elseif(top STREQUAL "platform" AND header MATCHES "^platform/[^/]+/")
          list(FIND FD_IMPLEMENTATION_USERS ${folder} user)
          if(user EQUAL -1)
            string(APPEND faults "\n  ${rel} includes ${header}: only app/ chooses platform implementations; include platform/<kind>.hpp")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Folder layering broken (see docs/architecture.md, \"What may include what\"):${faults}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  fd_check_layers(${FD_SOURCE_DIR})
  message(STATUS "Folder layering holds")
endif()
