CREATE TABLE CB_MUNICIPIO (
    Co_Municipio TEXT(4) PRIMARY KEY,
    No_Municipio TEXT(50),
    Sg_UF TEXT(2)
);
