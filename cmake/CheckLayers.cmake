# Fails the build when a source includes a header of a layer above its own, of a platform layer
# its layer may not use, or, in the client, of a feature beside its own. Every layer's headers sit
# under one include folder (src), so the compiler alone would not notice.
#   cmake -DSOURCE_DIR=<tree holding src> -P cmake/CheckLayers.cmake
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/src")
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR must name a tree with a src folder (got '${SOURCE_DIR}')")
endif()

# Each entry is a folder under src and the folders its files may include from. A file belongs to
# the longest folder that holds it. The model stands on the platform below the views and
# services, and inside it Util < Entity < DB < Request; a file of the model outside those four
# may use the model as a whole.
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

# The client stands on the model and the platform (not the desktop window) in three tiers:
#   shared       the base screens (Shell/Base) and the shared views (Views), and the parts of a
#                feature that others derive from or show, named below;
#   features     Shell (the shell's own screens), News, Account, Special, Paper and Community,
#                each on the shared tier only: they reach one another through the routing
#                interface in Shell/Base, which the composition provides;
#   composition  Shell/App: the application's delegate, the storyboard, push and address
#                routing; the one place that knows every screen.
set(client_below "platform/base platform/net platform/gfx platform/ui platform/services Model")
set(client_features Shell News Account Special Paper Community)
set(client_shared_folders Shell/Base Views)
set(client_composition Shell/App)
# The shared parts of the features: a file whose path (under src, without its extension) starts
# with one of these is shared. Each holds only what other features derive from or show.
set(client_shared_parts
  Account/LoginViewControllerDelegate
  Account/ProfileReturn
  Community/AskAnswerTableViewCell
  Community/PostTieDelegate
  Community/QuestionRowLayout
  News/Detail/ArticleInputs
  News/Detail/ArticleShare
  News/Detail/ArticleVoteLayout
  News/Detail/CommentPanelHost
  News/Detail/CommentRule
  News/Detail/NewsCommentCell
  News/Detail/ReloadNewsInfoDelegate
  News/Detail/WriteCommentView
  News/Lists/HomeCell
  News/Lists/HomeTableViewController
  News/Lists/ItemTarget
  News/Lists/MessageTreeTableViewCell
  News/Lists/MiniCommentCell
  News/Lists/MutilPicTableViewCell
  News/Lists/NavsView
  News/Lists/NewsCellParts
  News/Lists/NewsListOwner
  News/Lists/NewsListRules
  News/Lists/NewsListTable
  News/Lists/NewsRowLayout
  News/Lists/PictureJokeCell
  News/Lists/QuestionTags
  News/Lists/SearchContentView
  News/Lists/SearchHistoryTableViewCell
  News/Lists/SearchSlide
  News/Lists/SwitchScrollView
  News/Lists/TopScrollView
  News/Lists/TurethCell
  News/Lists/WindowTableViewCell
  Shell/ShellSettings
  Shell/SystemSettingsView
  Special/VoteOptionTableViewCell
  Special/VoteResultTableViewCell)

# The client tier of a path under src: "shared", "composition", a feature's name, or "" for a
# path outside the client.
function(client_tier path out)
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${path}")
  foreach(part IN LISTS client_shared_parts)
    string(FIND "${stem}" "${part}" at)
    if(at EQUAL 0)
      set(${out} shared PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(tier "")
  under_one("${path}" "${client_composition}" found)
  if(found)
    set(tier composition)
  else()
    under_one("${path}" "${client_shared_folders}" found)
    if(found)
      set(tier shared)
    else()
      foreach(feature IN LISTS client_features)
        under_one("${path}" "${feature}" found)
        if(found)
          set(tier "${feature}")
          break()
        endif()
      endforeach()
    endif()
  endif()
  set(${out} "${tier}" PARENT_SCOPE)
endfunction()

# Whether `header` starts with one of the folders in `allowed` (a list).
function(under_one header allowed out)
  foreach(prefix IN LISTS allowed)
    string(FIND "${header}" "${prefix}/" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

string(REPLACE " " ";" client_below "${client_below}")
file(GLOB_RECURSE files "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(failures "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH path "${SOURCE_DIR}/src" "${file}")
  file(STRINGS "${file}" includes REGEX "^#include \"")
  client_tier("${path}" tier)
  if(tier)
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      under_one("${header}" "${client_below}" ok)
      if(NOT ok)
        client_tier("${header}" theirs)
        if(tier STREQUAL "composition" AND theirs)
          set(ok TRUE)
        elseif(theirs STREQUAL "shared" OR (theirs STREQUAL tier AND NOT tier STREQUAL "shared"))
          set(ok TRUE)
        endif()
      endif()
      if(NOT ok)
        string(APPEND failures "  src/${path}: ${header}\n")
      endif()
    endforeach()
    continue()
  endif()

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
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    under_one("${header}" "${allowed}" ok)
    if(NOT ok)
      string(APPEND failures "  src/${path}: ${header}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "An include points up the layers (platform: base, net | gfx, ui, services; "
    "Model, on base, net and gfx: Util, Entity, DB, Request; then the client: its shared base "
    "screens and views, the features beside one another, the composition in Shell/App):\n${failures}")
endif()
