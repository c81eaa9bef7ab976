# Writes zindrel(6) into the install tree with the folders it was installed
# to, so the page names the data folder the player has. Run at install time,
# when `cmake --install --prefix` and DESTDIR are known; the caller sets
# ZINDREL_MAN_SOURCE, ZINDREL_MAN_DIR, ZINDREL_DATA_DIR and ZINDREL_DOC_DIR,
# each absolute or relative to the prefix.
foreach(dir ZINDREL_MAN_DIR ZINDREL_DATA_DIR ZINDREL_DOC_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(page "$ENV{DESTDIR}${ZINDREL_MAN_DIR}/man6/zindrel.6")
message(STATUS "Installing: ${page}")
configure_file("${ZINDREL_MAN_SOURCE}" "${page}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${page}")
