-- Bank layouts whose our-number carries the entry's identifier: where it starts (1-based)
-- and how many characters it takes.
ALTER TABLE FBANCOLAYOUTS ADD POSIDLANNOSSONUMERO SMALLINT;
ALTER TABLE FBANCOLAYOUTS ADD TAMIDLANNOSSONUMERO SMALLINT;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('FBANCOLAYOUTS', 'POSIDLANNOSSONUMERO', 'Posição do Identificador no Nosso Número'),
  ('FBANCOLAYOUTS', 'TAMIDLANNOSSONUMERO', 'Tamanho do Identificador no Nosso Número');
