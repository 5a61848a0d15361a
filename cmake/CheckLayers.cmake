# Fails the build when a source includes a header of a layer above its own. Every layer's headers
# sit under one include folder (src), so the compiler alone would not notice.
#   cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
set(layers
  "platform/base:platform/base"
  "platform/net:platform/base platform/net"
  "platform/gfx:platform/base platform/gfx"
  "platform/ui:platform/base platform/net platform/gfx platform/ui"
  "platform/services:platform/base platform/net platform/gfx platform/ui platform/services"
  "Model:platform Model")
set(failures "")
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      set(ok FALSE)
      foreach(prefix IN LISTS allowed)
        string(FIND "${header}" "${prefix}/" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND failures "  ${shown}: ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "An include points up the layers (base, net | gfx, ui, services, Model, client):\n${failures}")
endif()
