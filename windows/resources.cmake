# The resources built into each Windows program: the icon, made here from
# desktop/icons/zindrel.svg (rsvg-convert, then icotool), the version
# information from the project's version, and the manifest, compiled by
# windres. Included from the top level after every program is defined.
find_program(ZINDREL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZINDREL_ICOTOOL icotool REQUIRED)

set(ZINDREL_RESOURCE_DIR ${CMAKE_BINARY_DIR}/windows)
set(ZINDREL_ICON ${ZINDREL_RESOURCE_DIR}/zindrel.ico)
set(svg ${PROJECT_SOURCE_DIR}/desktop/icons/zindrel.svg)
# The sizes Explorer, the taskbar and the Start menu ask for; the largest is
# kept as PNG inside the icon, as Windows Vista and later read it.
set(icon_sizes 16 20 24 32 40 48 64 256)
set(renders)
set(render_commands)
foreach(size ${icon_sizes})
  set(png ${ZINDREL_RESOURCE_DIR}/zindrel-${size}.png)
  list(APPEND render_commands COMMAND ${ZINDREL_RSVG_CONVERT} --width ${size}
       --height ${size} --output ${png} ${svg})
  if(size EQUAL 256)
    list(APPEND renders --raw=${png})
  else()
    list(APPEND renders ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${ZINDREL_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZINDREL_RESOURCE_DIR}
  ${render_commands}
  COMMAND ${ZINDREL_ICOTOOL} --create --output=${ZINDREL_ICON} ${renders}
  DEPENDS ${svg}
  COMMENT "Making the Windows icon from desktop/icons/zindrel.svg"
  VERBATIM)
add_custom_target(windows_icon DEPENDS ${ZINDREL_ICON})

# Gives `target` its resources: `file` is the name it ships under, and
# `description` what Properties and the Task Manager call it.
function(zindrel_windows_resources target file description)
  set(ZINDREL_FILE ${file})
  set(ZINDREL_NAME ${target})
  set(ZINDREL_DESCRIPTION ${description})
  set(ZINDREL_MANIFEST ${ZINDREL_RESOURCE_DIR}/${target}.manifest)
  set(rc ${ZINDREL_RESOURCE_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/windows/program.manifest.in ${ZINDREL_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
    "${ZINDREL_ICON};${ZINDREL_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} windows_icon)
endfunction()

zindrel_windows_resources(zindrel zindrel.exe "Zindrel, a memory game played by ear")
zindrel_windows_resources(run run.exe "Zindrel, the game itself")
zindrel_windows_resources(soundpack zindrel-soundpack.exe "Zindrel's sound-pack tool")
if(TARGET windows_tests)
  # The tests run under the same manifest as the game: the UTF-8 code page.
  zindrel_windows_resources(windows_tests windows_tests.exe "Zindrel's Windows tests")
endif()
