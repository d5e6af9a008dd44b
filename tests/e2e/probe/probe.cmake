# Small Windows programs of the end-to-end tests, each one self-contained exe
# (Wine needs no MinGW runtime DLLs beside it).
function(qs_e2e_tool target output source)
  add_executable(${target} ${ARGN} ${source})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output})
  # Their shared headers are included from tests/e2e: "probe/json_text.h".
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  if(NOT MSVC)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()

# The probe window: a target program of our own that logs the keys and
# characters it receives.
qs_e2e_tool(qs_probe probe ${CMAKE_CURRENT_LIST_DIR}/probe.cpp WIN32)
target_link_libraries(qs_probe PRIVATE user32 shell32)

# traytip: prints the tray icons' tooltip texts, for tests of the tray hint.
qs_e2e_tool(qs_traytip traytip ${CMAKE_CURRENT_LIST_DIR}/traytip.cpp)
target_link_libraries(qs_traytip PRIVATE user32)

# typing_loop: the typing benchmark's bare loop, which delivers a text the
# way quipstream.exe does with nothing else around it.
qs_e2e_tool(qs_typing_loop typing_loop ${CMAKE_CURRENT_LIST_DIR}/typing_loop.cpp WIN32)
target_link_libraries(qs_typing_loop PRIVATE user32 shell32)

# bare_menu: the menu benchmark's bare program, which shows a popup menu of
# the same items at a hotkey with nothing else around it.
qs_e2e_tool(qs_bare_menu bare_menu ${CMAKE_CURRENT_LIST_DIR}/bare_menu.cpp WIN32)
target_link_libraries(qs_bare_menu PRIVATE user32 shell32)

# clipdata: puts a text, a picture and HTML on the clipboard, and prints
# every format the clipboard holds with a checksum of its bytes, so a test
# can see that the clipboard holds exactly what it held.
qs_e2e_tool(qs_clipdata clipdata ${CMAKE_CURRENT_LIST_DIR}/clipdata.cpp)
target_link_libraries(qs_clipdata PRIVATE user32 shell32)
