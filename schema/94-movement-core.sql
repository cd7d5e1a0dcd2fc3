-- Accounting lines stored without ATIVO were written while active: they stay listed with
-- their movement, which reads only active lines.
UPDATE ZMOVCONT SET ATIVO = 1 WHERE ATIVO IS NULL;
