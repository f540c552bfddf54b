# ks_target_defaults(target): our warnings, treated as errors, and the repository root as the
# include root ("engine/core/World.h").
function(ks_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                                           -Wno-missing-field-initializers)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# ks_module(name folder deps...): a static library of every .cpp in the folder. A folder with no
# sources yet gives an interface library, so later modules can already depend on it.
function(ks_module name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    ks_target_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  set(KS_ALL_MODULES ${KS_ALL_MODULES} ${name} CACHE INTERNAL "")
endfunction()
set(KS_ALL_MODULES "" CACHE INTERNAL "")
