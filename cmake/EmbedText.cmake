# A text file as a C++ header in the build tree: its bytes as a string_view
# and the base64 of their SHA-256, as a Content-Security-Policy names them.
#
# Included, it defines zdx_embed_text(); run with cmake -P, it writes the
# header, so that the build remakes it whenever the text changes:
#   cmake -DINPUT=file -DOUTPUT=header -DNAME=kName -DNAMESPACE=ns -P EmbedText.cmake
# writes ns::kName (the bytes) and ns::kNameHash (the hash).

# zdx_embed_text(TARGET INPUT OUTPUT NAME NAMESPACE): the header OUTPUT (a path
# relative to the build tree's generated/ folder, which TARGET includes) made
# from INPUT (relative to the current source folder).
function(zdx_embed_text target input output name namespace)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
  add_custom_command(
    OUTPUT "${generated}/${output}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${input}"
            "-DOUTPUT=${generated}/${output}" "-DNAME=${name}" "-DNAMESPACE=${namespace}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${input}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${generated}/${output}")
  target_include_directories(${target} PRIVATE "${generated}")
endfunction()

# The base64 of the bytes that hex spells, two digits a byte.
function(zdx_base64_of_hex hex result)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  set(at 0)
  while(at LESS length)
    # Three bytes make four characters; fewer at the end, then "=" for each missing byte.
    math(EXPR left "${length} - ${at}")
    if(left GREATER 6)
      set(left 6)
    endif()
    string(SUBSTRING "${hex}" ${at} ${left} group)
    math(EXPR bytes "${left} / 2")
    math(EXPR value "0x${group} << (8 * (3 - ${bytes}))")
    foreach(k RANGE 3)
      if(k GREATER bytes)
        string(APPEND text "=")
      else()
        math(EXPR sextet "(${value} >> (18 - 6 * ${k})) & 63")
        string(SUBSTRING "${alphabet}" ${sextet} 1 character)
        string(APPEND text "${character}")
      endif()
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ "${INPUT}" bytes)
  file(SHA256 "${INPUT}" digest)
  zdx_base64_of_hex("${digest}" hash)
  # A raw string literal holds the bytes as they are, unless they hold its end.
  set(delimiter "zdx")
  string(FIND "${bytes}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds )${delimiter}\", the end of the literal it is put in")
  endif()
  file(RELATIVE_PATH source "${CMAKE_CURRENT_LIST_DIR}/.." "${INPUT}")
  set(header "// Made by cmake/EmbedText.cmake from ${source}: edit that file.\n")
  string(APPEND header "#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n")
  string(APPEND header "inline constexpr std::string_view ${NAME} = R\"${delimiter}(")
  string(APPEND header "${bytes}")
  string(APPEND header ")${delimiter}\";\n")
  string(APPEND header "inline constexpr std::string_view ${NAME}Hash = \"${hash}\";\n\n")
  string(APPEND header "}  // namespace ${NAMESPACE}\n")
  file(WRITE "${OUTPUT}" "${header}")
endif()
