# cmake -DTOOL=<hb752-screenshots> -DPLUGIN_DIR=<build/bin/Lib> -DOUTPUT_DIR=<dir> -DSTAMP=<file> -P take-screenshots.cmake
#
# Runs the screenshot tool beside a link to the plug-ins. A tool that fails or
# hangs costs the manual its pictures (with a warning), not the build.
get_filename_component(tool_dir "${TOOL}" DIRECTORY)
file(REMOVE "${tool_dir}/Lib")
file(CREATE_LINK "${PLUGIN_DIR}" "${tool_dir}/Lib" SYMBOLIC)

set(ENV{QT_QPA_PLATFORM} offscreen)
# A leak report at exit (system libraries keep some memory until then) is no
# failure of a build tool.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND "${TOOL}" "${OUTPUT_DIR}" RESULT_VARIABLE result TIMEOUT 150)
if(NOT result EQUAL 0)
    message(WARNING "hb752-screenshots ended with '${result}': the manual lacks the pictures it did not take")
endif()
file(TOUCH "${STAMP}")
