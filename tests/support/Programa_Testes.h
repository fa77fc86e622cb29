#pragma once
// Several test sources compiled into one program, one unit, so that the Qt and standard headers they share
// are read once (see kova_test's PROGRAMA). Each source's QTEST_MAIN or QTEST_GUILESS_MAIN becomes a function
// named after its test class, and the program runs the one that ctest names in KOVA_TESTE: every test
// still runs alone in a process of its own, and a test that starts its own program again starts the same.
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) \
int kova_main_##TestObject(int argc, char *argv[]) \
{ \
    TESTLIB_SELFCOVERAGE_START(#TestObject) \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
    __VA_ARGS__ \
    TestObject tc; \
    QTEST_SET_MAIN_SOURCE_PATH \
    return QTest::qExec(&tc, argc, argv); \
}

struct Teste_Do_Programa
{
    const char *nome;
    int (*executa)(int, char **);
};

// Runs the test named in KOVA_TESTE, under its own name as the program's (argv[0]), as its own program did.
template <std::size_t N>
int Executa_Teste_Do_Programa(int argc, char *argv[], const Teste_Do_Programa (&testes)[N])
{
    const char *nome = std::getenv("KOVA_TESTE");
    for (const Teste_Do_Programa &t : testes) {
        if (nome == nullptr || std::strcmp(nome, t.nome) != 0)
            continue;
        static std::string programa;
        programa = argv[0];
        const std::size_t barra = programa.rfind('/');
        programa = (barra == std::string::npos ? std::string() : programa.substr(0, barra + 1)) + t.nome;
        argv[0] = programa.data();
        return t.executa(argc, argv);
    }
    std::fprintf(stderr, "KOVA_TESTE must name one of this program's tests:");
    for (const Teste_Do_Programa &t : testes)
        std::fprintf(stderr, " %s", t.nome);
    std::fprintf(stderr, "\n");
    return 2;
}
