-- The payments of a movement's entries are found through their column when it is deleted.
CREATE INDEX TPAGTO_LAN ON TPAGTO (CODCOLIGADA, IDLAN);
