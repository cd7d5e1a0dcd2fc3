-- Invoices: open entries of one customer or supplier billed together (FLAN.NFOUDUP 1 and
-- IDFAT) and paid through instalments (NFOUDUP 2 and the same IDFAT).
CREATE TABLE FFAT (
  CODCOLIGADA SMALLINT NOT NULL,
  IDFAT INTEGER NOT NULL,
  CODCOLCFO SMALLINT,
  CODCFO VARCHAR(25),
  NUMERODOCUMENTO VARCHAR(40),
  STATUSLAN SMALLINT,
  VALORORIGINAL NUMERIC(15,4),
  VALORBAIXADO NUMERIC(15,4),
  DATAVENCIMENTO TIMESTAMP,
  DATABAIXA TIMESTAMP,
  IDMOV INTEGER,
  CONSTRAINT PKFFAT PRIMARY KEY (CODCOLIGADA, IDFAT)
);
CREATE INDEX FFAT_MOV ON FFAT (CODCOLIGADA, IDMOV);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('FFAT', '#', 'Faturas'),
  ('FFAT', 'CODCOLIGADA', 'Coligada'),
  ('FFAT', 'IDFAT', 'Ref. Fatura'),
  ('FFAT', 'CODCOLCFO', 'Coligada do Cli/For'),
  ('FFAT', 'CODCFO', 'Cliente/Fornecedor'),
  ('FFAT', 'NUMERODOCUMENTO', 'Número do Documento'),
  ('FFAT', 'STATUSLAN', 'Status'),
  ('FFAT', 'VALORORIGINAL', 'Valor Original'),
  ('FFAT', 'VALORBAIXADO', 'Valor Baixado'),
  ('FFAT', 'DATAVENCIMENTO', 'Data de Vencimento'),
  ('FFAT', 'DATABAIXA', 'Data de Baixa'),
  ('FFAT', 'IDMOV', 'Ref. Movimento');
