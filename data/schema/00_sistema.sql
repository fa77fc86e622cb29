-- The build's own tables: version and years, the code tables and the sheet dictionary.
CREATE TABLE HEADER (
    Versao TEXT(20),
    AnoCalendario TEXT(4),
    AnoExercicio TEXT(4)
);
