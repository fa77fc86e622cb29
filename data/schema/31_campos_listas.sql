-- The columns of the dependent record-list form, one row per table and field:
-- Ds_Caption is the heading followed by its width in characters in brackets
-- ("Nome[40]"), Ds_Format the mask code (a number from -10 to 99, maybe in
-- double quotes), Ds_Description the title-band tags ("[T1=...][Titulo=T1]").
-- Field order, sizes and the AutoNumber key come from the table itself.
CREATE TABLE DIC_CAMPOS_LISTA (
    No_Tabela TEXT(64),
    No_Campo TEXT(64),
    Ds_Caption TEXT(255),
    Ds_Format TEXT(20),
    Ds_Description TEXT(255),
    PRIMARY KEY (No_Tabela, No_Campo)
);
