#!/usr/bin/env python3
"""Turns the public code lists into the delivered rows of their code tables.

Run by hand when a list changes; its output under data/rows is committed, so the
build reads only data/ and never downloads anything:

    python3 tools/codigos_publicos.py [folder of the lists] [data folder]

The lists default to ../shared/data/codigos beside the repository, the data
folder to the repository's data/.
"""
import csv
import os
import sys
import unicodedata

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)

# Names a municipality carried in 2010, before it was renamed.
NOMES_2010 = {
    ("SP", "Embu das Artes"): "Embu",
    ("PB", "Joca Claudino"): "Santarém",
    ("PB", "Tacima"): "Campo de Santana",
    ("RN", "Serra Caiada"): "Presidente Juscelino",
    ("CE", "Itapajé"): "Itapagé",
}


# Entries of the country list that are no country.
NAO_PAISES = {"000", "990", "997", "998", "999"}


def le_lista(pasta, nome):
    with open(os.path.join(pasta, nome), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def sem_acentos(texto):
    decomposto = unicodedata.normalize("NFKD", texto)
    return "".join(c for c in decomposto if not unicodedata.combining(c))


def maiusculas_sem_acentos(texto):
    return " ".join(sem_acentos(texto).upper().split())


def grava(pasta_dados, tabela, colunas, linhas):
    caminho = os.path.join(pasta_dados, "rows", tabela + ".tsv")
    with open(caminho, "w", encoding="utf-8", newline="") as f:
        f.write("\t".join(colunas) + "\n")
        for linha in linhas:
            campos = [str(c) for c in linha]
            for campo in campos:
                if "\t" in campo or "\n" in campo:
                    raise SystemExit(f"{tabela}: field with a tab or line break: {campo!r}")
            f.write("\t".join(campos) + "\n")
    return len(linhas)


def municipios(lista):
    linhas = []
    for m in lista:
        nome = NOMES_2010.get((m["uf"], m["nome"]), m["nome"])
        linhas.append((m["codigo_rfb"], maiusculas_sem_acentos(nome)[:50], m["uf"]))
    linhas.sort(key=lambda l: l[0])
    return linhas


def classe_da_arvore(codigo):
    """The class's place in its division: its group and class digits. A division of
    one group has classes "x0..": they take the class digit and the check digit, or
    "01", so that no class reads "00", the division heading's code."""
    for lugar in (codigo[2:4], codigo[3:5]):
        if lugar != "00":
            return lugar
    return "01"


def atividades(lista):
    """Divisions and classes as the picker's two levels, with the subclasses in force in 2010.

    A division heading is "0000000" with class "00"; a class heading is "0000000" with
    its place in the division; an activity carries its class's division and place."""
    em_2010 = [r for r in lista if r["cnae_2_0"] == "1"]
    linhas = []
    for r in em_2010:
        nome = r["descricao_cnae_2_0"] or r["descricao"]
        codigo = r["codigo"]
        if r["nivel"] == "divisao":
            linhas.append(("0000000", nome, "0" + codigo, "00"))
        elif r["nivel"] == "classe":
            linhas.append(("0000000", nome, "0" + codigo[:2], classe_da_arvore(codigo)))
        elif r["nivel"] == "subclasse":
            linhas.append((codigo, nome, "0" + codigo[:2], classe_da_arvore(codigo)))
    classes = [(l[2], l[3]) for l in linhas if l[0] == "0000000" and l[3] != "00"]
    if len(classes) != len(set(classes)):
        raise SystemExit("CB_ATIVIDADE_ECONOMICA: two classes of a division share their tree code")
    for l in linhas:
        if len(l[1]) > 195:
            raise SystemExit(f"CB_ATIVIDADE_ECONOMICA: name longer than its field: {l}")
    linhas.sort(key=lambda l: (l[2], l[3], l[0]))
    return linhas


def naturezas(lista):
    linhas = []
    for r in lista:
        if r["nivel"] == "grupo":
            linhas.append(("0000", r["descricao"], r["codigo"]))
        else:
            linhas.append((r["codigo"], r["descricao"][:70], r["grupo"]))
    linhas.sort(key=lambda l: (l[2], l[0]))
    return linhas


def paises(lista):
    # The revenue's list also carries entries that are no country: postal parcels,
    # ships' provisions and "not declared".
    linhas = [(r["codigo"], maiusculas_sem_acentos(r["nome"])[:40], int(r["codigo"]))
              for r in lista if r["codigo"] not in NAO_PAISES]
    nomes = [l[1] for l in linhas]
    repetidos = {n for n in nomes if nomes.count(n) > 1}
    if repetidos:
        raise SystemExit(f"CB_PAIS: a name stands for two codes: {sorted(repetidos)}")
    linhas.sort(key=lambda l: l[0])
    return linhas


def produtos(lista):
    linhas = [(r["codigo"], " ".join(r["descricao"].split())[:255]) for r in lista]
    linhas.sort(key=lambda l: l[0])
    return linhas


def main():
    pasta_listas = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RAIZ, "..", "shared", "data", "codigos")
    pasta_dados = sys.argv[2] if len(sys.argv) > 2 else os.path.join(RAIZ, "data")
    feitos = {
        "CB_MUNICIPIO": grava(pasta_dados, "CB_MUNICIPIO", ("Co_Municipio", "No_Municipio", "Sg_UF"),
                              municipios(le_lista(pasta_listas, "municipios.tsv"))),
        "CB_ATIVIDADE_ECONOMICA": grava(pasta_dados, "CB_ATIVIDADE_ECONOMICA",
                                        ("Co_Atividade", "No_Atividade", "Co_Grupo", "Co_Classe"),
                                        atividades(le_lista(pasta_listas, "cnae.tsv"))),
        "CB_NATUREZA_JURIDICA": grava(pasta_dados, "CB_NATUREZA_JURIDICA",
                                      ("Co_Natureza_Juridica", "No_Natureza_Juridica", "Id_Grupo_Natureza_Juridica"),
                                      naturezas(le_lista(pasta_listas, "naturezas_juridicas.tsv"))),
        "CB_PAIS": grava(pasta_dados, "CB_PAIS", ("Co_Pais", "No_Pais", "Co_Pais_N"),
                         paises(le_lista(pasta_listas, "paises.tsv"))),
        "CB_PRODUTOS_NCM": grava(pasta_dados, "CB_PRODUTOS_NCM", ("Co_Produto_NCM", "No_Produto_NCM"),
                                 produtos(le_lista(pasta_listas, "ncm.tsv"))),
    }
    for tabela, quantidade in feitos.items():
        print(f"{tabela}: {quantidade} rows")


if __name__ == "__main__":
    main()
