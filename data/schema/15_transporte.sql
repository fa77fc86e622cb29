-- Values carried into the receiving lines of a sheet, and the keys of the records an import loaded.

-- Inserted by position: keep the six columns in this order.
-- The key row of a slot has In_Periodo and In_Coluna 0 and the receiving item in Va_Transporte.
CREATE TABLE TRANSPORTE (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Ficha TEXT(4),
    Seq_Campo INTEGER,
    In_Periodo BYTE,
    In_Coluna BYTE,
    Va_Transporte DOUBLE
);

CREATE TABLE Chaves_TXT (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    Co_Chave TEXT(30)
);

-- The import looks every record's key up before it loads the record.
CREATE INDEX Chaves_TXT_Chave ON Chaves_TXT (In_Declaracao, Co_Chave);
