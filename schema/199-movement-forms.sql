-- Work rows of the header form's stone tools: the lots a stored movement had before its last
-- save, and the lots handed to the block-invoice message routine. Both keep their column
-- order: rows are inserted positionally.
CREATE TABLE ZTEMPLOTE5 (
  CODCOLIGADA SMALLINT NOT NULL,
  IDLOTE INTEGER NOT NULL,
  IDMOV INTEGER NOT NULL,
  NSEQITMMOV INTEGER,
  IDPRD INTEGER,
  TOTAL NUMERIC(15,4)
);
CREATE INDEX IXZTEMPLOTE5_MOV ON ZTEMPLOTE5 (CODCOLIGADA, IDMOV);

CREATE TABLE ZMOVNOTA (
  CODCOLIGADA SMALLINT NOT NULL,
  IDMOV INTEGER NOT NULL,
  IDLOTE INTEGER NOT NULL
);
CREATE INDEX IXZMOVNOTA_MOV ON ZMOVNOTA (CODCOLIGADA, IDMOV);

-- Each block with the entry movement that brought it and that movement's invoice key.
CREATE VIEW VWBUSCANFEREFBLOCO AS
SELECT Z.RGLOTE AS BLOCO, Z.CODCOLIGADA, M.IDMOV, M.NUMEROMOV, M.CHAVEACESSONFE
FROM ZLOTEPRDCOMPL Z
JOIN TMOV M ON M.CODCOLIGADA = Z.CODCOLIGADA AND M.IDMOV = Z.IDMOV
WHERE M.CODTMV LIKE '1%';

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('ZTEMPLOTE5', '#', 'Lotes Anteriores do Movimento'),
  ('ZTEMPLOTE5', 'CODCOLIGADA', 'Coligada'),
  ('ZTEMPLOTE5', 'IDLOTE', 'Identif. Lote'),
  ('ZTEMPLOTE5', 'IDMOV', 'Movimento'),
  ('ZTEMPLOTE5', 'NSEQITMMOV', 'Item do Movimento'),
  ('ZTEMPLOTE5', 'IDPRD', 'Produto'),
  ('ZTEMPLOTE5', 'TOTAL', 'Total'),
  ('ZMOVNOTA', '#', 'Lotes das Notas de Blocos'),
  ('ZMOVNOTA', 'CODCOLIGADA', 'Coligada'),
  ('ZMOVNOTA', 'IDMOV', 'Movimento'),
  ('ZMOVNOTA', 'IDLOTE', 'Identif. Lote'),
  ('VWBUSCANFEREFBLOCO', '#', 'Notas de Entrada dos Blocos'),
  ('VWBUSCANFEREFBLOCO', 'BLOCO', 'Bloco'),
  ('VWBUSCANFEREFBLOCO', 'CODCOLIGADA', 'Coligada'),
  ('VWBUSCANFEREFBLOCO', 'IDMOV', 'Movimento de Entrada'),
  ('VWBUSCANFEREFBLOCO', 'NUMEROMOV', 'Número'),
  ('VWBUSCANFEREFBLOCO', 'CHAVEACESSONFE', 'Chave de Acesso da NF-e');
