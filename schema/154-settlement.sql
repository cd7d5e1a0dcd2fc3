-- Bank collection remittances: the bank's registration of a collection contract and the
-- sequence of its our-numbers, with the sequence's upper limit.
CREATE TABLE FREMCOB (
  CODCOLIGADA SMALLINT NOT NULL,
  IDREMCOB INTEGER NOT NULL,
  CODBANCO VARCHAR(3) NOT NULL,
  AGENCIA VARCHAR(6),
  CEDENTE VARCHAR(20),
  CONVENIO VARCHAR(22),
  SEQNOSSONUMERO BIGINT,
  LIMSUPNOSSONUM BIGINT,
  CONSTRAINT PKFREMCOB PRIMARY KEY (CODCOLIGADA, IDREMCOB)
);
CREATE INDEX FREMCOB_BANCO ON FREMCOB (CODCOLIGADA, CODBANCO);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('FREMCOB', '#', 'Remessa de Cobrança'),
  ('FREMCOB', 'CODCOLIGADA', 'Coligada'),
  ('FREMCOB', 'IDREMCOB', 'Ref. Remessa'),
  ('FREMCOB', 'CODBANCO', 'Banco'),
  ('FREMCOB', 'AGENCIA', 'Agência'),
  ('FREMCOB', 'CEDENTE', 'Código do Cedente'),
  ('FREMCOB', 'CONVENIO', 'Convênio'),
  ('FREMCOB', 'SEQNOSSONUMERO', 'Próximo Nosso Número'),
  ('FREMCOB', 'LIMSUPNOSSONUM', 'Limite Superior do Nosso Número');

-- Bank layouts of the slips: which value a bank's bar code carries and the length of its
-- our-number inside the bar code.
CREATE TABLE FBANCOLAYOUTS (
  NUMBANCO VARCHAR(3) NOT NULL,
  VALORCODBARRAS SMALLINT,
  CODBARRATAMNOSSONUMERO SMALLINT,
  CONSTRAINT PKFBANCOLAYOUTS PRIMARY KEY (NUMBANCO)
);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('FBANCOLAYOUTS', '#', 'Layouts Bancários'),
  ('FBANCOLAYOUTS', 'NUMBANCO', 'Banco'),
  ('FBANCOLAYOUTS', 'VALORCODBARRAS', 'Valor no Código de Barras'),
  ('FBANCOLAYOUTS', 'CODBARRATAMNOSSONUMERO', 'Tamanho do Nosso Número no Código de Barras');
