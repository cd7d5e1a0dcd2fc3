-- The accounting module's parameters: one row per parameter (ID) and company; company 0 holds the shared ones.
CREATE TABLE CPARAM (
  CODCOLIGADA SMALLINT NOT NULL,
  ID INTEGER NOT NULL,
  TEXTO VARCHAR(100),
  INTEIRO INTEGER,
  PRIMARY KEY (CODCOLIGADA, ID)
);

-- Accounting batches: the postings of movements and financial entries are entries of a batch.
CREATE TABLE CLOTE (
  CODCOLIGADA SMALLINT NOT NULL,
  CODLOTE INTEGER NOT NULL,
  DESCRICAO VARCHAR(60),
  INTEGRAAPLICACAO VARCHAR(1),
  DATAINICIAL TIMESTAMP,
  DATAFINAL TIMESTAMP,
  VALOR NUMERIC(15,2) DEFAULT 0,
  PRIMARY KEY (CODCOLIGADA, CODLOTE)
);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('CPARAM', '#', 'Parâmetros da Contabilidade'),
  ('CPARAM', 'CODCOLIGADA', 'Coligada'),
  ('CPARAM', 'ID', 'Parâmetro'),
  ('CPARAM', 'TEXTO', 'Texto'),
  ('CPARAM', 'INTEIRO', 'Inteiro'),
  ('CLOTE', '#', 'Lotes Contábeis'),
  ('CLOTE', 'CODCOLIGADA', 'Coligada'),
  ('CLOTE', 'CODLOTE', 'Código do Lote'),
  ('CLOTE', 'DESCRICAO', 'Descrição'),
  ('CLOTE', 'INTEGRAAPLICACAO', 'Aplicação de Origem'),
  ('CLOTE', 'DATAINICIAL', 'Data Inicial'),
  ('CLOTE', 'DATAFINAL', 'Data Final'),
  ('CLOTE', 'VALOR', 'Valor');
