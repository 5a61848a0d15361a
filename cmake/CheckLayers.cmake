# Fails the build when a source includes a header of a layer above its own, or of a platform layer
# its layer may not use. Every layer's headers sit under one include folder (src), so the compiler
# alone would not notice.
#   cmake -DSOURCE_DIR=<tree holding src> -P cmake/CheckLayers.cmake
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/src")
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR must name a tree with a src folder (got '${SOURCE_DIR}')")
endif()

# Each entry is a folder under src and the folders its files may include from. A file belongs to
# the longest folder that holds it; the client (every other folder) is not checked. The model
# stands on the platform below the views and services, and inside it Util < Entity < DB <
# Request; a file of the model outside those four may use the model as a whole.
set(model_platform "platform/base platform/net platform/gfx")
set(layers
  "platform/base:platform/base"
  "platform/net:platform/base platform/net"
  "platform/gfx:platform/base platform/gfx"
  "platform/ui:platform/base platform/net platform/gfx platform/ui"
  "platform/services:platform/base platform/net platform/gfx platform/ui platform/services"
  "platform/window:platform/base platform/net platform/gfx platform/ui platform/window"
  "Model/Util:${model_platform} Model/Util"
  "Model/Entity:${model_platform} Model/Util Model/Entity"
  "Model/DB:${model_platform} Model/Util Model/Entity Model/DB"
  "Model/Request:${model_platform} Model/Util Model/Entity Model/DB Model/Request"
  "Model:${model_platform} Model")

file(GLOB_RECURSE files
  "${SOURCE_DIR}/src/platform/*.h" "${SOURCE_DIR}/src/platform/*.cpp"
  "${SOURCE_DIR}/src/Model/*.h" "${SOURCE_DIR}/src/Model/*.cpp")
set(failures "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH path "${SOURCE_DIR}/src" "${file}")
  set(layer "")
  set(allowed "")
  foreach(entry IN LISTS layers)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 folder)
    string(FIND "${path}" "${folder}/" at)
    string(LENGTH "${folder}" length)
    string(LENGTH "${layer}" best)
    if(at EQUAL 0 AND length GREATER best)
      set(layer "${folder}")
      list(GET parts 1 allowed)
    endif()
  endforeach()
  if(NOT layer)
    continue()
  endif()
  string(REPLACE " " ";" allowed "${allowed}")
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
      string(APPEND failures "  src/${path}: ${header}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "An include points up the layers (platform: base, net | gfx, ui, services; "
    "Model, on base, net and gfx: Util, Entity, DB, Request; then the client):\n${failures}")
endif()
