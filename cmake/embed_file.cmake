# Data files built into the program as byte arrays, so that the exe carries
# its data with nothing beside it. Included, this file defines
# qs_embed_file(); run as a script (cmake -P), it writes one C++ source.
# Plain CMake on both sides, so MinGW and MSVC builds make the same file.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${QS_EMBED_INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
  file(WRITE "${QS_EMBED_OUTPUT}.tmp"
    "// Made by cmake/embed_file.cmake from ${QS_EMBED_INPUT}; do not edit.\n"
    "#include <cstddef>\n\n"
    "namespace qs::embedded {\n"
    "// The file's bytes and a terminating zero, which the size leaves out.\n"
    "extern const unsigned char ${QS_EMBED_SYMBOL}[] = {\n${bytes}0x00};\n"
    "extern const std::size_t ${QS_EMBED_SYMBOL}Size = ${size};\n"
    "}  // namespace qs::embedded\n")
  file(RENAME "${QS_EMBED_OUTPUT}.tmp" "${QS_EMBED_OUTPUT}")
  return()
endif()

# Adds to `target` a generated source defining qs::embedded::<symbol> (the
# bytes of `input`, a path under the source folder) and <symbol>Size.
function(qs_embed_file target symbol input)
  set(output ${CMAKE_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DQS_EMBED_INPUT=${CMAKE_SOURCE_DIR}/${input}
            -DQS_EMBED_OUTPUT=${output} -DQS_EMBED_SYMBOL=${symbol}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${CMAKE_SOURCE_DIR}/${input} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# The name declension's rules (src/expansion/name_rules.cpp) and the gender
# rules (src/expansion/name_gender.cpp).
function(qs_embed_name_data target)
  qs_embed_file(${target} kNameRulesJson data/petrovich/rules.json)
  qs_embed_file(${target} kNameGenderJson data/lvovich/gender_rules.json)
endfunction()
