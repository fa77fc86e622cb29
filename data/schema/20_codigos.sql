-- Code tables: delivered rows, read by the program and never written by it (but for the
-- municipalities that the start adds).

CREATE TABLE CB_Apuracao_Trimestral (
    In_Apuracao_Trimestre TEXT(1) PRIMARY KEY,
    No_Apuracao_Trimestre TEXT(60)
);

-- Group and class headings carry the activity "0000000": codes repeat, so there is no key.
CREATE TABLE CB_ATIVIDADE_ECONOMICA (
    Co_Atividade TEXT(7),
    No_Atividade TEXT(195),
    Co_Grupo TEXT(3),
    Co_Classe TEXT(2)
);

CREATE TABLE CB_BENEFICIO_FISCAL (
    Co_Beneficio_Fiscal TEXT(1) PRIMARY KEY,
    No_Beneficio_Fiscal TEXT(100)
);

CREATE TABLE CB_CLASSIFICACAO_FISCAL (
    Co_Classificacao_Fiscal TEXT(1) PRIMARY KEY,
    No_Classificacao_Fiscal TEXT(30)
);

CREATE TABLE CB_CNC (
    Co_Natureza_CNC TEXT(5) PRIMARY KEY,
    No_Natureza_CNC TEXT(255)
);

-- One row per allowed combination of quarter assessments of forms 8 and 9.
CREATE TABLE CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL (
    In_Refis TEXT(1),
    In_Forma_Tributacao TEXT(1),
    In_Situacao TEXT(1),
    Trimestre1 TEXT(1),
    Trimestre2 TEXT(1),
    Trimestre3 TEXT(1),
    Trimestre4 TEXT(1),
    Trimestres_Estimativa TEXT(4)
);

CREATE TABLE CB_CONDICAO_CONSORCIO (
    Co_Condicao_Consorcio TEXT(1) PRIMARY KEY,
    No_Condicao_Consorcio TEXT(60)
);

-- The name is read as the second column.
CREATE TABLE CB_CONDICAO_PESSOA (
    Co_Condicao_Pessoa TEXT(1) PRIMARY KEY,
    No_Condicao_Pessoa TEXT(60)
);

CREATE TABLE CB_CREDOR_DEVEDOR (
    Co_Credor_Devedor TEXT(1) PRIMARY KEY,
    No_Credor_Devedor TEXT(20)
);

CREATE TABLE CB_FORMA_DOACAO (
    Co_Forma_Doacao TEXT(2) PRIMARY KEY,
    No_Forma_Doacao TEXT(60)
);

CREATE TABLE CB_FORMA_RECEBIMENTO (
    Co_Forma_Recebimento TEXT(1) PRIMARY KEY,
    No_Forma_Recebimento TEXT(60)
);

CREATE TABLE CB_FORMA_TRIBUTACAO (
    In_Tributacao TEXT(1) PRIMARY KEY,
    No_Tributacao TEXT(60),
    No_Trib_ArqGer TEXT(40)
);

-- Message texts begin with their own code; "#1" to "#4" are placeholders and "##" a line break.
CREATE TABLE CB_MENSAGENS (
    CO_MENSAGEM TEXT(6) PRIMARY KEY,
    No_Mensagem LONGTEXT,
    In_Mensagem TEXT(1),
    IN_LINHA INTEGER,
    nu_parametro INTEGER
);

-- In_Entr_Saida: 1 for exports, 2 for imports.
CREATE TABLE CB_METODO (
    Co_Metodo TEXT(1),
    No_Metodo TEXT(60),
    In_Entr_Saida BYTE
);

CREATE TABLE CB_MOEDA (
    Co_Moeda TEXT(3) PRIMARY KEY,
    No_Moeda TEXT(60)
);

-- Rows are added by position (code, name, state).
CREATE TABLE CB_MUNICIPIO (
    Co_Municipio TEXT(4) PRIMARY KEY,
    No_Municipio TEXT(50),
    Sg_UF TEXT(2),
    -- The state under the name that the lookups filter by; not a stored column.
    Co_Uf TEXT(2) GENERATED ALWAYS AS (Sg_UF) VIRTUAL
);

-- Group headings carry the code "0000": codes repeat, so there is no key.
CREATE TABLE CB_NATUREZA_JURIDICA (
    Co_Natureza_Juridica TEXT(4),
    No_Natureza_Juridica TEXT(70),
    Id_Grupo_Natureza_Juridica TEXT(2)
);

-- Group headings carry the code "00000": codes repeat, so there is no key.
CREATE TABLE CB_NATUREZA_OPERACAO (
    Co_Operacao TEXT(5),
    No_Operacao TEXT(255),
    Co_Conta TEXT(2),
    Nu_Ordem INTEGER
);

-- The name is read as the second column.
CREATE TABLE CB_PAIS (
    Co_Pais TEXT(3) PRIMARY KEY,
    No_Pais TEXT(40),
    Co_Pais_N LONG
);

CREATE TABLE CB_PAMES (
    In_Mes TEXT(2) PRIMARY KEY,
    No_NoMes TEXT(9)
);

CREATE TABLE CB_Periodicidade (
    In_Periodicidade TEXT(1) PRIMARY KEY,
    No_Periodicidade TEXT(40)
);

CREATE TABLE CB_PERIODO (
    Co_Periodo TEXT(2) PRIMARY KEY,
    No_Periodo TEXT(30)
);

CREATE TABLE CB_PRODUTOS_NCM (
    Co_Produto_NCM TEXT(8) PRIMARY KEY,
    No_Produto_NCM TEXT(255)
);

CREATE TABLE CB_PROJETO (
    Co_Projeto TEXT(1) PRIMARY KEY,
    No_Projeto TEXT(100)
);

CREATE TABLE CB_Qualificacao (
    In_Qualificacao TEXT(1) PRIMARY KEY,
    No_Qualificacao TEXT(150)
);

CREATE TABLE CB_QUALIFICACAO_REPRE_LEGAL (
    In_Qualificacao_Repre TEXT(2) PRIMARY KEY,
    No_Qualificacao_Repre TEXT(60)
);

CREATE TABLE CB_QUALIFICACAO_SOCIO (
    In_Qualificacao_Socio TEXT(2) PRIMARY KEY,
    No_Qualificacao_Socio TEXT(60),
    Nu_Ordem INTEGER
);

-- In_Orgao_Publico: 1 public bodies, 2 other payers, 3 both.
CREATE TABLE CB_RECEITA_IR_CSLL_RET_FONTE (
    Co_Receita TEXT(4) PRIMARY KEY,
    No_Receita TEXT(255),
    In_Orgao_Publico BYTE
);

CREATE TABLE CB_SIM_NAO (
    Co_SimNao BYTE PRIMARY KEY,
    No_SimNao TEXT(3)
);

CREATE TABLE CB_SITUACAO (
    In_Situacao TEXT(1) PRIMARY KEY,
    No_Situacao TEXT(40),
    No_Situacao_ArqGer TEXT(30)
);

-- A class is named by its row of type "0000", so a type is unique within its class.
CREATE TABLE CB_TIPO_BEM (
    Co_Tipo_Bem TEXT(4),
    No_Tipo_Bem TEXT(255),
    Co_Tipo_Classe TEXT(2),
    PRIMARY KEY (Co_Tipo_Classe, Co_Tipo_Bem)
);

CREATE TABLE CB_TIPO_BENEFICIARIO (
    Co_Tipo_Beneficiario TEXT(2) PRIMARY KEY,
    No_Tipo_Beneficiario TEXT(60)
);

CREATE TABLE CB_TIPO_CONTRIBUINTE (
    Co_Tipo_Contribuinte TEXT(2) PRIMARY KEY,
    No_Tipo_Contribuinte TEXT(30)
);

CREATE TABLE CB_TIPO_ENTIDADE_IMUNES_ISENTAS (
    In_Forma_Tributacao TEXT(1),
    Co_Tipo_Entidade_Imunes_Isentas TEXT(2),
    No_Tipo_Entidade_Imunes_Isentas TEXT(150),
    Nu_Ordem INTEGER,
    PRIMARY KEY (In_Forma_Tributacao, Co_Tipo_Entidade_Imunes_Isentas)
);

-- Read by position: group first, name third. Each group has a heading row "00", so there is no key.
CREATE TABLE CB_TIPO_ESTABELECIMENTO (
    Id_Grupo_Tipo TEXT(1),
    Co_Tipo_Estabelecimento TEXT(2),
    No_Tipo_Estabelecimento TEXT(150)
);

CREATE TABLE CB_TIPO_LOGRADOURO (
    Co_Tipo_Logradouro TEXT(2) PRIMARY KEY,
    No_Tipo_Logradouro TEXT(30)
);

CREATE TABLE CB_TIPO_OPERACAO (
    Co_Tipo_Operacao TEXT(1) PRIMARY KEY,
    No_Tipo_Operacao TEXT(30)
);

CREATE TABLE CB_UF (
    Co_Uf TEXT(2) PRIMARY KEY
);

CREATE TABLE CB_UNIDADE_MEDIDA (
    Co_Unidade_Medida TEXT(2) PRIMARY KEY,
    No_Unidade_Medida TEXT(30)
);
