-- Export and import operations (sheets 30 and 32) and their counterparts (sheets 31 and 33).

CREATE TABLE TC_ENTRADAS_SAIDAS_EXTERIOR (
    In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    In_Seq_Ent_Sai INTEGER PRIMARY KEY AUTOINCREMENT,
    In_Ficha TEXT(2),
    Co_Tipo_Operacao TEXT(1),
    No_Descricao TEXT(255),
    Va_Total DOUBLE DEFAULT 0,
    Co_Produto_NCM TEXT(8),
    Qt_produto_NCM DOUBLE DEFAULT 0,
    Co_Unidade_Medida TEXT(2),
    In_Op_Sujeita_Ajuste BOOLEAN DEFAULT 0,
    In_Metodo_Ajuste TEXT(1),
    Va_Preco_Medio_Praticado DOUBLE DEFAULT 0,
    Va_Preco_Medio_Apurado DOUBLE DEFAULT 0,
    Va_Ajuste DOUBLE DEFAULT 0,
    Va_Juros DOUBLE DEFAULT 0,
    Va_Taxa_Juros_Minimo DOUBLE DEFAULT 0,
    Va_Taxa_Juros_Maximo DOUBLE DEFAULT 0,
    Co_Natureza_CNC TEXT(5),
    Co_Moeda TEXT(3),
    Nu_Ordem INTEGER,
    Qt_Remetentes_Destinatarios LONG DEFAULT 0,
    No_Tipo_Operacao TEXT(30),
    No_Unidade_Medida TEXT(30),
    No_Moeda TEXT(60)
);

CREATE TABLE TC_REMETENTES_DESTINATARIO_DIVISAS (
    In_Seq_Ent_Sai LONG REFERENCES TC_ENTRADAS_SAIDAS_EXTERIOR (In_Seq_Ent_Sai) ON DELETE CASCADE,
    In_Ficha TEXT(2),
    In_Seq_Registro INTEGER PRIMARY KEY AUTOINCREMENT,
    No_Empresa TEXT(150),
    Co_Pais TEXT(3),
    Va_Operacao DOUBLE DEFAULT 0,
    In_Condicao_Pessoa TEXT(1),
    N INTEGER,
    Co_Pais_N LONG
);
