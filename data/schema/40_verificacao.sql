-- What the verification, the import and the printing write for a declaration.

-- An import records issues before any declaration exists (In_Declaracao 0): no foreign key;
-- the trigger below deletes a declaration's issues with it.
CREATE TABLE ERRO_PENDENCIA (
    In_Declaracao LONG,
    Nu_Mensagem TEXT(6),
    Co_Ficha TEXT(3),
    Co_Linha INTEGER,
    Co_Coluna INTEGER,
    CO_SEQUENCIA TEXT(255),
    CO_ESTABELECIMENTO TEXT(20),
    In_Mensagem TEXT(1),
    No_Mensagem LONGTEXT,
    No_Descricao TEXT(255),
    No_Pasta TEXT(50),
    -- 1 verification, 3 import.
    In_Modulo INTEGER,
    Co_Chave TEXT(8)
);

-- A statement ends at a line that ends with ";": the trigger's body shares its line with END.
CREATE TRIGGER ERRO_PENDENCIA_Exclui_Declaracao AFTER DELETE ON DECLARACAO
BEGIN
    DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = old.In_Declaracao; END;

-- Inserted by position: keep the three columns in this order.
CREATE TABLE PARAMETROS_FISCAIS (
    In_Declaracao LONG PRIMARY KEY REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    ParametroFiscal TEXT(228),
    ParametroValor TEXT(228)
);

-- The folders offered for printing; emptied before each use.
CREATE TABLE TabImpress (
    DeclaSelec LONG,
    Nu_Pasta TEXT(2),
    Pasta TEXT(50),
    In_Selec INTEGER
);
