-- Defaults of a customer/supplier that a new movement takes: second carrier, payment
-- condition of sales, freight kind and purchase discount.
ALTER TABLE FCFODEF ADD COLUMN CODTRA2 VARCHAR(5);
ALTER TABLE FCFODEF ADD COLUMN CODCPGVENDA VARCHAR(5);
ALTER TABLE FCFODEF ADD COLUMN CIFFOB SMALLINT;
ALTER TABLE FCFODEF ADD COLUMN PERCDESCCOMPRA NUMERIC(15,4);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('FCFODEF', 'CODTRA2', 'Transportadora Redespacho'),
  ('FCFODEF', 'CODCPGVENDA', 'Condição de Pagamento de Venda'),
  ('FCFODEF', 'CIFFOB', 'Frete CIF ou FOB'),
  ('FCFODEF', 'PERCDESCCOMPRA', 'Percentual de Desconto de Compra');
