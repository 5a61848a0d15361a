# Runs the generator on a script whose third statement is broken and checks that it fails,
# names the line of that statement, and leaves neither the output nor an earlier one behind.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/broken.sql
  "-- a comment\ncreate table A (x text);\ninsert into A values (:version);\n\ncreate tabel B (y text);\n")
file(WRITE ${WORK_DIR}/out.sqlite "an earlier template")

execute_process(COMMAND ${DBTEMPLATE} ${WORK_DIR}/broken.sql ${WORK_DIR}/out.sqlite version=1.0
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "a broken script was accepted")
endif()
if(NOT errors MATCHES "broken.sql:5: error: .*syntax error")
  message(FATAL_ERROR "the error does not name line 5 of the script:\n${errors}")
endif()
if(EXISTS ${WORK_DIR}/out.sqlite OR EXISTS ${WORK_DIR}/out.sqlite.tmp)
  message(FATAL_ERROR "a failed run left a template behind")
endif()

# A value the script never uses is refused too, and a good script with its value builds.
file(WRITE ${WORK_DIR}/good.sql "create table A (x text);\n")
execute_process(COMMAND ${DBTEMPLATE} ${WORK_DIR}/good.sql ${WORK_DIR}/out.sqlite version=1.0
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "no statement uses the value given for :version")
  message(FATAL_ERROR "an unused value was accepted:\n${errors}")
endif()
execute_process(COMMAND ${DBTEMPLATE} ${WORK_DIR}/good.sql ${WORK_DIR}/out.sqlite
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/out.sqlite)
  message(FATAL_ERROR "a good script failed:\n${errors}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
