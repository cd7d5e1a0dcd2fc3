-- The item's grid rows carry the item's product.
ALTER TABLE TITMMOVGRD ADD COLUMN IDPRD INTEGER;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOVGRD', 'IDPRD', 'Identificador do Produto');
