# Writes the desktop entry and the AppStream metainfo from their templates, with the program's
# name, generic name, summary and description in the nine languages of the resource texts.
#   cmake -DLANG_DIR=<resources/lang> -DDESKTOP_ID=<id> -DVERSION=<v> -DRELEASE_DATE=<yyyy-mm-dd>
#         -DSCREENSHOT_URL=<base> -DTEMPLATE=<file.in> -DOUTPUT=<file> -P DesktopTexts.cmake

# Resource language codes and the locale names desktops use for them; English is the default.
set(languages 409:C 407:de 40A:es 40C:fr 410:it 411:ja 412:ko 419:ru 804:zh_CN)

function(read_text strings id out)
  string(REGEX MATCH "\n${id}\t([^\n]*)" found "\n${strings}")
  if(NOT found)
    message(FATAL_ERROR "string ${id} is missing from ${LANG_DIR}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(xml_escaped text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(language ${languages})
  string(REPLACE ":" ";" pair "${language}")
  list(GET pair 0 code)
  list(GET pair 1 locale)
  file(READ "${LANG_DIR}/${code}/strings.txt" strings)
  read_text("${strings}" 2102 name)
  read_text("${strings}" 2108 generic)
  # The about text's second line (the first is the version).
  read_text("${strings}" 2106 about)
  string(REGEX REPLACE "^[^\\]*\\\\n" "" description "${about}")
  xml_escaped("${generic}" xml_generic)
  xml_escaped("${description}" xml_description)
  if(locale STREQUAL "C")
    set(key "")
    set(lang "")
  else()
    set(key "[${locale}]")
    set(lang " xml:lang=\"${locale}\"")
  endif()
  string(APPEND NAME_LINES "Name${key}=${name}\n")
  string(APPEND GENERIC_NAME_LINES "GenericName${key}=${generic}\n")
  string(APPEND COMMENT_LINES "Comment${key}=${description}\n")
  string(APPEND SUMMARY_ELEMENTS "  <summary${lang}>${xml_generic}</summary>\n")
  string(APPEND DESCRIPTION_ELEMENTS "    <p${lang}>${xml_description}</p>\n")
endforeach()
foreach(block NAME_LINES GENERIC_NAME_LINES COMMENT_LINES SUMMARY_ELEMENTS DESCRIPTION_ELEMENTS)
  string(REGEX REPLACE "\n$" "" ${block} "${${block}}")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
