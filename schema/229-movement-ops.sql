-- The complementary invoices of a source movement and the movements of a re-invoicing lot
-- are found through their columns.
CREATE INDEX TMOV_RELACIONADO ON TMOV (CODCOLIGADA, IDMOVRELAC);
CREATE INDEX TMOV_LOTEREFAT ON TMOV (CODCOLIGADA, IDLOTEPROCESSOREFAT);
