# Runs the build's layer check (cmake/CheckLayers.cmake) on small trees written under WORK_DIR:
# a tree whose includes all keep to the layers must pass, and the same tree with the includes
# that break them must fail naming each of those and none of the others.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P tests/cmake/CheckLayersTest.cmake

# "file under src > included header", allowed by the layers.
set(kept
  "platform/base/Clock.h>platform/base/Date.h"
  "platform/gfx/Image.cpp>platform/base/Data.h"
  "platform/ui/View.cpp>platform/net/HttpTransport.h"
  "platform/ui/View.cpp>platform/gfx/Image.h"
  "platform/services/Push.cpp>platform/ui/View.h"
  "Model/Util/Tool.cpp>Model/Util/Tool.h"
  "Model/Util/Tool.cpp>platform/base/Date.h"
  "Model/Util/Tool.cpp>platform/net/FormBody.h"
  "Model/Util/Tool.cpp>platform/gfx/Image.h"
  "Model/Entity/Record.cpp>Model/Util/Tool.h"
  "Model/Entity/Record.cpp>Model/Entity/Record.h"
  "Model/DB/Store.cpp>Model/Entity/Record.h"
  "Model/DB/Store.cpp>Model/DB/Store.h"
  "Model/Request/Fetch.cpp>Model/DB/Store.h"
  "Model/Request/Fetch.cpp>Model/Entity/Record.h"
  "Model/Request/Fetch.cpp>Model/Util/Tool.h"
  "Model/Request/Fetch.cpp>Model/Request/Fetch.h"
  "Model/Loose.cpp>Model/Request/Fetch.h"
  # The client: the shared base screens and views, the features on them, the composition on top.
  "Views/Screen.cpp>platform/services/Push.h"
  "Views/Screen.cpp>Shell/Base/Parent.h"
  "Shell/Base/Parent.cpp>Views/Wait.h"
  "Shell/Base/Parent.cpp>Model/Request/Fetch.h"
  "News/Lists/Home.cpp>Shell/Base/Parent.h"
  "News/Lists/Home.cpp>News/Detail/Article.h"
  "News/Lists/Home.cpp>Account/LoginViewControllerDelegate.h"
  "Shell/Drawer.cpp>Shell/Base/Parent.h"
  "Shell/Drawer.cpp>Shell/Settings.h"
  "Paper/Page.cpp>platform/ui/View.h"
  "Shell/App/Delegate.cpp>News/Lists/Home.h"
  "Shell/App/Delegate.cpp>Shell/Drawer.h"
  "Shell/App/Delegate.cpp>Shell/App/Storyboard.h")

# The same, against the layers.
set(broken
  "Model/Util/Picture.cpp>platform/ui/ImageView.h"
  "Model/DB/Store.cpp>Model/Request/Fetch.h"
  "Model/Util/Tool.cpp>Model/Entity/Record.h"
  "Model/Entity/Record.h>Model/DB/Store.h"
  "Model/Request/Fetch.cpp>platform/services/Push.h"
  "Model/Loose.cpp>platform/ui/View.h"
  "platform/base/Clock.cpp>platform/net/HttpTransport.h"
  "platform/gfx/Image.cpp>platform/net/HttpTransport.h"
  "platform/ui/View.cpp>Model/Util/Tool.h"
  "Model/Request/Fetch.cpp>Shell/Base/Parent.h"
  "Views/Screen.cpp>News/Lists/Home.h"
  "Shell/Base/Parent.cpp>Shell/Drawer.h"
  "News/Lists/Home.cpp>Special/Topic.h"
  "Shell/Drawer.cpp>Account/Login.h"
  "Paper/Page.cpp>News/Detail/Article.h"
  "News/Lists/Home.cpp>Shell/App/Delegate.h"
  "Views/Screen.cpp>Shell/App/Storyboard.h"
  "Shell/Base/Parent.cpp>Shell/App/Delegate.h"
  "Account/LoginViewControllerDelegate.h>Account/Login.h"
  "Paper/Page.cpp>platform/window/Window.h")

set(failed FALSE)
macro(fail what)
  message(SEND_ERROR "${what}")
  set(failed TRUE)
endmacro()

# Writes a tree holding the rows' includes (and a system include the check must pass over) and
# runs the check on it; `code` and `output` receive its exit code and messages.
function(check_tree name code output)
  set(tree "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${tree}")
  foreach(row IN LISTS ARGN)
    string(REPLACE ">" ";" parts "${row}")
    list(GET parts 0 file)
    list(GET parts 1 header)
    file(APPEND "${tree}/src/${file}" "#include <vector>\n#include \"${header}\"\n")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${tree}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # The message wraps its first lines; the named includes stand one to a line.
  string(REGEX REPLACE "[ \n]+" " " out "${out} ")
  set(${code} "${result}" PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

check_tree(kept code output ${kept})
if(NOT code EQUAL 0)
  fail("A tree that keeps to the layers failed the check:\n${output}")
endif()

check_tree(broken code output ${kept} ${broken})
if(code EQUAL 0)
  fail("A tree that breaks the layers passed the check")
endif()
foreach(row IN LISTS broken)
  string(REPLACE ">" ": " named "src/${row}")
  string(FIND "${output}" " ${named} " at)
  if(at EQUAL -1)
    fail("The check did not name '${named}':\n${output}")
  endif()
endforeach()
foreach(row IN LISTS kept)
  string(REPLACE ">" ": " named "src/${row}")
  string(FIND "${output}" " ${named} " at)
  if(NOT at EQUAL -1)
    fail("The check named an include the layers allow, '${named}'")
  endif()
endforeach()
foreach(order "Model, on base, net and gfx: Util, Entity, DB, Request"
    "the features beside one another, the composition in Shell/App")
  string(FIND "${output}" "${order}" at)
  if(at EQUAL -1)
    fail("The check's message does not give the layers in order ('${order}'):\n${output}")
  endif()
endforeach()

check_tree(missing code output)
if(code EQUAL 0)
  fail("The check passed a tree without a src folder")
endif()

if(failed)
  message(FATAL_ERROR "The layer check misjudged a tree (see above)")
endif()
