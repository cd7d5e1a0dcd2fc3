-- The orders split off from an order are found through their column when it is deleted.
CREATE INDEX TMOV_DESDOBRADO ON TMOV (CODCOLIGADA, IDMOVPEDDESDOBRADO);
