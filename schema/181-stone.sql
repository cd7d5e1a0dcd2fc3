-- The movements offered to the cost composition's filter, with the supplier's trade name.
CREATE VIEW TMOVR AS
SELECT M.CODCOLIGADA, M.IDMOV, M.CODTMV, M.NUMEROMOV, M.SERIE, M.CODFILIAL, M.CODLOC, M.STATUS,
  M.DATAEMISSAO, M.DATAMOVIMENTO, M.CODCFO, M.VALORBRUTO, M.VALORLIQUIDO, F.NOMEFANTASIA
FROM TMOV M
LEFT JOIN FCFO F ON F.CODCOLIGADA = M.CODCOLCFO AND F.CODCFO = M.CODCFO;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TMOVR', '#', 'Movimentos para Composição de Custo'),
  ('TMOVR', 'CODCOLIGADA', 'Coligada'),
  ('TMOVR', 'IDMOV', 'Identificador do Movimento'),
  ('TMOVR', 'CODTMV', 'Tipo Mov'),
  ('TMOVR', 'NUMEROMOV', 'Número'),
  ('TMOVR', 'SERIE', 'Série'),
  ('TMOVR', 'CODFILIAL', 'Filial'),
  ('TMOVR', 'CODLOC', 'Local de Estoque'),
  ('TMOVR', 'STATUS', 'Status'),
  ('TMOVR', 'DATAEMISSAO', 'Data de Emissão'),
  ('TMOVR', 'DATAMOVIMENTO', 'Data do Movimento'),
  ('TMOVR', 'CODCFO', 'Cliente/Fornecedor'),
  ('TMOVR', 'VALORBRUTO', 'Valor Bruto'),
  ('TMOVR', 'VALORLIQUIDO', 'Vlr Mov.'),
  ('TMOVR', 'NOMEFANTASIA', 'Nome Fantasia');
