-- Wrong logins under names that are no user, counted as a user's are in GUSUARIO, so
-- that the answers to wrong tries never tell which names exist.
CREATE TABLE GLOGINRECUSADO (
  NOME VARCHAR(255) NOT NULL,
  NUMLOGININVALIDO INTEGER,
  DATALOGININVALIDO TIMESTAMP,
  PRIMARY KEY (NOME)
);
