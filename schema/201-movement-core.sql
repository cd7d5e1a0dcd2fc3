-- The movement list reads one type at one branch in movement order: an index that holds
-- that order lets its first screen and its count skip the rest of the table. It serves
-- every search the index on company and type alone served.
CREATE INDEX TMOV_TIPOFILIAL ON TMOV (CODCOLIGADA, CODTMV, CODFILIAL, IDMOV);
DROP INDEX TMOV_TIPO;
