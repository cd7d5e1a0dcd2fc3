-- Series of movement numbering of a company; their counters are rows of GAUTOINC.
CREATE TABLE TSERIE (
  CODCOLIGADA SMALLINT NOT NULL,
  SERIE VARCHAR(4) NOT NULL,
  GERAL SMALLINT NOT NULL,
  DESCRICAO VARCHAR(40),
  PRIMARY KEY (CODCOLIGADA, SERIE),
  FOREIGN KEY (CODCOLIGADA) REFERENCES GCOLIGADA (CODCOLIGADA)
);

-- Exclusive use of a company's options by one session where the database has no locks
-- that end with the connection: the owner names the computer, the process and the session.
CREATE TABLE ZEXCLUSIVO (
  CODCOLIGADA SMALLINT NOT NULL,
  RECURSO VARCHAR(20) NOT NULL,
  DONO VARCHAR(120) NOT NULL,
  MOMENTO TIMESTAMP,
  PRIMARY KEY (CODCOLIGADA, RECURSO)
);

-- Parameters the module parameters form edits beside those stored before.
ALTER TABLE zPAR ADD COLUMN USARESERVA VARCHAR(1);
ALTER TABLE zPAR ADD COLUMN CODTMVSCRESERVA VARCHAR(10);
ALTER TABLE zPAR ADD COLUMN DATAINICIOOPER TIMESTAMP;
ALTER TABLE zPAR ADD COLUMN DATAFIMOPER TIMESTAMP;
ALTER TABLE zPAR ADD COLUMN SELECNATUREZA SMALLINT;
ALTER TABLE zPAR ADD COLUMN MASCARATRANSP VARCHAR(35);
ALTER TABLE zPAR ADD COLUMN USARCODTRANSPPAUTO SMALLINT;
ALTER TABLE zPAR ADD COLUMN COPIARCODREDUZ SMALLINT;
ALTER TABLE zPAR ADD COLUMN IDPRDFRETE INTEGER;

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('TSERIE', '#', 'Séries'),
  ('TSERIE', 'CODCOLIGADA', 'Coligada'),
  ('TSERIE', 'SERIE', 'Séries'),
  ('TSERIE', 'GERAL', 'Numeração Geral'),
  ('TSERIE', 'DESCRICAO', 'Descrição'),
  ('ZEXCLUSIVO', '#', 'Opções em Uso Exclusivo'),
  ('ZEXCLUSIVO', 'CODCOLIGADA', 'Coligada'),
  ('ZEXCLUSIVO', 'RECURSO', 'Opção Exclusiva'),
  ('ZEXCLUSIVO', 'DONO', 'Sessão que a Utiliza'),
  ('ZEXCLUSIVO', 'MOMENTO', 'Início do Uso'),
  ('ZPAR', 'USARESERVA', 'Usar Reserva de Saldo Físico'),
  ('ZPAR', 'CODTMVSCRESERVA', 'Tipo Mov. para Solicitação Compras'),
  ('ZPAR', 'DATAINICIOOPER', 'Início do Período de Operação'),
  ('ZPAR', 'DATAFIMOPER', 'Fim do Período de Operação'),
  ('ZPAR', 'SELECNATUREZA', 'Seleção de Natureza do QX Tabro'),
  ('ZPAR', 'MASCARATRANSP', 'Máscara Cód. Transportadora'),
  ('ZPAR', 'USARCODTRANSPPAUTO', 'Usar Cód. Incremental'),
  ('ZPAR', 'COPIARCODREDUZ', 'Copiar para Código Principal'),
  ('ZPAR', 'IDPRDFRETE', 'Produto do Tipo Frete');
