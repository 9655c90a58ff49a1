# Links with mold where the machine has it, else with lld, else with the
# compiler's default linker. FD_LINKER names one (mold, lld, gold, bfd) or
# "default" to keep the compiler's own choice.
include(CheckLinkerFlag)

set(FD_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: mold, then lld, if they work)")

function(fd_use_fast_linker)
  if(FD_LINKER STREQUAL "default")
    return()
  endif()
  if(FD_LINKER)
    set(candidates ${FD_LINKER})
  else()
    set(candidates mold lld)
  endif()
  foreach(linker ${candidates})
    string(MAKE_C_IDENTIFIER "FD_LINKS_WITH_${linker}" works)
    check_linker_flag(CXX "-fuse-ld=${linker}" ${works})
    if(${works})
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linking with ${linker}")
      return()
    endif()
  endforeach()
  if(FD_LINKER)
    message(FATAL_ERROR "FD_LINKER=${FD_LINKER} does not link here")
  endif()
endfunction()
