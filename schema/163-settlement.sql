-- Entries found by the entry they return or the credit note they belong to, and by the
-- statement line that settled them.
CREATE INDEX FLAN_DEVOLUCAO ON FLAN (CODCOLIGADA, IDDEVOLUCAO);
CREATE INDEX FLAN_NOTACREDITO ON FLAN (CODCOLIGADA, IDNOTACREDITO);
CREATE INDEX FLAN_XCX ON FLAN (CODCOLXCX, IDXCX);
