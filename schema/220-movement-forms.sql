-- The level a user needs in the report's group to use the report.
ALTER TABLE RRELAT ADD COLUMN NIVEL SMALLINT DEFAULT 0;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES ('RRELAT', 'NIVEL', 'Nível');
