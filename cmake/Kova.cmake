# One helper per kind of target, so that a module or a test is one line.

# kova_library(name [WIDGETS] SOURCES ... LIBS ...)
function(kova_library name)
    cmake_parse_arguments(K "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${K_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Sql ${K_LIBS})
    if(K_WIDGETS)
        target_link_libraries(${name} PUBLIC Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
    endif()
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    # The sources of a library are compiled a few at a time as one unit: the Qt headers are then read, and
    # their inline code compiled, once for the batch rather than once for each source.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# kova_lotes(target LOTE a.cpp b.cpp ... LOTE c.cpp ...): the library's sources compiled in the units given, each
# in the order given, in place of batches of eight. For the modules whose files each keep their own helpers under
# names that other files of the module also use: a unit must never join two files where a helper of one could be
# found by an unqualified name in the other (a better overload would be called silently), and a file that opens a
# namespace with `using namespace` comes last in its unit, after every file it could change. A source left out
# of every unit is compiled on its own, as is AUTOMOC's mocs_compilation.cpp.
function(kova_lotes target)
    set(lote 0)
    set(ordem "")
    get_target_property(fontes ${target} SOURCES)
    foreach(item ${ARGN})
        if(item STREQUAL "LOTE")
            math(EXPR lote "${lote} + 1")
            continue()
        endif()
        if(NOT item IN_LIST fontes)
            message(FATAL_ERROR "kova_lotes: ${item} is not a source of ${target}")
        endif()
        set_property(SOURCE ${item} PROPERTY UNITY_GROUP ${target}_${lote})
        get_filename_component(caminho ${item} ABSOLUTE)
        list(APPEND ordem ${caminho})
    endforeach()
    set(resto "")
    foreach(fonte ${fontes})
        get_filename_component(caminho ${fonte} ABSOLUTE)
        if(caminho IN_LIST ordem)
            continue()
        endif()
        list(APPEND resto ${fonte})
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${resto} ${ordem})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# kova_test(name SOURCES ... LIBS ... [PROGRAMA program]): a QtTest program run by ctest, offscreen, with its own
# runtime dir. With PROGRAMA, the test's one source is compiled with the other tests of that program in one unit
# (see tests/support/Programa_Testes.h): the tests of a program link the same libraries, and their sources share
# no file-level name that one could find in another (a better overload would be called silently), a source that
# opens a namespace with `using namespace` coming after the others.
function(kova_test name)
    cmake_parse_arguments(K "" "PROGRAMA" "SOURCES;LIBS" ${ARGN})
    if(K_PROGRAMA)
        kova_programa_testes_inclui(${K_PROGRAMA} ${name} "${K_SOURCES}" "${K_LIBS}")
        set(alvo ${K_PROGRAMA})
    else()
        add_executable(${name} ${K_SOURCES})
        kova_alvo_de_teste(${name} "${K_LIBS}")
        set(alvo ${name})
    endif()
    add_test(NAME ${name} COMMAND ${alvo})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=pt_BR.UTF-8;LANG=pt_BR.UTF-8;KOVA_PRISTINE_DIR=${KOVA_PRISTINE_DIR};KOVA_DATA_DIR=${CMAKE_SOURCE_DIR}/data;KOVA_PROGRAM_BIN=${KOVA_PROGRAM_DIR}/KOVA2011"
        TIMEOUT 300)
    if(K_PROGRAMA)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KOVA_TESTE=${name}")
    endif()
    if(TARGET kova_sem_descarga)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:kova_sem_descarga>")
        add_dependencies(${alvo} kova_sem_descarga)
    endif()
    kova_pastas_do_teste(${name})
    add_dependencies(${alvo} kova_database)
endfunction()

# kova_pastas_do_teste(name): the test `name` gets a runtime folder, a temporary folder (TMPDIR, which
# QDir::tempPath and so every QTemporaryDir follows) and a home folder of its own, in its folder under
# pastas_testes in the build folder, so that nothing it writes lands outside the build folder and no test sees
# another's folders: the folder trees show every parent of the folder they start in, and the import's starts at
# home, so a folder that another test makes or removes would move their rows. The tests' folders stand in one
# folder, not in the build folder itself, so that the parents those trees read stay short. The user's own
# settings folders follow the home folder, the screen's scale and the style are Qt's defaults, whatever the
# machine's environment says, and the print server named is a socket that is not there, so that the machine's
# printers are never listed (nor printed on) and every machine is one without a printer. A test program makes
# the folders again empty as it starts (tests/support/Pastas_Do_Teste.cpp), whatever an earlier run left.
function(kova_pastas_do_teste name)
    set(pasta ${KOVA_PASTAS_TESTES}/${name})
    file(MAKE_DIRECTORY ${pasta}/xdg ${pasta}/tmp ${pasta}/home)
    # Qt wants the runtime folder to be its owner's alone.
    file(CHMOD ${pasta}/xdg DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
        "XDG_RUNTIME_DIR=${pasta}/xdg;TMPDIR=${pasta}/tmp;HOME=${pasta}/home;CUPS_SERVER=${pasta}/sem-impressoras"
        "KOVA_PASTAS_TESTE=${pasta}")
    set(soltas XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
        QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME)
    list(TRANSFORM soltas APPEND "=unset:")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${soltas})
endfunction()

# What every test program links, and how its own sources are compiled: what a test checks is the libraries'
# code, built as the program builds it; the test's own source, mostly set-up and assertions, is not
# optimised (a third less compiler time than -O2; its run time is the libraries').
function(kova_alvo_de_teste alvo libs)
    target_link_libraries(${alvo} PRIVATE Qt6::Test kova_testsupport kova_pastas_do_teste kova_inicio_teste ${libs})
    target_compile_options(${alvo} PRIVATE -O0)
endfunction()

# The test `name`, of one source, joins the program `programa`, which is made on its first test; the
# program's source, which includes its tests' sources, is written once the folder's tests are all known.
function(kova_programa_testes_inclui programa name fontes libs)
    list(LENGTH fontes quantas)
    if(NOT quantas EQUAL 1)
        message(FATAL_ERROR "${name}: only a test of one source joins a test program")
    endif()
    list(SORT libs)
    if(NOT TARGET ${programa})
        add_executable(${programa} ${CMAKE_CURRENT_BINARY_DIR}/${programa}.cpp)
        kova_alvo_de_teste(${programa} "${libs}")
        # A test class that holds a type of its source's anonymous namespace is declared, in this unit,
        # outside the unit's main file: GCC warns of it, though nothing is shared across units.
        target_compile_options(${programa} PRIVATE -Wno-subobject-linkage)
        set_property(TARGET ${programa} PROPERTY KOVA_LIBS "${libs}")
        cmake_language(EVAL CODE "cmake_language(DEFER CALL kova_programa_testes_escreve ${programa})")
    endif()
    get_property(libs_programa TARGET ${programa} PROPERTY KOVA_LIBS)
    if(NOT "${libs}" STREQUAL "${libs_programa}")
        message(FATAL_ERROR "${name}: the tests of ${programa} must link the same libraries")
    endif()
    get_filename_component(caminho ${fontes} ABSOLUTE)
    # The program's source follows its tests' includes and `using namespace`: a change to a test runs CMake again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${caminho})
    file(STRINGS ${caminho} principal REGEX "^QTEST_(GUILESS_)?MAIN\\(")
    string(REGEX REPLACE "^QTEST_(GUILESS_)?MAIN\\(([A-Za-z0-9_]+)\\).*" "\\2" classe "${principal}")
    if(NOT classe MATCHES "^[A-Za-z0-9_]+$")
        message(FATAL_ERROR "${name}: a test that joins a program ends with QTEST_MAIN or QTEST_GUILESS_MAIN")
    endif()
    # The test's source is compiled inside the program's; AUTOMOC still reads it for its "<source>.moc".
    target_sources(${programa} PRIVATE ${caminho})
    set_source_files_properties(${caminho} PROPERTIES HEADER_FILE_ONLY ON)
    file(STRINGS ${caminho} diretivas REGEX "^[ \t]*using namespace ")
    if(diretivas)
        set_property(TARGET ${programa} APPEND PROPERTY KOVA_TESTES_DEPOIS "${name}|${classe}|${caminho}")
    else()
        set_property(TARGET ${programa} APPEND PROPERTY KOVA_TESTES "${name}|${classe}|${caminho}")
    endif()
endfunction()

function(kova_programa_testes_escreve programa)
    get_property(antes TARGET ${programa} PROPERTY KOVA_TESTES)
    get_property(depois TARGET ${programa} PROPERTY KOVA_TESTES_DEPOIS)
    set(testes ${antes} ${depois})
    set(fontes "")
    set(tabela "")
    set(cabecalhos "")
    foreach(teste ${testes})
        string(REPLACE "|" ";" partes "${teste}")
        list(GET partes 0 nome)
        list(GET partes 1 classe)
        list(GET partes 2 caminho)
        string(APPEND fontes "#include \"${caminho}\"\n")
        string(APPEND tabela "        {\"${nome}\", kova_main_${classe}},\n")
        # Every header comes before every source, so that no header is read under a source's `using namespace`.
        get_filename_component(pasta ${caminho} DIRECTORY)
        file(STRINGS ${caminho} inclusoes REGEX "^#include [<\"]")
        foreach(inclusao ${inclusoes})
            if(inclusao MATCHES "\\.moc\"")
                continue()
            endif()
            if(inclusao MATCHES "^#include \"([^\"]+)\"")
                set(relativo ${CMAKE_MATCH_1})
                if(EXISTS ${pasta}/${relativo})
                    set(inclusao "#include \"${pasta}/${relativo}\"")
                endif()
            endif()
            string(APPEND cabecalhos "${inclusao}\n")
        endforeach()
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${programa}.cpp CONTENT
        "// Written by CMake (kova_test): the tests of ${programa}.\n#include \"Programa_Testes.h\"\n@cabecalhos@\n@fontes@\nint main(int argc, char *argv[])\n{\n    static const Teste_Do_Programa testes[] = {\n@tabela@    };\n    return Executa_Teste_Do_Programa(argc, argv, testes);\n}\n"
        @ONLY)
endfunction()

# kova_benchmark(name [PRISTINE] [DATA] SOURCES ... LIBS ... [INCLUDES ...]): built with the tests, never run
# by ctest. PRISTINE and DATA give the program the built database's folder and the data folder as defaults
# (KOVA_PRISTINE_DIR_PADRAO, KOVA_DATA_DIR_PADRAO), which the shared main() puts in the environment, as it puts
# the temporary folder (KOVA_TMPDIR_PADRAO).
function(kova_benchmark name)
    cmake_parse_arguments(K "PRISTINE;DATA" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
    if(NOT benchmark_FOUND)
        return()
    endif()
    add_executable(${name} ${K_SOURCES})
    # No benchmark declares a QObject.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE benchmark::benchmark kova_testsupport ${K_LIBS})
    target_include_directories(${name} PRIVATE ${K_INCLUDES})
    if(K_PRISTINE)
        target_compile_definitions(${name} PRIVATE KOVA_PRISTINE_DIR_PADRAO="${KOVA_PRISTINE_DIR}")
    endif()
    if(K_DATA)
        target_compile_definitions(${name} PRIVATE KOVA_DATA_DIR_PADRAO="${CMAKE_SOURCE_DIR}/data")
    endif()
    # Its temporary folders, as a test's, inside the build folder (see kova_pastas_do_teste).
    file(MAKE_DIRECTORY ${KOVA_PASTAS_TESTES}/${name}/tmp)
    target_compile_definitions(${name} PRIVATE KOVA_TMPDIR_PADRAO="${KOVA_PASTAS_TESTES}/${name}/tmp")
    add_dependencies(${name} kova_database)
endfunction()
