# What the code takes from the system's libraries beyond their version numbers, checked when CMake runs, so
# that a machine that lacks it stops here with a message rather than at a compile, a link or a test.
include(CheckCXXSymbolExists)
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

# A failed check is not kept in the cache: the next configure tries again once the system is mended.
macro(kova_requisito_falhou variavel)
    unset(${variavel} CACHE)
    message(FATAL_ERROR ${ARGN})
endmacro()

# The system's SQLite: the pre-update hook (WrittenTexts), which its header declares only under
# SQLITE_ENABLE_PREUPDATE_HOOK, and the column metadata (Schema, WrittenTexts), which
# the header always declares and the library has only when built with it: both are linked, not only declared.
cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_DEFINITIONS -DSQLITE_ENABLE_PREUPDATE_HOOK)
set(CMAKE_REQUIRED_LIBRARIES SQLite::SQLite3)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_symbol_exists(sqlite3_preupdate_hook sqlite3.h KOVA_SQLITE_PREUPDATE_HOOK)
if(NOT KOVA_SQLITE_PREUPDATE_HOOK)
    kova_requisito_falhou(KOVA_SQLITE_PREUPDATE_HOOK "The SQLite library found (${SQLite3_LIBRARIES}, "
        "${SQLite3_VERSION}) has no pre-update hook (sqlite3_preupdate_hook): it must be built with "
        "SQLITE_ENABLE_PREUPDATE_HOOK, as Debian's libsqlite3 is.")
endif()
check_cxx_symbol_exists(sqlite3_table_column_metadata sqlite3.h KOVA_SQLITE_COLUMN_METADATA)
if(NOT KOVA_SQLITE_COLUMN_METADATA)
    kova_requisito_falhou(KOVA_SQLITE_COLUMN_METADATA "The SQLite library found (${SQLite3_LIBRARIES}, "
        "${SQLite3_VERSION}) has no column metadata (sqlite3_table_column_metadata): it must be built with "
        "SQLITE_ENABLE_COLUMN_METADATA, as Debian's libsqlite3 is.")
endif()
cmake_pop_check_state()

# The grouped test programs (kova_test's PROGRAMA) redefine Qt's QTEST_MAIN_WRAPPER, in
# tests/support/Programa_Testes.h, from the macros and functions Qt's own definition uses. A Qt whose test
# macros changed is caught here, with both kinds of test main, rather than in every test program. The result
# is kept under the header's and Qt's version, so that a change to either checks again.
function(kova_verifica_macros_de_teste)
    set(cabecalho ${CMAKE_SOURCE_DIR}/tests/support/Programa_Testes.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cabecalho})
    file(READ ${cabecalho} conteudo)
    string(MD5 chave "${Qt6_VERSION}${conteudo}")
    set(variavel KOVA_MACROS_TESTE_${chave})
    if(DEFINED ${variavel})
        return()
    endif()
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_INCLUDES ${CMAKE_SOURCE_DIR}/tests/support)
    set(CMAKE_REQUIRED_LIBRARIES Qt6::Test Qt6::Widgets)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles([[
#include "Programa_Testes.h"
#include <QObject>
class Teste_Com_Janela : public QObject {};
class Teste_Sem_Janela : public QObject {};
QTEST_MAIN(Teste_Com_Janela)
QTEST_GUILESS_MAIN(Teste_Sem_Janela)
int main(int argc, char *argv[])
{
    static const Teste_Do_Programa testes[] = {{"com", kova_main_Teste_Com_Janela}, {"sem", kova_main_Teste_Sem_Janela}};
    return Executa_Teste_Do_Programa(argc, argv, testes);
}
]] ${variavel})
    cmake_pop_check_state()
    if(NOT ${variavel})
        kova_requisito_falhou(${variavel} "Qt ${Qt6_VERSION}'s test macros no longer compile as "
            "tests/support/Programa_Testes.h redefines QTEST_MAIN_WRAPPER for the grouped test programs: compare "
            "it with QTEST_MAIN_WRAPPER in Qt's qtest.h. The compiler's output is in "
            "${CMAKE_BINARY_DIR}/CMakeFiles (CMakeError.log or CMakeConfigureLog.yaml).")
    endif()
endfunction()
if(NOT KOVA_FUZZ)
    kova_verifica_macros_de_teste()
endif()
