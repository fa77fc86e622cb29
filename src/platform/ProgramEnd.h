#pragma once
#include <exception>

// Raised where the program must end (a refused start, a broken database). The
// entry point and the start-up timer catch it and leave the event loop cleanly,
// so a refusal never crashes and tests can observe it.
struct EncerramentoPrograma : std::exception
{
    explicit EncerramentoPrograma(int codigo = 1) : codigo(codigo) {}
    const char *what() const noexcept override { return "program ended"; }
    int codigo;
};
