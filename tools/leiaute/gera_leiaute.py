#!/usr/bin/env python3
"""Writes the delivery-file layout of every sheet into the delivered dictionary.

The layout of a sheet's record follows from the column order of its table in
data/schema, the lines of the sheet in DIC_LINHAS and three readable tables under
data/dicionario: leiaute_fichas.tsv (the first and last field of the sheets
whose record does not simply run over their lines), leiaute_campos.tsv (the
fields whose width or format differs from the rule of their type) and
leiaute_linhas_abertas.tsv (the lines whose dictionary capture does not apply
but which an option rule opens in some period: written as amounts, never as
zeros).

It fills the layout columns of the two line files, writes the layout-only rows
(In_Tipo_Apresentacao 3) of the other fields in row files of their own, sets the
record columns of DIC_FICHAS and writes the table of record sizes
data/dicionario/leiaute_registros.tsv.

Run from the repository root, after any change to those inputs:

    python3 tools/leiaute/gera_leiaute.py

The same inputs give the same files, byte for byte. After a merge conflict in a
line file, take the other side's texts and run it again.
"""

import os
import re
import sys

RAIZ = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
DADOS = os.path.join(RAIZ, 'data')
LINHAS = os.path.join(DADOS, 'rows')
DICIONARIO = os.path.join(DADOS, 'dicionario')

ARQUIVOS_LINHAS = ['DIC_LINHAS.irpj_csll.tsv', 'DIC_LINHAS.ipi_info.tsv']
COLUNAS_LEIAUTE = ['Nu_Ordem_Layout', 'Nu_Pos_Inicial', 'Nu_Pos_Final', 'Nu_Tamanho',
                   'Co_FormatoCol1', 'Co_FormatoCol2', 'Co_FormatoCol3']
# The layout-only rows, one file per family of sheets.
FAMILIAS = [
    ('DIC_LINHAS.leiaute_cadastro.tsv', {'02', '03'}),
    ('DIC_LINHAS.leiaute_ipi.tsv', {'19', '20', '23', '24', '25', '26'}),
    ('DIC_LINHAS.leiaute_linhas.tsv', None),  # the fields of line sheets that are not lines
    ('DIC_LINHAS.leiaute_listas.tsv', {'28', '30', '31', '32', '33', '34', '41', '42', '43', '44', '45', '52', '53',
                                       '54', '55', '56', '57', '58', '59', '60', '61A', '61B', '62', '63', '64',
                                       '65', '66'}),
]

# Sheets whose records carry a four-digit sequence in the key; the others a period and a value column.
SEQUENCIA = {'02', '03', '19', '23', '24', '25', '26', '28', '30', '31', '32', '33', '34'} | \
    {str(n) for n in range(41, 46)} | {str(n) for n in range(52, 67)}
CHAVE_ESTABELECIMENTO = {'20', '21', '22', '23', '24', '25', '26'}  # 38-character key
NUMERO_DO_PAI = {'31', '33', '35', '65'}  # 4 digits after the fields
HASH_E_FIM_DE_LINHA = 10 + 2
# R01 has a fixed layout of its own, kept in the delivery module: 116 characters.
TAMANHO_R01 = 116 + HASH_E_FIM_DE_LINHA

LARGURA_VALOR = 14
MASCARAS_QUATRO_DECIMAIS = {12, 26}
MASCARAS_DATA = {6}
CAPTACAO_SEM_VALOR = {0, 5, 6}  # a cell that does not apply: zeros
FORMATOS_SEM_CAMPO = {0, 9, 30, 40}


def numero_ficha(ficha):
    return ficha[:2]


def na_sequencia(ficha):
    return numero_ficha(ficha) in SEQUENCIA or ficha in ('61A', '61B')


def ordens_da_chave(ficha):
    """The leading orders of a record are the fields of its key."""
    if na_sequencia(ficha):
        nomes = ['"R"', 'ficha', 'sequência', 'CNPJ', 'situação', 'retificadora']
    else:
        nomes = ['"R"', 'ficha', 'período', 'coluna', 'CNPJ', 'situação', 'retificadora']
    if numero_ficha(ficha) in CHAVE_ESTABELECIMENTO:
        nomes.append('CNPJ do estabelecimento')
    return nomes


def le_tsv(caminho):
    with open(caminho, encoding='utf-8', newline='') as f:
        linhas = f.read().split('\n')
    if linhas and linhas[-1] == '':
        linhas.pop()
    linhas = [l[:-1] if l.endswith('\r') else l for l in linhas]
    cabecalho = linhas[0].split('\t')
    return cabecalho, [l.split('\t') for l in linhas[1:] if l]


def escreve_tsv(caminho, cabecalho, linhas):
    texto = '\n'.join('\t'.join(str(c) for c in l) for l in [cabecalho] + linhas) + '\n'
    with open(caminho, 'w', encoding='utf-8', newline='') as f:
        f.write(texto)


def le_esquema():
    """Column names and declared types of every table, in column order."""
    tabelas = {}
    pasta = os.path.join(DADOS, 'schema')
    for nome in sorted(os.listdir(pasta)):
        if not nome.endswith('.sql'):
            continue
        atual = None
        with open(os.path.join(pasta, nome), encoding='utf-8') as f:
            for linha in f:
                s = linha.strip()
                m = re.match(r'CREATE TABLE (\w+)', s)
                if m:
                    atual = tabelas.setdefault(m.group(1), [])
                    continue
                if atual is None or not s or s.startswith('--'):
                    continue
                if s.startswith(')'):
                    atual = None
                    continue
                m = re.match(r'(\w+)\s+(\w+(?:\(\d+\))?)', s)
                if m:
                    atual.append((m.group(1), m.group(2)))
    return tabelas


def tamanho_declarado(tipo):
    m = re.match(r'TEXT\((\d+)\)', tipo)
    return int(m.group(1)) if m else None


def campo_de_lista(ficha, nome, tipo, excecoes):
    """Width and format code of a field of a list or registration record."""
    for chave in ((ficha, nome), ('*', nome)):
        if chave in excecoes:
            return excecoes[chave]
    texto = tamanho_declarado(tipo)
    if tipo == 'BOOLEAN':
        return 1, 22
    if tipo in ('DOUBLE', 'SINGLE'):
        return LARGURA_VALOR, 11
    if texto is None:
        sys.exit(f'{ficha}: o campo {nome} ({tipo}) precisa de uma linha em leiaute_campos.tsv')
    if nome.startswith(('Da_', 'Data_')):
        return texto, 4  # the stored digits; zeros when empty
    if nome.startswith(('Nu_', 'Co_', 'CO_')):
        return texto, 3  # digits, right-justified; blanks when empty
    return texto, 2


class Gerador:
    def __init__(self):
        self.tabelas = le_esquema()
        self.cab_fichas, self.fichas = le_tsv(os.path.join(LINHAS, 'DIC_FICHAS.tsv'))
        _, faixas = le_tsv(os.path.join(DICIONARIO, 'leiaute_fichas.tsv'))
        self.faixas = {l[0]: (l[1], l[2]) for l in faixas}
        _, campos = le_tsv(os.path.join(DICIONARIO, 'leiaute_campos.tsv'))
        self.excecoes = {(l[0], l[1]): (int(l[2]), int(l[3])) for l in campos}
        _, abertas = le_tsv(os.path.join(DICIONARIO, 'leiaute_linhas_abertas.tsv'))
        self.abertas = {(l[0], int(l[1]), int(l[2])) for l in abertas}
        self.abertas_usadas = set()
        self.arquivos = {}
        for nome in ARQUIVOS_LINHAS:
            cab, linhas = le_tsv(os.path.join(LINHAS, nome))
            base = cab[:cab.index('In_Tipo_Apresentacao') + 1]
            linhas = [l[:len(base)] for l in linhas]
            self.arquivos[nome] = (base, linhas)
        self.cab_linhas = self.arquivos[ARQUIVOS_LINHAS[0]][0]
        self.so_leiaute = {nome: [] for nome, _ in FAMILIAS}
        self.registros = []

    def coluna(self, nome):
        return self.cab_fichas.index(nome)

    def linhas_da_ficha(self, ficha):
        for nome, (cab, linhas) in self.arquivos.items():
            for l in linhas:
                if l[0] == ficha:
                    yield cab, l

    def executa(self):
        for c in ('Nu_Pri_Cpo_Layout', 'Nu_Ult_Cpo_Layout'):
            if c not in self.cab_fichas:
                self.cab_fichas.append(c)
                for f in self.fichas:
                    f.append('0')
        for f in self.fichas:
            while len(f) < len(self.cab_fichas):
                f.append('0')
            ficha = f[0]
            if ficha == '01':
                f[self.coluna('Nu_Tamanho_Registro')] = str(TAMANHO_R01)
                continue
            if not ficha[:1].isdigit():
                continue
            self.ficha(f)
        escreve_tsv(os.path.join(LINHAS, 'DIC_FICHAS.tsv'), self.cab_fichas, self.fichas)
        if self.abertas - self.abertas_usadas:
            sys.exit('leiaute_linhas_abertas.tsv: sem linha de valor no dicionário: %s'
                     % sorted(self.abertas - self.abertas_usadas))
        for nome, (cab, linhas) in self.arquivos.items():
            escreve_tsv(os.path.join(LINHAS, nome), cab + COLUNAS_LEIAUTE, linhas)
        for nome, linhas in self.so_leiaute.items():
            escreve_tsv(os.path.join(LINHAS, nome), self.cab_linhas + COLUNAS_LEIAUTE, linhas)
        escreve_tsv(os.path.join(DICIONARIO, 'leiaute_registros.tsv'),
                    ['ficha', 'tabela', 'chave', 'ordens_da_chave', 'campos', 'Nu_Pri_Cpo_Tabela', 'nu_ult_cpo_tabela',
                     'Nu_Pri_Cpo_Layout', 'Nu_Ult_Cpo_Layout', 'largura_dos_campos', 'acrescimos',
                     'Nu_Tamanho_Registro'],
                    self.registros)

    def ficha(self, f):
        ficha = f[0]
        tabela = f[self.coluna('No_Tabela')]
        colunas = self.tabelas[tabela]
        nomes = [c for c, _ in colunas]
        qtd = int(f[self.coluna('Nu_Qtd_Colunas')]) or 1
        linhas = [l for _, l in self.linhas_da_ficha(ficha)]
        itens = [l for l in linhas if int(l[2]) > 0]
        primeiro, ultimo = self.faixas.get(ficha, ('', ''))
        if not primeiro:
            primeiro = 'Linha_01'
        if not ultimo:
            if not itens:
                sys.exit(f'{ficha}: sem linhas e sem último campo em leiaute_fichas.tsv')
            ultimo = 'Linha_%02d' % max(int(l[2]) for l in itens)
        pri, ult = nomes.index(primeiro), nomes.index(ultimo)

        chave = ordens_da_chave(ficha)
        ordem = len(chave) + 1
        largura_chave = 38 if numero_ficha(ficha) in CHAVE_ESTABELECIMENTO else 24
        posicao = largura_chave + 1
        extra_29b = ficha == '29B'
        if extra_29b:
            ordem += 1  # the "0" written before order 9 stands for the indicator
            posicao += 1
        pri_layout = ordem
        ult_layout = 0
        por_item = {int(l[2]): l for l in itens}
        arquivo_linhas = 'DIC_LINHAS.leiaute_linhas.tsv'
        destino = next((n for n, s in FAMILIAS if s and ficha in s), arquivo_linhas)

        def so_leiaute(corrida, nome, largura, formatos):
            nonlocal ordem, posicao
            linha = [ficha, str(corrida), '0', nome, '0'] + ['0'] * 12 + [''] * 6 + ['3']
            linha += self.leiaute(ordem, posicao, largura, formatos)
            self.so_leiaute[destino].append(linha)

        campo = pri
        largura_total = 0
        while campo <= ult:
            nome, tipo = colunas[campo]
            item = int(nome[6:]) if nome.startswith('Linha_') and itens else 0
            if item:
                linha = por_item.get(item)
                if linha is None:
                    sys.exit(f'{ficha}: {nome} sem linha no dicionário')
                if ficha == '27':
                    largura_total += self.linha_27(linha, item, so_leiaute, ordem, posicao)
                    ordem, posicao = self.ordem_27, self.posicao_27
                else:
                    largura, formatos = self.celulas(linha, tipo, qtd)
                    for k in range(qtd):
                        if (ficha, item, k + 1) in self.abertas and formatos[k] == 20:
                            formatos[k] = self.formato_dos_valores(itens, tipo, qtd, k)
                            self.abertas_usadas.add((ficha, item, k + 1))
                    linha[len(self.cab_linhas):] = self.leiaute(ordem, posicao, largura, formatos)
                    ordem, posicao, largura_total = ordem + 1, posicao + largura, largura_total + largura
            else:
                largura, formato = campo_de_lista(ficha, nome, tipo, self.excecoes)
                corrida = 0 if itens else ordem
                so_leiaute(corrida, nome, largura, [formato] + [0, 0])
                ordem, posicao, largura_total = ordem + 1, posicao + largura, largura_total + largura
            ult_layout = ordem - 1
            campo += 1
            if ficha == '19' and nome == 'In_substituto':
                campo += 1  # one digit for both answers
            elif ficha in ('61A', '61B') and campo == 8:
                campo = 12
            elif ficha == '61B' and campo == 13:
                campo = 15

        acrescimos = (1 if extra_29b else 0) + (4 if numero_ficha(ficha) in NUMERO_DO_PAI else 0)
        tamanho = posicao - 1 + (4 if numero_ficha(ficha) in NUMERO_DO_PAI else 0) + HASH_E_FIM_DE_LINHA
        for linha in linhas:
            if len(linha) == len(self.cab_linhas):
                linha += ['0'] * len(COLUNAS_LEIAUTE)  # titles and lines outside the record
        f[self.coluna('Nu_Tamanho_Registro')] = str(tamanho)
        f[self.coluna('Nu_Pri_Cpo_Tabela')] = str(pri)
        f[self.coluna('nu_ult_cpo_tabela')] = str(ult)
        f[self.coluna('Nu_Pri_Cpo_Layout')] = str(pri_layout)
        f[self.coluna('Nu_Ult_Cpo_Layout')] = str(ult_layout)
        self.registros.append([ficha, tabela, largura_chave,
                               '; '.join(f'{i + 1} {n}' for i, n in enumerate(chave)),
                               f'{primeiro} a {ultimo}', pri, ult, pri_layout, ult_layout, largura_total,
                               acrescimos, tamanho])

    @staticmethod
    def leiaute(ordem, posicao, largura, formatos):
        return [str(ordem), str(posicao), str(posicao + largura - 1), str(largura)] + [str(x) for x in formatos]

    def celulas(self, linha, tipo, qtd):
        """Width and the three format codes of a line of a line sheet."""
        texto = tamanho_declarado(tipo)
        formatos = []
        largura = LARGURA_VALOR
        for k in range(1, 4):
            base = 5 + 4 * (k - 1)
            captacao, mascara = int(linha[base]), int(linha[base + 2])
            if k > qtd:
                formatos.append(0)
            elif captacao in CAPTACAO_SEM_VALOR:
                formatos.append(20)
            elif texto is not None and mascara in MASCARAS_DATA:
                largura = 8
                formatos.append(4)
            elif texto is not None:
                largura = texto
                formatos.append(2)
            elif mascara in MASCARAS_QUATRO_DECIMAIS:
                formatos.append(16)
            else:
                formatos.append(11)
        return largura, formatos

    def formato_dos_valores(self, itens, tipo, qtd, k):
        """The format the value column k (from 0) writes most of the sheet's other amounts in."""
        contagem = {}
        for l in itens:
            f = self.celulas(l, tipo, qtd)[1][k]
            if f in (11, 16):
                contagem[f] = contagem.get(f, 0) + 1
        if not contagem:
            sys.exit(f'{itens[0][0]}: coluna {k + 1} sem valores para dar o formato de uma linha aberta')
        return max(sorted(contagem), key=lambda f: contagem[f])

    def linha_27(self, linha, item, so_leiaute, ordem, posicao):
        """Sheet 27 writes its percentages (value column 1) in 5 characters and its
        amounts (value column 2) in 14: from item 2 on every line has a layout row
        for each, and each value column passes over the other's row with zeros."""
        _, formatos = self.celulas(linha, 'DOUBLE', 2)
        if item == 1:
            linha[len(self.cab_linhas):] = self.leiaute(ordem, posicao, LARGURA_VALOR, formatos)
            self.ordem_27, self.posicao_27 = ordem + 1, posicao + LARGURA_VALOR
            return LARGURA_VALOR
        percentual = 10 if formatos[0] != 20 else 20
        linha[len(self.cab_linhas):] = self.leiaute(ordem, posicao, 5, [percentual, 20, 0])
        corrida = int(linha[1])
        nova = [linha[0], str(corrida), '0', 'Linha_%02d' % item, '0'] + ['0'] * 12 + [''] * 6 + ['3']
        nova += self.leiaute(ordem + 1, posicao + 5, LARGURA_VALOR, [20, formatos[1], 0])
        self.so_leiaute['DIC_LINHAS.leiaute_linhas.tsv'].append(nova)
        self.ordem_27, self.posicao_27 = ordem + 2, posicao + 5 + LARGURA_VALOR
        return 5 + LARGURA_VALOR


if __name__ == '__main__':
    Gerador().executa()
