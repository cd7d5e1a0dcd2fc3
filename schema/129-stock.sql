-- The grid lines of a movement item keep the quantity still to be received.
ALTER TABLE TITMMOVGRD ADD COLUMN QUANTIDADEARECEBER NUMERIC(15,4);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOVGRD', 'QUANTIDADEARECEBER', 'Quantidade a Receber');
