cmake_minimum_required(VERSION 3.25)
# Makes, afresh, a folder holding a link to a folder beside it, for the test
# that removing the first leaves the second alone. Made from outside the
# test program: Wine makes no links of its own. On Windows the link is a
# junction, which needs no privilege (a symbolic link would).
#
# The links serve report-dump's --output too, which must refuse them: the
# folder link, and a link to a file (on Windows a symbolic link, which
# mklink makes only with the right to; where it cannot, there is none).
#
#   cmake -DDIR=<folder> -P MakeLinkTree.cmake
#     DIR/tree/own.txt, DIR/tree/sub/own.txt, DIR/tree/link -> DIR/outside
#     DIR/outside/keep.txt, DIR/file-link.txt -> DIR/outside/keep.txt
if(NOT DIR)
  message(FATAL_ERROR "usage: cmake -DDIR=<folder> -P MakeLinkTree.cmake")
endif()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/tree/sub ${DIR}/outside)
file(WRITE ${DIR}/tree/own.txt "own\n")
file(WRITE ${DIR}/tree/sub/own.txt "own\n")
file(WRITE ${DIR}/outside/keep.txt "keep\n")
if(CMAKE_HOST_WIN32)
  file(TO_NATIVE_PATH ${DIR}/tree/link link)
  file(TO_NATIVE_PATH ${DIR}/outside outside)
  execute_process(COMMAND cmd /c mklink /J ${link} ${outside} OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(TO_NATIVE_PATH ${DIR}/file-link.txt file_link)
  file(TO_NATIVE_PATH ${DIR}/outside/keep.txt kept)
  execute_process(COMMAND cmd /c mklink ${file_link} ${kept} OUTPUT_QUIET ERROR_QUIET)
else()
  file(CREATE_LINK ../outside ${DIR}/tree/link SYMBOLIC)
  file(CREATE_LINK outside/keep.txt ${DIR}/file-link.txt SYMBOLIC)
endif()
