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
    kova_moc_cabecalhos(${name} ${K_SOURCES})
    # The sources of a library are compiled a few at a time as one unit: the Qt headers are then read, and
    # their inline code compiled, once for the batch rather than once for each source.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# kova_lotes(target LOTE a.cpp b.cpp ... LOTE c.cpp ...): the library's sources compiled in the units given, each
# in the order given, in place of batches of eight. For the modules whose files each keep their own helpers under
# names that other files of the module also use: a unit must never join two files where a helper of one could be
# found by an unqualified name in the other (a better overload would be called silently), and a file that opens a
# namespace with `using namespace` comes last in its unit, after every file it could change. A source left out
# of every unit is compiled on its own; the library's moc output opens the first unit.
function(kova_lotes target)
    set(lote 0)
    set(ordem "")
    foreach(item ${ARGN})
        if(item STREQUAL "LOTE")
            math(EXPR lote "${lote} + 1")
            continue()
        endif()
        set_property(SOURCE ${item} PROPERTY UNITY_GROUP ${target}_${lote})
        get_filename_component(caminho ${item} ABSOLUTE)
        list(APPEND ordem ${caminho})
    endforeach()
    get_target_property(fontes ${target} SOURCES)
    set(resto "")
    foreach(fonte ${fontes})
        get_filename_component(caminho ${fonte} ABSOLUTE)
        if(caminho IN_LIST ordem)
            continue()
        endif()
        if(fonte MATCHES "_moc/moc_[^/]*\\.cpp$")
            set_property(SOURCE ${fonte} PROPERTY UNITY_GROUP ${target}_1)
        endif()
        list(APPEND resto ${fonte})
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${resto} ${ordem})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# kova_moc_arquivo(target input output): moc on one file, its output added to the target. AUTOMOC would
# start a process, scan the target and run the compiler for its predefined macros, about two seconds a
# target, and compile its outputs in one more source; moc on the one file takes a fiftieth of that. No
# class of ours needs a macro from a header to be read by moc, so the Qt headers are not searched.
function(kova_moc_arquivo target entrada saida)
    add_custom_command(OUTPUT ${saida}
        COMMAND Qt6::moc -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR}/tests/support ${entrada} -o ${saida}
        DEPENDS ${entrada} Qt6::moc VERBATIM)
    target_sources(${target} PRIVATE ${saida})
endfunction()

# kova_moc(target sources...): each test's classes are declared in its own source, which includes
# "<source>.moc" at its end.
function(kova_moc target)
    set(pasta ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    foreach(fonte ${ARGN})
        get_filename_component(base ${fonte} NAME_WE)
        get_filename_component(caminho ${fonte} ABSOLUTE)
        kova_moc_arquivo(${target} ${caminho} ${pasta}/${base}.moc)
    endforeach()
    target_include_directories(${target} PRIVATE ${pasta})
endfunction()

# kova_moc_cabecalhos(target sources...): a library's classes are declared in the header beside each
# source; each header that declares a QObject, a gadget or a namespace of meta-objects gets its
# "moc_<header>.cpp", compiled with the library's sources. Which headers do is read when CMake runs,
# so a change to any of them runs CMake again (two seconds).
function(kova_moc_cabecalhos target)
    foreach(fonte ${ARGN})
        get_filename_component(caminho ${fonte} ABSOLUTE)
        string(REGEX REPLACE "\\.cpp$" ".h" cabecalho ${caminho})
        if(NOT EXISTS ${cabecalho})
            continue()
        endif()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cabecalho})
        file(STRINGS ${cabecalho} marcas REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(marcas)
            get_filename_component(base ${cabecalho} NAME_WE)
            kova_moc_arquivo(${target} ${cabecalho} ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc/moc_${base}.cpp)
        endif()
    endforeach()
endfunction()

# kova_test(name SOURCES ... LIBS ...): a QtTest program run by ctest, offscreen, with its own runtime dir.
function(kova_test name)
    cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${K_SOURCES})
    kova_moc(${name} ${K_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test kova_testsupport ${K_LIBS})
    # What a test checks is the libraries' code, built as the program builds it. The test's own source,
    # mostly set-up and assertions, is not optimised: a third less compiler time than -O2, and its run
    # time is the libraries'.
    target_compile_options(${name} PRIVATE -O0)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-${name};LC_ALL=pt_BR.UTF-8;LANG=pt_BR.UTF-8;KOVA_PRISTINE_DIR=${KOVA_PRISTINE_DIR};KOVA_DATA_DIR=${CMAKE_SOURCE_DIR}/data;KOVA_PROGRAM_BIN=${KOVA_PROGRAM_DIR}/KOVA2011"
        TIMEOUT 300)
    if(TARGET kova_sem_descarga)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:kova_sem_descarga>")
        add_dependencies(${name} kova_sem_descarga)
    endif()
    # Qt wants the runtime folder to be its owner's alone.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-${name})
    file(CHMOD ${CMAKE_BINARY_DIR}/xdg-${name} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_dependencies(${name} kova_database)
endfunction()

# kova_benchmark(name [PRISTINE] [DATA] SOURCES ... LIBS ... [INCLUDES ...]): built with the tests, never run
# by ctest. PRISTINE and DATA give the program the built database's folder and the data folder as defaults
# (KOVA_PRISTINE_DIR_PADRAO, KOVA_DATA_DIR_PADRAO), which the shared main() puts in the environment.
function(kova_benchmark name)
    cmake_parse_arguments(K "PRISTINE;DATA" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
    if(NOT benchmark_FOUND)
        return()
    endif()
    add_executable(${name} ${K_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark kova_testsupport ${K_LIBS})
    target_include_directories(${name} PRIVATE ${K_INCLUDES})
    if(K_PRISTINE)
        target_compile_definitions(${name} PRIVATE KOVA_PRISTINE_DIR_PADRAO="${KOVA_PRISTINE_DIR}")
    endif()
    if(K_DATA)
        target_compile_definitions(${name} PRIVATE KOVA_DATA_DIR_PADRAO="${CMAKE_SOURCE_DIR}/data")
    endif()
    add_dependencies(${name} kova_database)
endfunction()
