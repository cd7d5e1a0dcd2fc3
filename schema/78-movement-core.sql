-- The item's grid rows carry the item's product and the product's grid.
ALTER TABLE TITMMOVGRD ADD COLUMN IDPRD INTEGER;
ALTER TABLE TITMMOVGRD ADD COLUMN CODGRD VARCHAR(10);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOVGRD', 'IDPRD', 'Identificador do Produto'),
  ('TITMMOVGRD', 'CODGRD', 'Código da Grade');
