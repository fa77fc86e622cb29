-- The sheet dictionary: delivered rows, read into memory at start.

CREATE TABLE DIC_PASTAS (
    Nu_Pasta INTEGER PRIMARY KEY,
    No_Pasta TEXT(50)
);

-- One row per sheet, then one per record type of the delivery file ("R01"...).
-- Columns 0 to 29 in the order of the sheet descriptor, which reads them by position.
CREATE TABLE DIC_FICHAS (
    Nu_Ficha TEXT(5) PRIMARY KEY,
    In_Mensal_Trimestral_Anual TEXT(2),
    No_Descricao TEXT(255),
    No_Descricao_Impressao TEXT(255),
    -- The record holds the folder's name here, the table its key; checked at commit, as folders load after sheets.
    Nu_Pasta INTEGER REFERENCES DIC_PASTAS (Nu_Pasta) DEFERRABLE INITIALLY DEFERRED,
    Nu_Max_Colunas INTEGER,
    Nu_Max_Linhas INTEGER,
    Nu_Pri_Col_Captacaocol1 INTEGER,
    Nu_Ult_Col_Captacaocol1 INTEGER,
    Nu_Pri_Lin_Util_col1 INTEGER,
    Nu_Ult_Lin_Util_col1 INTEGER,
    Nu_Pri_Lin_Foco_col1 INTEGER,
    Nu_Pri_Col_Captacaocol2 INTEGER,
    Nu_Ult_Col_Captacaocol2 INTEGER,
    Nu_Pri_Lin_Util_col2 INTEGER,
    Nu_Ult_Lin_Util_col2 INTEGER,
    Nu_Pri_Lin_Foco_col2 INTEGER,
    Nu_Pri_Col_Captacaocol3 INTEGER,
    Nu_Ult_Col_Captacaocol3 INTEGER,
    Nu_Pri_Lin_Util_col3 INTEGER,
    Nu_Ult_Lin_Util_col3 INTEGER,
    Nu_Pri_Lin_Foco_col3 INTEGER,
    Ds_Cabec_Col1 TEXT(100),
    Ds_Cabec_Col2 TEXT(100),
    Ds_Cabec_Col3 TEXT(100),
    No_Tabela TEXT(64),
    Nu_Tamanho_Registro INTEGER,
    Nu_Pri_Cpo_Tabela INTEGER,
    nu_ult_cpo_tabela INTEGER,
    Nu_Qtd_Colunas INTEGER,
    -- First and last field orders of the record that the import stores.
    Nu_Pri_Cpo_Layout INTEGER,
    Nu_Ult_Cpo_Layout INTEGER
);

-- The lines of every sheet, in Nu_Linha_Corrida order, and the fields of its record.
CREATE TABLE DIC_LINHAS (
    Nu_Ficha TEXT(5),
    Nu_Linha_Corrida INTEGER,
    Nu_item INTEGER,
    No_Descricao TEXT(255),
    Co_Simbolo INTEGER,
    In_Captacao_Col1 BYTE,
    In_Valor_Col1 BYTE,
    Co_Mascara_VCol1 INTEGER,
    Co_Mascara_ICol1 INTEGER,
    In_Captacao_Col2 BYTE,
    In_Valor_Col2 BYTE,
    Co_Mascara_VCol2 INTEGER,
    Co_Mascara_ICol2 INTEGER,
    In_Captacao_Col3 BYTE,
    In_Valor_Col3 BYTE,
    Co_Mascara_VCol3 INTEGER,
    Co_Mascara_ICol3 INTEGER,
    Ds_Total_Col1 TEXT(255),
    Ds_Total_Col2 TEXT(255),
    Ds_Total_Col3 TEXT(255),
    Ds_Transp_Col1 TEXT(50),
    Ds_Transp_Col2 TEXT(50),
    Ds_Transp_Col3 TEXT(50),
    In_Tipo_Apresentacao BYTE,
    -- The field of the sheet's record in the delivery file.
    Nu_Ordem_Layout INTEGER,
    Nu_Pos_Inicial INTEGER,
    Nu_Pos_Final INTEGER,
    Nu_Tamanho INTEGER,
    Co_FormatoCol1 INTEGER,
    Co_FormatoCol2 INTEGER,
    Co_FormatoCol3 INTEGER
);

-- The lines are read a sheet at a time (the sheet forms, the recalculation,
-- the import's record layouts).
CREATE INDEX DIC_LINHAS_Ficha ON DIC_LINHAS (Nu_Ficha);

-- A mask code is also its position in the stored order: the key keeps rows in code order.
CREATE TABLE DIC_MASCARA (
    Co_Mascara INTEGER PRIMARY KEY,
    No_Mascara TEXT(50)
);

CREATE TABLE DIC_SIMBOLO (
    Co_Simbolo INTEGER PRIMARY KEY,
    No_Simbolo TEXT(2)
);
