-- The company code is captioned with its accent in lists and search fields.
UPDATE GCAMPOS SET DESCRICAO = 'Código' WHERE TABELA = 'GCOLIGADA' AND COLUNA = 'CODCOLIGADA' AND DESCRICAO = 'Codigo';
