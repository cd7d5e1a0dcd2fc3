-- The exchange variation of export invoices, per company: the type and product of the
-- complementary invoice, the document type of the negative-variation entry and the cash
-- account that settles it.
CREATE TABLE IF NOT EXISTS ZTIPOCNTCAMBIO (
  CODCOLIGADA SMALLINT NOT NULL,
  CODTMVNFCOMPL VARCHAR(10),
  IDPRDNFCOPMPL INTEGER,
  CODTDOVARNEG VARCHAR(10),
  CODCXAVARCAMBIAL VARCHAR(10),
  PRIMARY KEY (CODCOLIGADA)
);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('ZTIPOCNTCAMBIO', '#', 'Variação Cambial de Exportação'),
  ('ZTIPOCNTCAMBIO', 'CODCOLIGADA', 'Coligada'),
  ('ZTIPOCNTCAMBIO', 'CODTMVNFCOMPL', 'Tipo de Movimento da NF Complementar'),
  ('ZTIPOCNTCAMBIO', 'IDPRDNFCOPMPL', 'Produto da NF Complementar'),
  ('ZTIPOCNTCAMBIO', 'CODTDOVARNEG', 'Tipo de Documento da Variação Negativa'),
  ('ZTIPOCNTCAMBIO', 'CODCXAVARCAMBIAL', 'Conta Caixa da Variação Cambial');
