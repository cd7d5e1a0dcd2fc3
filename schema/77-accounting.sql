-- Accounting lines of a movement (1 debit, 2 credit); LCTREF is the accounting entry that
-- holds the line once posted. The movement accounting data module reads and writes these
-- same rows.
CREATE TABLE ZMOVCONT (
  CODCOLIGADA SMALLINT,
  IDMOV INTEGER,
  IDMOVCONT INTEGER,
  TIPO SMALLINT,
  CODCOLCONTA SMALLINT,
  CODCONTA VARCHAR(40),
  VALOR NUMERIC(15,4),
  CODFILIAL SMALLINT,
  CODDEPARTAMENTO VARCHAR(25),
  CODCCUSTO VARCHAR(25),
  CODHISTP VARCHAR(10),
  COMPLHISTORICO VARCHAR(250),
  CODLOTE INTEGER,
  LCTREF INTEGER,
  LCTREFINT INTEGER,
  ATIVO SMALLINT DEFAULT 1
);
CREATE UNIQUE INDEX ZMOVCONT_CHAVE ON ZMOVCONT (CODCOLIGADA, IDMOVCONT);
CREATE INDEX ZMOVCONT_MOV ON ZMOVCONT (CODCOLIGADA, IDMOV);

-- Apportionment of a movement's accounting lines by management account.
CREATE TABLE ZMOVRAT (
  CODCOLIGADA SMALLINT NOT NULL,
  IDMOV INTEGER,
  IDMOVCONT INTEGER NOT NULL,
  TIPO SMALLINT,
  CODCOLCONTA SMALLINT,
  CODCONTA VARCHAR(40),
  CODCOLCONTAGER SMALLINT NOT NULL,
  CODCONTAGER VARCHAR(40) NOT NULL,
  VALOR NUMERIC(15,4),
  CODLOTE INTEGER,
  LCTREF INTEGER,
  LCTREFINT INTEGER,
  PRIMARY KEY (CODCOLIGADA, IDMOVCONT, CODCOLCONTAGER, CODCONTAGER)
);
CREATE INDEX ZMOVRAT_MOV ON ZMOVRAT (CODCOLIGADA, IDMOV);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('ZMOVCONT', '#', 'Contabilização do Movimento'),
  ('ZMOVCONT', 'CODCOLIGADA', 'Coligada'),
  ('ZMOVCONT', 'IDMOV', 'Movimento'),
  ('ZMOVCONT', 'IDMOVCONT', 'Identificador do Lançamento'),
  ('ZMOVCONT', 'TIPO', 'Tipo'),
  ('ZMOVCONT', 'CODCOLCONTA', 'Coligada da Conta'),
  ('ZMOVCONT', 'CODCONTA', 'Conta Contábil'),
  ('ZMOVCONT', 'VALOR', 'Valor'),
  ('ZMOVCONT', 'CODFILIAL', 'Filial'),
  ('ZMOVCONT', 'CODDEPARTAMENTO', 'Depto'),
  ('ZMOVCONT', 'CODCCUSTO', 'Centro de Custo'),
  ('ZMOVCONT', 'CODHISTP', 'Hist. Padrão'),
  ('ZMOVCONT', 'COMPLHISTORICO', 'Compl. Histórico'),
  ('ZMOVCONT', 'CODLOTE', 'Lote Contábil'),
  ('ZMOVCONT', 'LCTREF', 'Lançamento Contábil'),
  ('ZMOVCONT', 'LCTREFINT', 'Referência de Integração'),
  ('ZMOVCONT', 'ATIVO', 'Ativo'),
  ('ZMOVRAT', '#', 'Rateio da Contabilização do Movimento'),
  ('ZMOVRAT', 'CODCOLIGADA', 'Coligada'),
  ('ZMOVRAT', 'IDMOV', 'Movimento'),
  ('ZMOVRAT', 'IDMOVCONT', 'Identificador do Lançamento'),
  ('ZMOVRAT', 'TIPO', 'Tipo'),
  ('ZMOVRAT', 'CODCOLCONTA', 'Coligada da Conta'),
  ('ZMOVRAT', 'CODCONTA', 'Conta Contábil'),
  ('ZMOVRAT', 'CODCOLCONTAGER', 'Coligada da Conta Gerencial'),
  ('ZMOVRAT', 'CODCONTAGER', 'Conta'),
  ('ZMOVRAT', 'VALOR', 'Valor'),
  ('ZMOVRAT', 'CODLOTE', 'Lote Contábil'),
  ('ZMOVRAT', 'LCTREF', 'Lançamento Contábil'),
  ('ZMOVRAT', 'LCTREFINT', 'Referência de Integração');
