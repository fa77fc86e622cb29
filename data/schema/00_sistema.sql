-- The build's own tables: version and years, the code tables and the sheet dictionary.
CREATE TABLE HEADER (
    Versao TEXT(20),
    AnoCalendario TEXT(4),
    AnoExercicio TEXT(4)
);

-- Every table of the schema, in one of two kinds. A delivered table (In_Entregue "1": HEADER, this
-- table, the code tables, the dictionary, the messages) is rebuilt and refilled from the program's
-- own data whenever the program's data release is newer than the database's; every other table
-- holds the user's declarations or the program's work rows and is kept, gaining only what it lacks.
CREATE TABLE TABELAS_BANCO (
    No_Tabela TEXT(64) PRIMARY KEY COLLATE NOCASE,
    In_Entregue TEXT(1)
);
