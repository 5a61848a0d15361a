# Fails the build when a source includes a header of a layer above its own, of a platform layer
# its layer may not use, or, in the client, of a feature beside its own. Every layer's headers sit
# under one include folder (src), so the compiler alone would not notice.
#   cmake -DSOURCE_DIR=<tree holding src> -P cmake/CheckLayers.cmake
cmake_policy(SET CMP0057 NEW)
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
  Account/LoginViewControllerDelegate)
# Includes that still cross between features, each to be cut; a new crossing fails the build.
set(client_crossings
  "Account/AddInfoViewController.cpp>Shell/ChooseLocationViewController.h"
  "Account/CollectViewController.cpp>News/Lists/ItemRouting.h"
  "Account/LoginViewController.cpp>Shell/LeftDrawerViewController.h"
  "Account/PersonCenterViewController.cpp>Shell/SystemSettingsView.h"
  "Account/PersonalSettingsViewController.cpp>Shell/ChooseLocationViewController.h"
  "Account/RegistrationViewController.cpp>Shell/ChooseLocationViewController.h"
  "Community/AskAnswerTableViewCell.cpp>News/Lists/NewsCellParts.h"
  "Community/MyMessageViewController.cpp>News/Lists/HomeCell.h"
  "Community/MyMessageViewController.cpp>News/Lists/ItemRouting.h"
  "Community/MyQuestionViewController.h>News/Lists/HomeTableViewController.h"
  "Community/PostTieViewController.cpp>News/Detail/CustomWebViewController.h"
  "Community/PostTieViewController.cpp>Shell/App/AppDelegate.h"
  "News/Detail/ArticleVoteLayout.cpp>Special/VoteResultTableViewCell.h"
  "News/Detail/CustomWebViewController.cpp>Shell/App/MainStoryboard.h"
  "News/Detail/CustomWebViewController.h>Account/LoginViewController.h"
  "News/Detail/NewsCommentViewController.h>Account/LoginViewController.h"
  "News/Detail/NewsCommentViewControllerActions.cpp>Shell/App/MainStoryboard.h"
  "News/Detail/NewsDetailViewController.cpp>Account/AddInfoViewController.h"
  "News/Detail/NewsDetailViewController.h>Account/LoginViewController.h"
  "News/Detail/NewsDetailViewControllerActions.cpp>Special/VoteOptionTableViewCell.h"
  "News/Detail/NewsDetailViewControllerActions.cpp>Special/VoteResultTableViewCell.h"
  "News/Detail/NewsDetailViewControllerTools.cpp>Account/LoginViewController.h"
  "News/Detail/NewsDetailViewControllerTools.cpp>Shell/App/MainStoryboard.h"
  "News/Lists/HomeTableViewController.cpp>Account/AddInfoViewController.h"
  "News/Lists/HomeTableViewController.cpp>Account/LoginViewController.h"
  "News/Lists/HomeTableViewController.cpp>Account/ProfileReturn.h"
  "News/Lists/HomeTableViewController.cpp>Shell/App/AppDelegate.h"
  "News/Lists/HomeTableViewController.cpp>Shell/App/MainStoryboard.h"
  "News/Lists/HomeTableViewController.h>Community/PostTieDelegate.h"
  "News/Lists/HomeTableViewControllerOpening.cpp>Shell/App/AppDelegate.h"
  "News/Lists/HomeTableViewControllerQuestions.cpp>Community/AskAnswerTableViewCell.h"
  "News/Lists/HomeTableViewControllerQuestions.cpp>Community/MyQuestionViewController.h"
  "News/Lists/HomeTableViewControllerQuestions.cpp>Community/PostTieViewController.h"
  "News/Lists/HomeTableViewControllerRows.cpp>Shell/ChooseLocationViewController.h"
  "News/Lists/HomeTableViewControllerRows.cpp>Shell/Gps.h"
  "News/Lists/HomeTableViewControllerRows.cpp>Shell/UpdateManager.h"
  "News/Lists/HomeTableViewControllerSearch.cpp>Shell/App/AppDelegate.h"
  "News/Lists/HomeTableViewControllerSearch.cpp>Shell/App/SidraController.h"
  "News/Lists/HomeViewController.cpp>Paper/PaperHomeViewController.h"
  "News/Lists/HomeViewController.cpp>Shell/RightDrawerViewController.h"
  "News/Lists/HomeViewController.cpp>Shell/App/AppDelegate.h"
  "News/Lists/HomeViewController.cpp>Shell/App/MainStoryboard.h"
  "News/Lists/HomeViewController.cpp>Shell/App/SidraController.h"
  "News/Lists/HomeViewController.cpp>Shell/UpdateManager.h"
  "News/Lists/ItemRouting.cpp>Shell/App/AppDelegate.h"
  "News/Lists/ItemRouting.cpp>Special/SpecialViewController.h"
  "News/Lists/ItemlistViewController.cpp>Shell/App/AppDelegate.h"
  "News/Lists/ItemlistViewController.cpp>Shell/App/SidraController.h"
  "News/Lists/NewsListTable.cpp>Community/QuestionRowLayout.h"
  "News/Lists/NewsListTableSource.cpp>Community/AskAnswerTableViewCell.h"
  "News/Lists/NewsListTableSource.cpp>Community/QuestionRowLayout.h"
  "Paper/PaperHomeViewController.cpp>Account/AddInfoViewController.h"
  "Paper/PaperHomeViewController.cpp>News/Detail/NewsDetailViewController.h"
  "Paper/PaperPageLayout.h>News/Detail/ArticleInputs.h"
  "Shell/ADViewController.cpp>Shell/App/AppDelegate.h"
  "Shell/Base/MLNavigationController.cpp>Account/AddInfoViewController.h"
  "Shell/Base/MLNavigationController.cpp>News/Detail/NewsDetailViewController.h"
  "Shell/LeftDrawerViewController.cpp>Account/PersonalSettingsViewController.h"
  "Shell/LeftDrawerViewController.cpp>News/Lists/ItemlistViewController.h"
  "Shell/LeftDrawerViewController.cpp>Shell/App/AppDelegate.h"
  "Shell/LeftDrawerViewController.cpp>Shell/App/MainStoryboard.h"
  "Shell/RightDrawerViewController.cpp>Shell/App/AppDelegate.h"
  "Shell/ShellSettings.cpp>Shell/App/AppDelegate.h"
  "Shell/UpdateManager.cpp>News/Lists/BupViewController.h"
  "Special/SpecialViewController.cpp>Account/AddInfoViewController.h"
  "Special/SpecialViewController.cpp>News/Detail/CommentPanelHost.h"
  "Special/SpecialViewController.cpp>News/Detail/NewsCommentCell.h"
  "Special/SpecialViewController.cpp>News/Lists/HomeCell.h"
  "Special/SpecialViewController.cpp>News/Lists/ItemRouting.h"
  "Special/SpecialViewController.cpp>News/Lists/NavsView.h"
  "Special/SpecialViewController.cpp>Shell/App/MainStoryboard.h"
  "Special/SpecialViewController.h>Account/LoginViewController.h"
  "Special/SpecialViewController.h>News/Detail/WriteCommentView.h"
  "Special/SpecialViewController.h>News/Lists/HomeTableViewController.h"
  "Special/SpecialViewControllerComments.cpp>Account/LoginViewController.h"
  "Special/SpecialViewControllerComments.cpp>News/Detail/CommentPanelHost.h"
  "Special/SpecialViewControllerOpening.cpp>Account/LoginViewController.h"
  "Special/SpecialViewControllerOpening.cpp>Account/RegistrationViewController.h"
  "Special/SpecialViewControllerOpening.cpp>News/Detail/ArticleShare.h"
  "Special/SpecialViewControllerOpening.cpp>News/Detail/CommentPanelHost.h"
  "Special/SpecialViewControllerOpening.cpp>News/Detail/CustomWebViewController.h"
  "Special/SpecialViewControllerOpening.cpp>News/Detail/NewsCommentViewController.h"
  "Special/SpecialViewControllerOpening.cpp>News/Detail/NewsDetailViewController.h"
  "Special/SpecialViewControllerOpening.cpp>News/Lists/ItemRouting.h"
  "Special/SpecialViewControllerOpening.cpp>Shell/App/MainStoryboard.h"
  "Special/SubjectTimelineTableViewCell.cpp>News/Lists/NewsCellParts.h"
  "Special/TopicComments.cpp>News/Detail/CommentRule.h"
  "Special/TopicLayout.cpp>News/Detail/CommentRule.h"
  "Special/TopicLayout.cpp>News/Lists/NavsView.h"
  "Special/TopicLayout.h>News/Lists/NewsRowLayout.h"
  "Special/TopicLinks.cpp>Shell/App/AppDelegate.h"
  "Special/TopicOpening.cpp>News/Detail/CommentRule.h"
  "Special/TopicOpening.cpp>News/Lists/ItemRouting.h"
  "Special/TopicShare.cpp>News/Detail/ArticleShare.h"
  "Special/TopicVoteLayout.cpp>News/Detail/ArticleVoteLayout.h"
  "Special/VotePKCell.cpp>News/Detail/ArticleVoteLayout.h"
  "Views/MPMediaPlayerView.cpp>Shell/App/AppDelegate.h"
  "Views/PlexoPhotoScrollViewController.h>News/Detail/WriteCommentView.h")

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
  string(FIND "${path}" "${client_composition}/" at)
  if(at EQUAL 0)
    set(${out} composition PARENT_SCOPE)
    return()
  endif()
  foreach(folder IN LISTS client_shared_folders)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0)
      set(${out} shared PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(feature IN LISTS client_features)
    string(FIND "${path}" "${feature}/" at)
    if(at EQUAL 0)
      set(${out} "${feature}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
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
        elseif("${path}>${header}" IN_LIST client_crossings)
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
