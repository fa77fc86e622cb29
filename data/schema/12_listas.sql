-- Tables of the record-list sheets. Field 0 links the row (In_Declaracao, or a child's parent key),
-- field 1 is the row's own number (field 2 after In_Ficha where sheets share a table); then the fields
-- of the sheet's record in the delivery file, in its order; then the list order and the names kept
-- beside their codes.

CREATE TABLE PJ_ATIVIDADES_INCENTIVADAS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Beneficio_Fiscal TEXT(1),
    Co_Projeto TEXT(1),
    No_Natureza_Ato TEXT(100),
    Da_Inicio_Vigencia TEXT(8),
    Da_Fim_Vigencia TEXT(8),
    N INTEGER,
    Da_Inicio_Vigencia_Inv TEXT(8),
    Da_Fim_Vigencia_Inv TEXT(8)
);

CREATE TABLE PJ_DIRIGENTES_SOCIOS_TITULAR (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha TEXT(3),
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais TEXT(3),
    In_PF_PJ TEXT(2),
    Nu_CPF_CNPJ TEXT(14),
    No_Nome_Empresarial TEXT(150),
    In_Qualificacao_Socio TEXT(2),
    -- Positions 8 to 11: sheet 60 only.
    Va_Percentual_Total DOUBLE DEFAULT 0,
    Va_Percentual_Votante DOUBLE DEFAULT 0,
    Nu_CPF_Representante TEXT(11),
    In_Qualificacao_Repre TEXT(2),
    -- Positions 12 to 16: sheets 61A and 61B (61B leaves 13 and 14 out).
    Va_Trabalho DOUBLE DEFAULT 0,
    Va_Lucro DOUBLE DEFAULT 0,
    Va_Juros_Capital DOUBLE DEFAULT 0,
    Va_Rendimentos DOUBLE DEFAULT 0,
    Va_IR_Retido_Fonte DOUBLE DEFAULT 0,
    N INTEGER
);

CREATE TABLE PJ_DADOS_SUCESSORAS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    In_Evento TEXT(1),
    Da_Evento TEXT(8),
    Nu_CNPJ_Sucessora TEXT(14),
    No_Empresarial TEXT(150),
    Va_Percentual_Patrimonio_Liquido DOUBLE DEFAULT 0,
    N INTEGER
);

CREATE TABLE PJ_IR_FONTE (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ TEXT(14),
    No_Fonte_Pagadora TEXT(150),
    In_Orgao_Publico BYTE,
    Co_Receita_IRRF TEXT(4),
    Va_Rendimento_Bruto DOUBLE DEFAULT 0,
    Va_IRRF DOUBLE DEFAULT 0,
    Va_CSLLRF DOUBLE DEFAULT 0,
    Va_ContPrev DOUBLE DEFAULT 0,
    N INTEGER
);

CREATE TABLE PJ_COLIGADAS_CONTROLADAS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ TEXT(14),
    No_Empresarial TEXT(150),
    Va_Total DOUBLE DEFAULT 0,
    Va_Percentual_Total DOUBLE DEFAULT 0,
    Va_Percentual_Votante DOUBLE DEFAULT 0,
    Va_Result_Patrimonial DOUBLE DEFAULT 0,
    Co_Pais TEXT(3),
    N INTEGER
);

CREATE TABLE PJ_BENS_EXTERIOR (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Bens INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Tipo_Bem TEXT(4),
    Co_Pais TEXT(3),
    No_Descricao TEXT(255),
    -- Last year's copy moves Va_AnoCalendario (6) into Va_AnoAnterior (5) by position.
    Va_AnoAnterior DOUBLE DEFAULT 0,
    Va_AnoCalendario DOUBLE DEFAULT 0,
    Nu_Ordem INTEGER,
    No_Tipo_Bem TEXT(60),
    No_Pais TEXT(40)
);

CREATE TABLE PJ_FUNDOS_CLUBES_INVESTIMENTO (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Fundo TEXT(14),
    Nu_Quotista DOUBLE DEFAULT 0,
    Nu_Quotas DOUBLE DEFAULT 0,
    Va_Patrimonio DOUBLE DEFAULT 0,
    Da_Abertura TEXT(8),
    Data_Encerramento TEXT(8),
    N INTEGER
);

CREATE TABLE PJ_COMERCIO_ELETRONICO (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais TEXT(3),
    In_Homepage TEXT(1),
    In_Servidor_Disposicao TEXT(1),
    N INTEGER,
    No_Pais TEXT(40)
);

CREATE TABLE PJ_ROYALTIES_RECEBIDOS_PAGOS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha TEXT(2),
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais TEXT(3),
    Va_Direitos_Rel_Software DOUBLE DEFAULT 0,
    Va_Direitos_Exc_Software DOUBLE DEFAULT 0,
    Va_Direitos_Marcas DOUBLE DEFAULT 0,
    Va_Direitos_Patentes DOUBLE DEFAULT 0,
    Va_Know_How DOUBLE DEFAULT 0,
    Va_Franquias DOUBLE DEFAULT 0,
    Va_Direitos_Cultivares DOUBLE DEFAULT 0,
    N INTEGER,
    No_Pais TEXT(40)
);

CREATE TABLE PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais TEXT(3),
    Va_Servicos_Com_Transferencia DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Brasil DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Exterior DOUBLE DEFAULT 0,
    Va_Juros DOUBLE DEFAULT 0,
    Va_Demais_Juros DOUBLE DEFAULT 0,
    Va_Dividendos DOUBLE DEFAULT 0,
    N INTEGER,
    No_Pais TEXT(40)
);

CREATE TABLE PJ_PAGAMENTOS_SERVICOS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais TEXT(3),
    Va_Servicos_Com_Transferencia DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Brasil DOUBLE DEFAULT 0,
    Va_Servicos_Sem_Transferencia_Exterior DOUBLE DEFAULT 0,
    Va_Juros_Pagos_Fisica DOUBLE DEFAULT 0,
    Va_Juros_Pagos_Juridica DOUBLE DEFAULT 0,
    Va_Demais_Juros DOUBLE DEFAULT 0,
    Va_Dividendos_Fisica DOUBLE DEFAULT 0,
    Va_Dividendos_Juridica DOUBLE DEFAULT 0,
    N INTEGER,
    No_Pais TEXT(40)
);

CREATE TABLE PJ_DOACOES_ELEITORAIS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Beneficiario TEXT(14),
    Co_Tipo_Beneficiario TEXT(2),
    Co_Forma_Doacao TEXT(2),
    Valor DOUBLE DEFAULT 0,
    N INTEGER
);

CREATE TABLE PJ_DETALHAMENTO_EXPORTACOES_CE (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Prod_Vendedor TEXT(14),
    Co_NCM TEXT(8),
    Valor_Compra DOUBLE DEFAULT 0,
    Valor_Exportado DOUBLE DEFAULT 0,
    N INTEGER
);

CREATE TABLE PJ_VENDAS_CE (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_CE TEXT(14),
    Co_NCM TEXT(8),
    Va_Venda DOUBLE DEFAULT 0,
    N INTEGER
);

-- Nu_CNPJ_Estabelecimento: branch number and check digits; the root is the declaration's.
CREATE TABLE PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Estabelecimento TEXT(6),
    Va_Receita_Bruta DOUBLE DEFAULT 0,
    Co_CNAE TEXT(7),
    N INTEGER
);

CREATE TABLE PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha TEXT(2),
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Co_Pais TEXT(3),
    Co_Forma_Receb_Pag TEXT(1),
    Co_Natureza_Operacao TEXT(5),
    Va_Total_Periodo DOUBLE DEFAULT 0,
    N INTEGER,
    No_Pais TEXT(40)
);

CREATE TABLE LE_LUCROS_EXTERIOR (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Empresa INTEGER PRIMARY KEY AUTOINCREMENT,
    No_Empresa TEXT(150),
    In_Tipo_Empresa TEXT(1),
    In_Empresa_Lider TEXT(1),
    Co_Pais TEXT(3),
    Va_Participacao DOUBLE DEFAULT 0,
    Va_Ativo_Total DOUBLE DEFAULT 0,
    Va_Patrimonio_Liquido DOUBLE DEFAULT 0,
    Va_Lucros_Disponibilizados DOUBLE DEFAULT 0,
    Va_IR_Fonte DOUBLE DEFAULT 0,
    Va_Lucro_Liquido_Per_Base DOUBLE DEFAULT 0,
    No_Pais TEXT(40),
    No_Tipo_Empresa TEXT(30)
);

-- The annual line sheet of one company abroad; its row is created with In_Seq_Empresa alone.
CREATE TABLE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (
    In_Seq_Empresa LONG REFERENCES LE_LUCROS_EXTERIOR (In_Seq_Empresa) ON DELETE CASCADE,
    In_Trimestre BYTE DEFAULT 4,
    In_Coluna BYTE DEFAULT 1,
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
    Linha_14 DOUBLE DEFAULT 0
);

CREATE TABLE PJ_PARTICIPACOES_CONSORCIOS (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Participacoes INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Consorcio TEXT(14),
    In_Condicao_Declarante TEXT(1),
    Va_Receita_Consorcio DOUBLE DEFAULT 0,
    Nu_CNPJ_Empresa_Lider TEXT(14),
    Va_Receita_Participacao DOUBLE DEFAULT 0,
    N INTEGER
);

CREATE TABLE PJ_PARTICIPANTES_CONSORCIO (
    In_Seq_Pai LONG REFERENCES PJ_PARTICIPACOES_CONSORCIOS (In_Seq_Participacoes) ON DELETE CASCADE,
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ_Participante TEXT(14),
    Va_Receita_Participante DOUBLE DEFAULT 0,
    -- '0' marks the declarant's own row, which the list shows first.
    In_Lider_64 TEXT(1) DEFAULT '1',
    N INTEGER
);

-- The import refuses a row that repeats one already in its list (the same
-- CNPJ, CPF, or country and operation): it looks each incoming row up by these
-- columns, within its declaration.
CREATE INDEX PJ_COLIGADAS_CONTROLADAS_CNPJ ON PJ_COLIGADAS_CONTROLADAS (In_Declaracao, Nu_CNPJ);
CREATE INDEX PJ_DETALHAMENTO_EXPORTACOES_CE_CNPJ ON PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, Nu_CNPJ_Prod_Vendedor);
CREATE INDEX PJ_DIRIGENTES_SOCIOS_TITULAR_CPF_CNPJ ON PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ);
CREATE INDEX PJ_DOACOES_ELEITORAIS_CNPJ ON PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario);
CREATE INDEX PJ_FUNDOS_CLUBES_INVESTIMENTO_CNPJ ON PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, Nu_CNPJ_Fundo);
CREATE INDEX PJ_IR_FONTE_CNPJ ON PJ_IR_FONTE (In_Declaracao, Nu_CNPJ);
CREATE INDEX PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA_CNPJ ON PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, Nu_CNPJ_Estabelecimento);
CREATE INDEX PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES_OPERACAO
    ON PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (In_Declaracao, In_Ficha, Co_Pais, Co_Natureza_Operacao);
CREATE INDEX PJ_VENDAS_CE_CNPJ ON PJ_VENDAS_CE (In_Declaracao, Nu_CNPJ_CE);

-- The checks of sheets 60 and 61 read a sheet's partners in their numbered
-- order (N, then the order they were entered in).
CREATE INDEX PJ_DIRIGENTES_SOCIOS_TITULAR_N ON PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N);
