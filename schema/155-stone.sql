-- The lots a user chose for a stock report, read by the stored reports of the stock; the
-- same lot may come twice (one row per balance row listed). Columns keep their order:
-- rows are inserted positionally.
CREATE TABLE ZRELESTOQUE (
  CODCOLIGADA SMALLINT NOT NULL,
  CODUSUARIO VARCHAR(20) NOT NULL,
  IDLOTE INTEGER NOT NULL
);
CREATE INDEX IXZRELESTOQUE_USUARIO ON ZRELESTOQUE (CODCOLIGADA, CODUSUARIO);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('ZRELESTOQUE', '#', 'Lotes do Relatório de Estoque'),
  ('ZRELESTOQUE', 'CODCOLIGADA', 'Coligada'),
  ('ZRELESTOQUE', 'CODUSUARIO', 'Usuário'),
  ('ZRELESTOQUE', 'IDLOTE', 'ID Lote');
