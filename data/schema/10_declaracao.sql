-- The declaration: one DECLARACAO row, its representative and its group rows.
-- Every table that carries In_Declaracao loses its rows with the declaration's row.

-- Key and the columns a new declaration receives first (positions 0 to 64), then the columns that follow.
CREATE TABLE DECLARACAO (
    In_Declaracao INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ TEXT(14),
    In_Situacao_Declaracao TEXT(1),
    In_Evento TEXT(1),
    Da_Evento TEXT(8),
    In_Desenquadramento TEXT(1),
    Da_Desenquadramento TEXT(8),
    In_Retificadora TEXT(1),
    Nu_RecDecRetificada TEXT(12),
    Da_Periodo_Inicial TEXT(4),
    Da_Periodo_Final TEXT(4),
    In_Forma_Tributacao TEXT(1),
    In_Forma_Apuracao TEXT(1),
    In_Qualificacao_PJ TEXT(1),
    In_Tipo_Entidade_Imunes_Isentas TEXT(2),
    -- The questionnaire answers in the order of their slots, but for Capacitacao before Inovacao.
    In_PJ_Sujeita_Aliquota_CSLL_15 TEXT(1),
    In_Oper_Exterior TEXT(1),
    In_Oper_Exterior_Pessoa TEXT(1),
    In_Doacoes_Eleitorais TEXT(1),
    In_Lucro_Exploracao TEXT(1),
    In_Lucro_Exterior TEXT(1),
    In_Fundos_Clubes TEXT(1),
    In_AtivRural TEXT(1),
    In_Refis TEXT(1),
    In_Paes TEXT(1),
    In_Ativo_Exterior TEXT(1),
    In_Participacao_Coligadas TEXT(1),
    In_Pj_Com_Exportadora TEXT(1),
    In_Efetuou_Vendas_Exportadora TEXT(1),
    In_Participacoes_Consorcios TEXT(1),
    In_Rendimentos_Exterior_NResidentes TEXT(1),
    In_Pagamentos_Exterior_NResidentes TEXT(1),
    In_Comercio_Eletronico TEXT(1),
    In_Royalties_Recebidos TEXT(1),
    In_Royalties_Pagos TEXT(1),
    In_Rendimentos_Brasil_Exterior TEXT(1),
    In_Pagamentos_Brasil_Exterior TEXT(1),
    In_Capacitacao_Informatica TEXT(1),
    In_Inovacao_Tecnologica TEXT(1),
    In_Repes_Recap TEXT(1),
    In_Polo_Manaus TEXT(1),
    In_ZPE TEXT(1),
    In_ALC TEXT(1),
    In_Isencao_Reducao TEXT(1),
    In_FinorFinamFunres TEXT(1),
    In_IPI TEXT(1),
    In_Trimestres_Real TEXT(4),
    In_Trimestres_Presumido TEXT(4),
    In_Trimestres_Arbitramento TEXT(4),
    In_Trimestres_Periodo TEXT(4),
    In_Periodos_Estimativa TEXT(4),
    In_Meses_Real TEXT(12),
    In_Meses_Presumido TEXT(12),
    In_Meses_Arbitramento TEXT(12),
    In_Meses_Periodo TEXT(12),
    In_Trimestres_Apuracao_IR_CSLL TEXT(4),
    In_Meses_Apuracao_IR_CSLL TEXT(12),
    Pri_Trimestre_Periodo INTEGER,
    Ult_Trimestre_Periodo INTEGER,
    Pri_Mes_Periodo INTEGER,
    Ult_Mes_Periodo INTEGER,
    Pri_Trimestre_Arbitramento INTEGER,
    In_Qtd_Trimestres_Periodo TEXT(1),
    In_Qtd_Meses_Periodo TEXT(2),
    In_Operacao INTEGER DEFAULT 0,
    -- Registration data of a stored declaration: copied by position into a declaration created beside it,
    -- in the order of the company record of the delivery file.
    No_Nome_Empresarial TEXT(150),
    Co_Natureza_Juridica TEXT(4),
    Co_Atividade_Economica TEXT(7),
    Co_Tipo_Logradouro TEXT(2),
    No_Logradouro TEXT(150),
    Nu_Numero TEXT(6),
    No_Complemento TEXT(50),
    No_Bairro TEXT(50),
    Co_UF_Logradouro TEXT(2),
    Co_Municipio TEXT(4),
    Nu_CEP_UF_Logradouro TEXT(8),
    Nu_DDD_Logradouro TEXT(4),
    Nu_Telefone TEXT(8),
    Nu_DDD_Fax TEXT(4),
    Nu_Fax TEXT(8),
    Nu_Caixa_Postal TEXT(6),
    Co_UF_Caixa_Postal TEXT(2),
    Nu_CEP_Caixa_Postal TEXT(8),
    No_Email TEXT(115),
    In_Importacao TEXT(1) DEFAULT '0',
    Va_RBT DOUBLE DEFAULT 0,
    -- Journal: the key of another declaration. Last, so that the positional copy never takes it over.
    In_Decla_Excluida LONG DEFAULT 0
);

CREATE TABLE REPRESENTANTE_RESPONSAVEL (
    In_Declaracao LONG PRIMARY KEY REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    No_Representante TEXT(150),
    Nu_CPF_Representante TEXT(11),
    Nu_DDD_Telefone_Representante TEXT(4),
    Nu_Telefone_Representante TEXT(8),
    Nu_Ramal_Representante TEXT(5),
    Nu_DDD_Fax_Representante TEXT(4),
    Nu_Fax_Representante TEXT(8),
    No_Email_Representante TEXT(115),
    No_Responsavel TEXT(150),
    Nu_CPF_Responsavel TEXT(11),
    Nu_CRC_Responsavel TEXT(15),
    Co_UF_CRC_Responsavel TEXT(2),
    Nu_DDD_Telefone_Responsavel TEXT(4),
    Nu_Telefone_Responsavel TEXT(8),
    Nu_Ramal_Responsavel TEXT(5),
    Nu_DDD_Fax_Responsavel TEXT(4),
    Nu_Fax_responsavel TEXT(8),
    No_Email_Responsavel TEXT(115)
);

CREATE TABLE GRUPO_IRPJ (
    In_Declaracao LONG PRIMARY KEY REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);

CREATE TABLE GRUPO_INFO (
    In_Declaracao LONG PRIMARY KEY REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);

CREATE TABLE GRUPO_INFO_2 (
    In_Declaracao LONG PRIMARY KEY REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);

CREATE TABLE GRUPO_INFO_PREV (
    In_Declaracao LONG PRIMARY KEY REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE
);
