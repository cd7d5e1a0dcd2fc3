-- The item's separated quantity, which the expansion of composite products passes from an
-- item to its components.
ALTER TABLE TITMMOV ADD COLUMN QUANTIDADESEPARADA NUMERIC(15,4);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOV', 'QUANTIDADESEPARADA', 'Quantidade Separada');
