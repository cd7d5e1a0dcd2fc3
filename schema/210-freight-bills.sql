-- The freight bill's summary (the invoices it covers and how much of its value is already
-- apportioned over them) and the invoices whose freight a freight bill pays.
CREATE TABLE TCTRCMOV (
  CODCOLIGADA SMALLINT NOT NULL,
  IDMOV INTEGER NOT NULL,
  VALORNOTAS NUMERIC(15,4),
  VALORRATEADO NUMERIC(15,4),
  QUANTIDADENOTAS INTEGER,
  QUANTIDADERATEADAS INTEGER,
  PRIMARY KEY (CODCOLIGADA, IDMOV)
);

CREATE TABLE TCTRCENTRADA (
  CODCOLIGADA SMALLINT NOT NULL,
  IDMOVNF INTEGER NOT NULL,
  IDMOVCTRC INTEGER NOT NULL,
  PRIMARY KEY (CODCOLIGADA, IDMOVNF, IDMOVCTRC)
);
CREATE INDEX TCTRCENTRADA_CTRC ON TCTRCENTRADA (CODCOLIGADA, IDMOVCTRC);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TCTRCMOV', '#', 'Conhecimentos de Transporte'),
  ('TCTRCMOV', 'CODCOLIGADA', 'Coligada'),
  ('TCTRCMOV', 'IDMOV', 'Movimento do Conhecimento'),
  ('TCTRCMOV', 'VALORNOTAS', 'Valor das Notas'),
  ('TCTRCMOV', 'VALORRATEADO', 'Valor Rateado'),
  ('TCTRCMOV', 'QUANTIDADENOTAS', 'Quantidade de Notas'),
  ('TCTRCMOV', 'QUANTIDADERATEADAS', 'Quantidade de Notas Rateadas'),
  ('TCTRCENTRADA', '#', 'Notas de Entrada do Conhecimento'),
  ('TCTRCENTRADA', 'CODCOLIGADA', 'Coligada'),
  ('TCTRCENTRADA', 'IDMOVNF', 'Movimento da Nota'),
  ('TCTRCENTRADA', 'IDMOVCTRC', 'Movimento do Conhecimento');
