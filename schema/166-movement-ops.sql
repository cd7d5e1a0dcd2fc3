-- Columns an invoice item takes from the order item it bills: the contract measurement,
-- the fixed-asset location and the repair object; and the separated quantity of a lot.
ALTER TABLE TITMMOV ADD COLUMN NSEQITMCNTMEDICAO INTEGER;
ALTER TABLE TITMMOV ADD COLUMN CODLOCALBN VARCHAR(25);
ALTER TABLE TITMMOV ADD COLUMN IDOBJREPARANA VARCHAR(20);
ALTER TABLE TITMLOTEPRD ADD COLUMN QUANTIDADESEPARADA NUMERIC(15,4);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TITMMOV', 'NSEQITMCNTMEDICAO', 'Medição do Item do Contrato'),
  ('TITMMOV', 'CODLOCALBN', 'Localização do Bem'),
  ('TITMMOV', 'IDOBJREPARANA', 'Objeto de Reparo'),
  ('TITMLOTEPRD', 'QUANTIDADESEPARADA', 'Quantidade Separada');
