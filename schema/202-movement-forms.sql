-- The item's second representative and its commission (page "Tabelas" of the item form).
ALTER TABLE TITMMOV ADD COLUMN CODRPR2 VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN COMISSAOREPRES2 NUMERIC(15,4);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOV', 'CODRPR2', 'Representante 2'),
  ('TITMMOV', 'COMISSAOREPRES2', 'Comissão Representante 2');
