-- Item columns that a movement created by program writes: the billing date of a
-- declaration, the number of taxes, the unit conversion factor, the employee's badge and
-- the branch of the item's stock location.
ALTER TABLE TITMMOV ADD COLUMN DATAFATDEC TIMESTAMP;
ALTER TABLE TITMMOV ADD COLUMN NUMEROTRIBUTOS SMALLINT;
ALTER TABLE TITMMOV ADD COLUMN FATORCONVUND NUMERIC(15,4);
ALTER TABLE TITMMOV ADD COLUMN CHAPA VARCHAR(16);
ALTER TABLE TITMMOV ADD COLUMN CODFILIALLOC SMALLINT;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOV', 'DATAFATDEC', 'Data de Faturamento da Declaração'),
  ('TITMMOV', 'NUMEROTRIBUTOS', 'Número de Tributos'),
  ('TITMMOV', 'FATORCONVUND', 'Fator de Conversão da Unidade'),
  ('TITMMOV', 'CHAPA', 'Chapa'),
  ('TITMMOV', 'CODFILIALLOC', 'Filial do Local de Estoque');
