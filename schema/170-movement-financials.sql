-- Whether an invoice was cancelled, as the invoice module writes it.
ALTER TABLE FFAT ADD COLUMN CANCELADOFAT SMALLINT;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('FFAT', 'CANCELADOFAT', 'Fatura Cancelada');
