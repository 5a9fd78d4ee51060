# Compiled resources: ce_add_resources(<target> <rc file> [SYMBOL <name>] [DEPENDS <files>...])
# compiles the script with windres into the 32-bit resource file format (.res) and embeds its bytes in
# <target>. Without SYMBOL the bytes become the executable's own resources (GetModuleHandleW(NULL)); they
# register themselves before main, so use it once per executable. With SYMBOL they are only exposed as
#   extern const unsigned char <name>[]; extern const std::size_t <name>_size;
# for a test to register as a module of its own. The script sees its own folder and <ce/styles.h> as
# "styles.h" and nothing else: it is preprocessed by the host's C preprocessor without system headers.
#
# Run as a script (cmake -P) this file writes the embedding unit: -DIMAGE=<.res> -DOUTPUT=<.cpp> [-DSYMBOL=].

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IMAGE}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
  if(SYMBOL)
    string(CONCAT unit "#include <cstddef>\n\n"
             "extern const unsigned char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n"
             "alignas(16) const unsigned char ${SYMBOL}[] = {\n${bytes}};\n"
             "const std::size_t ${SYMBOL}_size = sizeof ${SYMBOL};\n")
  else()
    string(CONCAT unit "#include <cstddef>\n\nnamespace ce::internal {\n"
             "void register_executable_resources(const unsigned char* image, std::size_t size);\n}\n\n"
             "namespace {\n\nalignas(16) const unsigned char image[] = {\n${bytes}};\n\n"
             "struct registration {\n"
             "  registration() { ce::internal::register_executable_resources(image, sizeof image); }\n"
             "} const registered;\n\n}  // namespace\n")
  endif()
  file(WRITE "${OUTPUT}" "// Generated from ${IMAGE}: do not edit.\n${unit}")
  return()
endif()

find_program(CE_WINDRES x86_64-w64-mingw32-windres REQUIRED)
set(CE_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set(CE_STYLES_HEADER_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform/include/ce)

function(ce_add_resources target rc_file)
  cmake_parse_arguments(R "" "SYMBOL" "DEPENDS" ${ARGN})
  get_filename_component(rc_path ${rc_file} ABSOLUTE)
  get_filename_component(rc_dir ${rc_path} DIRECTORY)
  get_filename_component(rc_name ${rc_path} NAME_WE)
  get_filename_component(styles_dir ${CE_STYLES_HEADER_DIR} ABSOLUTE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(res ${out_dir}/${rc_name}.res)
  set(unit ${out_dir}/${rc_name}_res.cpp)
  file(GLOB rc_inputs CONFIGURE_DEPENDS ${rc_dir}/*.h ${rc_dir}/*.ico ${rc_dir}/*.bmp ${rc_dir}/*.cur)

  add_custom_command(OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CE_WINDRES} -c 65001 --preprocessor=${CMAKE_C_COMPILER}
            --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-nostdinc
            --preprocessor-arg=-DRC_INVOKED $<IF:$<CONFIG:Debug>,-D_DEBUG,-DNDEBUG>
            -I ${rc_dir} -I ${styles_dir} -O res -i ${rc_path} -o ${res}
    DEPENDS ${rc_path} ${rc_inputs} ${styles_dir}/styles.h ${R_DEPENDS}
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "Compiling resources ${rc_name}.rc for ${target}"
    VERBATIM)
  add_custom_command(OUTPUT ${unit}
    COMMAND ${CMAKE_COMMAND} -DIMAGE=${res} -DOUTPUT=${unit} -DSYMBOL=${R_SYMBOL} -P ${CE_RESOURCES_SCRIPT}
    DEPENDS ${res} ${CE_RESOURCES_SCRIPT}
    VERBATIM)
  target_sources(${target} PRIVATE ${unit})
  if(NOT R_SYMBOL)
    target_link_libraries(${target} PRIVATE platform_resources)
  endif()
endfunction()
