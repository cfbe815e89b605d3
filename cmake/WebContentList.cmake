# The list of the browser's content package as a script run before the program's (cmake -P,
# run by src/CMakeLists.txt after the packer): each file's name and its bytes in the package.
#   -DMETADATA=<the packer's --separate-metadata output> -DOUT=<script to write>
file(READ ${METADATA} _list)
string(STRIP "${_list}" _list)
file(WRITE ${OUT}.part "// The files of the content package (written by cmake/WebContentList.cmake).\n"
  "Module['contentFiles'] = ${_list};\n")
file(RENAME ${OUT}.part ${OUT})
