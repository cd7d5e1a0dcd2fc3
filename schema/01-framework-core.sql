-- Tables of the framework core.

-- Numbering counters: the last value issued per company, system and counter code.
CREATE TABLE GAUTOINC (
  CODCOLIGADA SMALLINT NOT NULL,
  CODSISTEMA VARCHAR(10) NOT NULL,
  CODAUTOINC VARCHAR(60) NOT NULL,
  VALAUTOINC INTEGER,
  PRIMARY KEY (CODCOLIGADA, CODSISTEMA, CODAUTOINC)
);

-- Process that holds a session, one row per workstation (SQL Server 7 sessions).
CREATE TABLE ZLOGPROCESSOS (
  COMPUTERNAME VARCHAR(60) NOT NULL,
  PROCESSO VARCHAR(100),
  USERNAME VARCHAR(20),
  PRIMARY KEY (COMPUTERNAME)
);
