#!/usr/bin/env python3
"""Writes data/rows/CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL.tsv.

The rows are the quarter assessments of forms of taxation 8 and 9 that the
new-declaration dialog's quarter lists can offer for some period of the
declaration, kept when they follow the rule written in
data/rows/CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL.regra.md.

Codes of a quarter: 0 not in the period, 1 real profit with monthly
estimates, 2 real profit assessed by quarter, 3 presumed, 4 arbitrated.

Run from the repository's root: python3 tools/combinacoes_trimestre.py
"""
import itertools
import pathlib

REAL = {"1", "2"}


def codigos_lista(forma, refis, especial, periodo, q):
    """The codes the list of quarter q offers (the dialog's own rule)."""
    p = lambda t: t in periodo
    nove = forma == "9"
    if q == 1:
        return "034" if nove else "03"
    if q == 2:
        if nove:
            return ("01234" if refis else "0234") if p(1) else "034"
        if especial and not p(3) and not p(4):
            return "012" if refis else "02"
        if especial and p(3) and not p(4):
            return "0123" if refis else "023"
        return ("0123" if refis else "023") if p(1) else "03"
    if q == 3:
        if nove:
            if not especial or p(4):
                return "01234" if refis else "0234"
            return "0124" if refis else "024"
        if not especial or p(4):
            return ("0123" if refis else "023") if (p(1) or p(2)) else "03"
        return "012" if refis else "02"
    return ("0124" if refis else "024") if nove else ("012" if refis else "02")


def permitida(forma, apuracoes):
    """The rule, over the assessments of the quarters of the period in order."""
    if apuracoes[0] not in "34":
        return False
    if forma == "8" and "4" in apuracoes:
        return False
    reais = {a for a in apuracoes if a in REAL}
    if len(reais) > 1:
        return False
    primeira_real = next((i for i, a in enumerate(apuracoes) if a in REAL), len(apuracoes))
    if "3" in apuracoes[primeira_real:]:
        return False
    regimes = {"real" if a in REAL else a for a in apuracoes}
    return len(regimes) >= 2


def poucos_trimestres(forma, codigos):
    """Refused before the table (message 000141)."""
    sem = codigos.count("0")
    return sem == 3 or (forma == "9" and sem == 2)


def periodos(situacao):
    """(special situation, quarters of the period) that a situation code looks up."""
    if situacao == "0":
        for inicio in range(1, 5):
            yield False, set(range(inicio, 5))
        return
    # A special situation, or a normal declaration ended early by the
    # inclusion in the Simples Nacional (looked up as "1" with the normal lists).
    for especial in (True, False):
        for inicio in range(1, 5):
            for fim in range(inicio, 5):
                yield especial, set(range(inicio, fim + 1))


def linhas():
    resultado = set()
    for refis, forma, situacao in itertools.product("01", "89", "01"):
        for especial, periodo in periodos(situacao):
            listas = [codigos_lista(forma, refis == "1", especial, periodo, q) for q in range(1, 5)]
            for codigos in itertools.product(*listas):
                completa = all((c != "0") == (q in periodo) for q, c in zip(range(1, 5), codigos))
                if not completa or poucos_trimestres(forma, codigos):
                    continue
                if not permitida(forma, [c for c in codigos if c != "0"]):
                    continue
                estimativa = "".join("1" if c == "1" else "0" for c in codigos)
                resultado.add((refis, forma, situacao) + codigos + (estimativa,))
    return sorted(resultado)


def main():
    raiz = pathlib.Path(__file__).resolve().parent.parent
    cabecalho = ["In_Refis", "In_Forma_Tributacao", "In_Situacao", "Trimestre1", "Trimestre2", "Trimestre3",
                 "Trimestre4", "Trimestres_Estimativa"]
    texto = "\t".join(cabecalho) + "\n" + "".join("\t".join(linha) + "\n" for linha in linhas())
    (raiz / "data/rows/CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL.tsv").write_text(texto, encoding="utf-8")


if __name__ == "__main__":
    main()
