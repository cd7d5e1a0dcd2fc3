-- Further delivery addresses of a customer/supplier, numbered by the company's counter
-- "IDENDERECO" of system G. A shared party of company 0 gets its addresses in the company
-- that writes them, so the party's key is not a foreign key here.
CREATE TABLE ZENDERECO (
  CODCOLIGADA SMALLINT NOT NULL,
  IDENDERECO INTEGER NOT NULL,
  CODCFO VARCHAR(25) NOT NULL,
  RUA VARCHAR(100),
  NUMERO VARCHAR(8),
  COMPLEMENTO VARCHAR(60),
  BAIRRO VARCHAR(80),
  ESTADO VARCHAR(2),
  CIDADE VARCHAR(32),
  CEP VARCHAR(9),
  PAIS VARCHAR(16),
  TELEFONE VARCHAR(15),
  DDD VARCHAR(4),
  FAX VARCHAR(15),
  CONTATO VARCHAR(40),
  EMAIL VARCHAR(60),
  CONSTRAINT PKZENDERECO PRIMARY KEY (CODCOLIGADA, IDENDERECO)
);
CREATE INDEX IXZENDERECO_FCFO ON ZENDERECO (CODCOLIGADA, CODCFO);

-- The representative of a customer/supplier for each product type (billing table 3).
CREATE TABLE ZREPPRD (
  CODCOLIGADA SMALLINT NOT NULL,
  CODCFO VARCHAR(25) NOT NULL,
  CODRPR VARCHAR(15) NOT NULL,
  IDPRD INTEGER,
  CODTBFAT VARCHAR(10),
  CONSTRAINT PKZREPPRD PRIMARY KEY (CODCOLIGADA, CODCFO, CODRPR)
);
CREATE INDEX IXZREPPRD_FCFO ON ZREPPRD (CODCFO);

INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES
  ('ZENDERECO', '#', 'Endereços de Entrega'),
  ('ZENDERECO', 'CODCOLIGADA', 'Coligada'),
  ('ZENDERECO', 'IDENDERECO', 'Código'),
  ('ZENDERECO', 'CODCFO', 'Cliente/Fornecedor'),
  ('ZENDERECO', 'RUA', 'Rua'),
  ('ZENDERECO', 'NUMERO', 'Número'),
  ('ZENDERECO', 'COMPLEMENTO', 'Complemento'),
  ('ZENDERECO', 'BAIRRO', 'Bairro'),
  ('ZENDERECO', 'ESTADO', 'UF'),
  ('ZENDERECO', 'CIDADE', 'Cidade'),
  ('ZENDERECO', 'CEP', 'C.E.P.'),
  ('ZENDERECO', 'PAIS', 'País'),
  ('ZENDERECO', 'TELEFONE', 'Telefone'),
  ('ZENDERECO', 'DDD', 'DDD'),
  ('ZENDERECO', 'FAX', 'Fax'),
  ('ZENDERECO', 'CONTATO', 'Contato'),
  ('ZENDERECO', 'EMAIL', 'E-Mail'),
  ('ZREPPRD', '#', 'Representantes por Tipo de Produto'),
  ('ZREPPRD', 'CODCOLIGADA', 'Coligada'),
  ('ZREPPRD', 'CODCFO', 'Cliente/Fornecedor'),
  ('ZREPPRD', 'CODRPR', 'Representante'),
  ('ZREPPRD', 'IDPRD', 'Produto'),
  ('ZREPPRD', 'CODTBFAT', 'Tipo de Produto');
