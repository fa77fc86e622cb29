-- The IPI establishments of a declaration and the rows of their sheets 20 to 26.

-- Nu_CNPJ_Estabelecimento: branch number and check digits; the root is the declaration's.
CREATE TABLE IPI_ESTABELECIMENTOS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Estabelecimento INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Estabelecimento TEXT(6),
    Co_Tipo_Estabelecimento TEXT(2),
    Co_Atividade_Economica TEXT(7),
    -- One digit 0 to 3 of the delivery file is spread over these two (positions 5 and 6).
    In_substituto BOOLEAN DEFAULT 0,
    In_Substituido BOOLEAN DEFAULT 0,
    In_Escrit_Eletronico TEXT(1),
    Da_Periodo_Inicial TEXT(4),
    Da_Periodo_Final TEXT(4),
    In_Cria_IPI_Meses TEXT(12)
);

-- Months are two-digit texts ("01" to "12"), compared as text. Linha_04 is the
-- balance without its sign, In_Credor_Devedor its side ("1" credit, "2" debit,
-- "0" none); a database of release 30 or earlier may hold a credit with a minus,
-- which the data refresh mends (Banco::Repara_Saldos_IPI).
CREATE TABLE IPI_APURACAO_SALDO (
    In_Seq_Estabelecimento LONG REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Mes TEXT(2),
    In_Periodo TEXT(2),
    In_Movimento TEXT(1),
    Linha_01 DOUBLE DEFAULT 0,
    Linha_02 DOUBLE DEFAULT 0,
    Linha_03 DOUBLE DEFAULT 0,
    Linha_04 DOUBLE DEFAULT 0,
    In_Credor_Devedor TEXT(1)
);

CREATE TABLE IPI_CREDITOS_DEBITOS (
    In_Seq_Estabelecimento LONG REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Ficha TEXT(2),
    In_Trimestre BYTE,
    In_Coluna BYTE,
    Linha_01 DOUBLE DEFAULT 0,
    Linha_02 DOUBLE DEFAULT 0,
    Linha_03 DOUBLE DEFAULT 0,
    Linha_04 DOUBLE DEFAULT 0,
    Linha_05 DOUBLE DEFAULT 0,
    Linha_06 DOUBLE DEFAULT 0,
    Linha_07 DOUBLE DEFAULT 0,
    Linha_08 DOUBLE DEFAULT 0,
    Linha_09 DOUBLE DEFAULT 0,
    Linha_10 DOUBLE DEFAULT 0,
    Linha_11 DOUBLE DEFAULT 0,
    Linha_12 DOUBLE DEFAULT 0,
    Linha_13 DOUBLE DEFAULT 0,
    Linha_14 DOUBLE DEFAULT 0,
    Linha_15 DOUBLE DEFAULT 0,
    Linha_16 DOUBLE DEFAULT 0,
    Linha_17 DOUBLE DEFAULT 0,
    Linha_18 DOUBLE DEFAULT 0,
    Linha_19 DOUBLE DEFAULT 0
);

CREATE TABLE IPI_REMETENTE_DESTINATARIO_MERC_INS (
    In_Seq_Estabelecimento LONG REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Ficha TEXT(2),
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_CPF TEXT(14),
    Va_Remet_Desti_Mercad_Insumos DOUBLE DEFAULT 0,
    IN_SUBSTITUICAO_TRIBUTARIA TEXT(1),
    In_Relacao_Interdependencia TEXT(1),
    N INTEGER
);

CREATE TABLE IPI_ENTRADAS_SAIDAS_MERC_INS (
    In_Seq_Estabelecimento LONG REFERENCES IPI_ESTABELECIMENTOS (In_Seq_Estabelecimento) ON DELETE CASCADE,
    In_Ficha TEXT(2),
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    CO_CLASSIFICACAO_FISCAL TEXT(8),
    Co_Ex TEXT(3),
    NO_MERCADORIA_INSUMO TEXT(100),
    Va_Mercadoria_Insumo DOUBLE DEFAULT 0,
    IN_SUBSTITUICAO_TRIBUTARIA TEXT(1),
    N INTEGER
);
