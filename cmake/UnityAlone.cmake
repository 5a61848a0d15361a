# Sources compiled alone in a unity build (FERROVAL_UNITY): each gives a helper in its unnamed
# namespace a name another source of its batch gives one of its own (kTop, screenWidth, ...).
set(unity_alone_src
  platform/ui/TouchDispatcher.cpp
  platform/services/WXApi.cpp
  Model/Entity/MyMessageUnit.cpp
  Community/PostTieDraft.cpp
  Special/VotePKCell.cpp
  Special/SpecialViewController.cpp
  Special/SubjectTimelineTableViewCell.cpp
  Account/LoginViewController.cpp
  Account/ModifyPersonInfoViewController.cpp
  Account/NewPasswordViewController.cpp
  Account/PersonalSettingsViewController.cpp
  Account/ProfileFormBox.cpp
  Account/RegistrationViewController.cpp
  News/Detail/NewsCommentViewController.cpp
  News/Detail/NewsDetailViewController.cpp
  News/Detail/NewsDetailViewControllerActions.cpp
  News/Detail/NewsDetailViewControllerTools.cpp
  News/Lists/SudokuViewController.cpp
  Shell/ChooseAreaRightTableViewCell.cpp
  Shell/RightDrawerViewController.cpp
  Views/RivoRefreshTableHeaderView.cpp
  Account/InputCodeViewController.cpp
  Views/PlexoPhotoScrollViewController.cpp
  # X11's headers define macros (Window, None, Status) that other sources use as names.
  platform/window/X11KeyText.cpp
  )
list(TRANSFORM unity_alone_src PREPEND ${CMAKE_SOURCE_DIR}/src/)
set_source_files_properties(${unity_alone_src} DIRECTORY ${CMAKE_SOURCE_DIR}/src
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

set(unity_alone_app WalkDrawerScreens.cpp WalkGallery.cpp WalkRoad.cpp WalkSettings.cpp WalkTopicComments.cpp
  )
list(TRANSFORM unity_alone_app PREPEND ${CMAKE_SOURCE_DIR}/app/)
set_source_files_properties(${unity_alone_app} DIRECTORY ${CMAKE_SOURCE_DIR}/app
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
